// The game's sounds through the real OpenAL: each recording is made in a child
// process of its own, since OpenAL Soft reads its driver settings once per
// process, and the wave driver writes what was mixed to a file.
#include "core/errors.h"
#include "core/gamestate.h"
#include "platform/sound/device.h"
#include "support/testgame.h"
#include "ui/sound.h"

#include <QByteArray>
#include <QFile>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

using namespace mf;

namespace {

// A 16-bit mono PCM WAV: a 440 Hz tone at half scale.
QByteArray toneWave(double seconds)
{
    const int rate = 22050;
    const int count = int(seconds * rate);
    QByteArray pcm;
    for (int i = 0; i < count; ++i) {
        const auto s = int16_t(std::lround(16000 * std::sin(2 * M_PI * 440 * i / rate)));
        pcm.append(char(s & 0xff)).append(char((s >> 8) & 0xff));
    }
    auto u32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    QByteArray w = "RIFF" + u32(36 + pcm.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                   u32(rate * 2) + u16(2) + u16(16) + "data" + u32(pcm.size());
    return w + pcm;
}

// The largest sample of a 16-bit recording, read chunk by chunk up to its data.
int peakOf(const QByteArray& wav)
{
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        uint32_t size = 0;
        std::memcpy(&size, wav.constData() + at + 4, 4);
        at += 8;
        if (id == "data")
            break;
        at += size + (size & 1);
    }
    int peak = 0;
    for (qsizetype i = at; i + 1 < wav.size(); i += 2) {
        int16_t s = 0;
        std::memcpy(&s, wav.constData() + i, 2);
        peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
}

class SoundPlayback : public mf::test::GameTest {
protected:
    SoundPlayback()
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        game.writeLines("sounds/audio/soundlist.txt", {"snd_btn", "snd_tone"});
        game.write("sounds/audio/snd_btn.wav", toneWave(0.05));
        game.write("sounds/audio/snd_tone.wav", toneWave(0.3));
        game.writeLines("sounds/music/musiclist.txt", {});
        game.write("openal.conf", "[general]\nsample-type=int16\nchannels=mono\n[wave]\nfile=" +
                                      QFile::encodeName(game.path("out.wav")) + "\n");
        GameState& g = G();
        g.sndon = true;
        g.snd = 100;
    }

    // Opens the wave driver in a child process, loads the sounds, runs play
    // and gives the recording time, then returns the recording's peak.
    int record(const std::function<void()>& play)
    {
        const QByteArray conf = QFile::encodeName(game.path("openal.conf"));
        EXPECT_EXIT(
            {
                setenv("ALSOFT_DRIVERS", "wave", 1);
                setenv("ALSOFT_CONF", conf.constData(), 1);
                if (!sound::openSoundDevice())
                    std::_Exit(2);
                LoadSounds();
                play();
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                sound::releaseSoundDevice();
                std::_Exit(G().sloaded ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
        return peakOf(game.read("out.wav"));
    }
};

TEST_F(SoundPlayback, AnEffectIsHeard)
{
    EXPECT_GT(record([] { DoSound("snd_tone"); }), 4000);
}

TEST_F(SoundPlayback, SilentAtVolumeZeroOrWithEffectsOff)
{
    EXPECT_LE(record([] {
                  G().snd = 0;
                  DoSound("snd_tone");
              }),
              2);
    EXPECT_LE(record([] {
                  G().sndon = false;
                  DoSound("snd_tone");
              }),
              2);
    // The recording itself works: nothing was asked to play.
    EXPECT_GT(QFile(game.path("out.wav")).size(), 10000);
}

// A driver that does not exist: the game runs mute, still reads its effects,
// and a broken one still fails the loading.
TEST_F(SoundPlayback, MuteWithoutADevice)
{
    game.write("sounds/audio/snd_btn.wav", "not a wave");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            const bool open = sound::openSoundDevice();
            QString error;
            try {
                LoadSounds();
            } catch (const GameError& e) {
                error = e.message();
            }
            const bool named = error.contains("sounds/audio/snd_btn.wav");
            game.write("sounds/audio/snd_btn.wav", toneWave(0.05));
            LoadSounds();
            DoSound("snd_btn");
            G().mmmode = true;
            ControlMusic();
            std::_Exit(!open && named && !G().sloaded && G().soundarr[1].name == "snd_tone" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^Morrowfen: no sound device[^\n]*\n$");
}

} // namespace

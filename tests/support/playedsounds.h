#pragma once
// The sound effects the game plays, recorded by name at the audio device's
// seam: the named effects are entered as loaded, each on a source of its own,
// and every play of one is kept as "DoSound(<name>)". Make it after the game
// state is reset; it puts the audio and the handles back when it goes.
#include "core/gamestate.h"
#include "platform/sound/audio.h"
#include "platform/sound/device.h"

#include <QStringList>

#include <functional>
#include <initializer_list>

namespace mf::test {

class PlayedSounds : public sound::Audio {
public:
    // The effects the game's routines play in the tests that use this.
    explicit PlayedSounds(std::initializer_list<const char*> names = {"snd_door", "snd_locked", "snd_chest",
                                                                       "snd_port", "snd_footsteps", "snd_btn",
                                                                       "snd_btnovr"})
    {
        GameState& g = G();
        int i = 0;
        for (const char* n : names) {
            g.soundarr[i].name = QString::fromLatin1(n);
            sound::handles().src[i] = ALuint(firstSource + i);
            ++i;
        }
        g.s1c = i;
        g.sloaded = true;
        g.sndon = true;
        sound::setAudio(this);
    }
    ~PlayedSounds() override
    {
        sound::setAudio(nullptr);
        sound::handles().src.fill(0);
    }
    PlayedSounds(const PlayedSounds&) = delete;
    PlayedSounds& operator=(const PlayedSounds&) = delete;

    QStringList played;
    // Runs at every play, after it is recorded (tests that act from inside a sound).
    std::function<void()> onPlay;

    bool hasDevice() const override { return true; }
    void genBuffers(ALsizei, ALuint*) override {}
    void deleteBuffers(ALsizei, const ALuint*) override {}
    void genSources(ALsizei, ALuint*) override {}
    void deleteSources(ALsizei, const ALuint*) override {}
    bool loadWave(const QString&, ALuint) override { return false; }
    bool setupSource(ALuint, ALuint) override { return false; }
    void setGain(ALuint, float) override {}
    void play(ALuint source) override
    {
        const int i = int(source) - firstSource;
        if (i >= 0 && i < G().s1c)
            played << QStringLiteral("DoSound(%1)").arg(G().soundarr[i].name);
        if (onPlay)
            onPlay();
    }
    void stop(ALuint) override {}
    void setListener() override {}

private:
    static constexpr int firstSource = 5000;
};

} // namespace mf::test

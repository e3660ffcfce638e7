// Every effect and track of the pack loads through freealut as the game loads
// it, as 16-bit PCM.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alut.h>
#include <QFile>
#include <QString>
#include <QStringList>

namespace {

// Root of the built game folder, taken from the MF_GAME_DIR macro.
const QString kGame = QStringLiteral(MF_GAME_DIR);

QStringList readList(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Entries are split on CR LF. A missing file gives an empty list, which the check in loadAll
    // turns into a failure.
    return QString::fromUtf8(f.readAll()).split("\r\n");
}

class PackSounds : public ::testing::Test {
protected:
    // Each test opens its own ALUT context, and TearDown closes it again.
    void SetUp() override { ASSERT_TRUE(alutInit(nullptr, nullptr)) << alutGetErrorString(alutGetError()); }
    void TearDown() override { alutExit(); }

    void loadAll(const QString& dir, double minSeconds, double maxSeconds)
    {
        QStringList names = readList(kGame + dir + "list.txt");
        ASSERT_FALSE(names.isEmpty());
        for (const QString& n : names) {
            // dir ends in the list's name stem. "/sounds/audio/sound" reads
            // "/sounds/audio/soundlist.txt", and each name n then loads from
            // "/sounds/audio/n.wav".
            QByteArray path = QFile::encodeName(kGame + dir.section('/', 0, -2) + "/" + n + ".wav");
            ALuint buf = alutCreateBufferFromFile(path.constData());
            ASSERT_NE(buf, ALuint(AL_NONE)) << n.toStdString() << ": " << alutGetErrorString(alutGetError());
            ALint bits = 0, channels = 0, freq = 0, size = 0;
            alGetBufferi(buf, AL_BITS, &bits);
            alGetBufferi(buf, AL_CHANNELS, &channels);
            alGetBufferi(buf, AL_FREQUENCY, &freq);
            alGetBufferi(buf, AL_SIZE, &size);
            EXPECT_EQ(bits, 16) << n.toStdString();
            EXPECT_EQ(channels, 1) << n.toStdString();
            // With one 16-bit channel a sample frame is two bytes, so 88200 bytes at 22050 Hz make
            // 2 seconds.
            double seconds = double(size) / (freq * 2);
            EXPECT_GE(seconds, minSeconds) << n.toStdString();
            EXPECT_LE(seconds, maxSeconds) << n.toStdString();
            alDeleteBuffers(1, &buf);
        }
    }
};

TEST_F(PackSounds, EffectsLoad) { loadAll("/sounds/audio/sound", 0.02, 3); }

// Music tracks must last 25 to 60 seconds; effects must last 0.02 to 3 seconds.
TEST_F(PackSounds, MusicLoadsAsShortTracks) { loadAll("/sounds/music/music", 25, 60); }

// The game's own call: the old loader that hands back format, data and rate.
TEST_F(PackSounds, LegacyLoaderReadsTheFootsteps)
{
    QByteArray path = QFile::encodeName(kGame + "/sounds/audio/snd_footsteps.wav");
    ALenum format = 0;
    void* data = nullptr;
    ALsizei size = 0, freq = 0;
    ALboolean loop = AL_FALSE;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The deprecation warning is silenced only around this call and alutUnloadWAV, which releases
    // the data this call hands back.
    alutLoadWAVFile(reinterpret_cast<ALbyte*>(path.data()), &format, &data, &size, &freq, &loop);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(format, AL_FORMAT_MONO16);
    EXPECT_GT(size, 0);
    EXPECT_EQ(freq, 22050);
    alutUnloadWAV(format, data, size, freq);
#pragma GCC diagnostic pop
}

} // namespace

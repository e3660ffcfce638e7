/*
 * Implements Audio on OpenAL and freealut, and chooses which Audio the game uses. audio() returns
 * the Audio installed through setAudio, or else a function-local OpenAlAudio. Each OpenAlAudio
 * method that would reach OpenAL first asks hasDevice(). hasDevice() reads the flag that
 * openSoundDevice sets and releaseSoundDevice clears, so after a release, or in a mute run, those
 * methods return at once.
 */
#include "platform/sound/audio.h"

#include "platform/sound/device.h"

#include <AL/alut.h>
#include <QFile>

namespace mf::sound {

namespace {

// OpenAL reports failures through its error flag only; each call clears it so
// a stale error never blames a later one.
class OpenAlAudio : public Audio {
public:
    bool hasDevice() const override { return soundAvailable(); }

    void genBuffers(ALsizei n, ALuint* names) override
    {
        // A count of zero or below makes no call, and the names array is left as it was.
        if (!hasDevice() || n <= 0)
            return;
        alGenBuffers(n, names);
        alGetError();
    }
    void deleteBuffers(ALsizei n, const ALuint* names) override
    {
        if (!hasDevice() || n <= 0)
            return;
        alDeleteBuffers(n, names);
        alGetError();
    }
    void genSources(ALsizei n, ALuint* names) override
    {
        if (!hasDevice() || n <= 0)
            return;
        alGenSources(n, names);
        alGetError();
    }
    void deleteSources(ALsizei n, const ALuint* names) override
    {
        if (!hasDevice() || n <= 0)
            return;
        alDeleteSources(n, names);
        alGetError();
    }

    // alutUnloadWAV runs on every path that got data. It comes after alBufferData, which copies
    // the samples into the OpenAL buffer, so the loader's memory is never kept.
    bool loadWave(const QString& path, ALuint buffer) override
    {
        QByteArray file = QFile::encodeName(path);
        ALenum format = 0;
        ALvoid* data = nullptr;
        ALsizei size = 0, freq = 0;
        ALboolean loop = AL_FALSE;
        // freealut's old loader hands back the raw samples; it needs no device.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        alutLoadWAVFile(reinterpret_cast<ALbyte*>(file.data()), &format, &data, &size, &freq, &loop);
        // Clearing freealut's error here keeps a later alut call from reporting it.
        if (!data) {
            alutGetError();
            return false;
        }
        if (hasDevice()) {
            alBufferData(buffer, format, data, size, freq);
            alGetError();
        }
        alutUnloadWAV(format, data, size, freq);
#pragma GCC diagnostic pop
        return true;
    }

    bool setupSource(ALuint source, ALuint buffer) override
    {
        if (!hasDevice())
            return false;
        // Clears any error left by an earlier call, so each check below sees only the step just
        // made.
        alGetError();
        const ALfloat origin[3] = {0, 0, 0}, still[3] = {0, 0, 0};
        alSourcei(source, AL_BUFFER, ALint(buffer));
        if (alGetError() != AL_NO_ERROR)
            return false;
        alSourcef(source, AL_PITCH, 1.0f);
        if (alGetError() != AL_NO_ERROR)
            return false;
        alSourcef(source, AL_GAIN, 100.0f);
        if (alGetError() != AL_NO_ERROR)
            return false;
        alSourcefv(source, AL_POSITION, origin);
        if (alGetError() != AL_NO_ERROR)
            return false;
        alSourcefv(source, AL_VELOCITY, still);
        if (alGetError() != AL_NO_ERROR)
            return false;
        alSourcei(source, AL_LOOPING, AL_FALSE);
        return alGetError() == AL_NO_ERROR;
    }

    void setGain(ALuint source, float gain) override
    {
        if (!hasDevice())
            return;
        alSourcef(source, AL_GAIN, gain);
        alGetError();
    }
    void play(ALuint source) override
    {
        if (!hasDevice())
            return;
        alSourcePlay(source);
        alGetError();
    }
    void stop(ALuint source) override
    {
        if (!hasDevice())
            return;
        alSourceStop(source);
        alGetError();
    }
    void setListener() override
    {
        if (!hasDevice())
            return;
        // This is the same fixed listener that openSoundDevice sets when it opens the device.
        const Listener& l = listener();
        alListenerfv(AL_POSITION, l.pos.data());
        alListenerfv(AL_VELOCITY, l.vel.data());
        alListenerfv(AL_ORIENTATION, l.ori.data());
        alGetError();
    }
};

// A function-local static, so setAudio works even when it is called during other static
// initialisation.
Audio*& installed()
{
    static Audio* a = nullptr;
    return a;
}

} // namespace

Audio& audio()
{
    // Built on the first call and never replaced; an installed Audio only hides it.
    static OpenAlAudio openal;
    Audio* a = installed();
    return a ? *a : openal;
}

void setAudio(Audio* a) { installed() = a; }

} // namespace mf::sound

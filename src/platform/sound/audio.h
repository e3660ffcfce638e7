#pragma once
// The few OpenAL calls the game's sound code makes, behind an interface so
// tests can record them. The game calls audio(): OpenAL with freealut unless a
// test installed another. Without a device (see device.h) the OpenAL one makes
// no OpenAL call at all; it still reads WAV files, so a broken file is found
// on a machine without sound too.
#include <AL/al.h>
#include <QString>

namespace mf::sound {

class Audio {
public:
    virtual ~Audio() = default;
    // True while calls reach a device.
    virtual bool hasDevice() const = 0;
    virtual void genBuffers(ALsizei n, ALuint* names) = 0;
    virtual void deleteBuffers(ALsizei n, const ALuint* names) = 0;
    virtual void genSources(ALsizei n, ALuint* names) = 0;
    virtual void deleteSources(ALsizei n, const ALuint* names) = 0;
    // Reads a WAV file and, with a device, fills buffer with its samples.
    // False when the file gives no data (missing, unreadable, not PCM).
    virtual bool loadWave(const QString& path, ALuint buffer) = 0;
    // Binds buffer to source: pitch 1, gain 100, at the origin, still, not
    // looping. Stops at the first step OpenAL refuses and returns false.
    virtual bool setupSource(ALuint source, ALuint buffer) = 0;
    virtual void setGain(ALuint source, float gain) = 0;
    // Starts the source; a playing one starts again from the beginning.
    virtual void play(ALuint source) = 0;
    virtual void stop(ALuint source) = 0;
    // The listener at the origin, still, facing -z with +y up.
    virtual void setListener() = 0;
};

// The audio in use.
Audio& audio();
// Installs another (not owned); nullptr goes back to OpenAL.
void setAudio(Audio* a);

} // namespace mf::sound

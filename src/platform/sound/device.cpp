#include "platform/sound/device.h"

#include <AL/alc.h>
#include <AL/alut.h>

#include <cstdio>

namespace mf::sound {

namespace {
bool g_open = false;
bool g_toldMute = false;
} // namespace

Handles& handles()
{
    static Handles h;
    return h;
}

const Listener& listener()
{
    static const Listener l;
    return l;
}

bool openSoundDevice()
{
    if (g_open)
        return true;
    if (!alutInit(nullptr, nullptr)) {
        if (!g_toldMute) {
            g_toldMute = true;
            std::fprintf(stderr, "Morrowfen: no sound device (%s); playing without sound\n",
                         alutGetErrorString(alutGetError()));
        }
        return false;
    }
    g_open = true;
    const Listener& l = listener();
    alListenerfv(AL_POSITION, l.pos.data());
    alListenerfv(AL_VELOCITY, l.vel.data());
    alListenerfv(AL_ORIENTATION, l.ori.data());
    return true;
}

bool soundAvailable() { return g_open; }

void releaseSoundDevice()
{
    if (!g_open)
        return;
    Handles& h = handles();
    // Deleting name 0 is allowed and does nothing.
    alDeleteBuffers(1, &h.buffer1);
    alDeleteSources(1, &h.source1);
    alDeleteBuffers(1, &h.buffer2);
    alDeleteSources(1, &h.source2);
    // A buffer still bound to a source refuses deletion; that error must not
    // stop the shutdown (freealut refuses to run over a pending AL error).
    alGetError();
    // Destroying the context and closing the device frees every other buffer
    // and source; their names are stale from here on.
    if (!alutExit()) {
        ALCcontext* ctx = alcGetCurrentContext();
        ALCdevice* dev = ctx ? alcGetContextsDevice(ctx) : nullptr;
        alcMakeContextCurrent(nullptr);
        if (ctx)
            alcDestroyContext(ctx);
        if (dev)
            alcCloseDevice(dev);
    }
    g_open = false;
    h = Handles{};
}

} // namespace mf::sound

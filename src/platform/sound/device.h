#pragma once
// The OpenAL device the game plays through: the default device opened with
// freealut, the listener at the origin, and the four handles released at
// shutdown. Without a device the game runs mute; sound code asks
// soundAvailable() before it calls OpenAL.
#include <AL/al.h>

#include <array>

namespace mf::sound {

// The names the game keeps for its sounds (buffers and sources of the effects
// and of the music, and the four single handles released one by one).
struct Handles {
    ALuint buffer1 = 0, source1 = 0, buffer2 = 0, source2 = 0;
    std::array<ALuint, 1002> bfr{}, bfr2{}, src{}, src2{};
};

// The listener stands at the origin and never moves.
struct Listener {
    std::array<ALfloat, 3> pos{0, 0, 0};
    std::array<ALfloat, 3> vel{0, 0, 0};
    std::array<ALfloat, 6> ori{0, 0, -1, 0, 1, 0};
};

Handles& handles();
const Listener& listener();

// Opens the default device, makes a context current and sets the listener.
// Returns false when no device can be opened: the game then runs mute, which
// is said once on standard error.
bool openSoundDevice();

// True while a device and context are open.
bool soundAvailable();

// Deletes the four single handles, then closes the context and the device.
// Harmless when nothing is open (a second call, or a mute run).
void releaseSoundDevice();

} // namespace mf::sound

#pragma once
// A tiny synthesiser for the pack's sound effects and music.
#include <QString>
#include <cstdint>
#include <vector>

namespace pack::media::synth {

using Buf = std::vector<float>;

// 16-bit PCM mono WAV, peak-normalised to the given level (0..1).
void writeWav(const QString& path, const Buf& b, int rate, double peak = 0.9);

struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1) {}
    float next() // -1..1
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(int32_t(s)) / 2147483648.0f;
    }
};

struct OnePole { // low-pass; cut in Hz
    float a = 0, y = 0;
    OnePole(double cut, int rate);
    float lp(float x) { return y += a * (x - y); }
    float hp(float x) { return x - lp(x); }
};

double midiHz(double note);
// Mixes src into dst at sample offset, scaled.
void mixIn(Buf& dst, const Buf& src, size_t at, float gain);
// A simple stereo-less room: a few feedback combs and an all-pass.
void reverb(Buf& b, int rate, double mix, double size);

// Instruments: each returns a note of the given length (seconds) at a frequency.
Buf pluck(double hz, double len, int rate, double bright = 0.5, uint32_t seed = 1); // Karplus-Strong string
Buf bell(double hz, double len, int rate);
Buf pad(double hz, double len, int rate, double attack = 0.6);
Buf flute(double hz, double len, int rate, uint32_t seed = 1);
Buf bassNote(double hz, double len, int rate);
Buf kick(int rate);
Buf snare(int rate, uint32_t seed);
Buf hat(int rate, uint32_t seed);

} // namespace pack::media::synth

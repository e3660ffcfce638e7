// Sound effects, synthesised: footsteps, doors, chests, the teleport, the
// buttons, the four card skills and a few that scripts may play.
#include "media.h"
#include "synth.h"

#include <QtMath>
#include <cmath>

namespace pack::media {

using namespace synth;

namespace {

// Sample rate in Hz for every effect and for the written wav.
const int R = 22050;

// Zeroed buffer of len seconds; the sample count is truncated.
Buf silence(double len) { return Buf(size_t(len * R), 0); }

// A soft thud of filtered noise, a step on stone.
Buf thud(double len, double cut, double decay, uint32_t seed, double tone = 80)
{
    // Each sample is low-passed noise times 1.4 plus a sine at tone Hz times 0.5, shaped by
    // exp(-t*decay). The min(1, t*800) ramp reaches full level in 1.25 ms to avoid a click. With
    // decay 28 the level falls to 1/e in about 36 ms.
    Buf b = silence(len);
    Noise nz(seed);
    OnePole lp(cut, R);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / R;
        b[i] = float((lp.lp(nz.next()) * 1.4 + 0.5 * std::sin(2 * M_PI * tone * t)) * std::exp(-t * decay) * std::min(1.0, t * 800));
    }
    return b;
}

// Two steps 0.36 s apart, each with a brighter, quieter grit layer 30 ms after it.
Buf footsteps()
{
    Buf b = silence(0.7);
    mixIn(b, thud(0.18, 700, 28, 1), 0, 1.0f);
    mixIn(b, thud(0.12, 2500, 45, 2, 120), size_t(0.03 * R), 0.25f); // grit
    mixIn(b, thud(0.18, 650, 28, 3), size_t(0.36 * R), 0.85f);
    mixIn(b, thud(0.12, 2500, 45, 4, 120), size_t(0.39 * R), 0.22f);
    return b;
}

// A wooden creak: a rough sawtooth whose pitch wanders.
Buf creak(double len, double f0, double f1, uint32_t seed)
{
    Buf b = silence(len);
    Noise nz(seed);
    double ph = 0;
    OnePole lp(2200, R);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / R, x = t / len;
        // Pitch glides linearly from f0 to f1, with a slow 12 Hz wobble plus noise jitter on top.
        double f = f0 + (f1 - f0) * x + 12 * std::sin(t * 37) + 6 * nz.next();
        // Phase accumulates in cycles, so pitch changes never jump the waveform.
        ph += f / R;
        double saw = 2 * std::fmod(ph, 1.0) - 1;
        // ph*0.5 counts every other cycle; its first tenth is loud and the rest is 0.4, which
        // gives the creak its rough pulses.
        double grain = (std::fmod(ph * 0.5, 1.0) < 0.1) ? 1 : 0.4;
        // sin(pi*x) fades the creak in from silence and back out at the end.
        b[i] = lp.lp(float(saw * grain)) * float(std::sin(M_PI * x));
    }
    return b;
}

// A bell tone with a short, bright noise burst on top for the strike.
Buf metalHit(double hz, double len, uint32_t seed)
{
    Buf b = bell(hz, len, R);
    Buf n = thud(0.05, 5000, 80, seed, 400);
    mixIn(b, n, 0, 0.6f);
    return b;
}

Buf door()
{
    // The creak rises from 180 to 320 Hz, and the slam thud lands at 0.85 s, boosted 1.6.
    Buf b = creak(0.9, 180, 320, 5);
    mixIn(b, thud(0.4, 300, 10, 6, 60), size_t(0.85 * R), 1.6f);
    reverb(b, R, 0.3, 1.4);
    return b;
}

Buf locked()
{
    Buf b = silence(0.55);
    // Four rattles stepping up 37 Hz from 900, starting at 0.04, 0.15, 0.22 and 0.33 s; the odd
    // ones are pushed 20 ms later.
    for (int i = 0; i < 4; ++i)
        mixIn(b, metalHit(900 + i * 37, 0.12, 10 + i), size_t((0.04 + i * 0.09 + (i % 2) * 0.02) * R), 0.6f);
    mixIn(b, thud(0.2, 400, 20, 9, 90), 0, 0.9f);
    reverb(b, R, 0.2, 1);
    return b;
}

Buf chest()
{
    // The lid creak falls from 260 to 200 Hz, then the lid thud lands at 0.45 s.
    Buf b = creak(0.5, 260, 200, 20);
    mixIn(b, thud(0.3, 500, 16, 21, 110), size_t(0.45 * R), 1.2f);
    // Seven coins from 0.55 s, 45 ms apart, pitched 2200 to 3238 Hz.
    for (int i = 0; i < 7; ++i) // coins inside
        mixIn(b, metalHit(2200 + i * 173, 0.15, 30 + i), size_t((0.55 + i * 0.045) * R), 0.25f);
    reverb(b, R, 0.25, 1.2);
    return b;
}

Buf teleport()
{
    Buf b = silence(1.4);
    // Three layers at 220, 330 and 440 Hz are summed into the buffer with +=. Each has its own
    // phase and rises by a factor of 4, two octaves, over the 1.4 s, with 1% vibrato.
    for (int k = 0; k < 3; ++k) {
        double ph = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            double t = double(i) / R, x = t / 1.4;
            double f = (220 + k * 110) * std::pow(4.0, x) * (1 + 0.01 * std::sin(t * 40));
            ph += f / R;
            b[i] += float(std::sin(2 * M_PI * ph) * std::sin(M_PI * x) * 0.3);
        }
    }
    Noise nz(40);
    OnePole hp(3000, R);
    for (size_t i = 0; i < b.size(); ++i) {
        // x runs 0..1 across the buffer. sin(x*60) gates the high-passed noise into a flutter
        // inside the overall sin(pi*x) swell.
        double x = double(i) / b.size();
        b[i] += hp.hp(nz.next()) * float(0.3 * std::sin(M_PI * x) * (0.5 + 0.5 * std::sin(x * 60)));
    }
    reverb(b, R, 0.4, 2);
    return b;
}

Buf click(double hz, double len, double body)
{
    Buf b = silence(len);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / R;
        // A fast-decaying tone plus a body an octave lower that decays half as fast. A body of 0
        // leaves only the tone.
        b[i] = float(std::sin(2 * M_PI * hz * t) * std::exp(-t * 60) + body * std::sin(2 * M_PI * hz * 0.5 * t) * std::exp(-t * 30));
    }
    mixIn(b, thud(0.02, 6000, 200, 50, 1000), 0, 0.4f);
    return b;
}

// Noise through a two-pole resonator whose centre sweeps from f0 to f1.
Buf whoosh(double len, double f0, double f1, uint32_t seed)
{
    Buf b = silence(len);
    Noise nz(seed);
    float y1 = 0, y2 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double x = double(i) / b.size();
        double f = f0 + (f1 - f0) * x;
        // A resonant band-pass sweeping through the noise.
        double w = 2 * M_PI * f / R, q = 0.15;
        float in = nz.next();
        // The pole radius is 1 - q, that is 0.85. Both coefficients are recomputed each sample so
        // the band moves smoothly.
        float y = float(in * q + 2 * std::cos(w) * (1 - q) * y1 - (1 - q) * (1 - q) * y2);
        y2 = y1;
        y1 = y;
        // Raising x to 0.7 moves the envelope peak early, to about x 0.37, so the swish builds
        // fast and tails off.
        b[i] = y * float(std::sin(M_PI * std::pow(x, 0.7)));
    }
    return b;
}

Buf sword()
{
    // A rising swish, then two metal rings together at 0.22 s as the blade strikes.
    Buf b = whoosh(0.35, 500, 2600, 60);
    mixIn(b, metalHit(1320, 0.6, 61), size_t(0.22 * R), 0.5f);
    mixIn(b, metalHit(1975, 0.5, 62), size_t(0.22 * R), 0.3f);
    reverb(b, R, 0.2, 1);
    return b;
}

Buf bow()
{
    Buf b = silence(0.7);
    // The string twangs at 110 Hz. A falling swish starts 50 ms later, and the arrow's impact thud
    // comes at 0.5 s.
    Buf twang = pluck(110, 0.35, R, 0.9, 70);
    mixIn(b, twang, 0, 1.0f);
    mixIn(b, whoosh(0.4, 1800, 700, 71), size_t(0.05 * R), 0.7f);
    mixIn(b, thud(0.15, 1200, 30, 72, 160), size_t(0.5 * R), 0.8f);
    return b;
}

Buf magic()
{
    Buf b = silence(1.3);
    const double notes[] = {72, 76, 79, 84, 88};
    // Five bells 70 ms apart climb MIDI 72 to 88 over a high swish.
    for (int i = 0; i < 5; ++i)
        mixIn(b, bell(midiHz(notes[i]), 0.8, R), size_t(i * 0.07 * R), 0.35f);
    mixIn(b, whoosh(1.0, 3000, 6000, 80), 0, 0.25f);
    reverb(b, R, 0.45, 2);
    return b;
}

Buf armour()
{
    Buf b = silence(0.6);
    mixIn(b, thud(0.25, 900, 18, 90, 140), 0, 1.0f);
    mixIn(b, metalHit(520, 0.45, 91), 0, 0.6f);
    mixIn(b, metalHit(780, 0.35, 92), size_t(0.01 * R), 0.4f);
    reverb(b, R, 0.2, 1);
    return b;
}

Buf fanfare(const std::vector<double>& notes, double step, double tail)
{
    // Length is one step per note plus the tail. Each note is a pluck doubled by a quieter bell an
    // octave up.
    Buf b = silence(notes.size() * step + tail);
    for (size_t i = 0; i < notes.size(); ++i) {
        mixIn(b, pluck(midiHz(notes[i]), tail, R, 0.7, uint32_t(100 + i)), size_t(i * step * R), 0.6f);
        mixIn(b, bell(midiHz(notes[i] + 12), tail * 0.7, R), size_t(i * step * R), 0.15f);
    }
    reverb(b, R, 0.35, 1.6);
    return b;
}

Buf coins()
{
    Buf b = silence(0.8);
    // The fixed seed makes the twelve coin pitches (1800–3400 Hz) and onsets (0.02–0.52 s) the
    // same on every build.
    uint32_t st = 7;
    for (int i = 0; i < 12; ++i)
        mixIn(b, metalHit(1800 + rnd01(st) * 1600, 0.2, 120 + i), size_t((0.02 + rnd01(st) * 0.5) * R), 0.3f);
    return b;
}

Buf trap()
{
    Buf b = silence(0.9);
    // The trigger click, then a rising swish at 0.08 s and a heavy thud at 0.35 s.
    mixIn(b, click(1400, 0.05, 0.2), 0, 0.8f);
    mixIn(b, whoosh(0.3, 400, 3000, 130), size_t(0.08 * R), 0.8f);
    mixIn(b, thud(0.5, 300, 8, 131, 50), size_t(0.35 * R), 1.4f);
    reverb(b, R, 0.35, 1.6);
    return b;
}

Buf altar()
{
    // Two pads on MIDI 50 and 57, a fifth apart, with a high bell entering at 0.2 s.
    Buf b = pad(midiHz(50), 1.6, R, 0.3);
    Buf hi = pad(midiHz(57), 1.6, R, 0.3);
    mixIn(b, hi, 0, 0.7f);
    mixIn(b, bell(midiHz(86), 1.2, R), size_t(0.2 * R), 0.3f);
    reverb(b, R, 0.5, 2);
    return b;
}

} // namespace

// Each name goes into soundList in table order, with a job that renders that sound and writes it
// only when the job runs.
void addSounds(Jobs& j)
{
    QString dir = j.out + "/sounds/audio/";
    std::vector<std::pair<QString, std::function<Buf()>>> list = {
        {"snd_footsteps", footsteps},
        {"snd_door", door},
        {"snd_locked", locked},
        {"snd_chest", chest},
        {"snd_port", teleport},
        {"snd_btn", [] { return click(900, 0.08, 0.6); }},
        {"snd_btnovr", [] { return click(2400, 0.04, 0); }},
        {"skl_sword", sword},
        {"skl_bow", bow},
        {"skl_magic", magic},
        {"skl_armour", armour},
        // For scripts.
        {"snd_levelup", [] { return fanfare({67, 72, 76, 79, 84}, 0.11, 1.0); }},
        {"snd_item", [] { return fanfare({79, 84}, 0.08, 0.5); }},
        {"snd_card", [] { return fanfare({72, 79, 88}, 0.07, 0.7); }},
        {"snd_coins", coins},
        {"snd_trap", trap},
        {"snd_altar", altar},
    };
    for (auto& [name, make] : list) {
        j.soundList << name;
        QString path = dir + name + ".wav";
        // The std::function is copied into the job's lambda.
        auto fn = make;
        j.file(name, [path, fn] { writeWav(path, fn(), R, 0.85); });
    }
}

} // namespace pack::media

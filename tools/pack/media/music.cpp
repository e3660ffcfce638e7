// Music: short composed loops, one per mood. Each track is a chord
// progression with a pad, a bass, an arpeggio and a wandering melody.
#include "media.h"
#include "synth.h"

#include <QtMath>
#include <cmath>

namespace pack::media {

using namespace synth;

namespace {

// Sample rate in Hz used for every buffer here and for the written wav.
const int R = 22050;

struct Style {
    double bpm;
    int root;                 // midi note of the key
    std::vector<int> scale;   // seven steps from the root
    std::vector<int> prog;    // scale degree of each bar's chord
    // Track length in bars. prog repeats from its start when it has fewer entries than bars.
    int bars;
    bool drums;
    int melody;               // 0 flute, 1 bell, 2 pluck
    double padGain, arpGain, bassGain, melodyGain;
    bool eighthBass;
    // Starting state of the random stream, so a given style always yields the same track.
    uint32_t seed;
};

// Maps a scale degree, possibly negative or above 6, to a MIDI note. Floor division gives the
// octave. In A minor (root 57), degree 9 gives oct 1, d 2 and 57 + 3 + 12 = 72. Degree -1 gives
// oct -1, d 6 and root + 10 - 12.
int noteOf(const Style& s, int deg)
{
    int oct = int(std::floor(deg / 7.0));
    int d = deg - oct * 7;
    return s.root + s.scale[size_t(d)] + 12 * oct;
}

Buf compose(const Style& s)
{
    // Four beats to a bar.
    double beat = 60.0 / s.bpm, bar = beat * 4;
    // 2.5 s extra leaves room for note tails and reverb. For menu, at 68 bpm a bar is about 3.53
    // s, so 10 bars plus the tail come to about 37.8 s.
    double total = s.bars * bar + 2.5;
    Buf out(size_t(total * R), 0);
    // One random state feeds the melody draws and offsets the seeds of plucks, hats and snares.
    uint32_t st = s.seed;
    // Starts the melody an octave above the first chord. The first note of each bar resets it
    // anyway.
    int mdeg = 7 + s.prog[0];
    for (int b = 0; b < s.bars; ++b) {
        int c = s.prog[size_t(b) % s.prog.size()];
        // Sample where this bar starts. The pad held through it stacks degrees c, c+2 and c+4,
        // lasting 0.4 s past the bar so chords overlap.
        size_t t0 = size_t(b * bar * R);
        // Pad: the chord held through the bar.
        for (int k = 0; k < 3; ++k)
            mixIn(out, pad(midiHz(noteOf(s, c + k * 2)), bar + 0.4, R, std::min(0.6, bar / 3)), t0, float(s.padGain));
        // Bass.
        int bn = noteOf(s, c) - 24;
        // The bass sits two octaves under the chord root. In eighth mode, every fourth eighth
        // jumps up 7 semitones; otherwise two half-bar notes play root then fifth.
        if (s.eighthBass) {
            for (int e = 0; e < 8; ++e)
                mixIn(out, bassNote(midiHz(bn + ((e % 4 == 3) ? 7 : 0)), beat / 2, R), t0 + size_t(e * beat / 2 * R), float(s.bassGain));
        } else {
            for (int e = 0; e < 2; ++e)
                mixIn(out, bassNote(midiHz(bn + (e ? 7 : 0)), beat * 2, R), t0 + size_t(e * beat * 2 * R), float(s.bassGain));
        }
        // Arpeggio on eighths, up the chord and back.
        static const int arp[] = {0, 2, 4, 7, 9, 7, 4, 2};
        // Arp offsets are scale degrees, so 7 and 9 reach into the next octave.
        for (int e = 0; e < 8; ++e) {
            int n = noteOf(s, c + arp[e]);
            // Each arp note gets its own seed offset, b*8+e, without advancing st.
            mixIn(out, pluck(midiHz(n), beat * 1.5, R, 0.4, st + uint32_t(b * 8 + e)), t0 + size_t(e * beat / 2 * R), float(s.arpGain));
        }
        // Melody: steps around the scale, landing on a chord tone each bar.
        double pos = 0;
        // The small epsilon stops rounding error from adding a note when pos has reached 4.
        while (pos < 4 - 1e-9) {
            // One beat with chance 0.5, else two beats or half a beat with 0.25 each. The second
            // draw happens only when the first fails.
            double len = rnd01(st) < 0.5 ? 1 : (rnd01(st) < 0.5 ? 2 : 0.5);
            // Clipped so no note runs past the bar.
            len = std::min(len, 4 - pos);
            if (pos == 0) {
                // The downbeat always lands on one of the chord's three tones, an octave up.
                int target = 7 + c + 2 * int(rnd01(st) * 3);
                mdeg = target;
            } else {
                // Later notes step by -2..+2 degrees, kept within degrees 5..16.
                mdeg += int(rnd01(st) * 5) - 2;
                mdeg = std::clamp(mdeg, 5, 16);
            }
            // Rests never fall on the downbeat; other notes rest with chance 0.18.
            bool rest = pos > 0 && rnd01(st) < 0.18;
            if (!rest) {
                double hz = midiHz(noteOf(s, mdeg));
                Buf n = s.melody == 0 ? flute(hz, len * beat * 0.95, R, st) : s.melody == 1 ? bell(hz, len * beat * 2, R)
                                                                                              : pluck(hz, len * beat * 1.5, R, 0.7, st);
                mixIn(out, n, t0 + size_t(pos * beat * R), float(s.melodyGain));
            }
            pos += len;
        }
        // Kick on beats 1 and 3, snare on 2 and 4, and a hat on every beat and offbeat.
        if (s.drums) {
            for (int q = 0; q < 4; ++q) {
                size_t at = t0 + size_t(q * beat * R);
                if (q % 2 == 0)
                    mixIn(out, kick(R), at, 0.9f);
                else
                    mixIn(out, snare(R, st + uint32_t(q)), at, 0.45f);
                mixIn(out, hat(R, st + 7), at, 0.15f);
                mixIn(out, hat(R, st + 9), at + size_t(beat / 2 * R), 0.1f);
            }
        }
    }
    // Reverb runs once over the whole mix, after all bars are placed.
    reverb(out, R, 0.3, 2.2);
    // Fade out over the last seconds.
    size_t fade = size_t(3.0 * R);
    // Linear fade over the last 3 s: the final sample is scaled by 0. The size check covers
    // buffers shorter than the fade.
    for (size_t i = 0; i < fade && i < out.size(); ++i)
        out[out.size() - 1 - i] *= float(i) / fade;
    return out;
}

// Scales as semitone offsets from the root, seven steps each.
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
const std::vector<int> kMixo = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kHarmonic = {0, 2, 3, 5, 7, 8, 11};

} // namespace

// Each track name goes into musicList in table order, with one job per track that composes and
// writes it.
void addMusic(Jobs& j)
{
    QString dir = j.out + "/sounds/music/";
    std::vector<std::pair<QString, Style>> tracks = {
        {"menu", {68, 57, kMinor, {0, 5, 2, 6, 0, 3, 4, 4}, 10, false, 0, 0.10, 0.22, 0.30, 0.35, false, 1}},
        {"battle", {132, 52, kHarmonic, {0, 0, 5, 4, 0, 3, 5, 4}, 20, true, 2, 0.06, 0.20, 0.40, 0.35, true, 2}},
        {"peace0", {74, 62, kDorian, {0, 3, 0, 6, 0, 3, 4, 0}, 11, false, 1, 0.10, 0.18, 0.22, 0.30, false, 3}},
        {"peace1", {64, 55, kMixo, {0, 6, 3, 0, 4, 6, 0, 0}, 9, false, 2, 0.10, 0.20, 0.25, 0.32, false, 4}},
        {"peace2", {70, 64, kPhrygian, {0, 1, 0, 6, 5, 1, 0, 0}, 10, false, 0, 0.11, 0.16, 0.25, 0.30, false, 5}},
        {"peace3", {58, 60, kMinor, {0, 5, 3, 4, 0, 5, 6, 4}, 8, false, 1, 0.12, 0.14, 0.22, 0.28, false, 6}},
    };
    for (auto& [name, style] : tracks) {
        j.musicList << name;
        QString path = dir + name + ".wav";
        // A copy the lambda can own. Composing happens only when the job runs.
        Style s = style;
        j.file(name, [path, s] { writeWav(path, compose(s), R, 0.8); });
    }
}

} // namespace pack::media

/*
 * Renders notes and drum hits as mono float sample buffers and writes a finished buffer to a
 * 16-bit WAV file. Each instrument computes its samples from the time t = i / rate. Randomness
 * comes from the seeded Noise generator, so equal seeds give equal sounds, and OnePole filters
 * smooth the result. Callers place notes into a longer buffer with mixIn at sample offsets, may
 * run reverb over the whole mix, and finish with writeWav, which scales the loudest sample to the
 * requested peak. Every call on one piece needs the same rate, since lengths are in seconds and
 * cut-offs in hertz.
 */
#include "synth.h"
#include "media.h"

#include <QFile>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pack::media::synth {

void writeWav(const QString& path, const Buf& b, int rate, double peak)
{
    // Starting above zero keeps the gain finite for an all-silent buffer; its samples stay zero
    // whatever the gain.
    float mx = 1e-9f;
    for (float v : b)
        mx = std::max(mx, std::abs(v));
    // This gain brings the loudest sample to peak: a largest magnitude of 0.5 with peak 0.9 gives
    // g = 1.8.
    double g = peak / mx;
    QByteArray data;
    data.resize(int(b.size() * 2));
    for (size_t i = 0; i < b.size(); ++i) {
        // Clamping keeps the product inside the 16-bit range; a scaled sample of 0.9 becomes
        // lround(29490.3) = 29490.
        int v = int(std::lround(std::clamp(b[i] * g, -1.0, 1.0) * 32767));
        data[int(i * 2)] = char(v & 0xFF);
        data[int(i * 2 + 1)] = char((v >> 8) & 0xFF);
    }
    auto le32 = [](QByteArray& a, uint32_t v) { for (int i = 0; i < 4; ++i) a.append(char((v >> (8 * i)) & 0xFF)); };
    auto le16 = [](QByteArray& a, uint16_t v) { a.append(char(v & 0xFF)); a.append(char(v >> 8)); };
    QByteArray out;
    out.append("RIFF");
    // The RIFF size counts everything after this field: 4 bytes of WAVE, 24 of fmt chunk, 8 of
    // data header, then the samples.
    le32(out, uint32_t(36 + data.size()));
    out.append("WAVEfmt ");
    le32(out, 16);
    le16(out, 1);                  // PCM
    le16(out, 1);                  // mono
    le32(out, uint32_t(rate));
    le32(out, uint32_t(rate * 2)); // bytes a second
    le16(out, 2);                  // block align
    le16(out, 16);                 // bits
    out.append("data");
    le32(out, uint32_t(data.size()));
    out.append(data);
    ensureDir(path.section('/', 0, -2));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// The coefficient is a = 1 - exp(-2π cut / rate); 1800 Hz at 44100 gives about 0.23, so each lp
// step moves 23 % of the way toward the input.
OnePole::OnePole(double cut, int rate) { a = float(1 - std::exp(-2 * M_PI * cut / rate)); }

// Equal-tempered pitch with note 69 at 440 Hz, where each 12 steps doubles it: 81 gives 880 Hz and
// 60 about 261.6 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void mixIn(Buf& dst, const Buf& src, size_t at, float gain)
{
    if (dst.size() < at + src.size())
        dst.resize(at + src.size(), 0);
    for (size_t i = 0; i < src.size(); ++i)
        dst[at + i] += src[i] * gain;
}

void reverb(Buf& b, int rate, double mix, double size)
{
    // Comb delays are in seconds and scaled by size; 0.0297 s at size 1 and 44100 Hz is 1309
    // samples.
    const double delays[] = {0.0297, 0.0371, 0.0411, 0.0437};
    Buf wet(b.size(), 0);
    for (double d : delays) {
        size_t n = size_t(d * size * rate);
        Buf line(n, 0);
        size_t pos = 0;
        float fb = 0.78f, lp = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            // The comb reads before it writes, so each one returns its input from n samples ago
            // plus the low-passed feedback at 0.78.
            float out = line[pos];
            lp += 0.4f * (out - lp);
            line[pos] = b[i] + lp * fb;
            pos = (pos + 1) % n;
            wet[i] += out * 0.25f;
        }
    }
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = float(b[i] * (1 - mix) + wet[i] * mix);
}

Buf pluck(double hz, double len, int rate, double bright, uint32_t seed)
{
    size_t n = size_t(len * rate);
    // The delay-line length sets the pitch and is truncated: 44100 / 440 gives 100 samples, so the
    // note sounds at 441 Hz.
    size_t period = std::max<size_t>(2, size_t(rate / hz));
    Buf line(period);
    Noise nz(seed);
    OnePole shape(2000 + bright * 6000, rate);
    for (auto& v : line)
        v = shape.lp(nz.next());
    Buf out(n);
    size_t pos = 0;
    float decay = 0.996f;
    for (size_t i = 0; i < n; ++i) {
        size_t nx = (pos + 1) % period;
        float v = line[pos];
        // Averaging neighbours and scaling by 0.996 on every pass removes high frequencies
        // fastest, so the tone mellows as it decays.
        line[pos] = (v + line[nx]) * 0.5f * decay;
        out[i] = v;
        pos = nx;
    }
    // A short fade avoids clicks at the end.
    for (size_t i = 0; i < std::min<size_t>(n, 400); ++i)
        out[n - 1 - i] *= float(i) / 400;
    return out;
}

Buf bell(double hz, double len, int rate)
{
    size_t n = size_t(len * rate);
    Buf out(n);
    const double parts[][3] = {{1, 1, 1.0}, {2.76, 0.5, 1.6}, {5.4, 0.25, 2.4}, {8.93, 0.12, 3.5}};
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate, v = 0;
        for (auto& pt : parts)
            v += pt[1] * std::sin(2 * M_PI * hz * pt[0] * t) * std::exp(-t * pt[2] * 2.2 / len);
        // The note fades in over 2.5 ms (t * 400); at t = len the fundamental has decayed to
        // exp(-2.2), about 0.11.
        out[i] = float(v * std::min(1.0, t * 400));
    }
    return out;
}

Buf pad(double hz, double len, int rate, double attack)
{
    size_t n = size_t(len * rate);
    Buf out(n);
    const double det[] = {0.997, 1.0, 1.004, 2.001};
    const double amp[] = {0.5, 0.6, 0.5, 0.18};
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate, v = 0;
        for (int k = 0; k < 4; ++k) {
            double ph = std::fmod(hz * det[k] * t, 1.0);
            v += amp[k] * (std::sin(2 * M_PI * ph) * 0.7 + (2 * ph - 1) * 0.12);
        }
        // The envelope rises and falls over attack seconds; when len is shorter than twice attack
        // it never reaches 1.
        double env = std::min(1.0, t / attack) * std::min(1.0, (len - t) / attack);
        out[i] = float(v * env);
    }
    OnePole lp(1800, rate);
    for (auto& v : out)
        v = lp.lp(v);
    return out;
}

Buf flute(double hz, double len, int rate, uint32_t seed)
{
    size_t n = size_t(len * rate);
    Buf out(n);
    Noise nz(seed);
    OnePole breath(2500, rate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double vib = 1 + 0.006 * std::sin(2 * M_PI * 5.2 * t) * std::min(1.0, t * 2);
        double v = std::sin(2 * M_PI * hz * vib * t) + 0.2 * std::sin(4 * M_PI * hz * vib * t);
        v += breath.lp(nz.next()) * 0.12;
        double env = std::min(1.0, t / 0.08) * std::min(1.0, (len - t) / 0.15);
        out[i] = float(v * std::max(0.0, env));
    }
    return out;
}

Buf bassNote(double hz, double len, int rate)
{
    size_t n = size_t(len * rate);
    Buf out(n);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double v = std::sin(2 * M_PI * hz * t) + 0.3 * std::sin(4 * M_PI * hz * t) + 0.1 * std::sin(6 * M_PI * hz * t);
        // The note has a 5 ms rise, an exp(-1.5 t) decay and a 25 ms fall that reaches zero at
        // len.
        out[i] = float(v * std::min(1.0, t * 200) * std::exp(-t * 1.5) * std::min(1.0, (len - t) * 40));
    }
    return out;
}

Buf kick(int rate)
{
    size_t n = size_t(0.35 * rate);
    Buf out(n);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double f = 45 + 110 * std::exp(-t * 30);
        // Phase is accumulated because f changes every sample, so the wave stays continuous as the
        // pitch falls from 155 Hz toward 45 Hz.
        ph += f / rate;
        out[i] = float(std::sin(2 * M_PI * ph) * std::exp(-t * 9));
    }
    return out;
}

Buf snare(int rate, uint32_t seed)
{
    size_t n = size_t(0.25 * rate);
    Buf out(n);
    Noise nz(seed);
    OnePole hp(900, rate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        out[i] = float(hp.hp(nz.next()) * std::exp(-t * 18) + 0.4 * std::sin(2 * M_PI * 190 * t) * std::exp(-t * 25));
    }
    return out;
}

Buf hat(int rate, uint32_t seed)
{
    size_t n = size_t(0.06 * rate);
    Buf out(n);
    Noise nz(seed);
    OnePole hp(6000, rate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // At the end of the 60 ms, exp(-70 * 0.06) leaves about 1.5 % of the starting level.
        out[i] = float(hp.hp(nz.next()) * std::exp(-t * 70));
    }
    return out;
}

} // namespace pack::media::synth

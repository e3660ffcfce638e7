/*
 * Keeps one process-wide RandomSource, first a SeededRandom with seed 1, that Random draws from;
 * seedRandom, Randomize and setRandomSource replace it outright. SeededRandom fills its four state
 * words from splitmix64 and steps them by xoshiro256**, while ScriptedRandom replays fixed values
 * for tests.
 */
#include "core/random.h"

#include <chrono>

namespace mf {

namespace {
uint64_t splitmix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::unique_ptr<RandomSource>& current()
{
    static std::unique_ptr<RandomSource> src = std::make_unique<SeededRandom>(1);
    return src;
}
} // namespace

SeededRandom::SeededRandom(uint64_t seed)
{
    // Each splitmix call advances seed, so the four words differ even for seed 0.
    for (auto& v : s_)
        v = splitmix(seed);
}

int32_t SeededRandom::next(int32_t n)
{
    // xoshiro256**
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    // The state has already advanced, so a draw with n <= 0 still consumes a step; otherwise the
    // top 32 bits times n, shifted down 32, give 0..n-1: 0x80000000 with n = 6 gives 3.
    if (n <= 0)
        return 0;
    // Multiply-shift maps 32 random bits onto 0..n-1 without a modulo bias worth noticing.
    return int32_t((uint64_t(uint32_t(result >> 32)) * uint64_t(n)) >> 32);
}

ScriptedRandom::ScriptedRandom(std::vector<int32_t> values, int32_t fallback)
    : values_(std::move(values)), fallback_(fallback)
{
}

int32_t ScriptedRandom::next(int32_t n)
{
    ranges_.push_back(n);
    int32_t v = pos_ < values_.size() ? values_[pos_++] : fallback_;
    if (n <= 0)
        return 0;
    // The remainder keeps v's sign, so a negative one is lifted by n: -1 with n = 6 becomes 5.
    v %= n;
    return v < 0 ? v + n : v;
}

int32_t Random(int32_t n) { return current()->next(n); }

void Randomize()
{
    // The clock's tick count since its epoch is the seed, in whatever unit that clock counts.
    seedRandom(uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

void seedRandom(uint64_t seed) { current() = std::make_unique<SeededRandom>(seed); }

void setRandomSource(std::unique_ptr<RandomSource> src) { current() = std::move(src); }

RandomSource& randomSource() { return *current(); }

} // namespace mf

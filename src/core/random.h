#pragma once
// The game's one random generator. Every call advances it, also when the
// caller throws the result away, so the sequence of draws is reproducible.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mf {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // 0..n-1; 0 for n <= 0 (still a draw).
    virtual int32_t next(int32_t n) = 0;
};

// Uniform draws from a seeded generator.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed);
    int32_t next(int32_t n) override;

private:
    uint64_t s_[4];
};

// For tests: returns the given values in order (each reduced into 0..n-1) and
// records the range of each call, so the order of draws can be checked.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int32_t> values, int32_t fallback = 0);
    int32_t next(int32_t n) override;
    const std::vector<int32_t>& ranges() const { return ranges_; }

private:
    std::vector<int32_t> values_;
    std::size_t pos_ = 0;
    int32_t fallback_;
    std::vector<int32_t> ranges_;
};

int32_t Random(int32_t n);
void Randomize();                 // seed from the clock
void seedRandom(uint64_t seed);   // fixed seed
void setRandomSource(std::unique_ptr<RandomSource> src);
RandomSource& randomSource();

} // namespace mf

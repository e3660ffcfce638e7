/*
 * Checks the game's random source: seedable draws in [0, n), reproducible sequences, a rough
 * uniformity check and a scripted source that plays back given values. The fixture reseeds with 1
 * on teardown, so the next test starts from a known generator state.
 */
#include "core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

using namespace mf;

namespace {

class RandomTest : public ::testing::Test {
protected:
    ~RandomTest() override { seedRandom(1); }
};

TEST_F(RandomTest, EmptyRangesGiveZeroAndStillDraw)
{
    // The second draw after seeding 7 is the reference: Random(n) on an empty range must return 0
    // yet consume one draw, or the following draw would match the first instead.
    seedRandom(7);
    Random(1000000);
    const int32_t second = Random(1000000);
    for (int32_t n : {0, -5, INT_MIN}) {
        seedRandom(7);
        EXPECT_EQ(Random(n), 0);
        EXPECT_EQ(Random(1000000), second) << "Random(" << n << ") must advance the generator";
    }
}

TEST_F(RandomTest, SeedReproducesTheSequence)
{
    auto draw = [](uint64_t seed) {
        seedRandom(seed);
        std::array<int32_t, 20> a{};
        for (auto& v : a)
            v = Random(INT_MAX);
        return a;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST_F(RandomTest, DrawsStayInRangeAndSpreadEvenly)
{
    seedRandom(99);
    for (int32_t n : {1, 2, 3, 7, 120, 1001, INT_MAX}) {
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = Random(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    }
    std::array<int, 6> counts{};
    // Each of the six buckets expects 10000 of the 60000 draws; the standard deviation is about
    // 91, so the ±600 bounds trip only on real bias.
    for (int i = 0; i < 60000; ++i)
        ++counts[Random(6)];
    for (int c : counts) {
        EXPECT_GT(c, 9400);
        EXPECT_LT(c, 10600);
    }
}

TEST_F(RandomTest, ScriptedSourceGivesValuesAndRecordsRanges)
{
    auto owned = std::make_unique<ScriptedRandom>(std::vector<int32_t>{5, 13, -1, 7}, 2);
    ScriptedRandom* s = owned.get();
    setRandomSource(std::move(owned));
    EXPECT_EQ(Random(10), 5);
    // 13 becomes 13 mod 10 = 3, and -1 in a range of 4 becomes 3, a non-negative remainder. Once
    // the four values are used up, the fallback 2 is returned, and every requested range, 0
    // included, is recorded.
    EXPECT_EQ(Random(10), 3);  // reduced into the range
    EXPECT_EQ(Random(4), 3);
    EXPECT_EQ(Random(0), 0);   // uses up the 7
    EXPECT_EQ(Random(100), 2); // then the fallback
    EXPECT_EQ(s->ranges(), (std::vector<int32_t>{10, 10, 4, 0, 100}));
    EXPECT_EQ(&randomSource(), s);
}

} // namespace

// Making a random level, and making and building one, on the largest size (35 x 35 cells).
#include "../tests/world/worldpack.h"
#include "core/gamestate.h"
#include "core/random.h"
#include "platform/scene/scene.h"
#include "world/levelscene.h"
#include "world/randomlevel.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace mf;

namespace {

// Seeded draws, except that the next level's two sides are the largest.
class LargestLevels : public RandomSource {
public:
    // The first two draws after nextLevel return n - 1 (34 for next(35)); after that every draw
    // comes from the seeded generator.
    int32_t next(int32_t n) override
    {
        if (sides_ > 0) {
            --sides_;
            return n - 1;
        }
        return rng_.next(n);
    }
    // Must be called before each RandomMap, so that map's first two draws, the sides, take the
    // largest values.
    void nextLevel() { sides_ = 2; }

private:
    // A fixed seed, so every run draws the same levels.
    SeededRandom rng_{2026};
    int sides_ = 0;
};

LargestLevels& installLargest()
{
    // The source is handed over in a unique_ptr; the returned reference relies on it staying
    // installed.
    auto* src = new LargestLevels;
    setRandomSource(std::unique_ptr<RandomSource>(src));
    return *src;
}

void BM_RandomMap(benchmark::State& state)
{
    resetGameState();
    G().level = 6;
    LargestLevels& rnd = installLargest();
    for (auto _ : state) {
        rnd.nextLevel();
        RandomMap();
        benchmark::DoNotOptimize(G().spx);
    }
    // dw is the highest index, so the side is dw + 1 cells.
    state.counters["side"] = G().dw + 1;
}
BENCHMARK(BM_RandomMap)->Unit(benchmark::kMicrosecond);

void BM_RandomLevel(benchmark::State& state)
{
    QTemporaryDir dir;
    mf::test::writeWorldMeshes(dir.path());
    resetGameState();
    G().gameexe = dir.path();
    G().level = 6;
    scene::Scene sc;
    // The scene is attached before the loop, so BuildLevel fills it each iteration, and it is
    // detached before it goes out of scope.
    attachWorldScene(sc);
    LargestLevels& rnd = installLargest();
    for (auto _ : state) {
        rnd.nextLevel();
        RandomMap();
        BuildLevel();
        benchmark::DoNotOptimize(sc.objectCount());
    }
    state.counters["objects"] = sc.objectCount();
    detachWorldScene();
}
BENCHMARK(BM_RandomLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Battles over the built pack's cards and monsters: a whole battle, one cycle
// (the player's card, the monster's turn, the countdown), and a hand dealt by
// the fallback alone.
#include "core/gamestate.h"
#include "core/random.h"
#include "rules/battle.h"
#include "rules/battledriver.h"
#include "rules/turns.h"
#include "support/packcontent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace mf;

namespace {

// The game folder next to the executables, when the pack has been built.
QString builtGame()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../game");
    return QFile::exists(dir + QStringLiteral("/levels/startmap.map")) ? QDir(dir).absolutePath() : QString();
}

const GameState* pack()
{
    static const GameState* s = [] () -> const GameState* {
        const QString dir = builtGame();
        if (dir.isEmpty())
            return nullptr;
        test::loadPackContent(dir);
        test::makeFighter(3, 20);
        return new GameState(G());
    }();
    return s;
}

bool setUp(benchmark::State& state)
{
    if (!pack()) {
        state.SkipWithError("the content pack is not built");
        return false;
    }
    return true;
}

void BM_Battle(benchmark::State& state)
{
    if (!setUp(state))
        return;
    int frames = 0;
    for (auto _ : state) {
        G() = *pack();
        seedRandom(42);
        test::BattleDriver driver(7);
        StartBattle(-1);
        driver.run(100000);
        frames = driver.frames();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_Battle)->Unit(benchmark::kMillisecond);

// The player's card, then the monster's whole turn and the countdown, as one
// frame of the scheduler runs them once the card has landed.
void BM_BattleCycle(benchmark::State& state)
{
    if (!setUp(state))
        return;
    G() = *pack();
    seedRandom(42);
    StartBattle(-1);
    const GameState start = G();
    for (auto _ : state) {
        state.PauseTiming();
        G() = start;
        GameState& g = G();
        g.turn = 0;
        g.cimx1 = g.cimx2 = false;
        state.ResumeTiming();
        PlayerDrawCard(0);
        g.cimx1 = g.cimx2 = false;
        ScheduleTurn();
        EndTurnCycle();
    }
}
BENCHMARK(BM_BattleCycle)->Unit(benchmark::kMicrosecond);

// Six slots dealt by the fallback: the owner knows a card, but none is in the
// deck, so every slot misses 100,000 draws first.
void BM_ShuffleFallback(benchmark::State& state)
{
    if (!setUp(state))
        return;
    G() = *pack();
    for (auto _ : state) {
        character& p = G().player;
        for (bool& b : p.spellen)
            b = false;
        p.e[21] = 0;
        ShuffleHand(p, true);
        benchmark::DoNotOptimize(p.hand[0]);
    }
}
BENCHMARK(BM_ShuffleFallback)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The map editor's refresh of a full 101 x 101 level: the work image and
// the enlarged view, as the 200 ms timer draws them.
#include "core/gamestate.h"
#include "editors/maprender.h"

#include <benchmark/benchmark.h>

using namespace mf;

namespace {

// A busy level: walls on a pattern, doors, chests, sprites, marks, teleports
// and every free sprite enabled.
void fillLevel()
{
    resetGameState();
    GameState& g = G();
    g.dw = g.dh = 100;
    for (int x = 0; x <= 100; ++x)
        for (int y = 0; y <= 100; ++y) {
            lcell& c = g.cells[x][y];
            c.x = x;
            c.y = y;
            c.wall = (x * 7 + y * 3) % 5 == 0;
            c.passable = !c.wall && (x + y) % 2 == 0;
            c.door = (x * y) % 11 == 1;
            c.chest = (x + 2 * y) % 13 == 0;
            c.floor = c.ceil = !c.wall;
            c.trap = (x + y) % 17 == 0;
            c.traptype = (x % 3 == 0) ? 8 : 1;
            c.doorno = (x * 5) % 101;
            c.chestno = (y * 3) % 101;
            c.spritename = (x + y) % 4 == 0 ? QStringLiteral("torch") : QStringLiteral("0");
        }
    for (int n = 0; n <= 200; ++n) {
        freesprite& s = g.gfreesprite[n];
        s.enabled = true;
        s.fixed = n % 2 == 0;
        s.x = 20 * (n % 100) + 10;
        s.y = 20 * ((n * 7) % 100) + 10;
        s.w = s.h = 16;
        s.dirx = 1;
    }
    g.plx = g.ply = 50;
    g.wcx = g.wcy = 20;
}

void BM_RenderMap101(benchmark::State& state)
{
    fillLevel();
    QImage work, view;
    for (auto _ : state) {
        RenderMap(work, view, 700, 600, state.range(0) != 0);
        benchmark::DoNotOptimize(view.constBits());
    }
    resetGameState();
}
BENCHMARK(BM_RenderMap101)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

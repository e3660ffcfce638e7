// The saved game of a full 101 x 101 level: writing the slot and reading it
// back into the game (no scene building), next to the level file alone in
// bench_levelfiles.
#include "core/gamestate.h"
#include "core/savegame.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace mf;

namespace {

// The level of FullLevel in bench_levelfiles without its map file: one 101 x 101 level kept in G()
// with its save slot, built once through slot().
struct FullSlot {
    QTemporaryDir dir;

    FullSlot()
    {
        resetGameState();
        GameState& g = G();
        g.gameexe = dir.path();
        // Making levels/full also makes levels; the saves folder is made ahead of WriteSaveSlot.
        QDir().mkpath(dir.path() + QStringLiteral("/levels/full"));
        QDir().mkpath(dir.path() + QStringLiteral("/saves"));
        g.mapid = QStringLiteral("full");
        // The highest index is 100, so the loops from 0 to 100 give 101 cells a side.
        g.dw = g.dh = 100;
        g.spx = g.spy = 50;
        g.epx = g.epy = 99;
        for (int x = 0; x <= 100; ++x) {
            for (int y = 0; y <= 100; ++y) {
                lcell& c = g.cells[x][y];
                c.x = x;
                c.y = y;
                // A wall on every third diagonal, e.g. (0,0) and (1,2); passable is its
                // complement, so each cell is one or the other.
                c.wall = (x + y) % 3 == 0;
                c.passable = !c.wall;
                c.floor = c.ceil = true;
                c.textid = -1;
                c.traptype = (x * y) % 18;
                c.spritename = (x + y) % 10 ? QStringLiteral("0") : QStringLiteral("torch");
                g.minimapc[x][y] = (x * y) % 2 == 0;
            }
        }
        // All 201 free sprites and 1001 strings are filled, so the slot carries more than the
        // cells.
        for (int s = 0; s <= 200; ++s) {
            g.gfreesprite[s].x = s * 20;
            g.gfreesprite[s].dirx = 0.5;
            g.gfreesprite[s].name = QStringLiteral("fs");
        }
        g.player.name = QStringLiteral("Hero");
        g.plx = g.ply = 50;
        for (int k = 0; k <= 1000; ++k)
            g.sv[k] = QStringLiteral("value %1").arg(k);
        // Written once here, so BM_LoadGame101 has a slot to read even when it runs alone.
        WriteSaveSlot();
    }
};

FullSlot& slot()
{
    // Built on the first call only, which each benchmark makes before its timed loop.
    static FullSlot s;
    return s;
}

void BM_SaveGame101(benchmark::State& state)
{
    // Called only to build the level before timing starts.
    slot();
    for (auto _ : state)
        WriteSaveSlot();
}
BENCHMARK(BM_SaveGame101)->Unit(benchmark::kMillisecond);

void BM_LoadGame101(benchmark::State& state)
{
    slot();
    for (auto _ : state)
        ReadSaveSlot();
}
BENCHMARK(BM_LoadGame101)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

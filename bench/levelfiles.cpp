// A full 101 x 101 level: loading and saving it, against just reading the
// same file's lines into the line buffer; and the saved game of that level,
// written and read back into the game (no scene building).
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/savegame.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace mf;

namespace {

// Builds, once per process through level(), a temporary game folder holding a full level file and
// its save slot, and leaves that level in G() for the five benchmarks below.
struct FullLevel {
    QTemporaryDir dir;
    QString file;

    FullLevel()
    {
        // The level is built on fresh state, and SaveMap and WriteSaveSlot below save whatever G()
        // then holds.
        resetGameState();
        GameState& g = G();
        g.gameexe = dir.path();
        // Making levels/full also makes levels, where SaveMap writes full.map; the saves folder is
        // made ahead of WriteSaveSlot.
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
                // Trap types run 0 to 17 by x * y, and a torch stands wherever x + y is a multiple
                // of 10, e.g. (3,7).
                c.traptype = (x * y) % 18;
                c.spritename = (x + y) % 10 ? QStringLiteral("0") : QStringLiteral("torch");
                g.minimapc[x][y] = (x * y) % 2 == 0;
            }
        }
        // All 201 free sprites and 1001 strings are filled, so the save slot carries more than the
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
        file = dir.path() + QStringLiteral("/levels/full.map");
        // Written once here, so the load benchmarks have a file and a slot even when run alone.
        SaveMap(file);
        WriteSaveSlot();
    }
};

FullLevel& level()
{
    // Built on the first call only, which each benchmark makes before its timed loop.
    static FullLevel l;
    return l;
}

void BM_LoadMap101(benchmark::State& state)
{
    const QString file = level().file;
    for (auto _ : state)
        LoadMap(file);
}
BENCHMARK(BM_LoadMap101)->Unit(benchmark::kMillisecond);

void BM_SaveMap101(benchmark::State& state)
{
    const QString file = level().file;
    for (auto _ : state)
        SaveMap(file);
}
BENCHMARK(BM_SaveMap101)->Unit(benchmark::kMillisecond);

void BM_ReadLines101(benchmark::State& state)
{
    const QString file = level().file;
    for (auto _ : state) {
        // Reads the same file into the line buffer alone, as the baseline for LoadMap; the count
        // is kept so the read is not dropped.
        Memo1().loadFromFile(file);
        benchmark::DoNotOptimize(Memo1().count());
    }
}
BENCHMARK(BM_ReadLines101)->Unit(benchmark::kMillisecond);

void BM_SaveGame101(benchmark::State& state)
{
    // Called only to build the level before timing starts.
    level();
    for (auto _ : state)
        WriteSaveSlot();
}
BENCHMARK(BM_SaveGame101)->Unit(benchmark::kMillisecond);

void BM_LoadGame101(benchmark::State& state)
{
    level();
    for (auto _ : state)
        ReadSaveSlot();
}
BENCHMARK(BM_LoadGame101)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Building a full level and one frame of exploration.
#include "core/gamestate.h"
#include "game/camera.h"
#include "platform/scene/scene.h"
#include "world/levelscene.h"
#include "world/visibility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace mf;

namespace {

const char* kQuad = "v -10 -10 0\nv 10 -10 0\nv 10 10 0\nv -10 10 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                    "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";

// A 101 x 101 maze-like level: walls on every odd-odd cell and the border,
// doors, chests and sprites scattered, floors and ceilings everywhere open.
void makeLevel(const QString& root)
{
    QDir().mkpath(root + QStringLiteral("/meshes"));
    for (const char* m : {"m_wall.obj", "m_floor.obj", "m_door.obj"}) {
        QFile f(root + QStringLiteral("/meshes/") + QString::fromLatin1(m));
        f.open(QIODevice::WriteOnly);
        f.write(kQuad);
    }
    resetGameState();
    GameState& g = G();
    g.gameexe = root;
    g.dw = g.dh = 100;
    for (int i = 0; i <= 100; ++i)
        for (int j = 0; j <= 100; ++j) {
            lcell& c = g.cells[i][j];
            c.wall = i == 0 || j == 0 || i == 100 || j == 100 || (i % 2 == 1 && j % 2 == 1);
            c.passable = !c.wall;
            c.floor = c.ceil = c.passable;
            c.door = !c.wall && (i * 7 + j) % 23 == 0;
            c.chest = !c.wall && !c.door && (i * 5 + j * 3) % 41 == 0;
            c.spritename = (!c.wall && (i + j * 11) % 37 == 0) ? QStringLiteral("altar1") : QStringLiteral("0");
        }
    g.plx = g.ply = 50;
}

void BM_BuildLevel101(benchmark::State& state)
{
    QTemporaryDir dir;
    makeLevel(dir.path());
    scene::Scene sc;
    attachWorldScene(sc);
    for (auto _ : state) {
        BuildLevel();
        benchmark::DoNotOptimize(sc.objectCount());
    }
    state.counters["objects"] = sc.objectCount();
    detachWorldScene();
}
BENCHMARK(BM_BuildLevel101)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

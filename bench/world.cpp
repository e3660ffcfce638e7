// Building a full level and one frame of exploration.
#include "../tests/world/worldpack.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/config.h"
#include "core/random.h"
#include "game/camera.h"
#include "game/tick.h"
#include "platform/render/sceneview.h"
#include "platform/scene/scene.h"
#include "support/glview.h"
#include "rules/battle.h"
#include "rules/battledriver.h"
#include "game/buttons.h"
#include "game/charscreen.h"
#include "ui/explorehud.h"
#include "ui/hud.h"
#include "ui/requestform.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"
#include "world/materials.h"
#include "game/minimap.h"
#include "world/visibility.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <initializer_list>

using namespace mf;

namespace {

// CPU time of the whole process, the driver's drawing threads included: on
// a software renderer most of a frame is spent there, out of the timer's CPU
// column, and unlike wall time it does not move with other work on the machine.
class ProcessCpu {
public:
    ProcessCpu() : start_(now()) {}
    void report(benchmark::State& state) const
    {
        state.counters["all_cpu_ms"] =
            benchmark::Counter((now() - start_) * 1e3, benchmark::Counter::kAvgIterations);
    }

private:
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    double start_;
};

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

// The game folder next to the executables, when the pack has been built.
QString builtGame()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../game");
    return QFile::exists(dir + QStringLiteral("/levels/startmap.map")) ? QDir(dir).absolutePath() : QString();
}

void BM_ExploreFrame(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pack = builtGame();
    if (pack.isEmpty()) {
        makeLevel(dir.path()); // resets the state
        mf::test::writeWorldPack(dir.path()); // the test pictures (and meshes)
    } else {
        resetGameState();
        G().gameexe = pack;
    }
    GameState& g = G();
    g.qs = QStringLiteral("lq");
    g.lang = QStringLiteral("en");
    scene::Scene sc;
    // The world and the interface, as start-up makes them, so the loader
    // gives the interface its pictures.
    attachWorldScene(sc);
    buildInterfaceObjects(sc);
    preparematerials();
    prepareuiobjects();
    if (!pack.isEmpty()) {
        // The start map of the built pack.
        LoadMap(pack + QStringLiteral("/levels/startmap.map"));
        g.plx = g.spx;
        g.ply = g.spy;
        state.SetLabel("startmap");
    } else {
        // No pack built: the generated 101 x 101 level with the test pictures.
        g.skybox = 1;
        g.playerlight = {0.5, 0.01, 0.01, 1.0, 127.0 / 255.0, 0.0};
        state.SetLabel("generated");
    }
    g.mspeed = 100;
    g.tspeed = 40;
    g.fogd = 200;
    g.camd = 250;
    g.mbd = 5;
    g.port = true;
    g.mmmode = false;
    g.gmmode = true;
    BuildLevel();
    g.minimapc[g.plx][g.ply] = true;

    render::SceneView view(sc);
    mf::test::showGlView(view, 1024, 768);
    g.scrn = {1024, 768};
    const bool renderFrame = state.range(0) != 0;
    // Fewer visibility passes: the view at rest runs the full-level pass instead.
    g.spareproc = state.range(1) != 0;
    // Sections 6 and 7: the exploration display, the minimap and the perk panel.
    const bool hudSections = state.range(2) != 0;
    const ProcessCpu cpu;
    for (auto _ : state) {
        UpdateRequestDarkening();
        UpdateArmourAndItemList();
        AnimateCamera(1.0 / 60);
        UpdatePlayerLight();
        if (hudSections) {
            LayoutExplorationHud();
            LayoutMinimap();
            LayoutPerkPanel();
        }
        if (!g.spareproc)
            MonitorBlockVisibility(g.plx - g.mbd, g.ply - g.mbd, g.plx + g.mbd, g.ply + g.mbd, g.mbd);
        if (renderFrame) {
            QImage frame = view.grabFrame();
            benchmark::DoNotOptimize(frame.constBits());
        }
    }
    cpu.report(state);
    state.counters["drawn"] = view.lastStats().drawnObjects;
    detachInterfaceObjects();
    mf::test::releaseWorldScene();
}
// First argument 1: tick and render (with the read-back of the frame); 0: the tick
// alone. Second argument: spareproc. Third: with sections 6 and 7 (1) or without.
BENCHMARK(BM_ExploreFrame)
    ->Args({1, 0, 1})
    ->Args({1, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMillisecond);

// The minimap of a fully visited 101 x 101 level: each iteration the player
// steps (argument 1) or stands (0), then the minimap is brought up to date and
// its texture uploaded by drawing a frame of a small view.
void BM_MinimapStep101(benchmark::State& state)
{
    QTemporaryDir dir;
    makeLevel(dir.path());
    GameState& g = G();
    for (int i = 0; i <= 100; ++i)
        for (int j = 0; j <= 100; ++j)
            g.minimapc[i][j] = true;
    g.mmmode = false;
    g.gmmode = true;
    g.scrn = {256, 256};
    g.plx = 40;
    g.ply = 50; // an open row
    scene::Scene sc;
    attachWorldScene(sc);
    buildInterfaceObjects(sc);
    render::SceneView view(sc);
    mf::test::showGlView(view, 256, 256);
    LayoutMinimap();
    view.grabFrame();
    const bool step = state.range(0) != 0;
    int dx = 1;
    for (auto _ : state) {
        if (step) {
            if (g.plx + dx < 40 || g.plx + dx > 60)
                dx = -dx;
            g.plx += dx;
        }
        LayoutMinimap();
        QImage frame = view.grabFrame();
        benchmark::DoNotOptimize(frame.constBits());
    }
    detachInterfaceObjects();
    detachWorldScene();
}
BENCHMARK(BM_MinimapStep101)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

struct BenchHost : TickHost {
    bool gameWindowVisible() const override { return true; }
    glscrn viewSize() const override { return {1024, 768}; }
    void setCaption(const QString& c) override { caption = c; }
    QString caption;
};

// The start map of the built pack in a scene with the whole interface, as
// start-up makes it, the player on the start cell in game mode.
bool preparePackScene(benchmark::State& state, scene::Scene& sc)
{
    const QString pack = builtGame();
    if (pack.isEmpty()) {
        state.SkipWithError("the content pack is not built");
        return false;
    }
    resetGameState();
    GameState& g = G();
    g.gameexe = pack;
    ReadConfig();
    fillstrarr(g.lang, g.strarr);
    g.qs = QStringLiteral("lq");
    attachWorldScene(sc);
    buildInterfaceObjects(sc);
    preparematerials();
    prepareuiobjects();
    definebutsets();
    LoadMap(pack + QStringLiteral("/levels/startmap.map"));
    g.plx = g.spx;
    g.ply = g.spy;
    g.mspeed = 100;
    g.tspeed = 40;
    g.fogd = 200;
    g.camd = 250;
    g.mbd = 5;
    g.port = true;
    g.spareproc = false;
    BuildLevel();
    g.lip = false;
    g.loadinprogress = false;
    g.mmmode = false;
    g.gmmode = true;
    return true;
}

// Runs the tick (and the render, with argument 1) of a prepared scene; with
// argument 0 only the given sections run, without drawing.
void runFrames(benchmark::State& state, scene::Scene& sc, std::initializer_list<int> sectionsOff,
               const std::function<void()>& everyFrame = {})
{
    render::SceneView view(sc);
    mf::test::showGlView(view, 1024, 768);
    BenchHost host;
    GLCadencer1Progress(host, 1.0 / 60);
    GLCadencer1Progress(host, 1.0 / 60);
    const bool renderFrame = state.range(0) != 0;
    if (!renderFrame) {
        auto& sections = tickSections();
        for (int i : sectionsOff)
            sections[std::size_t(i)] = nullptr;
    }
    const ProcessCpu cpu;
    for (auto _ : state) {
        if (everyFrame)
            everyFrame();
        GLCadencer1Progress(host, 1.0 / 60);
        if (renderFrame) {
            QImage frame = view.grabFrame();
            benchmark::DoNotOptimize(frame.constBits());
        }
    }
    cpu.report(state);
    resetTickSections();
    if (!host.caption.isEmpty())
        state.SkipWithError(qPrintable(host.caption));
    state.counters["drawn"] = view.lastStats().drawnObjects;
    state.counters["hud"] = view.lastStats().hudObjects;
    state.counters["objects"] = sc.objectCount();
}

// The frame of BM_ExploreFrame with the interface up: the layer tree, the game
// buttons and a notice on screen, driven by the whole tick.
void BM_UiFrame(benchmark::State& state)
{
    scene::Scene sc;
    if (!preparePackScene(state, sc))
        return;
    GameState& g = G();
    ShowRequestForm(g.strarr[9], g.strarr[10], rft_ok_cancel, rfc_descend, rfp_centre, QString());
    // Without drawing: sections 3, 4, 5 and 8.
    runFrames(state, sc, {0, 1, 5, 6});
    if (!g.rqform)
        state.SkipWithError("the notice is not on screen");
    detachInterfaceObjects();
    mf::test::releaseWorldScene();
}
// 1: tick and render; 0: sections 3, 4, 5 and 8 alone.
BENCHMARK(BM_UiFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A battle on screen: 20 effects on each side and 100 numbers afloat.
void BM_BattleFrame(benchmark::State& state)
{
    scene::Scene sc;
    if (!preparePackScene(state, sc))
        return;
    GameState& g = G();
    mf::test::makeFighter(3, 20);
    seedRandom(42);
    StartBattle(1);
    if (!g.btlmode) {
        state.SkipWithError("the battle did not start");
        return;
    }
    // Effects that change nothing while nobody plays: long-lasting and of strength 0.
    // Bleeding takes its turns as damage, so it lasts one turn.
    for (character* c : {&g.player, &g.enemy}) {
        for (int k = 2; k <= 20; ++k) {
            c->e[k] = 1000;
            c->estr[k] = 0;
        }
        c->e[10] = 1;
        c->e[22] = 1000;
    }
    auto keepNumbersAfloat = [] {
        GameState& s = G();
        for (int i = 0; i <= 99; ++i) {
            pop& n = s.dmpop[i];
            if (!n.enabled || n.y > 700 || n.y < 50) {
                n = pop{};
                n.enabled = true;
                n.x = 100 + 8 * i;
                n.y = 400;
                n.kx = i % 2 ? 1 : -1;
                n.ky = 1;
                n.fx = 1;
                n.fy = -1.5;
                n.txt = QString::number(i);
                n.tp = i % 3;
            }
        }
    };
    keepNumbersAfloat();
    // Without drawing: sections 1, 3, 5 and 8.
    runFrames(state, sc, {1, 3, 5, 6}, keepNumbersAfloat);
    if (!g.btlmode)
        state.SkipWithError("the battle ended");
    detachInterfaceObjects();
    mf::test::releaseWorldScene();
}
// 1: tick and render; 0: sections 1, 3, 5 and 8 alone.
BENCHMARK(BM_BattleFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Frame time of the 3D view: a 30 x 30 cell dungeon (walls and floors as meshes,
// ceilings as planes: about 2000 objects, a few hundred in view) with a light, fog
// and a sky box, plus an interface of sprites and texts, at 1024 x 768.
// Run under a display (xvfb-run -a ./bench_scene_render).
#include "platform/render/sceneview.h"
#include "support/glview.h"

#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace mf;
using namespace mf::scene;

namespace {

// A 64 x 64 picture of 8 x 8 squares: pixel (9,0) gives 9 / 8 + 0 / 8 = 1, odd, so it takes a, and
// (0,0) takes b.
QImage checker(QColor a, QColor b)
{
    QImage img(64, 64, QImage::Format_RGBA8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.setPixelColor(x, y, ((x / 8 + y / 8) & 1) ? a : b);
    return img;
}

// Vertex i takes its x, y and z signs from bits 0, 1 and 2, so vertex 5 (binary 101) is (hx, -hy,
// hz); face indices are 0-based here and written plus 1, since OBJ counts from 1.
void writeBox(const QString& path, float hx, float hy, float hz)
{
    // A box centred on the origin, faces outward, UVs per face.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray s;
    for (int i = 0; i < 8; ++i)
        s += QByteArray("v ") + QByteArray::number((i & 1) ? hx : -hx) + ' ' + QByteArray::number((i & 2) ? hy : -hy) +
             ' ' + QByteArray::number((i & 4) ? hz : -hz) + '\n';
    s += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    // Each quad gathers the four vertices that share one bit, e.g. {1, 3, 7, 5} all have bit 0 set
    // and form the +x face.
    const int faces[6][4] = {{1, 3, 7, 5}, {2, 0, 4, 6}, {3, 2, 6, 7}, {0, 1, 5, 4}, {4, 5, 7, 6}, {2, 3, 1, 0}};
    for (const auto& q : faces)
        s += QByteArray("f ") + QByteArray::number(q[0] + 1) + "/1 " + QByteArray::number(q[1] + 1) + "/2 " +
             QByteArray::number(q[2] + 1) + "/3 " + QByteArray::number(q[3] + 1) + "/4\n";
    f.write(s);
}

// view is declared after sc, so it is destroyed before the scene it draws.
struct Dungeon {
    QTemporaryDir dir;
    Scene sc;
    Camera* cam = nullptr;
    Dummy* game = nullptr;
    Dummy* hud = nullptr;
    std::unique_ptr<render::SceneView> view;

    Dungeon()
    {
        // A 20-unit cube for walls and a 20 x 20 x 1 slab for floors, matching the 20-unit spacing
        // of the grid below.
        writeBox(dir.filePath("m_wall.obj"), 10, 10, 10);
        writeBox(dir.filePath("m_floor.obj"), 10, 10, 0.5f);
        auto& lib = sc.materials();
        lib.add("etex_0_0", checker(QColor(120, 110, 90), QColor(90, 80, 70)));
        lib.add("etex_0_1", checker(QColor(80, 80, 80), QColor(60, 60, 60)));
        lib.add("etex_0_2", checker(QColor(50, 50, 60), QColor(40, 40, 50)));
        // Half of its squares are fully transparent, so the upright sprites are drawn with holes.
        lib.add("spr", checker(QColor(200, 50, 50, 255), QColor(0, 0, 0, 0)));
        // The seven sky faces share one material look with emission 1, named sb_1_ plus the face.
        for (const char* f : {"top", "bottom", "left", "right", "front", "back", "clouds"})
            lib.add(QStringLiteral("sb_1_%1").arg(f), checker(QColor(90, 120, 200), QColor(100, 140, 220)))
                .setEmission(1);
        lib.add("ui", checker(QColor(40, 40, 40, 200), QColor(60, 60, 60, 200))).setEmission(1);
        sc.setAmbient({0.4f, 0.4f, 0.4f});
        sc.fog().end = 100;

        game = sc.create<Dummy>();
        auto* sky = sc.create<SkyBox>(game);
        sky->setUp(0, 0, 1);
        sky->setDirection(1, 0, 0);
        // Face f takes the name at index f of the same list of seven.
        for (int f = 0; f < 7; ++f)
            sky->setMaterialName(SkyFace(f), QStringLiteral("sb_1_%1").arg(
                                                 QStringList{"top", "bottom", "left", "right", "front", "back", "clouds"}[f]));
        // The light and the camera share one point, (300, 300, 10), in the middle of the grid,
        // whose cells span 0 to 580.
        auto* light = sc.create<Light>(game);
        light->setPosition(300, 300, 10);
        light->setDiffuse(1, 127 / 255.0f, 0);
        light->setAttenuation(1, 0.01f, 0.001f);
        cam = sc.create<Camera>(game);
        cam->setPosition(300, 300, 10);
        cam->setDirection(1, 0, 0);
        cam->setUp(0, 0, 1);
        cam->setDepthOfView(250);
        sc.setCamera(cam);
        const int n = 30;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // The border, plus every cell where i is a multiple of 4 and j a multiple of 3:
                // (4,3) is a wall, (4,4) is not.
                const bool wall = i == 0 || j == 0 || i == n - 1 || j == n - 1 || (i % 4 == 0 && j % 3 == 0);
                if (wall) {
                    auto* w = sc.create<Mesh>(game);
                    w->loadFromFile(dir.filePath("m_wall.obj"));
                    w->setMaterialName("etex_0_0");
                    w->setPosition(20 * i, 20 * j, 10);
                    continue;
                }
                auto* fl = sc.create<Mesh>(game);
                fl->loadFromFile(dir.filePath("m_floor.obj"));
                fl->setMaterialName("etex_0_1");
                fl->setPosition(20 * i, 20 * j, 0);
                auto* c = sc.create<Plane>(game);
                c->setSize(20, 20);
                // Turned over and raised to z = 20, the top of the walls, to serve as the ceiling.
                c->turn(180);
                c->setPosition(20 * i, 20 * j, 20);
                c->setMaterialName("etex_0_2");
                // Every cell where (i + j) is a multiple of 7 also gets an upright plane facing
                // -x.
                if ((i + j) % 7 == 0) {
                    auto* s = sc.create<Plane>(game);
                    s->setSize(20, 20);
                    s->setPosition(20 * i, 20 * j, 10);
                    s->setUp(0, 0, 1);
                    s->setDirection(-1, 0, 0);
                    s->setMaterialName("spr");
                }
            }
        // The interface hangs from its own root, so BM_ScenePart can hide it apart from the world.
        hud = sc.create<Dummy>();
        for (int k = 0; k < 60; ++k) {
            auto* s = sc.create<HudSprite>(hud);
            // Sixty sprites in 12 columns by 5 rows at 80 x 60 spacing, so k = 13 is centred at
            // (120, 100).
            s->setCenter(40 + (k % 12) * 80, 40 + (k / 12) * 60);
            s->setSize(64, 40);
            s->setMaterialName("ui");
        }
        for (int k = 0; k < 30; ++k) {
            auto* t = sc.create<HudText>(hud);
            // Thirty texts in 6 columns by 5 rows from y = 400, alternating fonts, each with a
            // line break and non-ASCII text.
            t->setPosition(20 + (k % 6) * 160, 400 + (k / 6) * 60);
            t->setFont(k % 2 ? HudFont::Small : HudFont::Large);
            t->setText(QString::fromUtf8("Hit points 12/30\r\nМана 5/9 — ok"));
        }

        view = std::make_unique<render::SceneView>(sc);
        mf::test::showGlView(*view, 1024, 768); // main checks the context
    }

    // One whole frame as the game gets it: scheduled, painted, composed and
    // swapped through the event loop.
    void frame()
    {
        // Events are pumped until frameSwapped fires; the connection is dropped afterwards so
        // later swaps never write to this local.
        bool swapped = false;
        auto c = QObject::connect(view.get(), &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
        view->update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QObject::disconnect(c);
    }

    // Painting only (no composition or swap): the view renders and the frame is read back.
    void paintOnly() { benchmark::DoNotOptimize(view->grabFrame()); }
};

// Set by main only after the context check, and read by every benchmark.
Dungeon* dungeon = nullptr;

void BM_SceneFrame(benchmark::State& state)
{
    Dungeon& d = *dungeon;
    d.view->setAntiAliasing(int(state.range(0)));
    float angle = 0;
    // One untimed frame first, so the change of anti-aliasing is not counted in the first timed
    // frame.
    d.frame();
    for (auto _ : state) {
        angle += 1.5f;
        d.cam->setTurnAngle(angle); // look around so culling and the view change
        d.frame();
    }
    // The counters come from the last frame only.
    const auto st = d.view->lastStats();
    state.counters["drawn"] = st.drawnObjects;
    state.counters["culled"] = st.culledObjects;
    state.counters["hud"] = st.hudObjects;
    state.counters["objects"] = d.sc.objectCount();
    // The samples the view actually uses, which can differ from the requested argument.
    state.counters["samples"] = d.view->samples();
}
BENCHMARK(BM_SceneFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScenePaintAndReadBack(benchmark::State& state)
{
    Dungeon& d = *dungeon;
    d.view->setAntiAliasing(0);
    float angle = 0;
    for (auto _ : state) {
        angle += 1.5f;
        d.cam->setTurnAngle(angle);
        d.paintOnly();
    }
}
BENCHMARK(BM_ScenePaintAndReadBack)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The parts alone: 0 the 3D world without the interface, 1 the interface alone, 2 neither.
void BM_ScenePart(benchmark::State& state)
{
    Dungeon& d = *dungeon;
    d.view->setAntiAliasing(0);
    // Argument 0 shows the world alone, 1 the interface alone, 2 neither; both are shown again
    // after the loop.
    d.game->setVisible(state.range(0) == 0);
    d.hud->setVisible(state.range(0) == 1);
    float angle = 0;
    for (auto _ : state) {
        angle += 1.5f;
        d.cam->setTurnAngle(angle);
        d.frame();
    }
    d.game->setVisible(true);
    d.hud->setVisible(true);
}
BENCHMARK(BM_ScenePart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Dungeon d;
    // Without a valid context the program returns 1 before any benchmark runs.
    if (!d.view->isValid()) {
        fprintf(stderr, "no OpenGL context: run under a display (xvfb-run -a)\n");
        return 1;
    }
    dungeon = &d;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared before d goes out of scope.
    dungeon = nullptr;
    return 0;
}

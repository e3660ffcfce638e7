// Renders a small dungeon through the real view: materials from the start-up
// loader, the level built from its cells, the visibility pass, the camera
// section's light and fog, and the sky box over cells without a ceiling. The
// frame is written next to the test executable (world_gl_test.png).
#include "core/config.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "game/camera.h"
#include "game/levelflow.h"
#include "platform/render/sceneview.h"
#include "support/glview.h"
#include "support/testgame.h"
#include "world/cellplan.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"
#include "world/materials.h"
#include "world/visibility.h"
#include "worldpack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace mf;

namespace {

class WorldGl : public mf::test::GameTest {
protected:
    void SetUp() override
    {
        GameState& g = G();
        g.qs = QStringLiteral("lq");
        g.lang = QStringLiteral("en");
        mf::test::writeWorldPack(game.root());
        mf::test::prepareWorldScene(sc);

        // A 9 x 9 room: pillars, a closed door ahead, a chest, a sprite, and no
        // ceiling over two columns so the sky shows.
        g.dw = g.dh = 8;
        g.envir = 0;
        g.skybox = 1;
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                lcell& c = g.cells[i][j];
                c = lcell{};
                c.spritename = QStringLiteral("0");
                c.wall = i == 0 || j == 0 || i == 8 || j == 8 || ((i == 4 || i == 6) && (j == 2 || j == 6));
                c.passable = !c.wall;
                c.floor = c.passable;
                c.ceil = c.passable && i != 4 && i != 5;
            }
        g.cells[6][4].door = true;
        g.cells[6][4].passable = false;
        g.cells[3][2].chest = true;
        g.cells[3][2].passable = false;
        g.cells[3][5].spritename = QStringLiteral("altar1");
        g.plx = 2;
        g.ply = 4;
        g.lookside = 0;
        g.mspeed = 100;
        g.tspeed = 40;
        g.fogd = 200;
        g.camd = 250;
        g.mbd = 5;
        g.port = true;
        g.playerlight = {0.5, 0.01, 0.01, 1.0, 127.0 / 255.0, 0.0};
        BuildLevel();

        view = std::make_unique<render::SceneView>(sc);
        ASSERT_TRUE(mf::test::showGlView(*view, 1024, 768));
    }
    void TearDown() override
    {
        view.reset();
        mf::test::releaseWorldScene();
    }
    // Section 1's camera work and section 8's visibility pass.
    void tick(double dt)
    {
        GameState& g = G();
        UpdateRequestDarkening();
        UpdateArmourAndItemList();
        AnimateCamera(dt);
        UpdatePlayerLight();
        MonitorBlockVisibility(g.plx - g.mbd, g.ply - g.mbd, g.plx + g.mbd, g.ply + g.mbd, g.mbd);
    }

    scene::Scene sc;
    std::unique_ptr<render::SceneView> view;
};

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

std::string str(QColor c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

TEST_F(WorldGl, TheBuiltLevelStandsLitFoggedAndUnderTheSky)
{
    for (int k = 0; k < 3; ++k)
        tick(0.016);
    EXPECT_EQ(worldScene().mcam->position(), QVector3D(40, 80, 10));
    QImage img = view->grabFrame().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(1024, 768));
    img.save(QCoreApplication::applicationDirPath() + QStringLiteral("/world_gl_test.png"));

    // Ahead, four cells away, the closed door: dim warm wood, not the sky behind it.
    const QColor door = at(img, 512, 400);
    EXPECT_GE(door.red(), door.blue()) << str(door);
    EXPECT_GT(door.red(), 5) << str(door);
    EXPECT_LT(door.blue(), 40) << str(door);
    // High up in the middle the room has no ceiling: the sky box shows.
    bool sky = false;
    for (int y = 150; y < 300 && !sky; ++y) {
        const QColor c = at(img, 512, y);
        sky = c.blue() > c.red() + 60 && c.blue() > 120;
    }
    EXPECT_TRUE(sky);
    // The floor under the eye is lit; nothing of the fallback magenta shows.
    const QColor floor = at(img, 512, 740);
    EXPECT_GT(floor.red() + floor.green() + floor.blue(), 60) << str(floor);
    int magenta = 0, dark = 0;
    for (int y = 0; y < 768; y += 8)
        for (int x = 0; x < 1024; x += 8) {
            const QColor c = at(img, x, y);
            magenta += c.red() > 200 && c.blue() > 200 && c.green() < 60;
            dark += c.red() + c.green() + c.blue() < 15;
        }
    EXPECT_EQ(magenta, 0);
    EXPECT_LT(dark, 128 * 96 / 2);
}

TEST_F(WorldGl, OnlyCellsNearThePlayerAreDrawn)
{
    tick(0.016);
    view->grabFrame();
    const int nearDrawn = view->lastStats().drawnObjects + view->lastStats().culledObjects;
    // Far away, no cell is near: only the free sprites' state and the sky remain.
    G().plx = 60;
    G().ply = 60;
    MonitorBlockVisibility(0, 0, 8, 8, 5);
    view->grabFrame();
    EXPECT_LT(view->lastStats().drawnObjects + view->lastStats().culledObjects, nearDrawn);
    EXPECT_LE(view->lastStats().drawnObjects, 1);
}

} // namespace

namespace {

// The game folder the build assembles next to the executables, when the
// pack with its main-menu level is there.
QString builtGame()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../game");
    return QFile::exists(dir + QStringLiteral("/levels/mm_map.map")) && QFile::exists(dir + QStringLiteral("/mf.cfg"))
               ? QDir(dir).absolutePath()
               : QString();
}

TEST(WorldGlPack, TheMainMenuLevelStandsBehindTheMenu)
{
    const QString pack = builtGame();
    if (pack.isEmpty())
        GTEST_SKIP() << "the content pack is not built";
    resetGameState();
    GameState& g = G();
    g.gameexe = pack;
    g.qs = QStringLiteral("lq");
    g.lang = QStringLiteral("en");
    scene::Scene sc;
    mf::test::prepareWorldScene(sc);
    LoadMap(pack + QStringLiteral("/levels/mm_map.map"));
    GoToStart();
    g.mspeed = 100;
    g.tspeed = 40;
    g.fogd = 150;
    g.camd = 250;
    g.mbd = 5;
    BuildLevel();

    render::SceneView view(sc);
    ASSERT_TRUE(mf::test::showGlView(view, 1024, 768));
    for (int k = 0; k < 200; ++k) {
        AnimateCamera(0.05);
        UpdatePlayerLight();
        MonitorBlockVisibility(g.plx - g.mbd, g.ply - g.mbd, g.plx + g.mbd, g.ply + g.mbd, g.mbd);
    }
    QImage img = view.grabFrame().convertToFormat(QImage::Format_RGB32);
    img.save(QCoreApplication::applicationDirPath() + QStringLiteral("/world_gl_test_mm_map.png"));
    int lit = 0;
    for (int y = 0; y < img.height(); y += 8)
        for (int x = 0; x < img.width(); x += 8) {
            const QColor c = img.pixelColor(x, y);
            lit += c.red() + c.green() + c.blue() > 30;
        }
    EXPECT_GT(lit, 128 * 96 / 4) << "most of the view should show the level";
    EXPECT_GT(view.lastStats().drawnObjects, 10);
    mf::test::releaseWorldScene();
}


// Mean grey of a block of the frame.
double meanGrey(const QImage& img, const QRect& r)
{
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += qGray(img.pixel(x, y));
    return sum / (r.width() * r.height());
}

TEST(WorldGlPack, TheStartHallReadsAcrossTheRoom)
{
    const QString pack = builtGame();
    if (pack.isEmpty())
        GTEST_SKIP() << "the content pack is not built";
    // At the configured brightness, from the start: the corridor wall three
    // cells ahead, then the hall's far wall five cells behind.
    struct View {
        int side;
        double atLeast;
        const char* file;
    };
    for (const View& v : {View{1, 24.0, "north"}, View{3, 8.5, "south"}}) {
        SCOPED_TRACE(v.file);
        resetGameState();
        GameState& g = G();
        g.gameexe = pack;
        ReadConfig();
        scene::Scene sc;
        mf::test::prepareWorldScene(sc);
        sc.setAmbient(QVector3D(float(g.ambientR), float(g.ambientG), float(g.ambientB)));
        LoadMap(pack + QStringLiteral("/levels/startmap.map"));
        GoToStart();
        g.lookside = v.side;
        BuildLevel();
        render::SceneView view(sc);
        ASSERT_TRUE(mf::test::showGlView(view, 800, 600));
        for (int k = 0; k < 200; ++k) {
            AnimateCamera(0.05);
            UpdatePlayerLight();
            MonitorBlockVisibility(g.plx - g.mbd, g.ply - g.mbd, g.plx + g.mbd, g.ply + g.mbd, g.mbd);
        }
        const QImage img = view.grabFrame().convertToFormat(QImage::Format_RGB32);
        img.save(QCoreApplication::applicationDirPath() + QStringLiteral("/world_gl_test_startmap_%1.png").arg(QLatin1String(v.file)));
        EXPECT_GT(meanGrey(img, QRect(300, 260, 200, 60)), v.atLeast);
        mf::test::releaseWorldScene();
    }
}

} // namespace

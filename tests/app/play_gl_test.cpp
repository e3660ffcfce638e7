// The real game window over the built content pack, played through its input:
// the main menu's buttons over the backdrop, hover and press, then a player on
// the start map walking, turning, refused by a wall and a closed door, and Esc.
#include "app/bindings.h"
#include "app/framewait.h"
#include "app/gamewindow.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/random.h"
#include "game/levelflow.h"
#include "platform/forms/guard.h"
#include "platform/sound/device.h"
#include "rules/battle.h"
#include "support/glview.h"
#include "support/testgame.h"
#include "world/cellplan.h"
#include "world/levelscene.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mf;

namespace {

class PlayGlTest : public ::testing::Test {
protected:
    PlayGlTest()
    {
        qputenv("ALSOFT_DRIVERS", "null");
        resetGameState();
        Memo1().reset();
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { errors << m; });
    }
    ~PlayGlTest() override
    {
        resetBattleHost();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
        sound::releaseSoundDevice();
        Memo1().reset();
        resetGameState();
    }

    // Waits count the game's frames, never the wall clock (framewait.h).
    static void run(int frames) { mf::test::FrameWait::run(frames); }
    // Until the view has slid onto the player's cell.
    static bool settle()
    {
        return mf::test::FrameWait::waitFor([] {
            const scene::Camera* cam = worldScene().mcam;
            const GameState& g = G();
            return cam && cam->position().x() == g.reqx && cam->position().y() == g.reqy &&
                   g.reqx == 20 * g.plx && g.reqy == 20 * g.ply;
        }, 180);
    }
    // A pointer move over the view, as the window system delivers it.
    static void moveTo(QWidget* view, QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    }
    static QPoint buttonCentre(int id) { return QPoint(G().gbtnv[id].x, G().gbtnv[id].y); }

    void shot(TForm1& w, const char* name)
    {
        const QImage frame = w.view()->grabFramebuffer();
        frame.save(test::shotPath(QStringLiteral("play_gl_test_%1.png").arg(QLatin1String(name))));
    }

    QStringList errors;
};

TEST_F(PlayGlTest, MenuButtonsThenWalkingTheStartMap)
{
    TForm1 w;
    StartupHooks h = gameStartupHooks(w);
    h.executableFolder = [] { return QStringLiteral(MF_GAME_DIR); };
    w.FormCreate(h);
    mf::test::FrameWait::attach(w.findChild<scene::FrameClock*>());
    w.show();
    ASSERT_TRUE(mf::test::waitForGl(*w.view()));
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    run(18);
    GameState& g = G();
    ASSERT_TRUE(g.mmmode);
    ASSERT_EQ(g.mapid, "mm_map");

    // The menu: its five buttons shown over the backdrop, in the middle.
    for (int id : {20, 21, 32, 36, 22})
        EXPECT_TRUE(g.gbtnv[id].visible) << id;
    for (int id : {5, 6, 7, 28, 48})
        EXPECT_FALSE(g.gbtnv[id].visible) << id;
    EXPECT_EQ(g.gbtnv[21].x, w.view()->width() / 2);
    shot(w, "menu");

    // Hover, press and leave change the load button's look.
    QWidget* view = w.view();
    moveTo(view, buttonCentre(21));
    run(6);
    EXPECT_EQ(g.ab, 21);
    EXPECT_EQ(g.gbtnv[21].matname, "but_1");
    shot(w, "hover");
    QTest::mousePress(view, Qt::LeftButton, {}, buttonCentre(21));
    run(6);
    EXPECT_EQ(g.gbtnv[21].matname, "but_2");
    moveTo(view, QPoint(30, view->height() - 30), Qt::LeftButton);
    run(6);
    EXPECT_EQ(g.gbtnv[21].matname, "but_0");
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(30, view->height() - 30));

    // Esc over the menu's own level does nothing.
    QTest::keyClick(&w, Qt::Key_Escape);
    run(3);
    EXPECT_TRUE(g.mmmode);

    // A player put on the start map as a new game puts him; no random
    // encounter interrupts the walk.
    setRandomSource(std::make_unique<ScriptedRandom>(std::vector<int32_t>{}, 60));
    LoadMap(QStringLiteral(MF_GAME_DIR "/levels/startmap.map"));
    BuildLevel();
    GoToStart();
    g.mmmode = false;
    g.gmmode = true;
    g.port = true;
    ASSERT_EQ(g.plx, 17);
    ASSERT_EQ(g.ply, 9);
    ASSERT_EQ(g.lookside, 1); // north: (0, -1)
    ASSERT_TRUE(settle());
    run(12);
    for (int id : {5, 6, 7, 28})
        EXPECT_TRUE(g.gbtnv[id].visible) << id;
    EXPECT_FALSE(g.gbtnv[21].visible);
    shot(w, "start");

    // Up walks north twice; the third step meets the wall and is refused.
    QTest::keyClick(&w, Qt::Key_Up);
    ASSERT_TRUE(settle());
    EXPECT_EQ(g.ply, 8);
    QTest::keyClick(&w, 'w');
    ASSERT_TRUE(settle());
    EXPECT_EQ(g.ply, 7);
    const int steps = g.levelsteps;
    QTest::keyClick(&w, Qt::Key_Up);
    run(6);
    EXPECT_EQ(g.ply, 7);
    EXPECT_EQ(g.levelsteps, steps);
    shot(w, "wall");

    // A right turn faces west; walk to the closed door's corridor cell.
    QTest::keyClick(&w, Qt::Key_Right);
    run(24);
    EXPECT_EQ(g.lookside, 2);
    while (g.plx > 10) {
        const int x = g.plx;
        QTest::keyClick(&w, 'w');
        ASSERT_TRUE(settle());
        ASSERT_EQ(g.plx, x - 1);
    }
    // Back to the north: the door ahead stays shut and refuses the step.
    QTest::keyClick(&w, 'a');
    run(24);
    EXPECT_EQ(g.lookside, 1);
    ASSERT_TRUE(g.cells[10][6].door);
    QTest::keyClick(&w, Qt::Key_Up);
    run(6);
    EXPECT_EQ(g.ply, 7);
    shot(w, "door");

    // Esc opens the menu over the level and closes it again.
    QTest::keyClick(&w, Qt::Key_Escape);
    run(6);
    EXPECT_TRUE(g.mmmode);
    EXPECT_TRUE(g.gbtnv[20].visible);
    shot(w, "esc_menu");
    QTest::keyClick(&w, Qt::Key_Escape);
    run(6);
    EXPECT_FALSE(g.mmmode);
    EXPECT_FALSE(g.gbtnv[20].visible);

    // The exit: a step onto it asks, and OK (Enter) goes down to the next level.
    bindSeams();
    g.level = -1; // the first level of a game
    g.plx = g.epx;
    g.ply = g.epy - 1;
    g.lookside = 3; // south, toward the exit
    g.port = true;
    ASSERT_TRUE(g.cells[g.plx][g.ply].passable);
    ASSERT_TRUE(settle());
    run(18);
    QTest::keyClick(&w, Qt::Key_Up);
    ASSERT_TRUE(settle());
    ASSERT_EQ(g.plx, g.epx);
    ASSERT_EQ(g.ply, g.epy);
    mf::test::FrameWait::waitFor([&] { return g.rqform && g.rf_case == 3; }, 180);
    ASSERT_TRUE(g.rqform);
    EXPECT_EQ(g.rf_ttl_text, g.strarr[9]);
    shot(w, "exit");
    QTest::keyClick(&w, Qt::Key_Return);
    mf::test::FrameWait::waitFor([&] { return g.mapid == QLatin1String("map_0") && !g.lip; });
    EXPECT_EQ(g.mapid, "map_0");
    EXPECT_EQ(g.level, 0);
    EXPECT_EQ(g.plx, g.spx);
    EXPECT_EQ(g.ply, g.spy);
    EXPECT_FALSE(g.rqform);
    run(18);
    shot(w, "next_level");
    Randomize();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(w.windowTitle().contains("Render errors")) << w.windowTitle().toStdString();
}

} // namespace

// Random levels in the real game window over the built content pack: F6 puts
// the player on a new level's start cell, the level shows, and walking its
// corridors by keys reaches the exit, whose question leads on to another one.
#include "app/gamewindowtest.h"
#include "core/gamestate.h"
#include "core/random.h"
#include "ui/hud.h"
#include "world/levelscene.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

using namespace mf;

namespace {

class RandomLevelGlTest : public mf::test::GameWindowTest {
protected:
    RandomLevelGlTest() : GameWindowTest(QStringLiteral("randomlevel_gl_test")) {}

    void startPlaying()
    {
        openWindow();
        if (HasFatalFailure())
            return;
        GameState& g = G();
        g.player.name = QStringLiteral("Tester");
        g.mspeed = 4000;
        g.tspeed = 400;
        putOnStartMap();
        // Battles are not what this test plays: the encounter draw runs over a
        // range so wide that it all but never meets one.
        g.tsb = -100000000;
        ASSERT_TRUE(waitFor([] { return !G().lip; }));
        ASSERT_TRUE(settle());
    }

    void key(Qt::Key k) { QTest::keyClick(w.get(), k); }

    // Until the view stands on the player's cell and looks the player's way.
    static bool settle()
    {
        return waitFor([] {
            const scene::Camera* cam = worldScene().mcam;
            const GameState& g = G();
            int32_t dx = 0, dy = 0;
            lookToStep(g.lookside, dx, dy);
            return cam && !g.lip && g.cdx == dx && g.cdy == dy && g.reqx == 20 * g.plx && g.reqy == 20 * g.ply &&
                   cam->position().x() == g.reqx && cam->position().y() == g.reqy &&
                   cam->direction().x() == float(dx) && cam->direction().y() == float(dy);
        });
    }

    // The shortest way over passable cells, as a list of cells after the start.
    static std::vector<QPoint> way(QPoint from, QPoint to)
    {
        const GameState& g = G();
        std::vector<std::vector<QPoint>> back(size_t(g.dw + 1), std::vector<QPoint>(size_t(g.dh + 1), QPoint(-1, -1)));
        std::deque<QPoint> todo{from};
        back[size_t(from.x())][size_t(from.y())] = from;
        while (!todo.empty()) {
            const QPoint c = todo.front();
            todo.pop_front();
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint n = c + d;
                if (n.x() < 0 || n.y() < 0 || n.x() > g.dw || n.y() > g.dh || !g.cells[n.x()][n.y()].passable ||
                    back[size_t(n.x())][size_t(n.y())].x() >= 0)
                    continue;
                back[size_t(n.x())][size_t(n.y())] = c;
                todo.push_back(n);
            }
        }
        std::vector<QPoint> path;
        if (back[size_t(to.x())][size_t(to.y())].x() < 0)
            return path;
        for (QPoint c = to; c != from; c = back[size_t(c.x())][size_t(c.y())])
            path.insert(path.begin(), c);
        return path;
    }

    // Turns toward the next cell with the arrow keys and steps onto it.
    void walkTo(QPoint next)
    {
        const GameState& g = G();
        int look = 0;
        for (; look < 4; ++look) {
            int32_t dx = 0, dy = 0;
            lookToStep(look, dx, dy);
            if (g.plx + dx == next.x() && g.ply + dy == next.y())
                break;
        }
        ASSERT_LT(look, 4);
        while (g.lookside != look) {
            key(Qt::Key_Right);
            ASSERT_TRUE(settle());
        }
        key(Qt::Key_Up);
        ASSERT_TRUE(settle());
        ASSERT_EQ(QPoint(g.plx, g.ply), next);
    }

    // Every object of the level names a material the pack has.
    static void expectMaterialsFound()
    {
        const GameState& g = G();
        const WorldScene& ws = worldScene();
        const scene::MaterialLibrary& lib = ws.scene->materials();
        QStringList missing;
        auto check = [&](const scene::Object3D* o, const QString& name) {
            if (o && !lib.contains(name) && !missing.contains(name))
                missing << name;
        };
        for (int x = 0; x <= g.dw; ++x)
            for (int y = 0; y <= g.dh; ++y) {
                for (const scene::Mesh* m : {ws.wall[x][y], ws.floor[x][y]})
                    check(m, m ? m->materialName() : QString());
                for (const scene::Plane* p : {ws.ceil[x][y], ws.chest[x][y], ws.sprite[x][y]})
                    check(p, p ? p->materialName() : QString());
                for (const scene::Mesh* m : ws.edge[x][y])
                    check(m, m ? m->materialName() : QString());
            }
        EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    }

    // On an open cell beside the first cell that `pick` takes, looking at it.
    bool faceFeature(const std::function<bool(const lcell&)>& pick)
    {
        GameState& g = G();
        for (int x = 1; x < g.dw; ++x)
            for (int y = 1; y < g.dh; ++y) {
                if (!pick(g.cells[x][y]))
                    continue;
                for (int look = 0; look < 4; ++look) {
                    int32_t dx = 0, dy = 0;
                    lookToStep(look, dx, dy);
                    const lcell& from = g.cells[x - dx][y - dy];
                    if (!from.passable || from.chest || from.trap)
                        continue;
                    g.plx = x - dx;
                    g.ply = y - dy;
                    g.lookside = look;
                    g.port = true;
                    return settle();
                }
            }
        return false;
    }

    // Share of the 3D view (above the button bar), or of the middle ninth of
    // the window, that is not near black.
    double litShare(bool middle = false)
    {
        const QImage frame = w->view()->grabFramebuffer();
        const QRect area = middle ? QRect(frame.width() / 3, frame.height() / 3, frame.width() / 3, frame.height() / 3)
                                  : QRect(0, 0, frame.width(), frame.height() * 2 / 3);
        int lit = 0, all = 0;
        for (int y = area.top(); y <= area.bottom(); y += 4)
            for (int x = area.left(); x <= area.right(); x += 4) {
                const QColor c = frame.pixelColor(x, y);
                lit += c.red() + c.green() + c.blue() > 60;
                ++all;
            }
        return all ? double(lit) / all : 0;
    }
};

TEST_F(RandomLevelGlTest, F6MakesALevelThatShowsAndWalksFromStartToExitAndOn)
{
    startPlaying();
    if (HasFatalFailure())
        return;
    GameState& g = G();
    seedRandom(31);
    key(Qt::Key_F6);
    ASSERT_TRUE(settle());
    run(18);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(w->windowTitle().contains("Render errors")) << w->windowTitle().toStdString();
    EXPECT_TRUE(g.mapid.isEmpty());
    EXPECT_TRUE(g.dw >= 15 && g.dw <= 34 && g.dh >= 15 && g.dh <= 34);
    EXPECT_EQ(QPoint(g.plx, g.ply), QPoint(g.spx, g.spy));
    EXPECT_EQ(g.cells[g.plx][g.ply].spritename, "mark_enter");
    shot("f6");
    EXPECT_GT(litShare(), 0.05) << "the view of the new level is black";
    expectMaterialsFound();

    // No encounters on the way.
    const QPoint exit(g.epx, g.epy);
    const std::vector<QPoint> path = way(QPoint(g.spx, g.spy), exit);
    ASSERT_FALSE(path.empty()) << "no way to the exit";
    setRandomSource(std::make_unique<ScriptedRandom>(std::vector<int32_t>{}, 60));
    for (const QPoint& p : path) {
        if (p == exit) {
            // Facing the exit's marker from the cell before it.
            for (int turns = 0; turns < 4 && QPoint(g.plx + g.cdx, g.ply + g.cdy) != exit; ++turns) {
                key(Qt::Key_Right);
                ASSERT_TRUE(settle());
            }
            run(12);
            shot("before_exit");
        }
        walkTo(p);
        if (HasFatalFailure())
            return;
    }
    // The exit asks; its OK makes the next level and puts the player on its start.
    ASSERT_TRUE(waitFor([] { return G().rqform && hud().reqform && hud().reqform->visible(); }));
    shot("exit");
    const int level = g.level;
    g.randommode = true;
    seedRandom(32);
    click(48);
    ASSERT_TRUE(waitFor([&] { return g.level == level + 1 && !g.rqform; }));
    ASSERT_TRUE(settle());
    run(18);
    EXPECT_EQ(QPoint(g.plx, g.ply), QPoint(g.spx, g.spy));
    EXPECT_EQ(g.cells[g.plx][g.ply].spritename, "mark_enter");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    shot("next");
    EXPECT_GT(litShare(), 0.05);
    expectMaterialsFound();

    // The features show.
    ASSERT_TRUE(faceFeature([](const lcell& c) { return c.chest; }));
    run(12);
    shot("chest");
    ASSERT_TRUE(faceFeature([](const lcell& c) { return c.trap; }));
    run(12);
    shot("altar");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    // One step in from an open cell of the west edge, looking out west: a
    // wall beyond it, not the void.
    int y = 0;
    while (y <= g.dh && !(g.cells[0][y].passable && g.cells[1][y].passable))
        ++y;
    ASSERT_LE(y, g.dh) << "no open cell on the west edge";
    g.plx = 1;
    g.ply = y;
    g.lookside = [] {
        for (int look = 0; look < 4; ++look) {
            int32_t dx = 0, dy = 0;
            lookToStep(look, dx, dy);
            if (dx == -1)
                return look;
        }
        return 0;
    }();
    g.port = true;
    ASSERT_TRUE(settle());
    run(12);
    shot("west_edge");
    EXPECT_GT(litShare(true), 0.9) << "the view out of the west edge is black";
}

} // namespace

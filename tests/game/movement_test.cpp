#include "game/movement.h"

#include "core/gamestate.h"
#include "inputfakes.h"
#include "world/worldfixture.h"
#include "platform/scene/scene.h"
#include "world/levelscene.h"

#include <cstdint>
#include <cstdlib>

using namespace mf;

namespace {

class MovementTest : public mf::test::InputTest {
protected:
    MovementTest()
    {
        // The meshes the cells stepped on are built with.
        for (const char* m : {"meshes/m_wall.obj", "meshes/m_floor.obj", "meshes/m_door.obj"})
            game.write(QString::fromLatin1(m), mf::test::quadObj());
        attachWorldScene(sc);
        worldScene().mcam->setPosition(40, 40, 10);
    }
    ~MovementTest() override { detachWorldScene(); }
    scene::Scene sc;
};

TEST_F(MovementTest, FacingsAndTurnsWrapAround)
{
    const int steps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (int ls = 0; ls < 4; ++ls) {
        int dx = 9, dy = 9;
        GetDirsFromLookside(ls, dx, dy);
        EXPECT_EQ(dx, steps[ls][0]);
        EXPECT_EQ(dy, steps[ls][1]);
    }
    int dx = 9, dy = 8;
    GetDirsFromLookside(4, dx, dy);
    GetDirsFromLookside(-1, dx, dy);
    EXPECT_EQ(dx, 9);
    EXPECT_EQ(dy, 8);

    GameState& g = G();
    g.lookside = 3;
    PlayerTurn(1);
    EXPECT_EQ(g.lookside, 0);
    PlayerTurn(-1);
    EXPECT_EQ(g.lookside, 3);

    // A facing given as any number of quarter turns lands where that many
    // turns from 0 would (right for a positive number, left for a negative).
    for (int f = -13; f <= 13; ++f) {
        g.lookside = 0;
        for (int n = 0; n < std::abs(f); ++n)
            PlayerTurn(f < 0 ? -1 : 1);
        EXPECT_EQ(wrapFacing(f), g.lookside) << f;
    }
    EXPECT_EQ(wrapFacing(INT32_MIN), 0);
    EXPECT_EQ(wrapFacing(INT32_MAX), 3);
}

TEST_F(MovementTest, AcceptedStepRunsItsStepsInOrder)
{
    GameState& g = G();
    g.tsb = 4;
    g.levelsteps = 10;
    script({});
    MovePlayer(1, 0, 50);
    EXPECT_EQ(g.plx, 3);
    EXPECT_EQ(g.ply, 2);
    EXPECT_EQ(g.tsb, 5);
    EXPECT_EQ(g.levelsteps, 11);
    EXPECT_TRUE(g.port);
    EXPECT_EQ(effects(), QStringList({"defineparbonuses", "ActivateCell(3,2)", "DoSound(snd_footsteps)"}));
}

TEST_F(MovementTest, RefusedStepChangesNothing)
{
    struct Case {
        const char* what;
        int plx, kx;
        void (*prepare)();
    } cases[] = {
        {"wall", 2, 1, [] { G().cells[3][2].passable = false; G().cells[3][2].wall = true; }},
        {"closed door", 2, 1, [] { G().cells[3][2].passable = false; G().cells[3][2].door = true; }},
        {"beyond the east edge", 4, 1, [] {}},
        {"beyond the west edge", 0, -1, [] {}},
        // Cells past the level's size keep stale flags from a larger level.
        {"stale cell past the level", 4, 1, [] { G().cells[5][2].passable = true; }},
        {"camera still sliding", 2, 1, [] { worldScene().mcam->setPosition(39.5f, 40, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeLevel();
        worldScene().mcam->setPosition(float(20 * c.plx), 40, 10);
        GameState& g = G();
        g.plx = c.plx;
        g.reqx = 20 * c.plx;
        g.tsb = 3;
        g.levelsteps = 8;
        g.port = false;
        c.prepare();
        watch();
        ScriptedRandom* r = script({});
        MovePlayer(c.kx, 0, 0);
        EXPECT_EQ(g.plx, c.plx);
        EXPECT_EQ(g.tsb, 3);
        EXPECT_EQ(g.levelsteps, 8);
        EXPECT_FALSE(g.port);
        EXPECT_TRUE(effects().isEmpty()) << effects().join(' ').toStdString();
        EXPECT_TRUE(r->ranges().empty());
    }
}

TEST_F(MovementTest, TurnWhileSlidingAndSteppingBackKeepsFacing)
{
    GameState& g = G();
    worldScene().mcam->setPosition(35, 40, 10);
    PlayerTurn(1);
    EXPECT_EQ(g.lookside, 1);

    worldScene().mcam->setPosition(40, 40, 10);
    g.lookside = 0;
    MovePlayer(-g.cdx, -g.cdy, 50);
    EXPECT_EQ(g.plx, 1);
    EXPECT_EQ(g.lookside, 0);
}

TEST_F(MovementTest, WithoutCameraTheViewCountsAsAtRest)
{
    detachWorldScene();
    G().reqx = 999;
    MovePlayer(0, 1, 50);
    EXPECT_EQ(G().ply, 3);
}

TEST_F(MovementTest, EncounterOnPlainCellNotOnEventCell)
{
    GameState& g = G();
    g.tsb = 30;
    ScriptedRandom* r = script({39});
    MovePlayer(1, 0, 5);
    EXPECT_EQ(g.tsb, 0);
    EXPECT_EQ(effects(), QStringList({"defineparbonuses", "box(Error starting battle.)", "ActivateCell(3,2)", "DoSound(snd_footsteps)"}));
    EXPECT_EQ(r->ranges(), std::vector<int32_t>({40}));

    // Six or more: no encounter.
    watch();
    worldScene().mcam->setPosition(60, 40, 10);
    g.reqx = 60;
    MovePlayer(1, 0, 6);
    EXPECT_FALSE(called("box(Error starting battle.)"));
    EXPECT_EQ(g.tsb, 1);

    // Any event on the cell, even of type 0, keeps the encounter away.
    watch();
    g.cells[3][3].trap = true;
    g.cells[3][3].traptype = 0;
    worldScene().mcam->setPosition(80, 40, 10);
    g.reqx = 80;
    MovePlayer(-1, 1, 0);
    EXPECT_FALSE(called("box(Error starting battle.)"));
    EXPECT_EQ(g.tsb, 2);
    EXPECT_TRUE(called("ActivateCell(3,3)"));
}

TEST_F(MovementTest, RunOfFurtherMonstersGrowsWithLevel)
{
    struct Case {
        int lvl, rounds;
    } cases[] = {{1, 1}, {5, 1}, {6, 2}, {21, 9}, {22, 10}, {60, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvl);
        makeLevel();
        worldScene().mcam->setPosition(40, 40, 10);
        G().player.lvl = c.lvl;
        watch();
        // The run starts (below 10), then every round c = 1 and the pick
        // alternates between a monster chosen now (0) and one chosen later (1).
        // No monster fits this level: one chosen now queues nothing.
        std::vector<int32_t> draws = {9};
        for (int k = 0; k < 20; ++k) {
            draws.push_back(1);
            draws.push_back(k % 2);
        }
        ScriptedRandom* r = script(draws);
        MovePlayer(1, 0, 0);
        QStringList queued;
        for (const QString& s : effects())
            if (s.startsWith("AddToBL"))
                queued << s;
        EXPECT_EQ(queued, QStringList(c.rounds / 2, QStringLiteral("AddToBL(-1)")));
        std::vector<int32_t> ranges = {40};
        for (int k = 0; k < c.rounds; ++k) {
            ranges.push_back(2);
            ranges.push_back(2);
        }
        EXPECT_EQ(r->ranges(), ranges);
    }
}

TEST_F(MovementTest, RunEndsOnZeroAndNoRunAboveTen)
{
    GameState& g = G();
    g.player.lvl = 22;
    // c = 0 in the second round ends the run after two; both pick a monster later.
    script({0, 1, 1, 0, 1});
    MovePlayer(1, 0, 0);
    EXPECT_EQ(effects().filter("AddToBL"), QStringList({"AddToBL(-1)", "AddToBL(-1)"}));

    watch();
    makeLevel();
    worldScene().mcam->setPosition(40, 40, 10);
    ScriptedRandom* r = script({10});
    MovePlayer(1, 0, 0);
    EXPECT_TRUE(called("box(Error starting battle.)"));
    EXPECT_FALSE(called("AddToBL"));
    EXPECT_EQ(r->ranges(), std::vector<int32_t>({40}));
}

TEST_F(MovementTest, ExitCellAsksAfterTheEncounterAndBeforeActivation)
{
    GameState& g = G();
    g.epx = 3;
    g.epy = 2;
    g.strarr[9] = QStringLiteral("Exit");
    g.strarr[10] = QStringLiteral("Go down?");
    // The encounter finds no monster and says so in a box; using the cell runs
    // its script, which plays a sound: each notes whether the question is queued.
    bool queuedAtBattle = true, queuedAtActivation = false;
    forms::setMessageHook([&](const QString&) { queuedAtBattle = G().rqfpool[1].active; });
    game.writeLines(QStringLiteral("levels/level1/script_3_2.txt"), {"PlaySound snd_door;"});
    sounds.onPlay = [&] {
        if (sounds.played.last() == "DoSound(snd_door)")
            queuedAtActivation = G().rqfpool[1].active;
    };
    script({39});
    MovePlayer(1, 0, 0);
    EXPECT_FALSE(queuedAtBattle);
    EXPECT_TRUE(queuedAtActivation);
    const rqftp& f = g.rqfpool[1];
    EXPECT_EQ(f.ttl_text, "Exit");
    EXPECT_EQ(f.main_text, "Go down?");
    EXPECT_EQ(f.tp, rft_ok_cancel);
    EXPECT_EQ(f.fcase, rfc_descend);
    EXPECT_EQ(f.pos, rfp_centre);
    EXPECT_TRUE(f.img.isEmpty());

    // Off the exit cell nothing is asked.
    g.rqfpool[1] = rqftp{};
    g.plx = 1;
    CheckLevelSwitch();
    EXPECT_FALSE(g.rqfpool[1].active);
}

} // namespace

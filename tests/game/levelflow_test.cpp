#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/savegame.h"
#include "game/input.h"
#include "game/levelflow.h"
#include "game/savedgame.h"
#include "rules/progress.h"
#include "support/testgame.h"

#include <QFile>

#include <functional>

using namespace mf;

namespace {

class LevelFlowTest : public mf::test::GameTest {
protected:
    // A first level of w x h cells (largest indices), all floor, start at (1, 2) facing 3.
    void writeStartMap(int w, int h)
    {
        game.mkdir("levels");
        GameState& g = G();
        g.mapid = QStringLiteral("startmap");
        g.dw = w;
        g.dh = h;
        for (int i = 0; i <= w; ++i)
            for (int j = 0; j <= h; ++j)
                g.cells[i][j].passable = g.cells[i][j].floor = true;
        g.spx = 1;
        g.spy = 2;
        g.stdx = 3;
        SaveMap(game.path("levels/startmap.map"));
        resetGameState();
        G().gameexe = game.root();
    }
};

TEST_F(LevelFlowTest, NewGameStandsOnTheFirstLevelAndUsesItsGreetingCell)
{
    struct Case {
        int w, h;
        bool greeted;
    };
    // (17, 9) is used whatever the start; on a smaller level there is no such cell.
    for (const Case c : {Case{20, 12, true}, Case{5, 5, false}}) {
        writeStartMap(c.w, c.h);
        GameState& g = G();
        g.chargen = true;
        g.level = 7;
        StartNewGame();
        EXPECT_FALSE(g.chargen);
        EXPECT_EQ(g.mapid, "startmap");
        EXPECT_EQ(g.level, -1);
        EXPECT_EQ(g.plx, 1);
        EXPECT_EQ(g.ply, 2);
        EXPECT_EQ(g.lookside, 3);
        EXPECT_FALSE(g.lip);
        EXPECT_EQ(g.minimapc[17][9], c.greeted) << c.w;
    }
}

TEST_F(LevelFlowTest, MissingFirstLevelLeavesTheMenuUp)
{
    GameState& g = G();
    g.mapid = QStringLiteral("mm_map");
    g.chargen = true;
    g.gmmode = true;
    g.mmmode = false;
    g.invmode = true;
    EXPECT_THROW(StartNewGame(), GameError);
    EXPECT_EQ(g.mapid, "mm_map");
    EXPECT_TRUE(g.mmmode);
    EXPECT_FALSE(g.gmmode);
    EXPECT_FALSE(g.invmode);
    EXPECT_FALSE(g.chargen);
    EXPECT_FALSE(g.lip);
}

} // namespace

namespace {

TEST_F(LevelFlowTest, DeathReturnsToTheMenuWithAFreshCharacterAndANotice)
{
    writeStartMap(20, 12);
    // The menu's level: a copy of the first level under its own name.
    QFile::copy(game.path("levels/startmap.map"), game.path("levels/mm_map.map"));
    GameState& g = G();
    g.player.name = QStringLiteral("Ada");
    g.strarr[128] = QStringLiteral("You died");
    g.strarr[129] = QStringLiteral("The fen keeps you.");
    g.gmmode = g.invmode = g.itemlistmode = true;
    g.level = 4;
    KillPlayer();
    EXPECT_TRUE(g.mmmode);
    EXPECT_FALSE(g.gmmode || g.invmode || g.itemlistmode);
    EXPECT_EQ(g.level, 0); // the fresh character's
    EXPECT_EQ(g.plx, 1);
    EXPECT_EQ(g.player.name, "Character"); // a fresh character
    const rqftp& f = g.rqfpool[1];
    EXPECT_TRUE(f.active);
    EXPECT_EQ(f.ttl_text, "You died");
    EXPECT_EQ(f.main_text, "The fen keeps you.");
    EXPECT_EQ(f.fcase, 1);
    EXPECT_EQ(f.pos, 1) << "at the top";

    // Without the menu's level the menu still comes up and the error goes on.
    QFile::remove(game.path("levels/mm_map.map"));
    g.mmmode = false;
    g.gmmode = true;
    EXPECT_THROW(KillPlayer(), GameError);
    EXPECT_TRUE(g.mmmode);
    EXPECT_FALSE(g.gmmode);
}

} // namespace

namespace {

TEST_F(LevelFlowTest, NextLevelReadsItsNumberedFileOrMakesARandomOne)
{
    // map_0 is the level after the first (-1); map_1 does not exist.
    writeStartMap(8, 8);
    QFile::copy(game.path("levels/startmap.map"), game.path("levels/map_0.map"));
    GameState& g = G();
    g.gmmode = true;
    game.mkdir(QStringLiteral("saves"));
    const QString saved = game.path(QStringLiteral("saves/chsave1.sav"));

    struct Case {
        int level;
        bool randommode, hardcore;
        bool wantRandom, wantSave;
    };
    for (const Case c : {Case{-1, false, false, false, false}, Case{-1, true, false, true, false},
                         Case{0, false, true, true, true}}) {
        SCOPED_TRACE(c.level * 10 + c.randommode);
        QFile::remove(saved);
        g.level = c.level;
        g.randommode = c.randommode;
        g.hardcore = c.hardcore;
        g.levelsteps = 9;
        NextLevel();
        EXPECT_EQ(g.level, c.level + 1);
        EXPECT_EQ(g.levelsteps, 0);
        // A random level has no folder, hence no name.
        EXPECT_EQ(g.mapid.isEmpty(), c.wantRandom);
        EXPECT_EQ(QFile::exists(saved), c.wantSave);
        EXPECT_EQ(g.plx, g.spx);
        EXPECT_EQ(g.ply, g.spy);
    }
}

TEST_F(LevelFlowTest, NextLevelThatCannotBeMadeLeavesThePlayerInPlace)
{
    writeStartMap(8, 8);
    game.write("levels/map_0.map", "not a level\r\n");
    GameState& g = G();
    LoadMap(game.path("levels/startmap.map"));
    g.level = -1;
    g.plx = 3;
    g.levelsteps = 5;
    // A broken numbered level.
    EXPECT_THROW(NextLevel(), GameError);
    EXPECT_EQ(g.level, -1);
    EXPECT_EQ(g.mapid, "startmap");
    EXPECT_EQ(g.plx, 3);
    EXPECT_EQ(g.levelsteps, 5);
    EXPECT_FALSE(g.lip);
}

// In hardcore mode the real save writes the slot on the new level, and that
// slot loads into the new level with the player on its start.
TEST_F(LevelFlowTest, HardcoreNextLevelWritesASlotThatLoads)
{
    writeStartMap(8, 8);
    QFile::copy(game.path("levels/startmap.map"), game.path("levels/map_0.map"));
    game.mkdir("saves");
    GameState& g = G();
    g.strarr[34] = QStringLiteral("Saved");
    g.strarr[35] = QStringLiteral("The game was saved.");
    LoadMap(game.path("levels/startmap.map"));
    g.level = -1;
    g.hardcore = true;
    g.gmmode = true;
    g.mmmode = g.chargen = false;
    g.plx = g.ply = 5;
    g.lookside = 0;
    g.levelsteps = 12;
    g.player.name = QStringLiteral("Vera");
    g.player.bstr = 14;
    g.sv[3] = QStringLiteral("met the ferryman");
    g.itms[2].count = 4;

    NextLevel();
    ASSERT_EQ(g.level, 0);
    EXPECT_TRUE(g.rqfpool[1].active);
    EXPECT_EQ(g.rqfpool[1].ttl_text, "Saved");
    for (const char* f : {"saved.map", "chsave1.sav", "chsave2.sav", "lightdata.txt"})
        EXPECT_TRUE(QFile::exists(game.path(QStringLiteral("saves/") + QLatin1String(f)))) << f;

    // Died since, or started over: the slot brings the new level back.
    resetGameState();
    G().gameexe = game.root();
    G().mmmode = true;
    LoadGame();
    const GameState& l = G();
    EXPECT_EQ(l.level, 0);
    EXPECT_EQ(l.levelsteps, 0);
    EXPECT_EQ(l.mapid, "startmap");
    EXPECT_EQ(l.plx, 1);
    EXPECT_EQ(l.ply, 2);
    EXPECT_EQ(l.lookside, 3);
    EXPECT_EQ(l.player.name, "Vera");
    EXPECT_EQ(l.player.bstr, 14);
    EXPECT_EQ(l.sv[3], "met the ferryman");
    EXPECT_EQ(l.itms[2].count, 4);
    EXPECT_TRUE(l.gmmode);
    EXPECT_FALSE(l.mmmode);
}

} // namespace

namespace {

// Every way the game puts another level in play moves the level count, which
// the editor windows follow; a level change that fails moves nothing.
TEST_F(LevelFlowTest, EveryLevelPutInPlayMovesTheLevelCount)
{
    writeStartMap(8, 8);
    for (const char* copy : {"levels/map_0.map", "levels/mm_map.map"})
        QFile::copy(game.path("levels/startmap.map"), game.path(copy));
    game.mkdir("saves");
    struct Case {
        const char* what;
        std::function<void()> run;
        bool moves;
    };
    const Case cases[] = {
        {"a new game", [] { StartNewGame(); }, true},
        {"the next level, authored", [] { NextLevel(); }, true},
        {"the next level, random", [] {
             G().randommode = true;
             NextLevel();
         }, true},
        {"F6", [] {
             G().lip = false;
             FormKeyUp(GameKey::F6, false);
         }, true},
        {"death", [] { KillPlayer(); }, true},
        {"a saved game loaded", [] { LoadGame(); }, true},
        {"a next level that cannot be read", [this] {
             game.write("levels/map_0.map", "not a level\r\n");
             EXPECT_THROW(NextLevel(), GameError);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadMap(game.path("levels/startmap.map"));
        GameState& g = G();
        g.level = -1;
        g.randommode = false;
        g.gmmode = true;
        g.mmmode = g.chargen = false;
        WriteSaveSlot();
        const uint64_t before = g.levelSerial;
        c.run();
        EXPECT_EQ(G().levelSerial != before, c.moves);
    }
}

} // namespace

/*
 * Exercises SaveGame and LoadGame against a scratch game folder, with the game state set up by
 * hand. The fixture creates the saves folder and the confirmation strings, playing() puts a small
 * level in play with the player away from the start cell, and queuedForms counts the request forms
 * waiting in the pool. The cases check that saving happens only in play and writes four files plus
 * one form, that a load restores place, facing, level and name while clearing menu, battle and
 * creation state, and that a failed load throws a GameError and leaves the menu state as it was.
 */
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/savegame.h"
#include "game/savedgame.h"
#include "support/testgame.h"

#include <QFile>

using namespace mf;

namespace {

class SavedGameTest : public mf::test::GameTest {
protected:
    SavedGameTest()
    {
        // The saved files all land under saves/, which is made once for the whole fixture.
        game.mkdir("saves");
        GameState& g = G();
        // The form queued after a save takes its title from slot 34, as the first test checks.
        g.strarr[34] = QStringLiteral("Saved");
        g.strarr[35] = QStringLiteral("The game was saved.");
        // A load or save in progress is one of the states that refuses a save, so every test
        // starts with it off.
        g.lip = false;
    }

    // A 6 x 6 level in play, the player away from the start cell.
    void playing()
    {
        GameState& g = G();
        g.mapid = QStringLiteral("lvl");
        // dw and dh hold the highest cell index, not a count: 5 gives the 6 x 6 cells the loops
        // below fill.
        g.dw = g.dh = 5;
        for (int x = 0; x <= 5; ++x)
            for (int y = 0; y <= 5; ++y)
                g.cells[x][y].passable = g.cells[x][y].floor = true;
        g.spx = g.spy = 0;
        g.stdx = 0;
        // Set apart from the start cell (0, 0) so a load that fell back to the start would show.
        g.plx = 4;
        g.ply = 3;
        g.lookside = 2;
        g.player.name = QStringLiteral("Hero");
        g.player.strength = 3; // stale: the load recomputes it
        g.player.bstr = 12;
        g.level = 2;
        g.gmmode = true;
        g.mmmode = false;
        g.chargen = false;
    }

    // Counts the consecutive active slots from 1 upward, stopping at the first inactive one or
    // after 10000; slot 0 is never looked at.
    int queuedForms() const
    {
        int n = 0;
        while (n < 10000 && G().rqfpool[n + 1].active)
            ++n;
        return n;
    }
};

TEST_F(SavedGameTest, SaveOnlyWhileAGameIsPlayed)
{
    struct Case {
        const char* name;
        bool mmmode, chargen, lip, saves;
    };
    const Case cases[] = {
        {"in play", false, false, false, true},
        {"main menu", true, false, false, false},
        {"character creation", false, true, false, false},
        {"during a load or save", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case are removed first, so their presence afterwards proves
        // this case's save.
        for (const char* f : {"saves/saved.map", "saves/chsave1.sav", "saves/chsave2.sav", "saves/lightdata.txt"})
            QFile::remove(game.path(f));
        // The reset also clears gameexe and slot 34, so both are set again before playing().
        resetGameState();
        GameState& g = G();
        g.gameexe = game.root();
        g.strarr[34] = QStringLiteral("Saved");
        playing();
        g.mmmode = c.mmmode;
        g.chargen = c.chargen;
        g.lip = c.lip;
        SaveGame();
        for (const char* f : {"saves/saved.map", "saves/chsave1.sav", "saves/chsave2.sav", "saves/lightdata.txt"})
            EXPECT_EQ(QFile::exists(game.path(f)), c.saves) << f;
        // A refused save queues no form; a successful one queues exactly one.
        EXPECT_EQ(queuedForms(), c.saves ? 1 : 0);
        if (c.saves) {
            EXPECT_EQ(g.rqfpool[1].ttl_text, "Saved");
        }
    }
}

TEST_F(SavedGameTest, LoadPutsThePlayerWhereHeStoodAndLeavesCharacterCreation)
{
    playing();
    SaveGame();

    // At the main menu, with character creation begun and a battle pending.
    resetGameState();
    GameState& g = G();
    g.gameexe = game.root();
    g.lip = false;
    g.mmmode = true;
    g.gmmode = true;
    g.chargen = true;
    g.btlmode = true;
    // Pending battle and kept HP/MP values are planted so the load can be seen to clear them.
    g.battlelist[0] = 5;
    g.hpkept = 30;
    g.mpkept = 20;
    LoadGame();

    EXPECT_TRUE(g.gmmode);
    EXPECT_FALSE(g.mmmode);
    EXPECT_FALSE(g.btlmode);
    EXPECT_FALSE(g.chargen);
    // All eleven battle slots, 0 to 10, end at -2, not just the one that was set.
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(g.battlelist[k], -2);
    EXPECT_EQ(g.hpkept, -1);
    EXPECT_EQ(g.mpkept, -1);
    EXPECT_EQ(g.mapid, "lvl");
    EXPECT_EQ(g.plx, 4);
    EXPECT_EQ(g.ply, 3);
    EXPECT_EQ(g.lookside, 2);
    EXPECT_EQ(g.level, 2);
    EXPECT_EQ(g.player.name, "Hero");
    EXPECT_EQ(g.player.strength, 12); // base plus bonuses, none here
    EXPECT_FALSE(g.lip);
}

TEST_F(SavedGameTest, AGameSavedWithoutANameLoadsUnderTheDefaultOne)
{
    playing();
    // A name of a single space is saved and, on load, replaced by the default name.
    G().player.name = QStringLiteral(" ");
    SaveGame();
    G().player.name = QStringLiteral("Other");
    LoadGame();
    EXPECT_EQ(G().player.name, "Character");
}

TEST_F(SavedGameTest, FailedLoadLeavesTheMenuUp)
{
    playing();
    SaveGame();
    // Without the first character file the load must fail.
    QFile::remove(game.path("saves/chsave1.sav"));

    resetGameState();
    GameState& g = G();
    g.gameexe = game.root();
    g.lip = false;
    g.mmmode = true;
    g.gmmode = false;
    g.chargen = true;
    g.mapid = QStringLiteral("mm_map");
    // LoadGame is expected to throw; reaching the next line means it loaded anyway.
    try {
        LoadGame();
        ADD_FAILURE() << "loaded";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("chsave1.sav"))) << e.message().toStdString();
    }
    // The failed load leaves modes and map id as they were, and lip is not left set.
    EXPECT_TRUE(g.mmmode);
    EXPECT_FALSE(g.gmmode);
    EXPECT_TRUE(g.chargen);
    EXPECT_EQ(g.mapid, "mm_map");
    EXPECT_FALSE(g.lip);
}

} // namespace

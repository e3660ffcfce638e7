/*
 * Tests using and searching level cells through ActivateCell and PlayerSearch on the open
 * five-by-five level that CellTest builds. Each case sets a cell's door, chest or event fields and
 * the key counts. It starts a fresh record with watch() and clearForms() and scripts the random
 * draws. It then compares the queued forms, the effects (sounds, card and item notices, the
 * defineparbonuses marker) and the bound of every draw with expected lists. Chest loot is read
 * from items/lootlist.txt in the test game folder, so the chest cases depend on the lines written
 * there.
 */
#include "game/cells.h"

#include "cellfakes.h"
#include "core/errors.h"

#include <QFile>

using namespace mf;

namespace {

using Cells = mf::test::CellTest;

TEST_F(Cells, DoorsOpenWithTheRightKeyOnly)
{
    // power picks the lock: 0 opens freely, 1 spends a silver key (skeys) and 2 a gold key
    // (gkeys). A wrong key gives a locked notice. Powers 3 and -1 leave the door shut with no
    // sound and no form.
    struct Case {
        int power, skeys, gkeys;
        bool opens;
        int skeysAfter, gkeysAfter;
        QStringList forms, calls;
    } cases[] = {
        {0, 0, 0, true, 0, 0, {}, {"DoSound(snd_door)"}},
        {1, 2, 0, true, 1, 0, {}, {"DoSound(snd_door)"}},
        {1, 0, 3, false, 0, 3, {notice(19, 20)}, {"DoSound(snd_locked)"}},
        {2, 0, 1, true, 0, 0, {}, {"DoSound(snd_door)"}},
        {2, 5, 0, false, 5, 0, {notice(21, 22)}, {"DoSound(snd_locked)"}},
        {3, 1, 1, false, 1, 1, {}, {}},
        {-1, 1, 1, false, 1, 1, {}, {}},
    };
    for (const Case& c : cases) {
        // The three counts are packed into one traced number, e.g. power 2 with 5 silver and 0
        // gold keys traces as 250.
        SCOPED_TRACE(c.power * 100 + c.skeys * 10 + c.gkeys);
        GameState& g = G();
        lcell& cell = g.cells[3][2];
        cell.door = true;
        cell.passable = false;
        cell.power = c.power;
        g.skeys = c.skeys;
        g.gkeys = c.gkeys;
        // watch() resets the effect record and clearForms() then empties the whole queue and sets
        // firstNew back to 1, so each case sees only its own forms.
        watch();
        clearForms();
        ActivateCell(3, 2);
        EXPECT_EQ(g.cells[3][2].passable, c.opens);
        EXPECT_EQ(g.skeys, c.skeysAfter);
        EXPECT_EQ(g.gkeys, c.gkeysAfter);
        EXPECT_EQ(forms(), c.forms);
        // Every use in these cases is expected to end with the attributes worked out again, even
        // one that opens nothing.
        EXPECT_EQ(effects(), c.calls + QStringList{"defineparbonuses"});
        // The fixture's scripted source holds no values and a door must draw nothing, so any draw
        // would show up here as a logged bound.
        EXPECT_TRUE(ranges().empty());
    }
}

TEST_F(Cells, LockedDoorAsksEveryTimeAndSpendsNothing)
{
    GameState& g = G();
    g.cells[3][2].door = true;
    g.cells[3][2].passable = false;
    g.cells[3][2].power = 1;
    g.gkeys = 1;
    // Two uses of the same locked door must give two notices and leave the gold key unspent, since
    // only a matching key opens it.
    ActivateCell(3, 2);
    ActivateCell(3, 2);
    EXPECT_EQ(forms(), QStringList({notice(19, 20), notice(19, 20)}));
    EXPECT_EQ(g.gkeys, 1);
    EXPECT_FALSE(g.cells[3][2].passable);
}

TEST_F(Cells, ChestContentByLockAndDraws)
{
    // The draws index into these lines: in "open, item" the third draw 2 (bound 3) picks the third
    // line, 11, which shows as itm_11; in "silver, item" draw 0 picks 7.
    game.writeLines("items/lootlist.txt", {"7", "9", "11"});
    struct Case {
        const char* what;
        int power, skeys, gkeys;
        std::vector<int32_t> draws;
        std::vector<int32_t> ranges;
        bool opens;
        int skeysAfter, gkeysAfter;
        QStringList forms, calls;
        // Stays -1 when no attribute may change; otherwise its index says which base attribute
        // must read 11.
        int attr = -1; // 0..3: bstr, bint, bspd, bend raised by one
    } cases[] = {
        {"open, nothing", 0, 0, 0, {0, 50}, {4, 100}, true, 0, 0, {notice(25, 30)}, {"DoSound(snd_chest)"}},
        {"open, silver key", 0, 0, 0, {1, 50}, {4, 100}, true, 1, 0, {notice(25, 31)}, {"DoSound(snd_chest)"}},
        {"open, gold key", 0, 0, 0, {2, 99}, {4, 100}, true, 0, 1, {notice(25, 32)}, {"DoSound(snd_chest)"}},
        {"open, card", 0, 0, 0, {3, 20}, {4, 100}, true, 0, 0, {}, {"DoSound(snd_chest)", "AddNewCard(card_0_0)"}},
        {"open, item", 0, 0, 0, {3, 19, 2}, {4, 100, 3}, true, 0, 0, {},
         {"DoSound(snd_chest)", "AddItem(itm_11)"}},
        {"silver, low roll raised to a gold key", 1, 1, 0, {1, 50, 0}, {4, 100, 3}, true, 0, 1,
         {notice(25, 32)}, {"DoSound(snd_chest)"}},
        {"silver, raised to an attribute", 1, 2, 0, {0, 50, 2, 1}, {4, 100, 3, 4}, true, 1, 0,
         {notice(25, 27)}, {"DoSound(snd_chest)"}, 1},
        {"silver, card kept", 1, 1, 0, {3, 50}, {4, 100}, true, 0, 0, {},
         {"DoSound(snd_chest)", "AddNewCard(card_0_0)"}},
        {"silver, item", 1, 1, 0, {0, 0, 0}, {4, 100, 3}, true, 0, 0, {}, {"DoSound(snd_chest)", "AddItem(itm_7)"}},
        {"silver without key", 1, 0, 4, {0, 50}, {4, 100}, false, 0, 4, {notice(19, 23)}, {"DoSound(snd_locked)"}},
        {"gold, raised to a card", 2, 0, 1, {2, 50, 0}, {4, 100, 2}, true, 0, 0, {},
         {"DoSound(snd_chest)", "AddNewCard(card_0_0)"}},
        {"gold, raised to an attribute", 2, 0, 1, {0, 50, 1, 3}, {4, 100, 2, 4}, true, 0, 0,
         {notice(25, 29)}, {"DoSound(snd_chest)"}, 3},
        {"gold without key", 2, 3, 0, {0, 50}, {4, 100}, false, 3, 0, {notice(21, 24)}, {"DoSound(snd_locked)"}},
        {"unknown lock", 7, 1, 1, {0, 50}, {4, 100}, false, 1, 1, {}, {}},
    };
    // The first draw (bound 4) picks the kind of content and the second (bound 100) follows it.
    // Locked chests may draw more. In "silver, raised to an attribute" the draws 0, 50, 2, 1 with
    // bounds 4, 100, 3, 4 end with index 1, bint, raised to 11.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState& g = G();
        lcell& cell = g.cells[1][4];
        cell.chest = true;
        cell.passable = false;
        cell.power = c.power;
        g.skeys = c.skeys;
        g.gkeys = c.gkeys;
        // All four base attributes start at 10, so a raise shows as exactly 11 in one slot and 10
        // everywhere else.
        g.player.bstr = g.player.bint = g.player.bspd = g.player.bend = 10;
        watch();
        clearForms();
        script(c.draws);
        ActivateCell(1, 4);
        // The bounds are compared in order, so an extra, missing or differently bounded draw fails
        // the case.
        EXPECT_EQ(ranges(), c.ranges);
        EXPECT_EQ(g.cells[1][4].passable, c.opens);
        EXPECT_EQ(g.skeys, c.skeysAfter);
        EXPECT_EQ(g.gkeys, c.gkeysAfter);
        EXPECT_EQ(forms(), c.forms);
        EXPECT_EQ(effects(), c.calls + QStringList{"defineparbonuses"});
        const int attrs[] = {g.player.bstr, g.player.bint, g.player.bspd, g.player.bend};
        for (int a = 0; a < 4; ++a)
            EXPECT_EQ(attrs[a], a == c.attr ? 11 : 10) << a;
    }
}

TEST_F(Cells, BrokenLootListKeepsTheChestClosedAndGivesTheKeyBack)
{
    struct Case {
        const char* what;
        // An empty list with missing false writes an empty file; with missing true no file is
        // written at all.
        QByteArray list; // empty with missing: no file
        bool missing;
        int power;
        std::vector<int32_t> draws, ranges;
        const char* message;
    } cases[] = {
        {"missing", {}, true, 1, {0, 0}, {4, 100}, "lootlist.txt"},
        {"no lines", "", false, 1, {0, 0, 0}, {4, 100, 0}, "lootlist.txt, line 0"},
        {"not a number", "7\r\nseven\r\n9\r\n", false, 1, {0, 0, 1}, {4, 100, 3}, "lootlist.txt, line 1"},
        {"blank line", "7\r\n\r\n", false, 2, {0, 0, 1}, {4, 100, 2}, "lootlist.txt, line 1"},
        {"item beyond the table", "3\r\n1001\r\n", false, 2, {0, 0, 1}, {4, 100, 2}, "lootlist.txt, line 1"},
        {"negative item", "-1\r\n", false, 1, {0, 0, 0}, {4, 100, 1}, "lootlist.txt, line 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first because the earlier case, or another test, may have left one
        // behind.
        QFile::remove(game.path("items/lootlist.txt"));
        if (!c.missing)
            game.write("items/lootlist.txt", c.list);
        GameState& g = G();
        lcell& cell = g.cells[1][4];
        cell.chest = true;
        cell.passable = false;
        cell.power = c.power;
        cell.trap = true;
        cell.traptype = 17;
        g.levelsteps = 10;
        g.skeys = g.gkeys = 1;
        watch();
        script(c.draws);
        try {
            ActivateCell(1, 4);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.what();
        }
        EXPECT_EQ(ranges(), c.ranges);
        // Whatever failed, the chest stays shut and the key spent on its lock is back in the
        // player's count.
        EXPECT_FALSE(g.cells[1][4].passable);
        EXPECT_EQ(g.skeys, 1);
        EXPECT_EQ(g.gkeys, 1);
        // The chest carries event 17. levelsteps staying at 10 is taken as the sign that the event
        // did not run after the error.
        EXPECT_EQ(g.levelsteps, 10) << "the event must not fire";
        EXPECT_TRUE(effects().filter("AddItem").isEmpty());
        EXPECT_FALSE(effects().contains("defineparbonuses"));
    }
}

TEST_F(Cells, UseMarksTheMapThenFiresTheEventOfAnOpenedCell)
{
    GameState& g = G();
    lcell& cell = g.cells[4][1];
    cell.door = true;
    cell.passable = false;
    cell.trap = true;
    cell.traptype = 15;
    cell.doorno = 6;
    // One use marks the minimap, records the cell in actcx/actcy, opens the door and then fires
    // event 15 with doorno 6, which gives card_6_0.
    ActivateCell(4, 1);
    EXPECT_TRUE(g.minimapc[4][1]);
    EXPECT_EQ(g.actcx, 4);
    EXPECT_EQ(g.actcy, 1);
    EXPECT_TRUE(g.cells[4][1].passable);
    EXPECT_EQ(effects(), QStringList({"DoSound(snd_door)", "AddNewCard(card_6_0)", "defineparbonuses"}));

    // An open door does nothing more; the event, now disarmed, stays quiet.
    watch();
    ActivateCell(4, 1);
    EXPECT_EQ(effects(), QStringList({"defineparbonuses"}));
}

TEST_F(Cells, CellsOutsideTheLevelAndUnsafeLevelNamesAreLeftAlone)
{
    GameState& g = G();
    g.cells[6][2].trap = true;
    g.cells[6][2].traptype = 15;
    // (6,2) lies past the 0..5 cells the fixture laid out even though it holds an event; (-1,0)
    // and (0,101) are outside too, so neither call may touch anything.
    for (auto [x, y] : {std::pair{6, 2}, {-1, 0}, {0, 101}}) {
        ActivateCell(x, y);
        PlayerSearch(x, y);
    }
    EXPECT_TRUE(effects().isEmpty());
    EXPECT_TRUE(forms().isEmpty());
    EXPECT_FALSE(g.minimapc[6][2]);

    // Without a script the use goes on as usual, whatever the level's name.
    for (const char* id : {"", "../level1", "a/b"}) {
        // Level names that are empty or contain path parts are expected to change nothing when
        // there is no script.
        g.mapid = QString::fromLatin1(id);
        watch();
        ActivateCell(2, 2);
        EXPECT_EQ(effects(), QStringList({"defineparbonuses"}));
    }
}

TEST_F(Cells, SearchReportsTheEventOnceThenDescribesNothingElse)
{
    // Each event type is paired with the search text it must give; the types listed with 331 are
    // expected to share that text, 40 among them.
    const std::pair<int, int> texts[] = {{1, 324}, {2, 331}, {3, 331}, {4, 325}, {5, 326}, {6, 327},
                                         {7, 331}, {8, 323}, {9, 331}, {10, 331}, {11, 331}, {12, 328},
                                         {13, 329}, {14, 330}, {15, 331}, {16, 322}, {17, 331}, {40, 331}};
    GameState& g = G();
    for (auto [type, text] : texts) {
        SCOPED_TRACE(type);
        g.cells[3][3].trap = true;
        g.cells[3][3].traptype = type;
        clearForms();
        PlayerSearch(3, 3);
        PlayerSearch(3, 3);
        // Each search gives one notice for the event and no other description of the cell, and a
        // second search repeats it.
        EXPECT_EQ(forms(), QStringList({notice(79, text), notice(79, text)}));
        // A search that was not silenced leaves nosearch false.
        EXPECT_FALSE(g.nosearch);
    }
}

TEST_F(Cells, SearchDescribesTheCell)
{
    struct Case {
        const char* what;
        // Each cell is built by a lambda from a default lcell, so only the fields set there
        // differ.
        lcell cell;
        QList<int> texts;
    } cases[] = {
        {"floor", [] { lcell c; c.passable = true; return c; }(), {80}},
        {"event of type 0 on floor", [] { lcell c; c.passable = c.trap = true; return c; }(), {80}},
        {"solid wall", [] { lcell c; c.wall = true; return c; }(), {81}},
        {"wall one can pass", [] { lcell c; c.wall = c.passable = true; return c; }(), {82}},
        {"silver door", [] { lcell c; c.door = true; c.power = 1; return c; }(), {84}},
        {"open door", [] { lcell c; c.door = c.passable = true; c.power = 1; return c; }(), {80}},
        {"plain chest", [] { lcell c; c.chest = true; return c; }(), {86}},
        {"gold chest", [] { lcell c; c.chest = true; c.power = 2; return c; }(), {88}},
        {"wall and door", [] { lcell c; c.wall = c.door = true; return c; }(), {81, 83}},
        {"solid, nothing else", lcell{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G().cells[3][3] = c.cell;
        clearForms();
        PlayerSearch(3, 3);
        QStringList want;
        for (int t : c.texts)
            want << notice(79, t);
        EXPECT_EQ(forms(), want);
    }
}

TEST_F(Cells, NoSearchSilencesOneSearch)
{
    GameState& g = G();
    // nosearch skips exactly one search and clears itself, so the next search reports the event
    // again.
    g.nosearch = true;
    g.cells[3][3].trap = true;
    g.cells[3][3].traptype = 8;
    PlayerSearch(3, 3);
    EXPECT_TRUE(forms().isEmpty());
    EXPECT_FALSE(g.nosearch);
    PlayerSearch(3, 3);
    EXPECT_EQ(forms(), QStringList({notice(79, 323)}));
}

} // namespace

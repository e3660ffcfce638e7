/*
 * Tests for the cell events fired by ActivateTrap, whose type is the first argument. Each event
 * runs either from an armed cell (last argument 0), taking its parameters from that cell, or as a
 * list entry (last argument 1), where the two numbers are the entry's own. The tests check each
 * type's effects and which cell is disarmed. They also check that coordinates outside the level or
 * the type table do nothing. Further cases cover how script lists are parsed, nested, limited and
 * reported when they fail, and how the teleport glow fades with FadeTeleportGlow.
 */
#include "game/events.h"

#include "cellfakes.h"
#include "core/errors.h"
#include "platform/scene/material.h"
#include "platform/scene/scene.h"
#include "world/loaderhud.h"

using namespace mf;

namespace {

class Events : public mf::test::CellTest {
protected:
    // A list file from groups of numbers (or any lines).
    void writeList(int n, const QStringList& lines)
    {
        // Writes scripts/scr_N.txt, the list that a type 11 event with first parameter N reads, as
        // ListRunsWholeGroupsOnly shows (list 4 for arm(..., 11, 4)).
        game.writeLines(QStringLiteral("scripts/scr_%1.txt").arg(n), lines);
    }
    // An armed event on cell (x, y) with its two parameters.
    static lcell& arm(int x, int y, int type, int p1 = 0, int p2 = 0)
    {
        lcell& c = G().cells[x][y];
        c.trap = true;
        c.traptype = type;
        // A cell event's first parameter is stored in doorno and its second in chestno; with the
        // last argument 0, ActivateTrap reads the targets from these fields.
        c.doorno = p1;
        c.chestno = p2;
        return c;
    }
    // Keeps only the AddNewCard calls so that list tests can ignore other recorded effects such as
    // sounds.
    QStringList cards() const { return effects().filter("AddNewCard"); }
};

TEST_F(Events, EachTypeDisarmsAsItsRuleSays)
{
    // Everything each type needs, so that every one of them succeeds.
    game.writeLines("text/en/txt_1_h.txt", {"T"});
    game.writeLines("text/en/txt_1.txt", {"B"});
    game.writeLines("scripts/scr_1.txt", {});
    // byUse holds the types that clear the trap when fired from their own cell. byList holds the
    // types that clear the cell at the entry's coordinates, which is (1, 1) here as well.
    const QList<int> byUse = {1, 2, 3, 4, 5, 6, 15, 16, 17};
    const QList<int> byList = {3, 4, 5, 6};
    for (int v = 0; v <= 1; ++v)
        for (int type = 0; type <= 17; ++type) {
            SCOPED_TRACE(QStringLiteral("type %1, v %2").arg(type).arg(v).toStdString());
            // Re-armed on every pass because the previous type may have cleared it; parameters of
            // 1 point the targets at (1, 1) and at resource number 1.
            arm(1, 1, type, 1, 1);
            ActivateTrap(type, 1, 1, v);
            EXPECT_EQ(G().cells[1][1].trap, !(v == 0 ? byUse : byList).contains(type));
        }
}

TEST_F(Events, TargetsComeFromTheCellOrTheEntry)
{
    GameState& g = G();
    auto wall = [](int x, int y) {
        lcell& c = G().cells[x][y];
        c.wall = true;
        c.passable = c.ceil = c.floor = false;
    };

    // Make passable: the wall stays, the cell can be walked through.
    wall(3, 4);
    // Type 2 with parameters (3, 4) targets the cell at x = 3, y = 4, not the event's own cell.
    arm(1, 1, 2, 3, 4);
    ActivateTrap(2, 1, 1, 0);
    EXPECT_TRUE(g.cells[3][4].passable);
    EXPECT_TRUE(g.cells[3][4].wall);
    EXPECT_FALSE(g.cells[1][1].trap);

    // Remove wall, as a list entry: the target is the entry's own cell.
    wall(4, 3);
    arm(4, 3, 3);
    // (1, 1) is armed with targets (0, 0) so that a wrong use of the cell's parameters would show,
    // either by touching (0, 0) or by disarming (1, 1).
    arm(1, 1, 3, 0, 0);
    ActivateTrap(3, 4, 3, 1);
    EXPECT_TRUE(g.cells[4][3].passable);
    EXPECT_FALSE(g.cells[4][3].wall);
    EXPECT_TRUE(g.cells[4][3].ceil && g.cells[4][3].floor);
    EXPECT_FALSE(g.cells[4][3].trap);
    EXPECT_TRUE(g.cells[1][1].trap);

    // Battle, card and item take the first parameter.
    arm(2, 3, 1, 9);
    watch();
    ActivateTrap(1, 2, 3, 0);
    EXPECT_EQ(effects(), QStringList({"StartBattle(9)"}));
    watch();
    // As a list entry the first number is the battle itself, so 42 reaches StartBattle unchanged
    // and the coordinate 0 is ignored.
    ActivateTrap(1, 42, 0, 1);
    EXPECT_EQ(effects(), QStringList({"StartBattle(42)"}));
    watch();
    // Card 12 becomes card_12_0 and item 33 becomes itm_33; the item's second number, 77, has no
    // effect on the call.
    ActivateTrap(15, 12, 0, 1);
    ActivateTrap(16, 33, 77, 1);
    EXPECT_EQ(effects(), QStringList({"AddNewCard(card_12_0)", "AddItem(itm_33)"}));
}

TEST_F(Events, OutsideTheLevelOrTheTableNothingHappens)
{
    GameState& g = G();
    struct Case {
        int type, x, y, v;
    } cases[] = {
        {1, 6, 0, 0},    // the event's own cell outside
        {4, 0, 6, 1},    // an altar disarms the entry's cell
        {5, -1, 0, 1},   // a shrine changes it
        {11, 9, 9, 1},   // a list reads its number there
        {2, 1, 1, 0},    // target (7, 1)
        {3, 7, 1, 1},
        {8, 1, 1, 0},    // teleport to (7, 1)
        {8, 2, -3, 1},
        {15, 1002, 0, 1}, // no such card
        {16, -2, 0, 1},   // no such item
        {18, 1, 1, 0},
        {-1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case re-arms (1, 1) as a make-passable event aimed at (7, 1), which lies outside
        // the level. If the cell's event fired or its target were used, the trap or passability
        // checks below would catch it.
        arm(1, 1, 2, 7, 1);
        g.cells[7][1].passable = false;
        // Player at (2, 2), so any teleport or move would show in plx or ply.
        g.plx = g.ply = 2;
        ActivateTrap(c.type, c.x, c.y, c.v);
        EXPECT_TRUE(g.cells[1][1].trap);
        EXPECT_FALSE(g.cells[7][1].passable);
        EXPECT_EQ(g.plx, 2);
        EXPECT_EQ(g.ply, 2);
        EXPECT_EQ(g.skeys, 0);
        EXPECT_EQ(g.teleportframe, 0);
    }
    // Checked once after all cases: not one of them recorded an effect, opened a form or drew a
    // random number.
    EXPECT_TRUE(effects().isEmpty());
    EXPECT_TRUE(forms().isEmpty());
    EXPECT_TRUE(ranges().empty());
}

TEST_F(Events, AttributeAltarRaisesOneAttributeByTwo)
{
    character& p = G().player;
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        p.bstr = p.bint = p.bspd = p.bend = 5;
        // Cleared on each pass so that only this draw's notice is compared below.
        clearForms();
        // The scripted draw d, taken from a range of 4, picks the attribute in the order strength,
        // intelligence, speed, endurance. That attribute goes from 5 to 7.
        script({d});
        arm(2, 2, 4);
        ActivateTrap(4, 2, 2, 0);
        EXPECT_EQ(ranges(), std::vector<int32_t>({4}));
        const int attrs[] = {p.bstr, p.bint, p.bspd, p.bend};
        for (int a = 0; a < 4; ++a)
            EXPECT_EQ(attrs[a], a == d ? 7 : 5);
        // The notice's texts depend on the attribute: for d = 2 (speed) they are 15 and 16.
        EXPECT_EQ(forms(), QStringList({notice(11 + 2 * d, 12 + 2 * d)}));
    }
}

TEST_F(Events, KeyShrinesEmptyTheirSpriteAndGiveKeys)
{
    struct Case {
        int type;
        const char* sprite;
        bool perk;
        std::vector<int32_t> draws, ranges;
        const char* spriteAfter;
        // Type 5 gives a silver key and type 6 a gold key. The sprite becomes spr_keyshrinee only
        // when it was that shrine's full sprite. With the perk, one draw from 100 adds a second
        // key: silver on 19 but not on 20, gold on 9 but not on 10. Without the perk there is no
        // draw.
        int skeys, gkeys;
    } cases[] = {
        {5, "spr_keyshrines", false, {}, {}, "spr_keyshrinee", 1, 0},
        {5, "spr_other", false, {}, {}, "spr_other", 1, 0},
        {5, "spr_keyshrines", true, {19}, {100}, "spr_keyshrinee", 2, 0},
        {5, "spr_keyshrines", true, {20}, {100}, "spr_keyshrinee", 1, 0},
        {6, "spr_keyshrineg", false, {}, {}, "spr_keyshrinee", 0, 1},
        {6, "spr_keyshrines", false, {}, {}, "spr_keyshrines", 0, 1},
        {6, "spr_keyshrineg", true, {9}, {100}, "spr_keyshrinee", 0, 2},
        {6, "spr_keyshrineg", true, {10}, {100}, "spr_keyshrinee", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.type).arg(c.sprite).arg(c.perk).toStdString());
        GameState& g = G();
        // Keys are reset because the fixture's state carries over between cases.
        g.skeys = g.gkeys = 0;
        giveExtraKeyPerk(c.perk);
        script(c.draws);
        arm(3, 1, c.type).spritename = QString::fromLatin1(c.sprite);
        ActivateTrap(c.type, 3, 1, 0);
        EXPECT_EQ(ranges(), c.ranges);
        EXPECT_EQ(g.cells[3][1].spritename, QString::fromLatin1(c.spriteAfter));
        EXPECT_EQ(g.skeys, c.skeys);
        EXPECT_EQ(g.gkeys, c.gkeys);
        EXPECT_FALSE(g.cells[3][1].trap);
    }
}

TEST_F(Events, LeverTogglesItsGroupBackAndForth)
{
    GameState& g = G();
    // Group 4 is marked through textid: (1, 3) starts as a wall and (5, 5) as an open cell, and
    // (6, 6) lies outside the level.
    g.cells[1][3].textid = 4;
    g.cells[1][3].wall = true;
    g.cells[1][3].passable = g.cells[1][3].ceil = g.cells[1][3].floor = false;
    g.cells[5][5].textid = 4;
    g.cells[6][6].textid = 4; // beyond the level
    arm(2, 2, 7, 4);
    // Walls, passability, ceilings and floors of the level and one cell beyond.
    auto shape = [&g] {
        QString s;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                const lcell& c = g.cells[i][j];
                s += QStringLiteral("%1%2%3%4 ").arg(c.wall).arg(c.passable).arg(c.ceil).arg(c.floor);
            }
        return s;
    };
    const QString before = shape();

    // The lever toggles every cell of its group that lies inside the level: the wall at (1, 3)
    // opens, the open (5, 5) becomes a wall, and (6, 6) is left alone. The lever itself stays
    // armed.
    ActivateTrap(7, 2, 2, 0);
    EXPECT_FALSE(g.cells[1][3].wall);
    EXPECT_TRUE(g.cells[1][3].passable && g.cells[1][3].ceil && g.cells[1][3].floor);
    EXPECT_TRUE(g.cells[5][5].wall);
    EXPECT_FALSE(g.cells[5][5].passable || g.cells[5][5].ceil || g.cells[5][5].floor);
    EXPECT_FALSE(g.cells[6][6].wall);
    EXPECT_TRUE(g.cells[2][2].trap);

    // Firing the same group from a list entry toggles it back, and the level's shape matches the
    // first snapshot.
    ActivateTrap(7, 4, 0, 1);
    EXPECT_EQ(shape(), before);

    ActivateTrap(7, 99, 0, 1); // a group no cell has
    EXPECT_EQ(shape(), before);
}

TEST_F(Events, TeleportMovesThePlayerWithoutUsingTheCell)
{
    GameState& g = G();
    // Armed as a battle with parameter 9: if landing on it fired it, a StartBattle effect would
    // join the sound.
    arm(4, 4, 1, 3); // an event where the player lands: it must not fire
    arm(2, 3, 8, 4, 4);
    ActivateTrap(8, 2, 3, 0);
    EXPECT_EQ(g.plx, 4);
    EXPECT_EQ(g.ply, 4);
    // Starts the glow at full strength for FadeTeleportGlow; the minimap cell at the landing point
    // stays unmarked.
    EXPECT_EQ(g.teleportframe, 1.0);
    EXPECT_TRUE(g.port);
    EXPECT_FALSE(g.minimapc[4][4]);
    EXPECT_EQ(effects(), QStringList({"DoSound(snd_port)"}));
    EXPECT_TRUE(g.cells[2][3].trap);
}

TEST_F(Events, SignsAndBooksShowTheirTexts)
{
    game.writeLines("text/en/txt_5_h.txt", {"Old sign"});
    game.writeLines("text/en/txt_5.txt", {"Turn back,", "@PlName!"});
    arm(1, 2, 9, 5);
    ActivateTrap(9, 1, 2, 0);
    ActivateTrap(10, 5, 0, 1);
    // Each form is "title|body|…|case": the lines are joined with CRLF and @PlName stays as
    // written. A sign (type 9, text from its cell) uses case 1 and a book (type 10, text from the
    // entry) uses case 10.
    EXPECT_EQ(forms(), QStringList({"Old sign|Turn back,\r\n@PlName!|0|1", "Old sign|Turn back,\r\n@PlName!|0|10"}));

    // A missing text or an unsafe language ends the event with an error.
    EXPECT_THROW(ActivateTrap(9, 6, 0, 1), GameError);
    G().lang = QStringLiteral("../en");
    EXPECT_THROW(ActivateTrap(10, 5, 0, 1), GameError);
    // Neither failure opened a form.
    EXPECT_EQ(forms().size(), 2);
}

TEST_F(Events, SpeciesAltarsAskOnlyTheLiving)
{
    character& p = G().player;
    for (int type : {12, 13, 14}) {
        SCOPED_TRACE(type);
        clearForms();
        // With spec 0 the altar asks a question, whose body and form case depend on the altar.
        // With spec 2 it shows notice 98/97 instead.
        p.spec = 0;
        ActivateTrap(type, 0, 0, 1);
        p.spec = 2;
        ActivateTrap(type, 0, 0, 1);
        // For type 13: body text s100 and form case 21.
        const int text = 99 + (type - 12), fcase = 20 + (type - 12);
        EXPECT_EQ(forms(), QStringList({QStringLiteral("s98|s%1|1|%2").arg(text).arg(fcase), notice(98, 97)}));
    }
}

TEST_F(Events, TwoAltarAnswersInARowBothApply)
{
    character& p = G().player;
    p.bstr = p.bint = p.bend = 10;
    // Answer 20 adds 20 to intelligence (10 to 30) and sets spec 1. Answers 22 and 21 do the same
    // for endurance (spec 3) and strength (spec 2). Answer 1 changes nothing and shows no notice.
    AltarAnswer(20);
    EXPECT_EQ(p.bint, 30);
    EXPECT_EQ(p.spec, 1);
    AltarAnswer(22);
    EXPECT_EQ(p.bend, 30);
    EXPECT_EQ(p.spec, 3);
    AltarAnswer(21);
    EXPECT_EQ(p.bstr, 30);
    EXPECT_EQ(p.spec, 2);
    AltarAnswer(1);
    EXPECT_EQ(p.spec, 2);
    // Three notices for three applied answers, so a later answer is not blocked by an earlier one.
    EXPECT_EQ(forms(), QStringList({notice(98, 102), notice(98, 102), notice(98, 102)}));
}

TEST_F(Events, CardAndItemEventsMarkTheirCell)
{
    GameState& g = G();
    game.writeLines("items/lootlist.txt", {"4", "8"});
    arm(3, 3, 15, 21).spritename = QStringLiteral("spr_stand");
    ActivateTrap(15, 3, 3, 0);
    // The card event renames its cell's sprite by appending _e.
    EXPECT_EQ(g.cells[3][3].spritename, QStringLiteral("spr_stand_e"));

    arm(3, 3, 16, -1).spritename = QStringLiteral("spr_x");
    // Item -1 picks from lootlist.txt: the draw from a range of 2 (the list's length) returns 1,
    // which selects item 8.
    script({1});
    ActivateTrap(16, 3, 3, 0);
    EXPECT_EQ(ranges(), std::vector<int32_t>({2}));
    EXPECT_FALSE(g.cells[3][3].trap);
    EXPECT_EQ(g.cells[3][3].spritename, QStringLiteral("spr_x"));

    // A list entry leaves the cell at its coordinates alone.
    arm(1, 1, 15).spritename = QStringLiteral("spr_stand");
    // As a list entry, x = 1 is the card number, so (1, 1) keeps its sprite even though it is
    // armed with a card.
    ActivateTrap(15, 1, 1, 1);
    EXPECT_EQ(g.cells[1][1].spritename, QStringLiteral("spr_stand"));
    EXPECT_EQ(effects(), QStringList({"AddNewCard(card_21_0)", "AddItem(itm_8)", "AddNewCard(card_1_0)"}));

    // The scripted 1 picks the entry "x", which is no number, so the item event throws.
    game.writeLines("items/lootlist.txt", {"4", "x"});
    script({1});
    EXPECT_THROW(ActivateTrap(16, -1, 0, 1), GameError);
}

TEST_F(Events, SilenceHalvesTheStepsToEven)
{
    GameState& g = G();
    // Half the steps, with .5 rounded to even: 5 gives 2, 7 gives 4, 3 gives 2, 1 gives 0.
    for (auto [steps, half] : {std::pair{5, 2}, {7, 4}, {3, 2}, {1, 0}, {10, 5}, {0, 0}}) {
        g.levelsteps = steps;
        ActivateTrap(17, 0, 0, 1);
        EXPECT_EQ(g.levelsteps, half) << steps;
    }
    EXPECT_EQ(forms().first(), notice(320, 321));
}

TEST_F(Events, ListRunsWholeGroupsOnly)
{
    const QStringList entries = {"15", "1", "0", "15", "2", "0", "15", "3", "0"};
    for (int extra = 0; extra <= 2; ++extra) {
        SCOPED_TRACE(extra);
        QStringList lines = entries;
        // One or two trailing lines form no full group of three (type, x, y) and are dropped
        // without an error.
        for (int k = 0; k < extra; ++k)
            lines << "15";
        writeList(4, lines);
        watch();
        arm(2, 2, 11, 4);
        ActivateTrap(11, 2, 2, 0);
        EXPECT_EQ(cards(), QStringList({"AddNewCard(card_1_0)", "AddNewCard(card_2_0)", "AddNewCard(card_3_0)"}));
        // A list fired from its cell stays armed.
        EXPECT_TRUE(G().cells[2][2].trap);
    }
}

TEST_F(Events, ListLinesThatAreNoNumberReadAsZeroAndFailedEntriesAreSkipped)
{
    GameState& g = G();
    writeList(4, {"15", "card", "0",   // card 0
                  "9", "77", "0",      // no such text: skipped
                  "x", "1", "1",       // type 0
                  "3", "4", "3",       // disarms (4, 3), not the list's cell
                  "15", "5x", "0"});
    arm(4, 3, 3);
    arm(2, 2, 11, 4);
    ActivateTrap(11, 2, 2, 0);
    // The second time the card is known: experience instead.
    EXPECT_EQ(cards(), QStringList({"AddNewCard(card_0_0)", "AddNewCard(card_xp)"}));
    EXPECT_FALSE(g.cells[4][3].trap);
    EXPECT_TRUE(g.cells[2][2].trap);
    // The parsed entries stay in etrap, counted from 0, so the second group (9, 77) sits at index
    // 1 even though its text was missing.
    EXPECT_EQ(g.etrap[1].tet, 9);
    EXPECT_EQ(g.etrap[1].tex, 77);
}

TEST_F(Events, NestedListsShareOneTable)
{
    writeList(1, {"15", "1", "0", "11", "3", "3", "15", "3", "0", "15", "4", "0"});
    writeList(2, {"15", "20", "0", "15", "21", "0", "15", "22", "0"});
    arm(3, 3, 0, 2);
    arm(2, 2, 11, 1);
    // Outer list 1 runs card 1 and then entry (11, 3, 3), which reads list 2 from the first
    // parameter of cell (3, 3). List 2 overwrites indices 0 to 2 with cards 20, 21 and 22. The
    // outer list then resumes at index 2, where it finds card 22 again (already known, so
    // experience), and at index 3 its own card 4.
    ActivateTrap(11, 2, 2, 0);
    // After the inner list the outer one goes on from its next index over the
    // table the inner list filled.
    EXPECT_EQ(cards(), QStringList({"AddNewCard(card_1_0)", "AddNewCard(card_20_0)", "AddNewCard(card_21_0)",
                                    "AddNewCard(card_22_0)", "AddNewCard(card_xp)", "AddNewCard(card_4_0)"}));
}

TEST_F(Events, ListsNestSixteenDeep)
{
    // The list runs itself: each run gives a card, then goes one level deeper.
    writeList(1, {"15", "7", "0", "11", "1", "1"});
    arm(1, 1, 11, 1);
    EXPECT_NO_THROW(ActivateTrap(11, 1, 1, 0));
    EXPECT_EQ(cards().size(), 16);
}

TEST_F(Events, SelfRunningListStopsAfterItsEntryBudgetWithOneError)
{
    // Both nested entries come before the card, so the runs keep branching until the 10000-entry
    // budget is used up. That gives one error, naming the file and the limit, after some cards
    // have already been given.
    writeList(1, {"11", "1", "1", "11", "1", "1", "15", "7", "0"});
    arm(1, 1, 11, 1);
    int errors = 0;
    try {
        ActivateTrap(11, 1, 1, 0);
    } catch (const GameError& e) {
        ++errors;
        EXPECT_TRUE(e.message().contains(QLatin1String("scr_1.txt"))) << e.what();
        EXPECT_TRUE(e.message().contains(QLatin1String("10000"))) << e.what();
    }
    EXPECT_EQ(errors, 1);
    EXPECT_GT(cards().size(), 0);

    // The next event has a budget of its own.
    writeList(2, {"15", "8", "0"});
    arm(2, 2, 11, 2);
    watch();
    EXPECT_NO_THROW(ActivateTrap(11, 2, 2, 0));
    EXPECT_EQ(cards(), QStringList({"AddNewCard(card_8_0)"}));
}

TEST_F(Events, ListsThatCannotBeRunFailNamingTheFile)
{
    QStringList lines;
    // 101 groups of three, which a list accepts in full.
    for (int k = 0; k < 101; ++k)
        lines << "15" << QString::number(k) << "0";
    writeList(5, lines);
    arm(2, 2, 11, 5);
    ActivateTrap(11, 2, 2, 0);
    EXPECT_EQ(cards().size(), 101);

    watch();
    // List 5 with one group more and list 6, which does not exist, both fail with an error that
    // names their file. Neither gives a single card, so a rejected list is not run in part.
    writeList(5, lines + QStringList{"15", "101", "0"});
    for (int n : {5, 6}) {
        arm(2, 2, 11, n);
        try {
            ActivateTrap(11, 2, 2, 0);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("scr_%1.txt").arg(n))) << e.what();
        }
    }
    EXPECT_TRUE(cards().isEmpty());

    // Inside a list the same failure only skips the entry.
    writeList(7, {"11", "5", "5", "15", "9", "0"});
    // Cell (5, 5) points the entry (11, 5, 5) at the oversized list 5; the entry is skipped and
    // the list goes on to card 9.
    arm(5, 5, 0, 5);
    arm(2, 2, 11, 7);
    EXPECT_NO_THROW(ActivateTrap(11, 2, 2, 0));
    EXPECT_EQ(cards(), QStringList({"AddNewCard(card_9_0)"}));
}

TEST_F(Events, TeleportGlowFadesInTenthsThenHides)
{
    scene::Scene sc;
    auto* glow = sc.create<scene::HudSprite>();
    glow->setOwnMaterial(std::make_shared<scene::Material>(QStringLiteral("teleport_glow")));
    glow->setVisible(false);
    loaderHud().teleport_glow = glow;
    GameState& g = G();
    g.scrn = glscrn{800, 600};
    g.teleportframe = 1.0;

    // With frames of 0.25 the glow goes 1 → 0.75 → 0.5 → 0.25 → 0. Alpha is rounded to tenths, so
    // 0.75 gives 0.8 and 0.25 gives 0.2.
    const float alphas[] = {0.8f, 0.5f, 0.2f, 0.0f}; // 7.5 and 2.5 round to even
    for (float a : alphas) {
        FadeTeleportGlow(0.25);
        EXPECT_TRUE(glow->visible());
        EXPECT_FLOAT_EQ(glow->ownMaterial()->alpha(), a);
        EXPECT_EQ(glow->width(), 800);
        EXPECT_EQ(glow->height(), 600);
        EXPECT_EQ(glow->center(), QPointF(400, 300));
    }
    // The fifth step finds the frame used up and hides the glow.
    FadeTeleportGlow(0.25);
    EXPECT_FALSE(glow->visible());
    EXPECT_LE(g.teleportframe, 0);

    // A long frame clamps to nothing; the glow follows the screen's size.
    g.teleportframe = 1.0;
    g.scrn = glscrn{1024, 768};
    // 1 − 3 leaves a negative frame: the glow is still shown once with alpha 0, and the next step
    // hides it.
    FadeTeleportGlow(3.0);
    EXPECT_TRUE(glow->visible());
    EXPECT_FLOAT_EQ(glow->ownMaterial()->alpha(), 0.0f);
    EXPECT_EQ(glow->center(), QPointF(512, 384));
    FadeTeleportGlow(0.01);
    EXPECT_FALSE(glow->visible());
    // Cleared because the scene that owns the sprite is destroyed at the end of this test.
    loaderHud().teleport_glow = nullptr;
}

} // namespace

/*
 * Checks the perk rules and item handling against the shared game state G(). It covers whether a
 * perk's requirements are met, and how attribute bonuses are totalled from held items, equipped
 * items and owned perks. It also covers how AddItem changes counts and queues notices and cards,
 * how TryToCraft picks and spends a recipe, and how InventoryButtonClick steps through or uses the
 * active item. Each test sets counts with hold, calls defineparbonuses wherever attributes must be
 * recomputed, and reads the queued request forms back through forms(). The fixture's totitems of
 * 10 bounds the item walks of crafting and stepping to items 0 to 9.
 */
#include "core/gamestate.h"
#include "rules/perks.h"
#include "support/testgame.h"
#include "ui/requestform.h"

#include <QStringList>

#include <climits>
#include <functional>
#include <set>

using namespace mf;

namespace {

// Ten loaded items with no recipes, bonuses or cards, and perks with no
// requirements. Button 35 reaches the real item stepping, as in the game; a
// taught card queues its notice, so its place among the notices shows.
class PerksTest : public test::GameTest {
protected:
    PerksTest()
    {
        GameState& g = G();
        // Only ids below totitems are loaded; later tests show that recipes, held items and steps
        // beyond this bound are ignored.
        g.totitems = 10;
        for (loot& it : g.itms) {
            // -1 marks no ingredient and no card, so only the recipes and cards a test sets can
            // match or be taught.
            it.crf1 = it.crf2 = -1;
            it.lb_crd = -1;
        }
        for (int i = 0; i < 10; ++i)
            g.itms[i].overridename = QString("item%1").arg(i);
        for (perk& p : g.bperks) {
            // -1 means no required perk and no required species, so a perk passes unless a test
            // adds a requirement.
            p.recperk = -1;
            p.recrace = -1;
        }
        // With all three slots at -1, nothing counts as equipped until a test assigns an item id.
        g.asword = g.abow = g.aarm = -1;
        // The notice titles and texts that the expected forms are matched against.
        g.strarr[303] = "Item gained";
        g.strarr[304] = "Item lost";
        g.strarr[318] = "Crafting failed";
        g.strarr[319] = "These items cannot be combined.";
        g.strarr[25] = "New card";
        g.strarr[33] = "learned";
    }
    ~PerksTest() override = default;

    // The queued forms as "title|text|case|image".
    static QStringList forms()
    {
        QStringList out;
        // Walks the pool from slot 1 and stops at the first inactive slot, so the expected lists
        // assume forms fill slots 1, 2, ... in the order they were queued.
        for (int i = 1; i <= 10000 && G().rqfpool[i].active; ++i) {
            const rqftp& f = G().rqfpool[i];
            // The image comes last, so a form with no image ends in "|", as in failed below.
            out << QString("%1|%2|%3|%4").arg(f.ttl_text, f.main_text).arg(f.fcase).arg(f.img);
        }
        return out;
    }

    // Sets only the listed counts; every other item keeps whatever count it already had.
    static void hold(std::initializer_list<std::pair<int, int>> counts)
    {
        for (auto [i, c] : counts)
            G().itms[i].count = c;
    }
};

// The craft-failure notice: case 1 and no image.
const QString failed = "Crafting failed|These items cannot be combined.|1|";

TEST_F(PerksTest, PerkRequirementsEachKind)
{
    struct Case {
        const char* name;
        std::function<void(perk&, character&)> set;
        bool met;
    };
    const Case cases[] = {
        {"none", [](perk&, character&) {}, true},
        {"strength short", [](perk& p, character& c) { p.recst = 5, c.strength = 4; }, false},
        {"strength equal", [](perk& p, character& c) { p.recst = 5, c.strength = 5; }, true},
        {"speed", [](perk& p, character& c) { p.recagi = 5, c.speed = 4; }, false},
        {"intelligence", [](perk& p, character& c) { p.recin = 5, c.intelligence = 4; }, false},
        {"endurance", [](perk& p, character& c) { p.recend = 5, c.endurance = 4; }, false},
        {"sword", [](perk& p, character& c) { p.recsw = 5, c.sword = 4; }, false},
        {"bow", [](perk& p, character& c) { p.recbw = 5, c.bow = 4; }, false},
        {"magic", [](perk& p, character& c) { p.recmg = 5, c.magic = 4; }, false},
        {"armour", [](perk& p, character& c) { p.recar = 5, c.armor = 4; }, false},
        {"base value does not count", [](perk& p, character& c) { p.recst = 5, c.bstr = 9, c.strength = 4; }, false},
        {"perk missing", [](perk& p, character&) { p.recperk = 3; }, false},
        {"perk owned", [](perk& p, character& c) { p.recperk = 3, c.perks[3] = true; }, true},
        {"perk outside the table is none", [](perk& p, character&) { p.recperk = 101; }, true},
        {"species 0, player living", [](perk& p, character& c) { p.recrace = 0, c.spec = 0; }, true},
        {"species 0, player other", [](perk& p, character& c) { p.recrace = 0, c.spec = 2; }, false},
        {"disabled and owned still checked", [](perk& p, character& c) { p.enabled = false, c.perks[7] = true; }, true},
    };
    // Each case starts from a default perk 7 and a default player, so one case's settings never
    // leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G().bperks[7] = perk{};
        // Both are set to -1 after perk{} so that neither a perk nor a species requirement applies
        // unless the case sets one.
        G().bperks[7].recperk = G().bperks[7].recrace = -1;
        G().player = character{};
        c.set(G().bperks[7], G().player);
        // Strength 5 against a requirement of 5 passes and 4 fails, so the test is at-least. The
        // worked-out strength is compared, not bstr, and a disabled perk is still checked.
        EXPECT_EQ(checkperkrq(7), c.met);
    }
    // Perk ids outside 0 to 100 are never met.
    EXPECT_FALSE(checkperkrq(-1));
    EXPECT_FALSE(checkperkrq(101));
}

// Base speed 4 plus the held item's 2 gives 6, which meets recagi 6. The check reads the
// worked-out speed, so defineparbonuses must run again after the count changes.
TEST_F(PerksTest, ItemRaisingSpeedMakesPerkAvailable)
{
    GameState& g = G();
    g.player.bspd = 4;
    g.bperks[2].recagi = 6;
    g.itms[3].lb_spd = 2;
    defineparbonuses();
    EXPECT_FALSE(checkperkrq(2));
    hold({{3, 1}});
    defineparbonuses();
    EXPECT_EQ(g.player.speed, 6);
    EXPECT_TRUE(checkperkrq(2));
}

TEST_F(PerksTest, BonusesFromMiscItemsEquipmentAndPerks)
{
    GameState& g = G();
    character& p = g.player;
    p.bstr = 10, p.bint = 11, p.bspd = 12, p.bend = 13, p.bsw = 14, p.bbw = 15, p.bar = 16, p.bmg = 17;
    g.ibstr = 99; // stale totals are cleared

    g.itms[1].lb_str = 2; // miscellaneous, held 3 times
    g.itms[2].itmtype = 1, g.itms[2].lb_sw = 5;
    g.itms[3].itmtype = 2, g.itms[3].lb_bw = 4, g.itms[3].lb_int = 1;
    g.itms[4].itmtype = 3, g.itms[4].lb_ar = 3, g.itms[4].lb_end = -1;
    g.itms[5].itmtype = 1, g.itms[5].lb_mg = 50; // a second sword, not equipped
    g.itms[6].lb_spd = 7;                       // miscellaneous, not held
    hold({{1, 3}, {2, 2}, {3, 1}, {4, 1}, {5, 1}});

    g.bperks[0].enabled = true, g.bperks[0].addmg = 4, g.bperks[0].addagi = 1;
    g.bperks[1].enabled = false, g.bperks[1].addst = 100; // owned but disabled
    g.bperks[2].enabled = true, g.bperks[2].addin = 100;  // not owned
    p.perks[0] = p.perks[1] = true;

    // Item 1's strength counts once per copy, 2 x 3 = 6, so strength becomes 10 + 6 = 16.
    defineparbonuses();
    EXPECT_EQ(g.ibstr, 6);
    EXPECT_EQ(g.ibsw, 0); // held weapons and armour give nothing until equipped
    EXPECT_EQ(g.ibbw, 0);
    EXPECT_EQ(g.ibar, 0);
    EXPECT_EQ(p.strength, 16);

    // Once equipped, item 2's sword bonus also counts per copy (5 x 2 = 10). Item 3 gives bow 4
    // and intelligence 1, item 4 gives armour 3 and endurance -1, and perk 0 gives magic 4 and
    // speed 1. Disabled perk 1, unowned perk 2 and unequipped item 5 add nothing. Each attribute
    // is base plus bonus, e.g. sword 14 + 10 = 24 and endurance 13 - 1 = 12.
    g.asword = 2, g.abow = 3, g.aarm = 4;
    defineparbonuses();
    EXPECT_EQ((std::vector<int>{g.ibstr, g.ibint, g.ibspd, g.ibend, g.ibsw, g.ibbw, g.ibar, g.ibmg}),
              (std::vector<int>{6, 1, 1, -1, 10, 4, 3, 4}));
    EXPECT_EQ((std::vector<int>{p.strength, p.intelligence, p.speed, p.endurance, p.sword, p.bow, p.armor, p.magic}),
              (std::vector<int>{16, 12, 13, 12, 24, 19, 19, 21}));

    // An equipped id counts whatever its type, but only while held.
    g.asword = 6;
    // Item 6 is not held, so neither its slot nor its own speed 7 counts; ibspd 1 comes from perk
    // 0 alone.
    defineparbonuses();
    EXPECT_EQ(g.ibsw, 0);
    EXPECT_EQ(g.ibspd, 1);
}

// 1000 x 3,000,000 = 3,000,000,000 exceeds INT_MAX, so the total clamps there and base 5 plus it
// clamps again. The negative total clamps to INT_MIN.
TEST_F(PerksTest, HugeBonusesSaturate)
{
    GameState& g = G();
    g.itms[0].lb_str = 1000;
    g.itms[0].lb_int = -1000;
    hold({{0, 3000000}});
    g.player.bstr = 5;
    defineparbonuses();
    EXPECT_EQ(g.ibstr, INT_MAX);
    EXPECT_EQ(g.player.strength, INT_MAX);
    EXPECT_EQ(g.ibint, INT_MIN);
}

TEST_F(PerksTest, AddItemCountsAndNotices)
{
    struct Case {
        int held, n2, count;
        QStringList forms;
    };
    // The new count is held + n2, floored at 0 (2 - 5 gives 0) and capped at INT_MAX. A positive
    // change queues "Item gained", a negative one "Item lost", and a change of 0 queues nothing.
    const Case cases[] = {
        {1, 2, 3, {"Item gained|item4|99|itm_4"}},
        {3, -1, 2, {"Item lost|item4|99|itm_4"}},
        {2, -5, 0, {"Item lost|item4|99|itm_4"}},
        {2, 0, 2, {}},
        {INT_MAX, 1, INT_MAX, {"Item gained|item4|99|itm_4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " " << c.n2);
        G().rqfpool.fill(rqftp{});
        hold({{4, c.held}});
        G().usepitem = true;
        AddItem(4, c.n2);
        EXPECT_EQ(G().itms[4].count, c.count);
        EXPECT_EQ(forms(), c.forms);
        // usepitem is cleared on every call with a valid id, even one that changes nothing.
        EXPECT_FALSE(G().usepitem);
    }
}

TEST_F(PerksTest, AddItemStepsTheActiveItemUnlessAFormIsUp)
{
    GameState& g = G();
    hold({{2, 1}, {6, 1}});
    g.pitem = 2;
    // The active item steps forward from 2 to the next held item, 6, before 8 is reached, and
    // intren is set.
    AddItem(8, 1);
    EXPECT_EQ(g.pitem, 6);
    EXPECT_TRUE(g.intren);

    g.rqform = true; // button 35 does nothing under a form
    // While a form is open, the count still rises to 2 but the active item does not step.
    AddItem(8, 1);
    EXPECT_EQ(g.pitem, 6);
    EXPECT_EQ(g.itms[8].count, 2);

    // Taking the last item: nothing left to step to, the active item stays.
    g.rqform = false;
    // Item 8 is now the only held item, so taking it leaves nothing held.
    hold({{2, 0}, {6, 0}, {8, 1}});
    g.pitem = 8;
    AddItem(8, -1);
    EXPECT_EQ(g.pitem, 8);
}

TEST_F(PerksTest, AddItemTeachesItsCardAfterTheNotice)
{
    GameState& g = G();
    g.itms[5].lb_crd = 12;
    // The item notice is queued first, and the card notice (case 5, image card_12_0) after it.
    AddItem(5, 1);
    EXPECT_EQ(forms(), (QStringList{"Item gained|item5|99|itm_5", "New card|learned|5|card_12_0"}));
    EXPECT_TRUE(g.player.spellbook[12]);

    // Known card, a count that fell to 0, a card outside the table: nothing taught.
    struct Case {
        int card, held, n2;
        bool known;
    };
    for (const Case& c : {Case{12, 0, 1, true}, Case{12, 1, -1, false}, Case{1001, 0, 1, false}, Case{-1, 0, 1, false}}) {
        SCOPED_TRACE(c.card);
        g.rqfpool.fill(rqftp{});
        g.itms[5].lb_crd = c.card;
        g.player.spellbook[12] = c.known;
        hold({{5, c.held}});
        AddItem(5, c.n2);
        // Each of these rows queues only its item notice: "Item gained", or "Item lost" for the
        // count that fell to 0.
        EXPECT_EQ(forms().size(), 1);
    }
}

TEST_F(PerksTest, AddItemOutsideTheTableDoesNothing)
{
    G().pitem = 3;
    G().usepitem = true;
    // Ids outside 0 to 1000 return before anything changes: no notice, and usepitem and pitem stay
    // as they were.
    AddItem(-1, 1);
    AddItem(1001, 1);
    EXPECT_TRUE(forms().isEmpty());
    EXPECT_TRUE(G().usepitem);
    EXPECT_EQ(G().pitem, 3);
}

TEST_F(PerksTest, CraftingEitherOrderTakesTheHighestRecipe)
{
    GameState& g = G();
    // Items 3, 5 and 7 share the recipe 1 + 2, item 7 with its ingredients swapped. Item 12
    // matches too but lies past totitems.
    g.itms[5].crf1 = 1, g.itms[5].crf2 = 2;
    g.itms[7].crf1 = 2, g.itms[7].crf2 = 1; // same pair, higher id
    g.itms[3].crf1 = 1, g.itms[3].crf2 = 2;
    g.itms[12].crf1 = 1, g.itms[12].crf2 = 2; // beyond the loaded items
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 1}}) {
        SCOPED_TRACE(a);
        g.rqfpool.fill(rqftp{});
        hold({{1, 1}, {2, 3}, {7, 0}});
        // Either argument order finds item 7, the highest loaded match, and spends one of each
        // ingredient: item 1 goes from 1 to 0 and item 2 from 3 to 2.
        TryToCraft(a, b);
        EXPECT_EQ(g.itms[1].count, 0);
        EXPECT_EQ(g.itms[2].count, 2);
        EXPECT_EQ(g.itms[7].count, 1);
        EXPECT_EQ(g.itms[5].count + g.itms[3].count, 0);
        EXPECT_EQ(g.itms[12].count, 0);
        EXPECT_EQ(forms(), QStringList{"Item gained|item7|99|itm_7"});
    }
}

TEST_F(PerksTest, CraftingNeedsARecipeAndItsIngredients)
{
    GameState& g = G();
    // A recipe that names the same item twice needs two held copies of it.
    g.itms[6].crf1 = 4, g.itms[6].crf2 = 4; // two of item 4
    g.itms[8].crf1 = 1, g.itms[8].crf2 = 2;
    struct Case {
        const char* name;
        int a, b, held1, held2, held4;
        bool crafted;
    };
    const Case cases[] = {
        {"no recipe", 1, 4, 1, 1, 1, false},
        {"recipe, both held", 1, 2, 1, 1, 0, true},
        {"second ingredient missing", 1, 2, 1, 0, 0, false},
        {"first ingredient missing", 2, 1, 1, 0, 0, false},
        {"with itself, one held", 4, 4, 0, 0, 1, false},
        {"with itself, two held", 4, 4, 0, 0, 2, true},
        {"outside the table", -1, -1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.rqfpool.fill(rqftp{});
        hold({{1, c.held1}, {2, c.held2}, {4, c.held4}, {6, 0}, {8, 0}});
        TryToCraft(c.a, c.b);
        // At most one of the two products can be made in a case, so their sum is 0 or 1.
        const int made = g.itms[6].count + g.itms[8].count;
        EXPECT_EQ(made, c.crafted ? 1 : 0);
        if (c.crafted) {
            EXPECT_EQ(g.itms[1].count + g.itms[2].count + g.itms[4].count, 0);
        } else {
            // A failed craft queues the failure notice and leaves every ingredient count
            // untouched.
            EXPECT_EQ(forms(), QStringList{failed});
            EXPECT_EQ(g.itms[1].count, c.held1);
            EXPECT_EQ(g.itms[2].count, c.held2);
            EXPECT_EQ(g.itms[4].count, c.held4);
        }
    }
}

TEST_F(PerksTest, SteppingTheActiveItem)
{
    struct Case {
        const char* name;
        int from, t;
        std::set<int> owned;
        int to;
    };
    // Forward steps wrap from the last loaded item to 0. Backward steps from 0 do not wrap, and
    // stay put unless 0 is held. An active id outside the table steps to the first held item, and
    // with nothing else held the active item stays.
    const Case cases[] = {
        {"next owned", 2, 1, {5, 7}, 5},
        {"wraps past the last", 7, 1, {1, 7}, 1},
        {"last loaded item", 8, 1, {9}, 9},
        {"back", 7, -1, {1, 5, 7}, 5},
        {"back below 0 lands on 0", 0, -1, {0, 5}, 0},
        {"back below 0 with 0 not owned stays", 0, -1, {5}, 0},
        {"only the active one owned", 4, 1, {4}, 4},
        {"nothing owned stays", 4, 1, {}, 4},
        {"nothing owned stays, back", 4, -1, {}, 4},
        {"active item outside the table", 5000, 1, {3}, 3},
        {"active item below the table", -7, 1, {3}, 3},
        {"owned beyond the loaded items is not reached", 2, 1, {20}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (loot& it : G().itms)
            it.count = 0;
        for (int i : c.owned)
            G().itms[i].count = 1;
        G().pitem = c.from;
        InventoryButtonClick(c.t);
        EXPECT_EQ(G().pitem, c.to);
    }

    // With no items loaded, even a held item 0 is not reached.
    G().totitems = 0;
    G().itms[0].count = 1;
    G().pitem = 3;
    InventoryButtonClick(1);
    EXPECT_EQ(G().pitem, 3);
}

TEST_F(PerksTest, UsingTheActiveItemTogglesAndEquips)
{
    GameState& g = G();
    g.itms[1].itmtype = 1;
    g.itms[2].itmtype = 2;
    g.itms[3].itmtype = 3;
    // Button 0 uses the active item: types 1, 2 and 3 put it in the sword, bow and armour slot
    // respectively.
    for (int i : {1, 2, 3}) {
        g.pitem = i;
        InventoryButtonClick(0);
    }
    EXPECT_EQ((std::vector<int>{g.asword, g.abow, g.aarm}), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(g.usepitem); // toggled three times
    EXPECT_TRUE(g.intren);

    g.intren = false;
    g.pitem = 0; // miscellaneous: in hand, nothing equipped
    // A miscellaneous item only toggles usepitem: intren stays false and no slot changes.
    InventoryButtonClick(0);
    EXPECT_FALSE(g.usepitem);
    EXPECT_FALSE(g.intren);
    EXPECT_EQ((std::vector<int>{g.asword, g.abow, g.aarm}), (std::vector<int>{1, 2, 3}));

    g.pitem = 1001;
    // An id off the table still toggles usepitem but sets nothing else.
    InventoryButtonClick(0);
    EXPECT_TRUE(g.usepitem);
    EXPECT_FALSE(g.intren);
}

} // namespace

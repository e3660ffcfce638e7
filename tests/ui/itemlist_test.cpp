/*
 * Tests of the loader's item list. SetupItemList sorts owned items or known spells into
 * G().itemlist, which has ten pages of ten by ten slots, and sets each slot's sprites; only
 * columns and rows 0 to 8 are filled. getilundercursor maps a screen point back to an id. Buttons
 * 38 and 39 step ilpage. LayoutItemPanel and itemListDescription build the side panel, and
 * FindNextSpell walks a spellbook. Each test fills GameState through the fixture's helpers, calls
 * SetupItemList, then reads itemlist or the LoaderHud sprites.
 */
#include "ui/itemlist.h"

#include "core/gamestate.h"
#include "platform/scene/fonts.h"
#include "support/hudpoints.h"
#include "support/testgame.h"
#include "game/buttons.h"
#include "ui/hud.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"
#include "world/materials.h"

#include <climits>
#include <vector>

using namespace mf;

namespace {

using mf::test::at;
using mf::test::Pt;
using mf::test::size;

// The ids of one page, row by row.
std::vector<int> page(int p)
{
    // itemlist is indexed [column][row][page], so looping rows outside columns gives reading
    // order, and slot (c, r) lands at 10 * r + c in the result.
    std::vector<int> ids;
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= 9; ++c)
            ids.push_back(G().itemlist[c][r][p]);
    return ids;
}

// The listed ids in list order, empty slots left out.
std::vector<int> listed()
{
    // Pages 0 to 9 are read in turn, each in reading order, so this is the list order with the -1
    // slots dropped.
    std::vector<int> ids;
    for (int p = 0; p <= 9; ++p)
        for (int id : page(p))
            if (id != -1)
                ids.push_back(id);
    return ids;
}

// The interface with the loader's list objects in a scene of its own.
class ItemListTest : public mf::test::GameTest {
protected:
    ItemListTest()
    {
        scene::setFontMetrics(&metrics);
        GameState& g = G();
        // Strings 0 to 400 become "s" plus their index, so expected titles and descriptions name
        // each string by its index.
        for (int i = 0; i <= 400; ++i)
            g.strarr[i] = QString("s%1").arg(i);
        // Built in this order and torn down in reverse by the destructor: the world scene, the
        // interface objects, then the list objects made after prepareuiobjects.
        attachWorldScene(sc);
        buildInterfaceObjects(sc);
        prepareuiobjects();
        createItemListObjects();
        g.scrn = {1024, 768};
        g.totcards = 50;
        g.totitems = 50;
        // Nothing active or equipped unless a test says so.
        g.pitem = g.asword = g.abow = g.aarm = -1;
    }
    ~ItemListTest() override
    {
        // The loader's sprite table is reset before detaching, so the next test starts from a
        // fresh LoaderHud.
        loaderHud() = LoaderHud{};
        detachInterfaceObjects();
        detachWorldScene();
        scene::setFontMetrics(nullptr);
    }
    // An item is listed only while its count is above zero; a count of 0, as for id 7 below,
    // leaves it out.
    static void own(int id, int type, int count = 1)
    {
        G().itms[id].itmtype = type;
        G().itms[id].count = count;
    }
    // spellbook marks the card as known; spellen, the card being in the deck, only changes its
    // frame, as the spell test's sframe_2 shows.
    static void know(int id, int skill, bool inDeck = false)
    {
        G().deck[id].govskill = skill;
        G().player.spellbook[id] = true;
        G().player.spellen[id] = inDeck;
    }

    scene::FixedFontMetrics metrics;
    scene::Scene sc;
};

TEST_F(ItemListTest, EntriesFillRowsThenPages)
{
    // With 82 items, the first 81 fill page 0 as 9 * r + c, so id 80 sits at (8, 8) and column 9
    // and row 9 stay -1.
    for (int id = 0; id <= 81; ++id)
        own(id, 0);
    SetupItemList();
    const GameState& g = G();
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= 9; ++c)
            EXPECT_EQ(g.itemlist[c][r][0], c < 9 && r < 9 ? 9 * r + c : -1) << c << "," << r;
    // The 82nd item alone on the second page, in its top-left slot.
    std::vector<int> second(100, -1);
    second[0] = 81;
    EXPECT_EQ(page(1), second);
    for (int p = 2; p <= 9; ++p)
        EXPECT_EQ(page(p), std::vector<int>(100, -1)) << p;

    // Ten pages hold 810; the rest is not listed.
    G().totitems = 1001;
    // 1001 items overflow the 10 * 81 = 810 slots: ids 0 to 809 are listed, and page 9 ends with
    // 809 at (8, 8).
    for (int id = 0; id <= 1000; ++id)
        own(id, 0);
    SetupItemList();
    const std::vector<int> all = listed();
    ASSERT_EQ(all.size(), 810u);
    EXPECT_EQ(all.back(), 809);
    EXPECT_EQ(G().itemlist[8][8][9], 809);
}

TEST_F(ItemListTest, ItemsByTypeHighestFirstAndSpellsBySkillLowestFirst)
{
    // Equal types keep their ids' order; an item not owned and id 1000 are never listed.
    own(0, 0);
    // Types sort 3, 2, 1, 0: ids 2, 5 and 999 of type 3 come first in id order, then 3, then 1 and
    // 6, then 0 and 4; id 7 has count 0.
    own(1, 1);
    own(2, 3);
    own(3, 2);
    own(4, 0);
    own(5, 3);
    own(6, 1);
    own(7, 3, 0);
    own(999, 3);
    own(1000, 3, 5);
    SetupItemList();
    EXPECT_EQ(listed(), (std::vector<int>{2, 5, 999, 3, 1, 6, 0, 4}));

    // A rebuild drops what is gone.
    G().itms[5].count = 0;
    SetupItemList();
    EXPECT_EQ(listed(), (std::vector<int>{2, 999, 3, 1, 6, 0, 4}));

    // Skills sort upward: 11 and 14 at 0, 13 at 1, 12 and 15 at 2, 10 at 3. Id 1000 is skipped
    // like item 1000.
    know(10, 3);
    know(11, 0);
    know(12, 2);
    know(13, 1);
    know(14, 0);
    know(15, 2);
    know(1000, 0);
    G().deck[16].govskill = 0; // not known
    // With showspell set, the list holds spells only; the items listed before are gone.
    G().showspell = true;
    SetupItemList();
    EXPECT_EQ(listed(), (std::vector<int>{11, 14, 13, 12, 15, 10}));
}

TEST_F(ItemListTest, ItemSlotsShowPictureFrameIconAndCount)
{
    GameState& g = G();
    // Item 1 of type 0 with count 12 gives the only count text other than "1".
    own(1, 0, 12);
    own(2, 1);
    own(3, 2);
    own(4, 3);
    own(5, 7);
    // The active item shows the third frame even when it is also equipped.
    g.pitem = 2;
    g.asword = 2;
    // The equipped sword, bow and armour each get sframe_2, and any other slot gets sframe_1.
    g.abow = 3;
    g.aarm = 4;
    LoaderHud& l = loaderHud();
    // A type without an icon keeps the slot's earlier one; it sorts above armour.
    l.itemslot_icon[0][0]->setMaterialName("kept");
    SetupItemList();
    EXPECT_EQ(listed(), (std::vector<int>{5, 4, 3, 2, 1}));

    struct Slot {
        int id;
        const char *frame, *icon, *count;
    };
    const std::vector<Slot> expect = {{5, "sframe_1", "kept", "1"},
                                     {4, "sframe_2", "iico_shield", "1"},
                                     {3, "sframe_2", "iico_bow", "1"},
                                     {2, "sframe_3", "iico_sword", "1"},
                                     {1, "sframe_1", "iico_misc", "12"}};
    for (int c = 0; c < int(expect.size()); ++c) {
        SCOPED_TRACE(c);
        const Slot& s = expect[std::size_t(c)];
        // Slot centres step 68 across and 65 down from (60, 70). The 24-pixel icon sits 30 right
        // of and 30 above the centre, on the slot's corner, and the count sits 10 below the
        // centre.
        const double x = 60 + 68 * c, y = 70;
        EXPECT_TRUE(l.itemslot[c][0]->visible());
        EXPECT_EQ(l.itemslot[c][0]->materialName(), QString("itm_%1").arg(s.id));
        EXPECT_EQ(at(l.itemslot[c][0]), (Pt{x, y}));
        EXPECT_EQ(size(l.itemslot[c][0]), (Pt{60, 60}));
        EXPECT_EQ(l.itemslot_frame[c][0]->materialName(), s.frame);
        EXPECT_EQ(at(l.itemslot_frame[c][0]), (Pt{x, y}));
        EXPECT_EQ(size(l.itemslot_frame[c][0]), (Pt{60, 60}));
        EXPECT_EQ(l.itemslot_icon[c][0]->materialName(), s.icon);
        EXPECT_EQ(at(l.itemslot_icon[c][0]), (Pt{x + 30, y - 30}));
        EXPECT_EQ(size(l.itemslot_icon[c][0]), (Pt{24, 24}));
        EXPECT_TRUE(l.itemslot_text[c][0]->visible());
        EXPECT_EQ(l.itemslot_text[c][0]->text(), s.count);
        EXPECT_EQ(at(l.itemslot_text[c][0]), (Pt{x, y + 10}));
    }
    // A slot further down the grid.
    for (int id = 10; id <= 40; ++id)
        own(id, 0);
    SetupItemList();
    // Items 1 and 10 to 40 add 31 of type 0 to the earlier five, making 36. Index 35 is row 3,
    // column 8, the last filled slot.
    EXPECT_EQ(at(l.itemslot[8][3]), (Pt{60 + 68 * 8, 70 + 65 * 3}));
    EXPECT_TRUE(l.itemslot[8][3]->visible());

    // Empty slots, the tenth column and row included, show nothing.
    for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 4}, {9, 0}, {0, 9}, {9, 9}}) {
        // (0, 4) is index 36, the first slot past the 36 listed items.
        EXPECT_FALSE(l.itemslot[c][r]->visible()) << c << "," << r;
        EXPECT_FALSE(l.itemslot_frame[c][r]->visible());
        EXPECT_FALSE(l.itemslot_icon[c][r]->visible());
        EXPECT_FALSE(l.itemslot_text[c][r]->visible());
    }

    // The background lies under the slots; the title names the page; the name is cleared.
    EXPECT_EQ(size(l.itemlistbg), (Pt{720, 720}));
    EXPECT_EQ(at(l.itemlistbg), (Pt{364, 364}));
    EXPECT_EQ(hud().inventory->children().front(), l.itemlistbg);
    // The page shown is ilpage + 1 out of ten pages.
    EXPECT_EQ(l.itemlisttitle->text(), "s191 (s192 1/10)");
    EXPECT_EQ(at(l.itemlisttitle), (Pt{180, 4}));
    l.ilitemtitle->setText("Sword");
    SetupItemList();
    EXPECT_EQ(l.ilitemtitle->text(), "");
}

TEST_F(ItemListTest, SpellSlotsAreCardShapedWithoutCount)
{
    GameState& g = G();
    own(3, 0, 4);
    // This first build as items gives slot 0 a count text for item 3; the spell build that follows
    // must hide it.
    SetupItemList();
    know(3, 2, true);
    know(8, 0);
    know(9, 1);
    know(6, 3);
    g.showspell = true;
    SetupItemList();
    // Skills 0 to 3 give the order 8, 9, 3, 6. Card 3 is in the deck, so only its frame is
    // sframe_2.
    EXPECT_EQ(listed(), (std::vector<int>{8, 9, 3, 6}));
    const LoaderHud& l = loaderHud();
    // Icons follow the skill: 0 sword, 1 bow, 2 wand, 3 shield.
    const std::vector<const char*> icons = {"iico_sword", "iico_bow", "iico_wand", "iico_shield"};
    const std::vector<const char*> frames = {"sframe_1", "sframe_1", "sframe_2", "sframe_1"};
    const std::vector<int> ids = {8, 9, 3, 6};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // Spell slots show the card picture ch_<id> at 60 by 35, while the frame keeps its 60 by
        // 60.
        EXPECT_EQ(l.itemslot[c][0]->materialName(), QString("ch_%1").arg(ids[std::size_t(c)]));
        EXPECT_EQ(size(l.itemslot[c][0]), (Pt{60, 35}));
        EXPECT_EQ(size(l.itemslot_frame[c][0]), (Pt{60, 60}));
        EXPECT_EQ(l.itemslot_frame[c][0]->materialName(), frames[std::size_t(c)]);
        EXPECT_EQ(l.itemslot_icon[c][0]->materialName(), icons[std::size_t(c)]);
        EXPECT_TRUE(l.itemslot[c][0]->visible());
        // The item list's count text of this slot is gone too.
        EXPECT_FALSE(l.itemslot_text[c][0]->visible());
    }
}

TEST_F(ItemListTest, PointBelongsToTheNearestSlotCentre)
{
    for (int id = 0; id <= 81; ++id)
        own(id, 0);
    SetupItemList();
    struct Case {
        int x, y, id;
    };
    // The cases fit rounding (x - 60) / 68 and (y - 70) / 65 to the nearest whole number, ties to
    // even. So x 94 gives 0.5 → 0, x 162 gives 1.5 → 2, and x 638 gives 8.5 → 8. x 25 gives about
    // -0.51 → -1, which is off the grid. Index 9 on either axis gives -1.
    const std::vector<Case> cases = {
        {60, 70, 0},    {94, 70, 0},     // halfway between columns 0 and 1: the even one
        {95, 70, 1},    {161, 70, 1},    {162, 70, 2}, // halfway between 1 and 2: 2
        {26, 70, 0},    {25, 70, -1},    // left of the grid
        {60, 102, 0},   {60, 103, 9},    {60, 38, 0}, {60, 37, -1},
        {638, 70, 8},   {639, 70, -1},   // the tenth column holds nothing
        {60, 590, 72},  {60, 655, -1},   // the tenth row neither
        {672, 655, -1}, {740, 70, -1},   {60, 720, -1}, {-5000, -5000, -1},
        {INT_MAX, INT_MAX, -1},          {INT_MIN, 70, -1},
        {60 + 68 * 4, 70 + 65 * 5, 49},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getilundercursor(c.x, c.y), c.id) << c.x << "," << c.y;

    // Page 1 holds only id 81, in slot (0, 0).
    G().ilpage = 1;
    EXPECT_EQ(getilundercursor(60, 70), 81);
    EXPECT_EQ(getilundercursor(128, 70), -1);
    // A page outside the grid holds nothing.
    G().ilpage = 10;
    EXPECT_EQ(getilundercursor(60, 70), -1);
    // SetupItemList draws page ilpage as well, so page 10 leaves every slot hidden.
    SetupItemList();
    EXPECT_FALSE(loaderHud().itemslot[0][0]->visible());
}

TEST_F(ItemListTest, PageButtonsWrapThroughAllTenPages)
{
    for (int id = 0; id <= 81; ++id)
        own(id, 0);
    SetupItemList();
    const GameState& g = G();
    const LoaderHud& l = loaderHud();
    for (int k = 1; k <= 10; ++k) {
        // Button 39 advances one page. Ten clicks from page 0 reach pages 1 to 9 and then wrap to
        // 0, hence k % 10.
        ClickGButton(39);
        const int p = k % 10;
        ASSERT_EQ(g.ilpage, p);
        EXPECT_EQ(l.itemlisttitle->text(), QString("s191 (s192 %1/10)").arg(p + 1));
        // Only the first two pages hold anything; the others are shown empty.
        EXPECT_EQ(l.itemslot[0][0]->visible(), p <= 1) << p;
        EXPECT_EQ(l.itemslot[1][0]->visible(), p == 0) << p;
        if (p == 1) {
            EXPECT_EQ(l.itemslot[0][0]->materialName(), "itm_81");
        }
    }
    // Button 38 goes back a page, wrapping from 0 to 9.
    ClickGButton(38);
    EXPECT_EQ(g.ilpage, 9);
    EXPECT_EQ(l.itemlisttitle->text(), "s191 (s192 10/10)");
    ClickGButton(38);
    EXPECT_EQ(g.ilpage, 8);
}

// ---------------------------------------------------------------- panel

TEST_F(ItemListTest, PanelSitsBesideTheListWhileItIsOpen)
{
    GameState& g = G();
    // Id 5 is both an item and a spell, so iuc = 5 has a picture in either mode.
    own(5, 1);
    know(5, 0);
    SetupItemList();
    const Hud& h = hud();
    const LoaderHud& l = loaderHud();
    g.itemlistmode = true;

    struct Case {
        int W;
        double dw, dx;
    };
    // The panel's left edge stays at 744 in all three cases (886 - 142, 774 - 30, 1104 - 360). Its
    // width is W - 740, which gives 284 at 1024 and 60 at 800, and it is held at 720 at 2000.
    for (const Case& c : std::vector<Case>{{1024, 284, 886}, {800, 60, 774}, {2000, 720, 1104}}) {
        SCOPED_TRACE(c.W);
        g.scrn.Width = c.W;
        LayoutItemPanel();
        EXPECT_TRUE(h.invitmdesc->visible());
        EXPECT_EQ(size(h.invitmdesc), (Pt{c.dw, 720}));
        EXPECT_EQ(at(h.invitmdesc), (Pt{c.dx, 364}));
        const double left = c.dx - c.dw / 2;
        EXPECT_EQ(at(l.ilitemtitle), (Pt{left + 30, 44}));
        EXPECT_EQ(at(h.invitmdesctxt), (Pt{left + 40, 294}));
        EXPECT_EQ(at(h.invitmimage), (Pt{c.dx, 175}));
    }

    // iuc is the id under the cursor. For items the image is itm_<iuc>, even at -1; for spells it
    // is card_<iuc>_0 at 120 by 200.
    g.iuc = 5;
    LayoutItemPanel();
    EXPECT_TRUE(h.invitmdesctxt->visible());
    EXPECT_TRUE(h.invitmimage->visible());
    EXPECT_EQ(size(h.invitmimage), (Pt{200, 200}));
    EXPECT_EQ(h.invitmimage->materialName(), "itm_5");
    g.iuc = -1;
    LayoutItemPanel();
    EXPECT_EQ(h.invitmimage->materialName(), "itm_-1");

    g.showspell = true;
    g.iuc = 5;
    LayoutItemPanel();
    EXPECT_EQ(size(h.invitmimage), (Pt{120, 200}));
    EXPECT_EQ(h.invitmimage->materialName(), "card_5_0");

    // Leaving item-list mode hides all three panel sprites.
    g.itemlistmode = false;
    LayoutItemPanel();
    EXPECT_FALSE(h.invitmdesc->visible());
    EXPECT_FALSE(h.invitmdesctxt->visible());
    EXPECT_FALSE(h.invitmimage->visible());
}

TEST_F(ItemListTest, DescriptionsAsThePanelShowsThem)
{
    GameState& g = G();
    // Strings 334 to 336 end every item description after a blank line; spell descriptions end
    // with s337 instead.
    const QString footer = "\r\n\r\ns334\r\ns335\r\ns336";
    loot& full = g.itms[6];
    full = loot{};
    full.itmtype = 3;
    full.count = 3;
    full.lb_str = 1;
    full.lb_int = 2;
    full.lb_spd = 3;
    full.lb_end = 4;
    full.lb_sw = 5;
    full.lb_mg = 6;
    full.lb_bw = 7;
    // A negative bonus is printed with its sign.
    full.lb_ar = -8;
    full.lb_crd = 4;
    g.deck[4].name = "Fireball";
    g.itms[7].count = 1;
    g.itms[7].lb_crd = -1;
    g.itms[8].count = 1;
    g.itms[8].itmtype = 2;
    g.itms[8].lb_crd = 5000; // outside the card table: no card line
    g.itms[9].count = 0;
    g.deck[2].mc = 3;
    g.deck[2].consumes = -1;
    g.player.spellbook[2] = true;

    struct Case {
        int id;
        bool spell;
        QString text;
    };
    // Item 6 shows its type string, its count, every bonus and the name of card 4. Items 7 and 8
    // have no bonus and show "-"; item 8's card 5000 is out of range. Spell 2 is known, and its mc
    // 3 appears after s215. Spell 3 is not in the spellbook, so only the closing lines remain.
    const std::vector<Case> cases = {
        {6, false,
         "s200: s7\r\n\r\ns201\r\ns312: 3\r\ns36: 1\r\ns37: 2\r\ns38: 3\r\ns39: 4\r\ns40: 5\r\ns43: 6\r\n"
         "s41: 7\r\ns42: -8\r\ns202: Fireball\r\n" + footer},
        {7, false, "s200: s205\r\n\r\ns201\r\n-\r\n" + footer},
        {8, false, "s200: s204\r\n\r\ns201\r\n-\r\n" + footer},
        // Nothing under the cursor, or an item no longer owned: the footer alone.
        {-1, false, footer},
        {9, false, footer},
        {2, true, "s210: s40\r\n\r\ns212\r\n-\r\n\r\ns220\r\ns215: 3\r\n\r\n\r\ns337"},
        {3, true, "\r\n\r\ns337"},
        {-1, true, "\r\n\r\ns337"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemListDescription(c.id, c.spell).toStdString(), c.text.toStdString()) << c.id << " " << c.spell;

    // The panel shows the description of what is under the cursor.
    g.itemlistmode = true;
    g.iuc = 7;
    SetupItemList();
    LayoutItemPanel();
    // The panel text is the description of iuc as an item, since showspell is false here.
    EXPECT_EQ(hud().invitmdesctxt->text(), itemListDescription(7, false));
    g.iuc = -1;
    LayoutItemPanel();
    EXPECT_EQ(hud().invitmdesctxt->text(), footer);
}

// ---------------------------------------------------------------- spells

TEST_F(ItemListTest, NextSpellWrapsAndIsZeroWithNoneKnown)
{
    GameState& g = G();
    character& p = g.player;
    g.totcards = 10;
    // With no card in the spellbook, the result is 0 from any start.
    EXPECT_EQ(FindNextSpell(4, p), 0);
    EXPECT_EQ(FindNextSpell(-1, p), 0);
    // A card past the loaded ones is not found.
    p.spellbook[20] = true;
    EXPECT_EQ(FindNextSpell(4, p), 0);

    p.spellbook[3] = true;
    p.spellbook[7] = true;
    struct Case {
        int start, next;
    };
    // The search begins after start and wraps. From 3 or 4 the next card is 7, and from 7 it is 3.
    // From 9, from -1 or from any start outside the table, it finds 3, the first known card from
    // the beginning.
    for (const Case& c : std::vector<Case>{{3, 7}, {7, 3}, {9, 3}, {-1, 3}, {0, 3}, {2, 3}, {4, 7},
                                           // starts outside the card table
                                           {1000, 3}, {5000, 3}, {-50, 3}, {INT_MAX, 3}, {INT_MIN, 3}})
        EXPECT_EQ(FindNextSpell(c.start, p), c.next) << c.start;

    // The monster's own book is searched, not the player's.
    character m;
    m.spellbook[5] = true;
    EXPECT_EQ(FindNextSpell(7, m), 5);

    // A count above the table's size searches the whole table and no further.
    g.totcards = 5000;
    // totcards 5000 is larger than the table. Id 1000 is still found after 999, and from 1000 the
    // search wraps to 3.
    p.spellbook[1000] = true;
    EXPECT_EQ(FindNextSpell(999, p), 1000);
    EXPECT_EQ(FindNextSpell(1000, p), 3);
    // A totcards of 0 searches nothing and returns 0, though cards are known.
    g.totcards = 0;
    EXPECT_EQ(FindNextSpell(5, p), 0);
}

} // namespace

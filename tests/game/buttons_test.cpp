/*
 * Tests the game's button table and the four routines that use it: definebutsets fills each
 * button's size, caption, material and tooltip and the three button sets, GetActiveButton finds
 * the button under a point, LayoutButtons and RenderButtons place, show and draw the buttons for
 * the current screen mode, and ClickGButton runs a button's action. ButtonsTest builds a scene
 * with one sprite and one caption for each id from 0 to 52, plus the panels the layout measures
 * against, and puts every shared global back in its destructor. ClickTest adds a small open level
 * and records windows and message boxes, so each click shows either in that log or in the game
 * state.
 */
#include "core/errors.h"
#include "core/gamestate.h"
#include "game/appwindows.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"
#include "game/buttons.h"
#include "ui/hud.h"
#include "world/loaderhud.h"

#include <QFile>
#include <QStringList>

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

using namespace mf;

namespace {

// Integer point that button positions are compared against; the defaulted equality lets EXPECT_EQ
// compare it directly.
struct Pt {
    int x, y;
    bool operator==(const Pt&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a failing Pt as (x,
// y) instead of raw bytes.
void PrintTo(const Pt& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

// Reads a button's centre from its record; the record's x and y are centres, as the sprite check
// further down (485, 55) shows.
Pt at(int id) { return {G().gbtnv[id].x, G().gbtnv[id].y}; }
bool vis(int id) { return G().gbtnv[id].visible; }

// The interface objects the buttons read and write, in a scene of their own.
class ButtonsTest : public mf::test::GameTest {
protected:
    // The string table holds "s0" to "s400", so every caption or tooltip taken from it reads back
    // as "s" plus its index.
    ButtonsTest()
    {
        for (int i = 0; i <= 400; ++i)
            G().strarr[i] = QString("s%1").arg(i);
        // Hud is a global shared by all tests; it is reset here and filled with objects owned by
        // this fixture's scene.
        Hud& u = hud();
        u = Hud{};
        u.scene = &sc;
        auto* layer = sc.create<scene::Dummy>();
        for (int id = 0; id <= 52; ++id) {
            u.gbtn[id] = sc.create<scene::HudSprite>(layer);
            u.gbtnt[id] = sc.create<scene::HudText>(layer);
        }
        // Character panel, centre (280, 380), 510 x 700, so its right edge is at 535; the
        // character screen buttons are placed from that edge.
        u.csbackground = sprite(layer, 280, 380, 510, 700);
        // The perk panel starts hidden, so its buttons stay hidden until a test shows it.
        u.csperkbg = sprite(layer, 700, 400, 300, 200);
        u.csperkbg->setVisible(false);
        // Request form, centre (512, 384), 400 x 200, bottom edge at 484; the form's buttons are
        // laid out under it.
        u.reqform = sprite(layer, 512, 384, 400, 200);
        u.bpart[1] = sprite(layer, 200, 380, 400, 550);
        u.titlecard = sprite(layer, 0, 0, 600, 100);
        u.char_name = sc.create<scene::HudText>(layer);
        u.char_name->setPosition(0, 40);
        u.aitem = sprite(layer, 0, 0, 10, 10);
        // The item list background hangs under the inventory object, so it is hidden while the
        // inventory is.
        u.inventory = sc.create<scene::Dummy>();
        u.inventory->setVisible(false);
        loaderHud().itemlistbg = sprite(u.inventory, 512, 384, 600, 500);
        G().scrn = {1024, 768};
    }
    // Clears every global that points into the scene before the scene member is destroyed, so no
    // later test sees dangling sprites, windows or a stale message hook.
    ~ButtonsTest() override
    {
        hud() = Hud{};
        loaderHud().itemlistbg = nullptr;
        appWindows() = AppWindows{};
        forms::setMessageHook({});
    }
    // Makes a sprite under the given parent, with its centre at (x, y) and the given size; a null
    // parent is used for a standalone sprite.
    scene::HudSprite* sprite(scene::Object* parent, double x, double y, float w, float h)
    {
        auto* s = sc.create<scene::HudSprite>(parent);
        s->setCenter(x, y);
        s->setSize(w, h);
        return s;
    }
    // LayoutButtons sets positions, visibility and captions in the records; RenderButtons then
    // copies them onto the sprites and texts, so tests that check the sprites need both.
    void layout()
    {
        LayoutButtons();
        RenderButtons();
    }
    scene::Scene sc;
};

// ---------------------------------------------------------------- the table

TEST_F(ButtonsTest, DefineGivesSizesCaptionsMaterialsTooltipsAndFixedPlaces)
{
    // Set before definebutsets, and it must come out false, since the sets are cleared before they
    // are filled.
    G().gmbutset[40] = true; // left over: the sets are cleared first
    // The spell shown on the character screen picks button 30's material, "card_7_" in the table
    // below.
    G().spelltosee = 7;
    definebutsets();
    const GameState& g = G();

    struct Row {
        int id, w, h;
        QString caption, mat, tooltip;
    };
    // Empty caption, material or tooltip means the button has none; non-empty captions and
    // tooltips are string table entries.
    const std::vector<Row> rows = {
        {0, 90, 25, "s0", "", ""},          {3, 25, 25, "+", "", "s262"},
        {5, 32, 32, "", "search_", "s263"}, {7, 32, 32, "", "oui_", "s265"},
        {9, 20, 20, "<", "", ""},           {12, 140, 220, "", "", ""},
        {17, 120, 30, "s127", "", "s272"},  {19, 135, 25, "s174", "", "s280"},
        {20, 250, 35, "s2", "", ""},        {24, 100, 100, "", "female_", "s273"},
        {28, 32, 32, "", "save_", "s266"},  {30, 120, 200, "", "card_7_", ""},
        {36, 200, 30, "s338", "", ""},      {37, 25, 25, "s145", "", ""},
        {42, 600, 55, "-", "", ""},         {46, 90, 20, "s167", "", ""},
        {48, 140, 35, "s90", "", ""},       {49, 140, 35, "s1", "", ""},
        {50, 25, 25, "X", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const gamebutton& b = g.gbtnv[r.id];
        EXPECT_EQ(b.w, r.w);
        EXPECT_EQ(b.h, r.h);
        EXPECT_EQ(b.caption, r.caption);
        EXPECT_EQ(b.matoverride, r.mat);
        EXPECT_EQ(b.tooltip, r.tooltip);
    }

    // Collects each set's ids in order so the three memberships can be compared as whole lists.
    std::vector<int> mm, gm, im;
    for (int id = 0; id <= 50; ++id) {
        if (g.mmbutset[id])
            mm.push_back(id);
        if (g.gmbutset[id])
            gm.push_back(id);
        if (g.imbutset[id])
            im.push_back(id);
    }
    EXPECT_EQ(mm, (std::vector<int>{20, 21, 22, 32, 36}));
    EXPECT_EQ(gm, (std::vector<int>{5, 6, 7, 28}));
    EXPECT_EQ(im, (std::vector<int>{0, 1, 2, 3, 4, 19, 29, 30, 33, 34, 35, 37}));

    EXPECT_EQ(at(0), (Pt{485, 55}));
    EXPECT_EQ(at(4), (Pt{300, 190}));
    EXPECT_EQ(at(6), (Pt{60, 20}));
    EXPECT_EQ(at(28), (Pt{140, 20}));
}

TEST_F(ButtonsTest, HandCardSizeFollowsTheCardSetting)
{
    // The card setting shifts both sides of each hand card: 0 gives 140 x 220, 50 gives 190 x 270,
    // -20 gives 120 x 200.
    for (auto [mod, w, h] : std::vector<std::tuple<int, int, int>>{{0, 140, 220}, {50, 190, 270}, {-20, 120, 200}}) {
        G().cardmod = mod;
        definebutsets();
        for (int id = 10; id <= 15; ++id) {
            EXPECT_EQ(G().gbtnv[id].w, w) << mod;
            EXPECT_EQ(G().gbtnv[id].h, h) << mod;
        }
    }
}

// ---------------------------------------------------------------- hit test

TEST_F(ButtonsTest, HitTestIncludesEdgesHalfPixelsAndPrefersTheHighestId)
{
    // Writes a button record straight into the game state, bypassing definebutsets, so each hit
    // case depends only on these rectangles.
    auto put = [](int id, int x, int y, int w, int h, bool visible = true) {
        gamebutton& b = G().gbtnv[id];
        b.x = x, b.y = y, b.w = w, b.h = h, b.visible = visible;
    };
    // 32 x 32 centred at (100, 100) covers 84 to 116 on both axes, and both edges count as inside.
    put(5, 100, 100, 32, 32);
    put(6, 200, 200, 25, 25); // odd size: 187.5 .. 212.5
    put(7, 130, 100, 30, 30); // overlaps 5 from x 115 to 116
    // Large enough to cover every other button, but hidden, so it must not be found until it is
    // made visible.
    put(52, 500, 500, 1000, 1000, false);

    struct Case {
        int x, y, want;
    };
    for (const Case& c : std::vector<Case>{
             {84, 100, 5}, {83, 100, -1}, {100, 84, 5}, {100, 116, 5}, {100, 117, -1}, {84, 84, 5},
             {188, 200, 6}, {187, 200, -1}, {212, 212, 6}, {213, 200, -1}, {200, 188, 6},
             {115, 100, 7}, {116, 100, 7}, {114, 100, 5}, {145, 100, 7}, {146, 100, -1}}) {
        // -1 means no button under the point.
        EXPECT_EQ(GetActiveButton(c.x, c.y), c.want) << c.x << "," << c.y;
    }
    // Ids up to 52 are tested, hidden ones are not.
    G().gbtnv[52].visible = true;
    // Once visible, 52 covers (100, 100) together with 5, and the higher id wins.
    EXPECT_EQ(GetActiveButton(100, 100), 52);
}

// ---------------------------------------------------------------- layout

TEST_F(ButtonsTest, MainMenuStaysCentredWhateverTheSize)
{
    // Defines the buttons, then switches to the main menu alone, so only the main menu set should
    // be shown.
    definebutsets();
    G().mmmode = true;
    G().gmmode = false;
    struct Case {
        int w, h, x;
        std::vector<int> ys; // 20, 21, 32, 36, 22
        int titleY;
    };
    // 769 and 1021 put the centre on half pixels, which go to the even one.
    for (const Case& c : std::vector<Case>{{1024, 768, 512, {344, 384, 424, 464, 504}, 55},
                                           {1920, 1080, 960, {500, 540, 580, 620, 660}, 55},
                                           {1021, 769, 510, {344, 384, 424, 464, 504}, 55}}) {
        SCOPED_TRACE(c.w);
        G().scrn = {c.w, c.h};
        layout();
        const int ids[] = {20, 21, 32, 36, 22};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(at(ids[k]), (Pt{c.x, c.ys[k]})) << ids[k];
            EXPECT_TRUE(vis(ids[k]));
        }
        // Buttons from the other sets stay hidden on the main menu.
        for (int id : {0, 5, 7, 10, 28, 29, 48})
            EXPECT_FALSE(vis(id)) << id;
        // The title card keeps y 55 and only follows the screen's horizontal centre.
        EXPECT_EQ(hud().titlecard->center(), QPointF(c.x, c.titleY));
    }
}

TEST_F(ButtonsTest, CharacterScreenButtonsStayAtThePanel)
{
    definebutsets();
    G().invmode = true;
    // Both screen sizes give the same positions, because the buttons are placed against the panel
    // sprite and not against the screen.
    for (glscrn size : {glscrn{1024, 768}, glscrn{1920, 1080}}) {
        SCOPED_TRACE(size.Width);
        G().scrn = size;
        G().chargen = false;
        G().showenemy = false;
        // Two points to spend, so the raise buttons 1 to 4 are shown here; the next test covers
        // zero.
        G().player.bonuspoints = 2;
        layout();
        EXPECT_EQ(at(0), (Pt{485, 55}));
        EXPECT_EQ(at(29), (Pt{448, 410})); // 535 - 67.5 - 20 = 447.5
        EXPECT_EQ(at(47), (Pt{448, 380}));
        EXPECT_EQ(at(19), (Pt{448, 440}));
        EXPECT_EQ(at(30), (Pt{455, 380}));
        EXPECT_EQ(at(37), (Pt{25, 40}));
        for (int id : {0, 1, 4, 19, 29, 47})
            EXPECT_TRUE(vis(id)) << id;
        for (int id : {5, 23, 27, 30, 33, 34, 35, 37, 46})
            EXPECT_FALSE(vis(id)) << id;
        EXPECT_TRUE(hud().aitem->visible());

        // Creating the character: the portrait's buttons, no lists.
        G().chargen = true;
        layout();
        EXPECT_EQ(at(23), (Pt{145, 600}));
        EXPECT_EQ(at(24), (Pt{255, 600}));
        EXPECT_EQ(at(25), (Pt{45, 570}));
        EXPECT_EQ(at(26), (Pt{45, 600}));
        EXPECT_EQ(at(27), (Pt{45, 630}));
        for (int id : {23, 24, 25, 26, 37, 19})
            EXPECT_TRUE(vis(id)) << id;
        for (int id : {27, 29, 47, 30})
            EXPECT_FALSE(vis(id)) << id;

        // Looking at the enemy: its spell card only.
        G().chargen = false;
        // Showing the enemy leaves its spell card 30 and hides the player's list buttons and the
        // item picture.
        G().showenemy = true;
        layout();
        EXPECT_TRUE(vis(30));
        for (int id : {1, 19, 29, 47})
            EXPECT_FALSE(vis(id)) << id;
        EXPECT_FALSE(hud().aitem->visible());
    }
}

TEST_F(ButtonsTest, RaiseButtonsNeedPoints)
{
    definebutsets();
    G().invmode = true;
    G().player.bonuspoints = 0;
    layout();
    for (int id = 1; id <= 4; ++id)
        EXPECT_FALSE(vis(id));
}

TEST_F(ButtonsTest, PerkPanelAndItemListButtons)
{
    definebutsets();
    G().invmode = true;
    // Points and the current perk are set, but the perk panel is still hidden, so its buttons must
    // stay hidden.
    G().perkpoints = 3;
    G().currperk = 4;
    layout();
    for (int id : {8, 9, 18, 38, 39, 50})
        EXPECT_FALSE(vis(id)) << id;
    EXPECT_EQ(G().gbtnv[19].caption, "s174"); // kept while the panel is hidden

    // Panel edges: x 550 to 850, y 300 to 500; 8 and 9 sit 125 right and left of centre and 75
    // below it.
    hud().csperkbg->setVisible(true); // centre (700, 400), 300 x 200
    // List background edges: x 212 to 812, y 134 to 634; its buttons sit 25 inside the corners,
    // e.g. 38 at (212 + 25, 634 - 25).
    hud().inventory->setVisible(true); // list background (512, 384), 600 x 500
    layout();
    EXPECT_EQ(at(8), (Pt{825, 475}));
    EXPECT_EQ(at(9), (Pt{575, 475}));
    EXPECT_EQ(at(18), (Pt{700, 475}));
    EXPECT_EQ(at(38), (Pt{237, 609}));
    EXPECT_EQ(at(39), (Pt{787, 609}));
    EXPECT_EQ(at(50), (Pt{787, 159}));
    for (int id : {8, 9, 18, 38, 39, 50})
        EXPECT_TRUE(vis(id)) << id;
    EXPECT_EQ(G().gbtnv[18].caption, "s117");
    // With the panel shown, button 19's caption gains the free perk points in brackets.
    EXPECT_EQ(G().gbtnv[19].caption, "s174 (3)");
    // Once the current perk is owned, the take button 18 switches caption from s117 to s176.
    G().player.perks[4] = true;
    layout();
    EXPECT_EQ(G().gbtnv[18].caption, "s176");
}

TEST_F(ButtonsTest, MessageFormButtonsSitUnderThePanel)
{
    definebutsets();
    G().rqform = true;
    struct Case {
        glscrn size;
        QPointF centre;
        int type;
        Pt ok, cancel;
        bool cancelShown;
    };
    // OK sits 125 right of the form's centre and 5 below its bottom edge, cancel 125 left; type 0
    // hides cancel.
    for (const Case& c : std::vector<Case>{
             {{1024, 768}, {512, 384}, 0, {637, 489}, {387, 489}, false},
             {{1024, 768}, {512, 384}, 1, {637, 489}, {387, 489}, true},
             {{1920, 1080}, {960, 540}, 1, {1085, 645}, {835, 645}, true}}) {
        G().scrn = c.size;
        G().rf_type = c.type;
        hud().reqform->setCenter(c.centre);
        layout();
        EXPECT_TRUE(vis(48));
        EXPECT_EQ(at(48), c.ok);
        EXPECT_EQ(at(49), c.cancel);
        EXPECT_EQ(vis(49), c.cancelShown);
        for (int id = 40; id <= 45; ++id)
            EXPECT_FALSE(vis(id));
        // The exploration buttons stay in view, though they do not act.
        EXPECT_TRUE(vis(5));
    }

    // With the form closed its OK, cancel and choice buttons all go hidden.
    G().rqform = false;
    layout();
    for (int id : {40, 45, 48, 49})
        EXPECT_FALSE(vis(id)) << id;
}

TEST_F(ButtonsTest, ChoiceButtonsShowByCaption)
{
    definebutsets();
    G().rqform = true;
    // In this form case the choice buttons 40 to 45 take the place of OK and cancel.
    G().rf_case = 25;
    G().rf_type = 1;
    hud().reqform->setCenter(512, 110); // bottom at 210
    G().gbtnv[40].caption = "Yes";
    G().gbtnv[41].caption = "No";
    G().gbtnv[43].caption = "Maybe";
    layout();
    EXPECT_FALSE(vis(48));
    EXPECT_FALSE(vis(49));
    const bool shown[] = {true, true, false, true, false, false};
    for (int k = 0; k <= 5; ++k) {
        // Choices stack 60 apart below the form's bottom edge: 270, 330, 390 and so on, but only
        // those with a caption are shown.
        EXPECT_EQ(at(40 + k), (Pt{512, 210 + 60 * (k + 1)})) << k;
        EXPECT_EQ(vis(40 + k), shown[k]) << k;
    }
}

TEST_F(ButtonsTest, BattleHandIsCentredOnTheScreen)
{
    struct Case {
        glscrn size;
        int cardmod;
        std::vector<int> xs;
        int y, skipY, enemyY, escapeX;
    };
    // cardmod 15: half a card is 77.5 and the skip offset 137.5, both to the even pixel.
    for (const Case& c : std::vector<Case>{
             {{1024, 768}, 0, {102, 262, 432, 592, 762, 922}, 538, 668, 703, 797},
             {{1024, 768}, 50, {-23, 187, 407, 617, 837, 1047}, 488, 643, 678, 922},
             {{1024, 768}, -20, {152, 292, 442, 582, 732, 872}, 558, 678, 713, 747},
             {{1024, 768}, 15, {64, 239, 424, 600, 785, 960}, 523, 661, 696, 835},
             {{1920, 1080}, 0, {550, 710, 880, 1040, 1210, 1370}, 850, 980, 1015, 1245}}) {
        SCOPED_TRACE(testing::Message() << c.size.Width << " cardmod " << c.cardmod);
        G().cardmod = c.cardmod;
        // definebutsets must run after cardmod changes, since it is what sizes the hand cards.
        definebutsets();
        G().scrn = c.size;
        G().btlmode = true;
        // Card numbers 20 to 25 in the hand, so each card's material can be checked as
        // card_<number>_0.
        for (int k = 0; k <= 5; ++k)
            G().player.hand[k] = 20 + k;
        layout();
        for (int k = 0; k <= 5; ++k) {
            EXPECT_EQ(at(10 + k), (Pt{c.xs[size_t(k)], c.y})) << k;
            EXPECT_TRUE(vis(10 + k));
            EXPECT_EQ(G().gbtnv[10 + k].matname, QString("card_%1_0").arg(20 + k));
        }
        // Skip sits under the last card, the enemy button 31 under that, and escape at the same
        // height as 31.
        EXPECT_EQ(at(16), (Pt{c.xs[5], c.skipY}));
        EXPECT_EQ(at(31), (Pt{c.xs[5], c.enemyY}));
        EXPECT_EQ(at(17), (Pt{c.escapeX, c.enemyY}));
        for (int id : {5, 16, 17, 31})
            EXPECT_TRUE(vis(id)) << id;
    }
}

TEST_F(ButtonsTest, BattleButtonsGiveWayToScreensAndFlyingCards)
{
    definebutsets();
    G().btlmode = true;
    struct Case {
        const char* what;
        // Pointer to a bool member of the game state, so each case can switch on one flag and
        // switch it off again afterwards.
        bool GameState::*flag;
        bool hand, enemy, escape;
    };
    for (const Case& c : std::vector<Case>{{"card in flight", &GameState::cimx1, false, true, true},
                                           {"other card in flight", &GameState::cimx2, false, true, true},
                                           {"main menu", &GameState::mmmode, false, false, true},
                                           {"item list", &GameState::itemlistmode, false, false, false},
                                           {"character screen", &GameState::invmode, false, false, false}}) {
        SCOPED_TRACE(c.what);
        // One flag at a time: it is cleared at the end of the case, so each case starts from the
        // plain battle.
        G().*c.flag = true;
        layout();
        for (int id = 10; id <= 16; ++id)
            EXPECT_EQ(vis(id), c.hand) << id;
        EXPECT_EQ(vis(31), c.enemy);
        EXPECT_EQ(vis(17), c.escape);
        G().*c.flag = false;
    }
}

TEST_F(ButtonsTest, SkipCaptionOffersTheFreeReshuffle)
{
    definebutsets();
    G().btlmode = true;
    struct Case {
        int speed;
        bool skipped;
        QString caption, tooltip;
    };
    for (const Case& c : std::vector<Case>{
             {35, false, "s206", "s300"}, {34, false, "s62", "s299"}, {50, true, "s62", "s299"}}) {
        G().player.speed = c.speed;
        G().skipped = c.skipped;
        // Only LayoutButtons is called, since captions and tooltips are set in the records and
        // need no drawing.
        LayoutButtons();
        EXPECT_EQ(G().gbtnv[16].caption, c.caption) << c.speed;
        EXPECT_EQ(G().gbtnv[16].tooltip, c.tooltip) << c.speed;
    }
}

TEST_F(ButtonsTest, EscapeCaptionShowsTheChance)
{
    definebutsets();
    G().btlmode = true;
    struct Case {
        int player, enemy;
        bool stunned;
        const char* shown;
    };
    // The expected figures fit (player / enemy - 1) x 100, kept within 0 to 100 and halved when
    // stunned: 25 / 20 gives 25%, halved 12.5 rounds to 12.
    for (const Case& c : std::vector<Case>{{20, 10, false, "s127 (100%)"},
                                           {30, 10, false, "s127 (100%)"},
                                           {10, 20, false, "s127 (0%)"},
                                           {15, 10, false, "s127 (50%)"},
                                           {25, 20, false, "s127 (25%)"},
                                           {25, 20, true, "s127 (12%)"}, // 12.5 to the even
                                           {27, 20, true, "s127 (18%)"}, // 35 halved is 17.5
                                           {10, 0, false, "s127 (100%)"},
                                           {10, 0, true, "s127 (100%)"},
                                           {0, 0, false, "s127 (0%)"},
                                           {10, -5, false, "s127 (100%)"}}) {
        G().player.speed = c.player;
        G().enemy.speed = c.enemy;
        // A value of 2 in this slot is the stunned case of the table.
        G().player.e[1] = c.stunned ? 2 : 0;
        LayoutButtons();
        EXPECT_EQ(G().gbtnv[17].caption, c.shown) << c.player << "/" << c.enemy;
    }
}

// ---------------------------------------------------------------- drawing

TEST_F(ButtonsTest, LookFollowsHoverPressAndLeave)
{
    definebutsets(); // game set: 5 at (20, 20)
    scene::HudSprite* s = hud().gbtn[5];
    struct Step {
        int ab;
        // State 0 is plain, 1 hovered, 2 pressed; the material name is the button's base name
        // followed by the state.
        int press; // -1: leave the state alone
        int state;
        const char* material;
    };
    G().ab = -1;
    // Hovering gives 1, a press set from outside holds at 2 while hovered, and moving to another
    // button or off every button drops back to 0.
    for (const Step& st : std::vector<Step>{{-1, -1, 0, "search_0"},
                                            {5, -1, 1, "search_1"},
                                            {5, 2, 2, "search_2"},
                                            {5, -1, 2, "search_2"},
                                            {6, -1, 0, "search_0"},
                                            {5, -1, 1, "search_1"},
                                            {-1, -1, 0, "search_0"}}) {
        G().ab = st.ab;
        if (st.press >= 0)
            G().gbtnv[5].state = st.press;
        layout();
        EXPECT_EQ(G().gbtnv[5].state, st.state);
        // The sprite and the record's matname must agree, since matname remembers what was last
        // given to the sprite.
        EXPECT_EQ(s->materialName(), st.material);
        EXPECT_EQ(G().gbtnv[5].matname, st.material);
    }
    // Only the button under the cursor is hovered.
    EXPECT_EQ(G().gbtnv[6].state, 0);
    EXPECT_EQ(hud().gbtn[6]->materialName(), "use_0");
}

TEST_F(ButtonsTest, MaterialIsAssignedOnlyWhenTheNameChanges)
{
    definebutsets();
    G().ab = -1;
    layout();
    scene::HudSprite* s = hud().gbtn[7];
    EXPECT_EQ(s->materialName(), "oui_0");
    // Changed behind the renderer's back; as the record's name still matches, rendering leaves the
    // sprite alone.
    s->setMaterialName("elsewhere"); // the sprite is not asked again while the name holds
    layout();
    EXPECT_EQ(s->materialName(), "elsewhere");
    // Hovering changes the wanted name to oui_1, which differs from the remembered one, so the
    // sprite is set again.
    G().ab = 7;
    layout();
    EXPECT_EQ(s->materialName(), "oui_1");
}

TEST_F(ButtonsTest, SpritesAndCaptionsFollowTheRecords)
{
    definebutsets();
    G().invmode = true;
    G().ab = -1;
    layout();
    // Button 0: 90 x 25 at (485, 55), common material.
    scene::HudSprite* s = hud().gbtn[0];
    scene::HudText* t = hud().gbtnt[0];
    EXPECT_TRUE(s->visible());
    EXPECT_EQ(s->materialName(), "but_0");
    EXPECT_EQ(s->center(), QPointF(485, 55));
    EXPECT_EQ(s->width(), 90);
    EXPECT_EQ(s->height(), 25);
    EXPECT_TRUE(t->visible());
    // The caption is drawn from the record's caption text.
    EXPECT_EQ(t->text(), "s0");
    EXPECT_DOUBLE_EQ(t->position().x(), 444.5);
    EXPECT_DOUBLE_EQ(t->position().y(), 43.75);

    // Hidden buttons hide both, and the character screen hides the exploration buttons.
    for (int id : {5, 20, 48, 51, 52}) {
        EXPECT_FALSE(hud().gbtn[id]->visible()) << id;
        EXPECT_FALSE(hud().gbtnt[id]->visible()) << id;
    }
    // Leaving the character screen hides its buttons again and brings back the exploration set.
    G().invmode = false;
    layout();
    EXPECT_FALSE(s->visible());
    EXPECT_FALSE(t->visible());
    EXPECT_TRUE(hud().gbtn[5]->visible());
}

// ---------------------------------------------------------------- dispatch

// Clicks on a small level; the app's windows and the boxes are recorded, the
// rest shows in the game state.
class ClickTest : public ButtonsTest {
protected:
    ClickTest()
    {
        definebutsets();
        AppWindows& a = appWindows();
        // Each app window hook only appends a word to the log, so a test can see which window a
        // click would open.
        a.quit = [this] { log << "quit"; };
        a.showSettings = [this] { log << "settings"; };
        a.showMapEditor = [this] { log << "editor"; };
        forms::setMessageHook([this](const QString& m) { log << "box " + m; });
        GameState& g = G();
        // A 10 x 10 level, indices 0 to 9, with every cell open floor, so moves and looks ahead
        // always land on a valid cell.
        g.dw = g.dh = 9;
        for (int i = 0; i <= 9; ++i)
            for (int j = 0; j <= 9; ++j)
                g.cells[i][j].passable = g.cells[i][j].floor = true;
        g.battlelist.fill(-2);
        g.lip = false; // no level being read
    }
    // Clears the log before the click, so the returned list holds only what this one click
    // recorded.
    QStringList click(int id)
    {
        log.clear();
        ClickGButton(id);
        return log;
    }
    QStringList log;
};

TEST_F(ClickTest, EachButtonRunsItsAction)
{
    GameState& g = G();
    // The player at (4, 7) faces (0, -1), so the cell ahead is (4, 6), which carries a trap for
    // the search to describe.
    g.plx = 4, g.ply = 7, g.cdx = 0, g.cdy = -1;
    g.cells[4][6].trap = true;
    g.cells[4][6].traptype = 1;
    g.spelltosee = 33;
    g.btlmode = true; // the hand cards and skip need the player's turn in a battle
    g.totitems = 3;
    // Three items, one of each, with item 1 selected by each case, so stepping back gives 0 and
    // forward gives 2.
    g.itms[0].count = g.itms[1].count = g.itms[2].count = 1;
    struct Case {
        int id;
        std::function<bool()> acted;
        QStringList log;
    };
    const std::vector<Case> cases = {
        {5, [&] { return g.rqfpool[1].main_text == "s324"; }, {}}, // the search describes the event ahead
        {6, [&] { return g.actcx == 4 && g.actcy == 6; }, {}},     // the cell ahead used
        {7, [&] { return g.invmode; }, {}},                        // the character screen
        {10, [&] { return g.turn == 1; }, {}},                     // a hand card played: the turn passes
        {15, [&] { return g.turn == 1; }, {}},
        {16, [&] { return g.turn == 1; }, {}}, // skipped
        {22, [] { return true; }, {"quit"}},
        {32, [] { return true; }, {"settings"}},
        {33, [&] { return g.pitem == 0 && !g.usepitem; }, {}}, // the item before
        {34, [&] { return g.pitem == 1 && !g.usepitem; }, {}}, // use toggled
        {35, [&] { return g.pitem == 2 && !g.usepitem; }, {}}, // the item after
        {36, [] { return true; }, {"editor"}},
        {46, [&] { return g.player.spellen[33]; }, {}}, // the shown spell switched on
        {27, [] { return true; }, {}},
    };
    // Every state a case may change is put back before its click, so each case checks only its own
    // button's effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        g.rqfpool[1] = rqftp{};
        g.actcx = g.actcy = -1;
        g.invmode = false;
        g.turn = 0;
        g.keepturn = false;
        g.pitem = 1;
        g.usepitem = true;
        g.player.spellen[33] = false;
        g.spelltosee = 33;
        EXPECT_EQ(click(c.id), c.log);
        EXPECT_TRUE(c.acted());
    }
}

TEST_F(ClickTest, LoadWithoutASavedGameFailsNamingTheFile)
{
    G().mmmode = true;
    // The saves folder exists but holds no saved game, so loading must fail with an error that
    // names the missing file.
    game.mkdir(QStringLiteral("saves"));
    try {
        click(21);
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("saves/saved.map"))) << e.what();
    }
    // The failed load leaves the menu up and the button back in its plain state.
    EXPECT_TRUE(G().mmmode);
    EXPECT_EQ(G().gbtnv[21].state, 0);
}

TEST_F(ClickTest, SheetOkClosesAndStartsTheGameOrReturnsToTheBattle)
{
    GameState& g = G();
    // No first level in this folder: the new game fails, and the menu stays up.
    g.invmode = true;
    g.chargen = true;
    EXPECT_THROW(click(0), GameError);
    EXPECT_FALSE(g.invmode);
    EXPECT_FALSE(g.chargen);
    EXPECT_TRUE(g.mmmode);

    // Back to the battle: its picture is shown again.
    g.mmmode = false;
    g.invmode = true;
    g.btlmode = true;
    g.eno = 12;
    // The monster picture is a standalone sprite whose material should become mon_ followed by the
    // enemy number.
    hud().monster_img = sprite(nullptr, 0, 0, 10, 10);
    EXPECT_TRUE(click(0).isEmpty());
    EXPECT_FALSE(g.invmode);
    EXPECT_EQ(hud().monster_img->materialName(), "mon_12");
}

TEST_F(ClickTest, EscapeKeepsOrPassesTheTurn)
{
    GameState& g = G();
    // The monster is far quicker: every attempt fails with its notice.
    g.btlmode = true;
    g.player.speed = 1;
    g.enemy.speed = 1000;
    g.turn = 3;
    // With keepturn set, the first failed attempt clears it and the turn stays at 3; the second
    // failure passes the turn to 4.
    g.keepturn = true;
    click(17);
    EXPECT_FALSE(g.keepturn);
    EXPECT_EQ(g.turn, 3);
    EXPECT_EQ(g.rqfpool[1].ttl_text, "s248");
    click(17);
    EXPECT_EQ(g.turn, 4);
    EXPECT_TRUE(g.btlmode);
}

TEST_F(ClickTest, WhileAFormIsUpOnlyItsButtonsActAndEveryLookResets)
{
    GameState& g = G();
    g.rqform = true;
    g.hardcore = false;
    g.player.bonuspoints = 2;
    // With a form up, every other button only drops back to its plain state; turn, list page,
    // points and creation flag must not change.
    for (int id : {0, 1, 5, 6, 7, 10, 16, 17, 20, 21, 22, 28, 36, 38, 50}) {
        g.gbtnv[id].state = 2;
        const int turn = g.turn, page = g.ilpage;
        EXPECT_TRUE(click(id).isEmpty()) << id;
        EXPECT_EQ(g.gbtnv[id].state, 0) << id;
        EXPECT_EQ(g.turn, turn);
        EXPECT_EQ(g.ilpage, page);
    }
    EXPECT_EQ(g.player.bonuspoints, 2);
    EXPECT_FALSE(g.chargen);

    // A form's own buttons after it closed (a double click on OK) do nothing.
    g.rqform = false;
    g.bchoice = 4;
    // Form buttons clicked after the form closed only reset their look, leaving the chosen answer
    // at 4.
    for (int id : {40, 41, 45, 48, 49}) {
        g.gbtnv[id].state = 2;
        ClickGButton(id);
        EXPECT_EQ(g.gbtnv[id].state, 0) << id;
    }
    EXPECT_EQ(g.bchoice, 4);

    // Ids without a button act on nothing; the objects 51 and 52 still reset.
    g.gbtnv[51].state = 2;
    // Ids 51 and 52 have records but no action, so a click on them only resets their state.
    ClickGButton(51);
    EXPECT_EQ(g.gbtnv[51].state, 0);
    // Ids outside 0 to 52 and -1 must be ignored without touching any record.
    ClickGButton(53);
    ClickGButton(-7);
    ClickGButton(-1);
}

TEST_F(ClickTest, ListPagesWrap)
{
    struct Case {
        int from, id, to;
    };
    // Pages run from 0 to 9: going back from 0 gives 9 and going forward from 9 gives 0.
    for (const Case& c : std::vector<Case>{{0, 38, 9}, {9, 39, 0}, {4, 38, 3}, {4, 39, 5}}) {
        G().ilpage = c.from;
        loaderHud().itemlisttitle = nullptr;
        click(c.id);
        EXPECT_EQ(G().ilpage, c.to) << c.from << " " << c.id;
    }
}

TEST_F(ClickTest, ListsOpenAndClose)
{
    GameState& g = G();
    g.invmode = true;
    g.showspell = true;
    // Button 29 opens the item list and 47 the spell list; both leave the character screen.
    click(29);
    EXPECT_FALSE(g.showspell);
    EXPECT_TRUE(g.itemlistmode);
    EXPECT_FALSE(g.invmode);
    // The list is laid out: its background placed.
    EXPECT_EQ(loaderHud().itemlistbg->center(), QPointF(364, 364));

    g.invmode = true;
    click(47);
    EXPECT_TRUE(g.showspell);
    EXPECT_TRUE(g.itemlistmode);
    EXPECT_FALSE(g.invmode);

    g.intren = false;
    // The close button returns from either list to the character screen and asks for a redraw.
    click(50);
    EXPECT_FALSE(g.itemlistmode);
    EXPECT_TRUE(g.invmode);
    EXPECT_TRUE(g.intren);
}

TEST_F(ClickTest, PerkPanelSteps)
{
    GameState& g = G();
    for (int p : {0, 1, 2, 7})
        g.bperks[p].enabled = true;
    struct Case {
        int from, id, to;
    };
    // Forward skips disabled perks and wraps past the last enabled one to 0; back only subtracts
    // one, except that from 0 it jumps to the highest enabled perk.
    for (const Case& c : std::vector<Case>{{1, 8, 2},
                                           {2, 8, 0}, // 3 is disabled
                                           {7, 8, 0},
                                           {100, 8, 0},
                                           {5, 9, 4}, // stepping back skips nothing
                                           {1, 9, 0},
                                           {0, 9, 7}}) { // below 0: the highest enabled
        g.currperk = c.from;
        g.intren = false;
        click(c.id);
        EXPECT_EQ(g.currperk, c.to) << c.from << " " << c.id;
        EXPECT_TRUE(g.intren);
    }
    for (int p : {0, 1, 2, 7})
        g.bperks[p].enabled = false;
    g.currperk = 0;
    // With no perk enabled, stepping back from 0 leaves the current perk at 0.
    click(9);
    EXPECT_EQ(g.currperk, 0);
}

TEST_F(ClickTest, TakingAPerk)
{
    GameState& g = G();
    g.currperk = 6;
    g.bperks[6].addcard = 42;
    // Perks ask nothing unless a test says so.
    for (perk& p : g.bperks)
        p.recperk = p.recrace = -1;

    g.perkpoints = 2;
    // Taking perk 6 costs one point and adds its card 42 to the spellbook, with a notice of case
    // 5.
    EXPECT_TRUE(click(18).isEmpty());
    EXPECT_TRUE(g.player.spellbook[42]); // the perk's card, with its notice
    EXPECT_EQ(g.rqfpool[1].fcase, 5);
    EXPECT_TRUE(g.player.perks[6]);
    EXPECT_EQ(g.perkpoints, 1);

    // Owned already: nothing, not even the box.
    EXPECT_TRUE(click(18).isEmpty());
    EXPECT_EQ(g.perkpoints, 1);

    // A perk without a card.
    g.currperk = 7;
    g.bperks[7].addcard = -1;
    EXPECT_TRUE(click(18).isEmpty());
    EXPECT_TRUE(g.player.perks[7]);
    EXPECT_EQ(g.perkpoints, 0);

    // Requirements not met (strength too low): nothing taken, the notice instead.
    g.currperk = 8;
    g.perkpoints = 1;
    // Strength 49 against a requirement of 50: the perk is refused with notice s183 and the point
    // kept.
    g.bperks[8].recst = 50;
    for (rqftp& f : g.rqfpool)
        f = rqftp{};
    g.player.strength = 49;
    EXPECT_TRUE(click(18).isEmpty());
    EXPECT_FALSE(g.player.perks[8]);
    EXPECT_EQ(g.perkpoints, 1);
    EXPECT_EQ(g.rqfpool[1].ttl_text, "s183");

    // No points left: the plain box.
    g.perkpoints = 0;
    // The no-points message goes through the message hook, so it is the only click here that logs
    // a box.
    EXPECT_EQ(click(18), QStringList{"box s171"});
    EXPECT_FALSE(g.player.perks[8]);
}

TEST_F(ClickTest, CharacterCreation)
{
    GameState& g = G();
    g.mmmode = true;
    g.gmmode = false;
    g.player.name = QStringLiteral("Ada");
    // A new character replaces the old name and opens creation on the character screen.
    click(20);
    EXPECT_EQ(g.player.name, "s339"); // a fresh character, named by the string table
    EXPECT_TRUE(g.gmmode && g.chargen && g.invmode && g.intren);
    EXPECT_FALSE(g.mmmode);

    g.player.face = 3, g.player.hair = 2, g.player.cloth = 1;
    // Changing the sex resets face, hair and cloth to 0.
    click(24);
    EXPECT_EQ(g.player.sex, 1);
    EXPECT_EQ(g.player.face + g.player.hair + g.player.cloth, 0);
    click(23);
    EXPECT_EQ(g.player.sex, 0);

    g.maxhairm = 3, g.maxhairf = 2, g.maxheadsm = 4, g.maxheadsf = 1;
    struct Case {
        int sex, id, from, to;
    };
    // Hair and face step up and wrap to 0 on reaching the limit for the current sex: hair 2 wraps
    // with 3 styles for sex 0, face 0 stays 0 with 1 face for sex 1.
    for (const Case& c : std::vector<Case>{{0, 25, 1, 2},
                                           {0, 25, 2, 0},
                                           {1, 25, 1, 0},
                                           {0, 26, 3, 0},
                                           {0, 26, 2, 3},
                                           {1, 26, 0, 0}}) {
        g.player.sex = c.sex;
        // Binds to the field the case's button changes, so one check serves both hair and face.
        int32_t& field = c.id == 25 ? g.player.hair : g.player.face;
        field = c.from;
        click(c.id);
        EXPECT_EQ(field, c.to) << c.sex << " " << c.id << " " << c.from;
    }
}

TEST_F(ClickTest, AttributePointsAndToggles)
{
    GameState& g = G();
    g.player.bonuspoints = 1;
    // Button 3 spends the only point on speed; button 1 then finds no point and changes nothing.
    click(3);
    EXPECT_EQ(g.player.bspd, 1);
    EXPECT_EQ(g.player.bonuspoints, 0);
    click(1);
    EXPECT_EQ(g.player.bstr, 0);
    EXPECT_EQ(g.player.bonuspoints, 0);

    click(19);
    EXPECT_TRUE(g.showperks);
    click(19);
    EXPECT_FALSE(g.showperks);

    g.showenemy = false;
    g.invmode = false;
    // Button 31 switches to viewing the enemy and opens the character screen to show it.
    click(31);
    EXPECT_TRUE(g.showenemy);
    EXPECT_TRUE(g.invmode);
}

TEST_F(ClickTest, SaveRefusedInHardcore)
{
    GameState& g = G();
    g.gmmode = true;
    g.mmmode = false;
    game.mkdir(QStringLiteral("saves"));
    const QString saved = game.path(QStringLiteral("saves/chsave1.sav"));
    // In hardcore the save button writes nothing; without it the save file appears.
    g.hardcore = true;
    EXPECT_TRUE(click(28).isEmpty());
    EXPECT_FALSE(QFile::exists(saved));
    g.hardcore = false;
    EXPECT_TRUE(click(28).isEmpty());
    EXPECT_TRUE(QFile::exists(saved));
}

TEST_F(ClickTest, SpellCardStepsThroughTheShownCharactersBook)
{
    GameState& g = G();
    g.totcards = 20;
    g.player.spellbook[8] = true;
    g.player.spellbook[15] = true;
    g.enemy.spellbook[13] = true;
    g.spelltosee = 3;
    // Steps to the next card after the shown one in the shown character's book: from 3 to 8, then
    // 15, and the button's material follows.
    click(30);
    EXPECT_EQ(g.spelltosee, 8);
    EXPECT_EQ(g.gbtnv[30].matoverride, "card_8_");
    click(30);
    EXPECT_EQ(g.spelltosee, 15);

    // Once the enemy is shown, its book is the one stepped through, so 13 is found.
    g.showenemy = true;
    click(30);
    EXPECT_EQ(g.spelltosee, 13);

    // The only card of the book: the same again.
    click(30);
    EXPECT_EQ(g.spelltosee, 13);
    EXPECT_EQ(g.gbtnv[30].matoverride, "card_13_");
}

} // namespace

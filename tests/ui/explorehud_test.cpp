/*
 * Tests LayoutExplorationHud, which places and fills the exploration interface from GameState each
 * time it runs. The fixture gives the scene fixed font metrics and labels that print as s<i>. It
 * builds and prepares the interface and sets an exploring player on a 1024 x 768 screen with keys,
 * health, mana and experience. Tests change the screen, mode flags, danger, item in hand or
 * experience, run the layout and read positions, sizes, texts and visibility through hud(). The
 * destructor detaches in reverse order.
 */
#include "ui/explorehud.h"

#include "core/gamestate.h"
#include "game/camera.h"
#include "platform/scene/fonts.h"
#include "support/hudpoints.h"
#include "support/testgame.h"
#include "ui/hud.h"
#include "world/levelscene.h"
#include "game/minimap.h"

#include <vector>

using namespace mf;

namespace {

using mf::test::at;
using mf::test::Pt;
using mf::test::size;

// The whole interface in a scene of its own, a player exploring.
class ExploreHudTest : public mf::test::GameTest {
protected:
    ExploreHudTest()
    {
        // Fixed metrics keep text sizes independent of the platform's fonts; they are removed
        // again in the destructor.
        scene::setFontMetrics(&metrics);
        for (int i = 0; i <= 400; ++i)
            G().strarr[i] = QString("s%1").arg(i);
        // The world scene is attached before the interface is built in it, and prepareuiobjects
        // fills the objects the layout then moves.
        attachWorldScene(sc);
        buildInterfaceObjects(sc);
        prepareuiobjects();
        GameState& g = G();
        g.gmmode = true;
        g.mmmode = false;
        g.scrn = {1024, 768};
        g.gkeys = 3;
        g.skeys = 11;
        g.player.hpmax = 30;
        g.player.manamax = 12;
        g.player.xp = 50;
        g.player.xpreq = 200;
    }
    ~ExploreHudTest() override
    {
        detachInterfaceObjects();
        detachWorldScene();
        scene::setFontMetrics(nullptr);
    }

    scene::FixedFontMetrics metrics;
    scene::Scene sc;
};

TEST_F(ExploreHudTest, PlacesEverythingFromTheScreenSize)
{
    struct Row {
        int W, H;
    };
    // Three sizes show that each right-side object keeps a fixed distance from the right edge and
    // the bottom-left corner from the bottom.
    for (const Row& r : std::vector<Row>{{1920, 1080}, {640, 480}, {1024, 768}}) {
        SCOPED_TRACE(testing::Message() << r.W << "x" << r.H);
        G().scrn = {r.W, r.H};
        LayoutExplorationHud();
        const Hud& h = hud();
        const double W = r.W, H = r.H;
        EXPECT_EQ(at(h.key_gold_no), (Pt{W - 50, 15}));
        EXPECT_EQ(at(h.key_gold), (Pt{W - 80, 25}));
        EXPECT_EQ(at(h.key_silver_no), (Pt{W - 130, 15}));
        EXPECT_EQ(at(h.key_silver), (Pt{W - 160, 25}));
        EXPECT_EQ(at(h.monster_ico_no), (Pt{W - 210, 15}));
        EXPECT_EQ(at(h.monster_ico), (Pt{W - 240, 25}));
        // The corners by their own sizes: 170 x 90, 270 x 90, 230 x 250.
        EXPECT_EQ(at(h.corner_tl), (Pt{85, 45}));
        // The top-right corner, 270 wide, sits half its width in from the edge; the bottom-left
        // one sits half its 230 x 250 size in from its corner.
        EXPECT_EQ(at(h.corner_tr), (Pt{W - 135, 45}));
        EXPECT_EQ(at(h.corner_bl), (Pt{115, H - 125}));
        EXPECT_EQ(at(h.PL_HPMP), (Pt{5, H - 20}));
        EXPECT_EQ(at(h.xpbar_bg), (Pt{W / 2, 30}));
        EXPECT_EQ(size(h.xpbar_bg), (Pt{200, 40}));
        // A quarter of the way: 50 pixels from the background's left edge.
        EXPECT_EQ(size(h.xpbar), (Pt{50, 28}));
        // The bar starts at the background's left edge, W/2 - 100, so a 50-wide bar is centred 25
        // px further right.
        EXPECT_EQ(at(h.xpbar), (Pt{W / 2 - 100 + 25, 30}));
    }
    const Hud& h = hud();
    // At 1024 the silver keys' count and the danger stand at 894 and 814.
    EXPECT_EQ(h.key_silver_no->position().x(), 894);
    EXPECT_EQ(h.monster_ico_no->position().x(), 814);
    EXPECT_EQ(h.key_gold_no->text(), "3");
    EXPECT_EQ(h.key_silver_no->text(), "11");
    // The health and mana maxima follow the labels s48 and s49.
    EXPECT_EQ(h.PL_HPMP->text(), "s48: 30 s49: 12");

    // The texts follow the values on the next frame.
    G().gkeys = 0;
    G().player.hpmax = 31;
    // One layout call is enough for texts, unlike the in-hand item's place below.
    LayoutExplorationHud();
    EXPECT_EQ(h.key_gold_no->text(), "0");
    EXPECT_EQ(h.PL_HPMP->text(), "s48: 31 s49: 12");
}

TEST_F(ExploreHudTest, DangerPercentRoundsHalvesToEven)
{
    struct Row {
        int steps;
        const char* shown;
    };
    // At difficulty 0 the danger is steps / 400. Most step counts give a factor
    // that binary cannot hold exactly: times 100 in extended precision, 2 steps
    // lie a hair above 0.5 and 10 above 2.5, 6 a hair below 1.5 (in double
    // all three would be exact halves and show 0, 2 and 2).
    for (const Row& r : std::vector<Row>{{0, "0"}, {50, "12"}, {150, "38"}, {250, "62"}, {350, "88"}, {51, "13"},
                                          {400, "100"}, {4000, "1000"}, {1, "0"}, {2, "1"}, {6, "1"}, {9, "2"},
                                          {10, "3"}}) {
        // dangerFactor turns a step count into the factor stored in lsk and shown as a percent;
        // 4000 steps show 1000, so the shown value is not capped at 100.
        G().lsk = dangerFactor(r.steps, 0);
        LayoutExplorationHud();
        EXPECT_EQ(hud().monster_ico_no->text(), r.shown) << r.steps << " steps";
    }
}

TEST_F(ExploreHudTest, WhatShowsInEachMode)
{
    struct Row {
        const char* mode;
        bool gm, mm, inv, items, battle, showmm;
        bool keys, bar, cornerTl, cornerBl;
    };
    // The keys column covers the key counts and icons, the danger, the health text and the
    // top-right corner together.
    const std::vector<Row> rows = {
        {"exploring", true, false, false, false, false, true, true, true, true, true},
        {"main menu", false, true, false, false, false, true, false, false, false, false},
        {"menu over the level", true, true, false, false, false, true, false, false, false, false},
        {"battle", true, false, false, false, true, true, true, false, true, false},
        {"character screen", true, false, true, false, false, true, true, false, false, false},
        {"character screen in battle", true, false, true, false, true, true, true, false, false, false},
        {"item list", true, false, false, true, false, true, true, true, false, true},
        {"minimap off", true, false, false, false, false, false, true, true, true, false},
    };
    const Hud& h = hud();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        GameState& g = G();
        g.gmmode = r.gm;
        g.mmmode = r.mm;
        g.invmode = r.inv;
        g.itemlistmode = r.items;
        g.btlmode = r.battle;
        g.showmm = r.showmm;
        LayoutExplorationHud();
        // LayoutMinimap runs as well, because the bottom-left corner's visibility is compared with
        // the minimap's.
        LayoutMinimap();
        for (scene::Object* o : std::initializer_list<scene::Object*>{
                 h.key_gold_no, h.key_gold, h.key_silver_no, h.key_silver, h.monster_ico_no, h.monster_ico,
                 h.PL_HPMP, h.corner_tr})
            EXPECT_EQ(o->visible(), r.keys) << o->name().toStdString();
        EXPECT_EQ(h.xpbar_bg->visible(), r.bar);
        EXPECT_EQ(h.xpbar->visible(), r.bar);
        EXPECT_EQ(h.corner_tl->visible(), r.cornerTl);
        EXPECT_EQ(h.corner_bl->visible(), r.cornerBl);
        // While playing, the bottom-left corner goes with the minimap.
        if (r.gm && !r.mm) {
            EXPECT_EQ(h.corner_bl->visible(), h.minimap->visible());
        }
    }
}

TEST_F(ExploreHudTest, ItemInHandIsPlacedFromTheFrameAfterItShows)
{
    GameState& g = G();
    scene::HudSprite* s = hud().aitem_ui;
    // The sprite keeps its old size on the first frame it shows and becomes 128 x 128 only on the
    // next call.
    const Pt before = size(s);
    g.pitem = 7;
    g.usepitem = true;
    LayoutExplorationHud();
    EXPECT_TRUE(s->visible());
    EXPECT_EQ(s->materialName(), "itm_7");
    EXPECT_EQ(size(s), before);

    LayoutExplorationHud();
    EXPECT_EQ(size(s), (Pt{128, 128}));
    // At 1024 x 768 its centre is 64 px in from the bottom-right corner: 1024 - 64 = 960 and 768 -
    // 64 = 704.
    EXPECT_EQ(at(s), (Pt{960, 704}));

    // Another item while shown keeps the picture until it is taken up again.
    g.pitem = 9;
    // Switching pitem while the sprite is shown leaves the old picture in place.
    LayoutExplorationHud();
    EXPECT_EQ(s->materialName(), "itm_7");
    g.usepitem = false;
    LayoutExplorationHud();
    EXPECT_FALSE(s->visible());
    g.scrn = {800, 600};
    g.usepitem = true;
    // Taking an item up again loads the new picture at once but keeps the old place for one more
    // frame.
    LayoutExplorationHud();
    EXPECT_EQ(s->materialName(), "itm_9");
    EXPECT_EQ(at(s), (Pt{960, 704})); // the new screen size only from the next frame
    LayoutExplorationHud();
    // For 800 x 600 the place is 800 - 64 = 736 and 600 - 64 = 536.
    EXPECT_EQ(at(s), (Pt{736, 536}));
}

TEST_F(ExploreHudTest, ExperienceBarGrowsFromTheLeftAndNeedsARequirement)
{
    struct Row {
        int xp, xpreq;
        double width;
    };
    // The width is 200 * xp / xpreq, so 1 of 3 gives 66.67 and 199 of 200 gives 199; a zero or
    // negative requirement gives an empty bar.
    const std::vector<Row> rows = {
        {0, 100, 0},    {50, 200, 50}, {1, 3, 200.0 / 3}, {199, 200, 199},
        {200, 200, 200}, {100, 0, 0},  {5, -3, 0},        {0, 0, 0},
    };
    const Hud& h = hud();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.xp << " of " << r.xpreq);
        G().player.xp = r.xp;
        G().player.xpreq = r.xpreq;
        LayoutExplorationHud();
        // EXPECT_FLOAT_EQ allows for the width being held as a float.
        EXPECT_FLOAT_EQ(h.xpbar->width(), float(r.width));
        EXPECT_EQ(h.xpbar->height(), 28);
        // 412 is 1024 / 2 - 100, the bar's left edge, so the centre moves right by half the width
        // as the bar grows.
        EXPECT_NEAR(h.xpbar->center().x(), 412 + r.width / 2, 1e-9);
        EXPECT_EQ(h.xpbar->center().y(), 30);
    }
}

} // namespace

/*
 * Tests the battle screen's effect-icon columns and their labels, the floating damage numbers, and
 * the battle-queue icons beside the monster picture. The fixture attaches a world scene, builds
 * and prepares the interface objects, and creates the effect objects. It then sets a 1024 x 768
 * screen, and its destructor detaches everything again in reverse order. Each test sets flags and
 * fighter arrays in G(), then calls UpdateEffectIcons, HandleDMGPops, ShowBattleQueueIcons or
 * VisualizeBattle. It then inspects the sprites reached through loaderHud() and hud(). Sizes and
 * positions come from screen size and slot index, traced in the tests' numbers.
 */
#include "ui/battlehud.h"

#include "core/gamestate.h"
#include "platform/scene/fonts.h"
#include "support/testgame.h"
#include "ui/explorehud.h"
#include "ui/hud.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"
#include "world/materials.h"

using namespace mf;

namespace {

class BattleEffectsTest : public mf::test::GameTest {
protected:
    BattleEffectsTest()
    {
        // Fixed font metrics are installed before the interface is built and cleared only after it
        // is detached.
        scene::setFontMetrics(&metrics);
        attachWorldScene(sc);
        buildInterfaceObjects(sc);
        prepareuiobjects();
        createEffectObjects();
        // Set after the objects are built; tests that need another size overwrite it before
        // updating.
        G().scrn = {1024, 768};
    }
    ~BattleEffectsTest() override
    {
        detachInterfaceObjects();
        detachWorldScene();
        scene::setFontMetrics(nullptr);
    }

    // Side 0 is the player's column and side 1 the monster's. Slots are counted from 1.
    static scene::HudSprite* icon(int side, int i) { return loaderHud().effstate[side][i]; }
    static QRectF rect(const scene::HudSprite* s)
    {
        // Sprites are placed by their centre, so the rectangle's corner is the centre minus half
        // the size.
        return QRectF(s->center().x() - s->width() / 2.0, s->center().y() - s->height() / 2.0, s->width(),
                      s->height());
    }
    // The icons keep off the screen corners' ornaments, as the game places them.
    static void expectClearOfCorners(int effects)
    {
        // Lays out the exploration HUD so that the corner ornaments have their places. Then it
        // checks the player's icons against the top-right corner and the monster's against the
        // top-left, skipping slots where neither side shows an icon.
        G().gmmode = true;
        LayoutExplorationHud();
        for (int i = 1; i <= effects; ++i) {
            if (!icon(0, i)->visible() && !icon(1, i)->visible())
                continue;
            EXPECT_FALSE(rect(icon(0, i)).intersects(rect(hud().corner_tr))) << i;
            EXPECT_FALSE(rect(icon(1, i)).intersects(rect(hud().corner_tl))) << i;
        }
    }
    static scene::HudText* label(int side, int i) { return loaderHud().efflgtht[side][i]; }

    // n effects of the given type on a fighter, 3 turns and strength 2 each.
    static void giveEffects(character& c, int n, int type0 = 1)
    {
        for (int k = 0; k < n; ++k) {
            // Sets consecutive types type0 .. type0+n-1, so the icons fill slots 1..n in type
            // order.
            c.e[type0 + k] = 3;
            c.estr[type0 + k] = 2;
        }
    }

    scene::FixedFontMetrics metrics;
    scene::Scene sc;
};

pop flying(double x, double y, double kx, double fx, double fy, int tp = 0)
{
    // A number at (x, y) with sideways direction kx, sideways speed fx and vertical speed fy. ky
    // is fixed at 1, the text at "-7", and tp selects its colour.
    pop p;
    p.x = x;
    p.y = y;
    p.kx = kx;
    p.ky = 1;
    p.fx = fx;
    p.fy = fy;
    p.enabled = true;
    p.txt = QStringLiteral("-7");
    p.tp = tp;
    return p;
}

TEST_F(BattleEffectsTest, EffectColumnsStandAtTheirEdgesWithFullSizeIconsForFewEffects)
{
    // The player's types 6 and 7 take slots 1 and 2. The 32-pixel icons centre 16 in from the
    // edge: x 1008 on the right, 16 on the left. Rows step 32 apart, 110 then 142. The labels
    // stand 10 above the icon's centre, at x 937 on the right and 53 on the left, and show the
    // remaining turns.
    GameState& g = G();
    g.btlmode = true;
    g.player.e[6] = 4;
    g.enemy.e[2] = 1;
    g.enemy.e[9] = 2;
    g.player.e[7] = 1;
    UpdateEffectIcons();
    expectClearOfCorners(2);

    // The player's column at the right edge, starting 4 under the corner's ornament.
    EXPECT_TRUE(icon(0, 1)->visible());
    EXPECT_EQ(icon(0, 1)->materialName(), QStringLiteral("effect_6"));
    EXPECT_EQ(icon(0, 1)->width(), 32);
    EXPECT_EQ(icon(0, 1)->height(), 32);
    EXPECT_EQ(icon(0, 1)->center(), QPointF(1008, 110));
    EXPECT_TRUE(label(0, 1)->visible());
    EXPECT_EQ(label(0, 1)->position(), QPointF(937, 100));
    EXPECT_EQ(label(0, 1)->font(), scene::HudFont::Large);
    EXPECT_EQ(label(0, 1)->text(), QStringLiteral("4"));
    EXPECT_EQ(icon(0, 2)->center(), QPointF(1008, 142));
    EXPECT_FALSE(icon(0, 3)->visible());
    EXPECT_FALSE(label(0, 3)->visible());

    // The monster's at the left, packed from entry 1 in the order of the types.
    EXPECT_EQ(icon(1, 1)->materialName(), QStringLiteral("effect_2"));
    EXPECT_EQ(icon(1, 2)->materialName(), QStringLiteral("effect_9"));
    EXPECT_EQ(icon(1, 2)->center(), QPointF(16, 142));
    EXPECT_EQ(label(1, 2)->position(), QPointF(53, 132));
    EXPECT_FALSE(icon(1, 3)->visible());

    // An effect that runs out loses its icon on the next frame.
    g.player.e[6] = 0;
    g.player.e[7] = 0;
    UpdateEffectIcons();
    EXPECT_FALSE(icon(0, 1)->visible());
    EXPECT_FALSE(label(0, 1)->visible());
}

TEST_F(BattleEffectsTest, ManyEffectsShrinkTheIconsAndUseTheSmallFont)
{
    GameState& g = G();
    g.btlmode = true;
    // The size is the screen height over one more than the effect count: 600 / 41 gives 15. Slot
    // 40 is then 39 x 15 below slot 1: 101.5 + 585 = 686.5.
    g.scrn = {800, 600};
    giveEffects(g.enemy, 40);
    UpdateEffectIcons();
    // 600 / 41 = 14.6.
    for (int i : {1, 40}) {
        EXPECT_TRUE(icon(1, i)->visible());
        EXPECT_EQ(icon(1, i)->width(), 15);
        EXPECT_EQ(label(1, i)->font(), scene::HudFont::Small);
    }
    // The column still starts 4 under the corner: 94 + 7.5.
    EXPECT_EQ(icon(1, 1)->center(), QPointF(16, 101.5));
    EXPECT_EQ(icon(1, 40)->center(), QPointF(16, 686.5));
    EXPECT_EQ(label(1, 40)->position(), QPointF(53, 676.5));
    expectClearOfCorners(40);
    EXPECT_FALSE(icon(1, 41)->visible());
    for (int i = 1; i <= 100; ++i)
        ASSERT_FALSE(icon(0, i)->visible()) << i;
}

TEST_F(BattleEffectsTest, IconSizeRoundsHalvesToEvenAndPicksTheFontBelow25)
{
    struct Case {
        int height, effects, size;
        scene::HudFont font;
    };
    // With one effect the size is height / 2, rounded half to even and capped at 32 (2000 / 2 =
    // 1000 gives 32). Sizes of 25 and up keep the large font.
    const Case cases[] = {
        {50, 1, 25, scene::HudFont::Large}, // exactly 25: the large font
        {49, 1, 24, scene::HudFont::Small}, // 24.5 rounds down to the even 24
        {51, 1, 26, scene::HudFont::Large}, // 25.5 rounds up to 26
        {2000, 1, 32, scene::HudFont::Large},
    };
    GameState& g = G();
    g.btlmode = true;
    for (const Case& c : cases) {
        g.scrn.Height = c.height;
        giveEffects(g.player, c.effects);
        UpdateEffectIcons();
        EXPECT_EQ(icon(0, 1)->width(), c.size) << c.height;
        EXPECT_EQ(label(0, 1)->font(), c.font) << c.height;
    }
}

TEST_F(BattleEffectsTest, StrengthFollowsTheTurnsOnlyForItsTypes)
{
    GameState& g = G();
    g.btlmode = true;
    // All 22 types fill slots 1..22 in order, so slot and type coincide here. Only types 5, 7, 8
    // and 14..20 add "/strength" to the turns.
    for (int type = 1; type <= 22; ++type) {
        g.player.e[type] = 5;
        g.player.estr[type] = 3;
    }
    UpdateEffectIcons();
    for (int type = 1; type <= 22; ++type) {
        const bool withStrength = type == 5 || type == 7 || type == 8 || (type >= 14 && type <= 20);
        EXPECT_EQ(label(0, type)->text(), withStrength ? QStringLiteral("5/3") : QStringLiteral("5")) << type;
    }
}

TEST_F(BattleEffectsTest, IconsAndNumbersHideUnderTheOtherScreens)
{
    GameState& g = G();
    g.btlmode = true;
    g.player.e[3] = 2;
    g.enemy.e[4] = 2;
    UpdateEffectIcons();
    ASSERT_TRUE(icon(0, 1)->visible());
    ASSERT_TRUE(icon(1, 1)->visible());

    // The floating numbers keep out of the same screens (the enemy's sheet
    // too), fly on underneath and show again when the screen closes.
    g.dmpop[3] = flying(500, 300, 1, 1, -1);
    struct Case {
        bool btl, inv, enemy, items, shown, numbers;
    };
    // The expected cases show that the inventory, the enemy sheet and the item list each hide the
    // icons in battle. Outside battle the icons are hidden but the numbers still show, and the
    // inventory hides the numbers even outside battle. In every case the number stays enabled,
    // keeps moving right, and its sprite follows the pop's position.
    for (Case c : {Case{true, true, false, false, false, false}, Case{true, true, true, false, false, false},
                   Case{true, false, false, true, false, false}, Case{false, false, false, false, false, true},
                   Case{false, true, false, false, false, false}, Case{true, false, false, false, true, true}}) {
        g.btlmode = c.btl;
        g.invmode = c.inv;
        g.showenemy = c.enemy;
        g.itemlistmode = c.items;
        UpdateEffectIcons();
        const double x = g.dmpop[3].x;
        HandleDMGPops(0.01);
        for (int side : {0, 1}) {
            EXPECT_EQ(icon(side, 1)->visible(), c.shown) << c.btl << c.inv << c.enemy << c.items;
            EXPECT_EQ(label(side, 1)->visible(), c.shown) << c.btl << c.inv << c.enemy << c.items;
        }
        EXPECT_TRUE(g.dmpop[3].enabled);
        EXPECT_GT(g.dmpop[3].x, x);
        EXPECT_EQ(hud().dmpops[3]->visible(), c.numbers) << c.btl << c.inv << c.enemy << c.items;
        EXPECT_EQ(hud().dmpops[3]->position(), QPointF(g.dmpop[3].x, g.dmpop[3].y));
    }
}

TEST_F(BattleEffectsTest, VisualizeBattleShowsTheMonsterAndRefreshesTheIcons)
{
    GameState& g = G();
    g.enemy.e[12] = 1;
    // Sets the monster picture to "mon_4" and lists the enemy's effect type 12 in efflist[1][1],
    // which drives the monster's icon slot 1.
    VisualizeBattle(4);
    scene::HudSprite* pic = hud().monster_img;
    EXPECT_EQ(pic->materialName(), QStringLiteral("mon_4"));
    EXPECT_EQ(g.efflist[1][1].en, 12);
    EXPECT_TRUE(icon(1, 1)->visible());
    EXPECT_EQ(icon(1, 1)->materialName(), QStringLiteral("effect_12"));

    // The same monster again keeps the name it holds.
    const QChar* held = pic->materialName().constData();
    VisualizeBattle(4);
    // Comparing the string data pointer shows the name was not reassigned when the monster did not
    // change.
    EXPECT_EQ(pic->materialName().constData(), held);
    VisualizeBattle(0);
    EXPECT_EQ(pic->materialName(), QStringLiteral("mon_0"));
}


TEST_F(BattleEffectsTest, NumbersMoveOnceAFrameAndSlowSideways)
{
    GameState& g = G();
    // Traced with dt 0.5: fx becomes 0.75 and x moves by kx x fx, so 100 - 0.75 = 99.25. fy
    // becomes 0, so y stays 200, and kx keeps its sign.
    g.dmpop[4] = flying(100, 200, -1, 1, -1);
    HandleDMGPops(0.5);
    const pop& p = g.dmpop[4];
    // fx 1 - 1/2 x 0.5; fy -1 + 2 x 0.5; the step itself is not scaled by dt.
    EXPECT_DOUBLE_EQ(p.fx, 0.75);
    EXPECT_DOUBLE_EQ(p.fy, 0);
    EXPECT_DOUBLE_EQ(p.x, 99.25);
    EXPECT_DOUBLE_EQ(p.y, 200);
    EXPECT_EQ(p.kx, -1);
    EXPECT_TRUE(hud().dmpops[4]->visible());
    EXPECT_EQ(hud().dmpops[4]->position(), QPointF(99.25, 200));
    EXPECT_EQ(hud().dmpops[4]->text(), QStringLiteral("-7"));

    // A long frame kills the sideways speed and its direction with it.
    g.dmpop[5] = flying(100, 200, 1, 1, -1);
    // With dt 2, fx falls to 1 - 0.5 x 2 = 0. kx is zeroed with it, and x does not move.
    HandleDMGPops(2);
    EXPECT_EQ(g.dmpop[5].fx, 0);
    EXPECT_EQ(g.dmpop[5].kx, 0);
    EXPECT_DOUBLE_EQ(g.dmpop[5].x, 100);
}

TEST_F(BattleEffectsTest, NumbersEndPastTheSidesAndBottomButNotTheTop)
{
    GameState& g = G();
    // With dt 0.1 the right one reaches 1023.5 + 0.95 = 1024.45 and the left one 0.5 - 0.95 =
    // -0.45. The bottom one reaches 767.5 + 1.2 = 768.7, and the top one reaches 1 - 1.3 = -0.3.
    // Only the first three leave the 1024 x 768 screen by a side or the bottom.
    g.dmpop[0] = flying(1023.5, 300, 1, 1, -1);   // right edge
    g.dmpop[1] = flying(0.5, 300, -1, 1, -1);     // left edge
    g.dmpop[2] = flying(500, 767.5, 1, 0.5, 1);   // bottom edge
    g.dmpop[3] = flying(500, 1, 1, 0.5, -1.5);    // climbs above the top
    HandleDMGPops(0.1);
    EXPECT_FALSE(g.dmpop[0].enabled);
    EXPECT_FALSE(g.dmpop[1].enabled);
    EXPECT_FALSE(g.dmpop[2].enabled);
    EXPECT_TRUE(g.dmpop[3].enabled);
    for (int i : {0, 1, 2})
        EXPECT_FALSE(hud().dmpops[i]->visible()) << i;

    bool wasAbove = false;
    // fy grows by 0.2 each 0.1 frame, so the top number climbs above y 0 and then falls back. It
    // stays enabled throughout.
    for (int frame = 0; frame < 30; ++frame) {
        HandleDMGPops(0.1);
        ASSERT_TRUE(g.dmpop[3].enabled) << frame;
        wasAbove = wasAbove || g.dmpop[3].y < 0;
    }
    EXPECT_TRUE(wasAbove);
    EXPECT_GT(g.dmpop[3].y, 0); // fell back into view
    EXPECT_TRUE(hud().dmpops[3]->visible());
}

TEST_F(BattleEffectsTest, NumbersAreColouredByKindAndUnusedOnesHidden)
{
    GameState& g = G();
    // Every sprite is shown first, so the test proves that the update hides the 98 numbers that
    // are not enabled.
    for (int i = 0; i <= 100; ++i)
        hud().dmpops[i]->setVisible(true);
    g.dmpop[0] = flying(100, 100, 1, 1, -1, 0);
    g.dmpop[1] = flying(100, 100, 1, 1, -1, 1);
    g.dmpop[2] = flying(100, 100, 1, 1, -1, 2);
    HandleDMGPops(0.016);
    EXPECT_EQ(hud().dmpops[0]->color(), QVector4D(1, 0, 0, 1));
    EXPECT_EQ(hud().dmpops[1]->color(), QVector4D(0, 1, 0, 1));
    EXPECT_EQ(hud().dmpops[2]->color(), QVector4D(0, 0, 1, 1));
    for (int i = 3; i <= 100; ++i)
        ASSERT_FALSE(hud().dmpops[i]->visible()) << i;
}

TEST_F(BattleEffectsTest, QueueIconsRunDownThePicturesRightEdge)
{
    GameState& g = G();
    g.btlmode = true;
    // In battlelist, -2 marks an empty slot, -1 an unknown fighter shown as "unknown", and a
    // monster number shows "mon_N".
    g.battlelist.fill(-2);
    g.battlelist[0] = -1;
    g.battlelist[1] = 3;
    scene::HudSprite* pic = hud().monster_img;
    pic->setCenter(512, 150);
    pic->setSize(220, 220);
    // The icons are a picture's width over 11 in size: 220 / 11 = 20. They are centred half an
    // icon right of the picture's right edge, so 512 + 110 + 10 = 632. The column runs down from
    // the picture's top, 150 - 110 + 10 = 50, in steps of one icon.
    ShowBattleQueueIcons();

    const auto& ico = hud().ico_battlelist;
    EXPECT_TRUE(ico[0]->visible());
    EXPECT_EQ(ico[0]->materialName(), QStringLiteral("unknown"));
    EXPECT_EQ(ico[1]->materialName(), QStringLiteral("mon_3"));
    EXPECT_EQ(ico[0]->width(), 20);
    EXPECT_EQ(ico[0]->height(), 20);
    EXPECT_EQ(ico[0]->center(), QPointF(632, 50));
    EXPECT_EQ(ico[1]->center(), QPointF(632, 70));
    for (int i = 2; i <= 10; ++i)
        EXPECT_FALSE(ico[i]->visible()) << i;

    // 137.5 / 11 = 12.5 rounds to the even 12.
    pic->setSize(137.5f, 137.5f);
    ShowBattleQueueIcons();
    EXPECT_EQ(ico[1]->width(), 12);
    EXPECT_EQ(ico[1]->center(), QPointF(512 + 68.75 + 6, 150 - 68.75 + 12 + 6));

    // The queue worked off: its slot empties.
    g.battlelist[1] = -2;
    ShowBattleQueueIcons();
    EXPECT_TRUE(ico[0]->visible());
    EXPECT_FALSE(ico[1]->visible());
}

TEST_F(BattleEffectsTest, QueueIconsHideOutsideBattleAndUnderOtherScreens)
{
    GameState& g = G();
    g.battlelist.fill(-2);
    g.battlelist[0] = 7;
    hud().monster_img->setSize(110, 110);
    struct Case {
        bool btl, mm, inv, items, shown;
    };
    // The icons show only in battle, and the mmmode, inventory and item-list screens each hide
    // them.
    for (Case c : {Case{true, false, false, false, true}, Case{false, false, false, false, false},
                   Case{true, true, false, false, false}, Case{true, false, true, false, false},
                   Case{true, false, false, true, false}}) {
        g.btlmode = c.btl;
        g.mmmode = c.mm;
        g.invmode = c.inv;
        g.itemlistmode = c.items;
        ShowBattleQueueIcons();
        EXPECT_EQ(hud().ico_battlelist[0]->visible(), c.shown) << c.btl << c.mm << c.inv << c.items;
    }
}

} // namespace

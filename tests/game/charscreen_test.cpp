/*
 * Tests the character screen. OpenUI opens and closes it, and RefreshCharacterScreen fills and
 * places the sheet's texts and icons. formperkvisuals lays out perk icons with tooltip rectangles,
 * LayoutPerkPanel shows one perk's requirements and gains, and ClickGButton(18) takes the perk
 * shown. OpenUITest works on game state alone. SheetTest builds the whole interface in its own
 * scene on a 1024 x 768 view, with fixed font metrics and a hook that collects message boxes, and
 * its destructor undoes these in reverse order. Strings come back as s<n> and coded effects as
 * cpe<n>, so each text shows which table entry it used.
 */
#include "core/gamestate.h"
#include "platform/forms/guard.h"
#include "platform/scene/fonts.h"
#include "rules/battle.h"
#include "rules/perks.h"
#include "support/hudpoints.h"
#include "support/testgame.h"
#include "game/buttons.h"
#include "game/charscreen.h"
#include "ui/hud.h"
#include "world/levelscene.h"

#include <QStringList>
#include <stdexcept>
#include <vector>

using namespace mf;

namespace {

class OpenUITest : public mf::test::GameTest {
protected:
    OpenUITest()
    {
        GameState& g = G();
        // 52 cards leave room for both known cards, 42 for the player and 7 for the enemy.
        g.totcards = 52;
        // The search starts after the last card and wraps to the first known one.
        g.player.spellbook[42] = true;
        g.enemy.spellbook[7] = true;
    }
    // The worked-out strength is marked; it comes back from the base value
    // when the player's attributes are worked out again.
    static void mark() { G().player.strength = -1; }
    // Strength is reset to -1 by mark(), so any other value means the attributes were worked out
    // after it.
    static bool workedOut() { return G().player.strength != -1; }
};

TEST_F(OpenUITest, OpensOnTheFirstKnownCardAndCloses)
{
    GameState& g = G();
    mark();
    // Opening sets invmode, points spelltosee at the first known card and sets intren; the second
    // call below closes the screen and again sets intren and works the attributes out.
    OpenUI();
    EXPECT_TRUE(g.invmode);
    EXPECT_EQ(g.spelltosee, 42);
    EXPECT_TRUE(g.intren);
    EXPECT_TRUE(workedOut());

    mark();
    g.intren = false;
    OpenUI();
    EXPECT_FALSE(g.invmode);
    EXPECT_TRUE(g.intren);
    EXPECT_TRUE(workedOut());
}

TEST_F(OpenUITest, EnemyViewLooksAtTheEnemyAndEndsOnClosing)
{
    GameState& g = G();
    g.showenemy = true;
    mark();
    // In the enemy view the card search runs over the enemy's book, giving 7. Closing the screen
    // also ends the enemy view.
    OpenUI();
    EXPECT_TRUE(g.invmode);
    EXPECT_EQ(g.spelltosee, 7);
    EXPECT_FALSE(workedOut()) << "the player's bonuses are left alone";
    OpenUI();
    EXPECT_FALSE(g.invmode);
    EXPECT_FALSE(g.showenemy);
}

TEST_F(OpenUITest, AnEmptyBookStillOpens)
{
    GameState& g = G();
    g.player.spellbook.fill(false);
    g.spelltosee = 3;
    // With no known card the screen still opens; the test asserts nothing about spelltosee.
    OpenUI();
    EXPECT_TRUE(g.invmode);
    EXPECT_TRUE(g.intren);
}

using mf::test::at;
using mf::test::Pt;
using mf::test::size;

// The whole interface in a scene of its own, with the buttons defined and the
// character screen open on a 1024 x 768 view.
class SheetTest : public mf::test::GameTest {
protected:
    SheetTest()
    {
        // Fixed metrics must be in place before the interface objects are built so text sizes do
        // not depend on a real font.
        scene::setFontMetrics(&metrics);
        GameState& g = G();
        for (int i = 0; i <= 400; ++i)
            g.strarr[i] = QString("s%1").arg(i);
        for (int i = 0; i <= 100; ++i)
            g.cpeids[i] = QString("cpe%1").arg(i);
        attachWorldScene(sc);
        buildInterfaceObjects(sc);
        prepareuiobjects();
        g.scrn = {1024, 768};
        definebutsets();
        g.invmode = true;
        g.intren = true;
        // Message boxes are captured into boxes rather than shown, and the destructor removes the
        // hook.
        forms::setMessageHook([this](const QString& m) { boxes << m; });
    }
    ~SheetTest() override
    {
        forms::setMessageHook({});
        detachInterfaceObjects();
        detachWorldScene();
        scene::setFontMetrics(nullptr);
    }
    // A perk whose panel shows nothing but the header and the coded effect.
    static void plainPerk(int id, const QString& name)
    {
        perk& p = G().bperks[id];
        p = perk{};
        p.enabled = true;
        p.name = name;
        // -1 here means no required perk, no required race and no card, so the panel shows no row
        // for them.
        p.recperk = p.recrace = p.addcard = -1;
    }

    scene::FixedFontMetrics metrics;
    scene::Scene sc;
    QStringList boxes;
};

TEST_F(SheetTest, PlayerSheetShowsBaseValuesWithTheirBonusMarks)
{
    GameState& g = G();
    Hud& u = hud();
    character& p = g.player;
    p.name = "Hero";
    p.lvl = 3;
    p.bstr = p.bint = 12;
    p.bspd = 5;
    p.bonuspoints = 2;
    p.xp = 10;
    p.xpreq = 50;
    loot& ring = g.itms[3];
    ring.count = 1;
    ring.lb_str = 3;
    ring.lb_int = -2;

    // Strength shows its base value 12 with the ring's +3 as a mark, while p.strength holds the
    // worked-out 15; speed has no bonus and so no mark.
    RefreshCharacterScreen();

    EXPECT_EQ(u.char_name->text(), "Hero (s91 s95 3)");
    EXPECT_EQ(u.char_strength->text(), "s36: 12 +3");
    EXPECT_EQ(u.char_intelligence->text(), "s37: 12 -2");
    EXPECT_EQ(u.char_speed->text(), "s38: 5");
    EXPECT_EQ(u.char_magic->text(), "s43: 0");
    EXPECT_EQ(u.char_bp->text(), "s44: 2");
    EXPECT_EQ(u.char_xp->text(), "s45: 10/50");
    EXPECT_EQ(u.char_effects->text(), "") << "effects are listed in battle only";
    EXPECT_EQ(p.strength, 15) << "the effective values are worked out first";

    // Rows of 30 pixels below the sheet's top (30), the icons beside them.
    EXPECT_EQ(at(u.char_name), (Pt{45, 60}));
    EXPECT_EQ(at(u.char_strength), (Pt{55, 90}));
    EXPECT_EQ(at(u.char_endurence), (Pt{55, 180}));
    EXPECT_EQ(at(u.char_sword), (Pt{55, 240}));
    EXPECT_EQ(at(u.char_magic), (Pt{55, 330}));
    EXPECT_EQ(at(u.char_bp), (Pt{55, 390}));
    EXPECT_EQ(at(u.char_xp), (Pt{55, 420}));
    EXPECT_EQ(at(u.char_effects), (Pt{55, 480}));
    // Each icon sits 10 pixels below its row, e.g. icon 1 at 100 beside strength at 90 and icon 8
    // at 340 beside magic at 330.
    EXPECT_EQ(at(u.icon[1]), (Pt{30, 100}));
    EXPECT_EQ(at(u.icon[5]), (Pt{30, 250}));
    EXPECT_EQ(at(u.icon[8]), (Pt{30, 340}));
    EXPECT_EQ(size(u.icon[8]), (Pt{30, 30}));
    EXPECT_EQ(u.icon[6]->materialName(), "ico_bow");
    for (scene::HudText* t : {u.char_name, u.char_strength, u.char_bp, u.char_effects})
        EXPECT_EQ(t->font(), scene::HudFont::Large);

    // The sheet under everything of its layer, the name over everything of its own.
    EXPECT_EQ(u.csbackground->indexInParent(), 0);
    EXPECT_EQ(u.char_name->indexInParent(), int(u.char_name->parent()->children().size()) - 1);
    // After a refresh intren is cleared and the form font size is 25.
    EXPECT_EQ(g.formfontsize, 25);
    EXPECT_FALSE(g.intren);
    EXPECT_FALSE(u.charpic->visible());
    EXPECT_FALSE(u.spellbook_txt->visible());
    ASSERT_NE(u.bpart[1], nullptr) << "the portrait is built";
    EXPECT_TRUE(u.bpart[1]->visible());
}

TEST_F(SheetTest, EffectsAreListedInBattleInTheirOrder)
{
    GameState& g = G();
    g.btlmode = true;
    // Effects are listed by index: 3 before 7 although 7 was set first, and e[9] at 0 is left out.
    g.player.e[7] = 1;
    g.player.e[3] = 2;
    g.player.e[9] = 0;
    RefreshCharacterScreen();
    EXPECT_EQ(hud().char_effects->text(), "s236\r\n - " + GetETypeName(3, g.strarr) + "\r\n - " +
                                              GetETypeName(7, g.strarr) + "\r\n");
}

TEST_F(SheetTest, EnemyViewShowsTheMonsterInPlaceOfThePortrait)
{
    GameState& g = G();
    Hud& u = hud();
    g.btlmode = true;
    g.player.bstr = 12;
    g.itms[3].count = 1;
    g.itms[3].lb_str = 3;
    // The player's sheet is drawn first so the enemy view below must replace its portrait, points
    // and experience.
    RefreshCharacterScreen();

    character& e = g.enemy;
    e.name = "Rat";
    e.spec = 3;
    e.lvl = 2;
    e.strength = 7;
    e.magic = 4;
    e.e[5] = 1;
    e.perks[4] = true;
    u.monster_img->setMaterialName("mon_rat");
    g.showenemy = true;
    g.intren = true;
    LayoutButtons();
    RefreshCharacterScreen();

    EXPECT_EQ(u.char_name->text(), "Rat (s94 s95 2)");
    EXPECT_EQ(u.char_strength->text(), "s36: 7");
    EXPECT_EQ(u.char_magic->text(), "s43: 4");
    EXPECT_EQ(u.char_bp->text(), "");
    EXPECT_EQ(u.char_xp->text(), "");
    // Only the enemy's own effect 5 is listed; the points and experience rows are emptied rather
    // than kept from the player.
    EXPECT_EQ(u.char_effects->text(), "s236\r\n - " + GetETypeName(5, g.strarr) + "\r\n");
    for (int i = 1; i <= 9; ++i) {
        if (u.bpart[i]) {
            EXPECT_FALSE(u.bpart[i]->visible()) << i;
        }
    }
    EXPECT_TRUE(u.charpic->visible());
    EXPECT_EQ(u.charpic->materialName(), "mon_rat");
    const gamebutton& b30 = g.gbtnv[30];
    EXPECT_TRUE(u.spellbook_txt->visible());
    EXPECT_EQ(u.spellbook_txt->text(), "s169");
    // The label is placed from button 30: 70 pixels left of it and 135 above.
    EXPECT_EQ(at(u.spellbook_txt), (Pt{b30.x - 60.0 - 10, b30.y - 100.0 - 35}));
    // The enemy's perks take the icon column.
    EXPECT_TRUE(u.perkicon[0]->visible());
    EXPECT_EQ(u.perkicon[0]->materialName(), "perkico_4");
    EXPECT_FALSE(u.perkicon[1]->visible());
}

TEST_F(SheetTest, ActiveItemSquareAndNameStayHiddenForTheButtonLayout)
{
    GameState& g = G();
    Hud& u = hud();
    struct Case {
        int pitem;
        QString name, overridename;
        int count;
        QString shown, material;
    };
    // A count shows in parentheses after the name, an override name replaces both, and item 5000
    // outside the table gives an empty name but still the material itm_5000.
    for (const Case& c : std::vector<Case>{{4, "Torch", "", 3, "Torch (3)", "itm_4"},
                                           {4, "Torch", "Brand", 1, "Brand", "itm_4"},
                                           {5000, "", "", 0, "", "itm_5000"}}) {
        SCOPED_TRACE(c.shown.toStdString());
        g.pitem = c.pitem;
        if (c.pitem == 4) {
            g.itms[4].name = c.name;
            g.itms[4].overridename = c.overridename;
            g.itms[4].count = c.count;
        }
        RefreshCharacterScreen();
        EXPECT_EQ(u.aitem_name->text(), c.shown);
        EXPECT_EQ(u.aitem->materialName(), c.material);
        EXPECT_EQ(size(u.aitem), (Pt{170, 170}));
        EXPECT_EQ(at(u.aitem), (Pt{445, 205}));
        EXPECT_EQ(at(u.aitem_name), (Pt{360, 110}));
        // Whatever the item, its square and name keep their size and place but stay hidden.
        EXPECT_FALSE(u.aitem->visible());
        EXPECT_FALSE(u.aitem_name->visible());
    }
}

TEST_F(SheetTest, PerkIconsStepDownBesideTheSheet)
{
    GameState& g = G();
    Hud& u = hud();
    struct Case {
        std::vector<int> owned;
        int step;
    };
    // Three perks step 70 pixels apart and nine perks 64, so the column is expected to tighten as
    // more perks are owned.
    for (const Case& c : std::vector<Case>{{{2, 5, 40}, 70}, {{0, 1, 2, 3, 4, 5, 6, 7, 100}, 64}}) {
        SCOPED_TRACE(c.owned.size());
        character ch;
        for (int i : c.owned) {
            ch.perks[i] = true;
            g.bperks[i].name = QString("perk%1").arg(i);
        }
        formperkvisuals(ch);
        const int n = int(c.owned.size());
        for (int k = 0; k < n; ++k) {
            const int y = 60 + c.step * k;
            EXPECT_TRUE(u.perkicon[k]->visible());
            EXPECT_EQ(at(u.perkicon[k]), (Pt{540, double(y)}));
            EXPECT_EQ(size(u.perkicon[k]), (Pt{35, 35}));
            EXPECT_EQ(u.perkicon[k]->materialName(), QString("perkico_%1").arg(c.owned[k]));
            // Half-pixel edges round to even.
            const tooltiparea& a = g.tta[k];
            EXPECT_EQ(a.x1, 522);
            EXPECT_EQ(a.x2, 558);
            EXPECT_EQ(a.y1, y % 2 ? y - 17 : y - 18);
            EXPECT_EQ(a.y2, y % 2 ? y + 17 : y + 18);
            EXPECT_EQ(a.text, QString("perk%1").arg(c.owned[k]));
        }
        // ttam holds the last filled index and the slot after it is left cleared, with x2 0.
        EXPECT_EQ(g.ttam, n - 1);
        EXPECT_FALSE(u.perkicon[n]->visible());
        EXPECT_EQ(g.tta[n].x2, 0);
    }

    // No perk: no icon, no rectangle, and the last index stays.
    g.ttam = 8;
    formperkvisuals(character{});
    EXPECT_FALSE(u.perkicon[0]->visible());
    EXPECT_EQ(g.tta[0].x2, 0);
    EXPECT_EQ(g.tta[0].text, "");
    EXPECT_EQ(g.ttam, 8);

    // Not while a game loads.
    character one;
    one.perks[9] = true;
    g.loadinprogress = true;
    formperkvisuals(one);
    EXPECT_FALSE(u.perkicon[0]->visible());
}

TEST_F(SheetTest, PerkPanelStandsBesideTheSheetWithAFixedWidth)
{
    GameState& g = G();
    Hud& u = hud();
    plainPerk(0, "First");
    g.showperks = true;
    for (int W : {1024, 1600}) {
        g.scrn = {W, 768};
        LayoutPerkPanel();
        EXPECT_TRUE(u.csperkbg->visible());
        EXPECT_TRUE(u.dcperked->visible());
        // The panel's size and centre are the same at 1024 and 1600 wide, so it does not follow
        // the screen width; 384 is half the 768 height.
        EXPECT_EQ(size(u.csperkbg), (Pt{469, 350}));
        EXPECT_EQ(at(u.csperkbg), (Pt{779.5, 384}));
    }
    EXPECT_EQ(at(u.perk_name), (Pt{560, 224}));
    EXPECT_EQ(at(u.perkdesc), (Pt{565, 254}));
    EXPECT_EQ(at(u.perkdesc2), (Pt{745, 254}));
    EXPECT_EQ(at(u.perkimage), (Pt{779.5, 154}));
    EXPECT_EQ(size(u.perkimage), (Pt{100, 100}));
    EXPECT_EQ(u.perkimage->materialName(), "perkico_0");

    // The lambdas change state in sequence: the enemy view, then no enemy view and no perks shown,
    // then perks shown with the sheet closed. Each alone must hide the panel.
    for (auto off : {+[] { G().showenemy = true; }, +[] { G().showenemy = false, G().showperks = false; },
                     +[] { G().showperks = true, G().invmode = false; }}) {
        off();
        LayoutPerkPanel();
        EXPECT_FALSE(u.csperkbg->visible());
        EXPECT_FALSE(u.dcperked->visible());
    }
}

TEST_F(SheetTest, PerkPanelColumnsLineUp)
{
    GameState& g = G();
    Hud& u = hud();
    g.showperks = true;
    g.deck[3].name = "Fireball";
    plainPerk(1, "Brawler");
    perk& p = g.bperks[2];
    p = perk{};
    p.enabled = true;
    p.name = "Everything";
    p.recst = 5, p.addst = 1;
    p.addin = 2;
    p.recagi = -3;
    p.recend = 4, p.addend = 4;
    p.recsw = 1;
    p.addbw = 7;
    p.recar = 2;
    p.addmg = 9;
    p.addcard = 3;
    p.recperk = 1;
    p.recrace = 2;
    p.addcoded = 4;
    g.currperk = 2;
    LayoutPerkPanel();
    EXPECT_EQ(u.perk_name->text(), "Everything");
    // Labels and values are matched line by line: a stat row shows "required  |  added". The card
    // row shows the deck card's name, the perk row shows the required perk's name, the race row
    // shows s93 for race 2, and the coded effect shows cpe4.
    EXPECT_EQ(u.perkdesc->text(), QStringList({"", "s36: ", "s37: ", "s38: ", "s39: ", "s40: ", "s41: ", "s42: ",
                                               "s43: ", "s194: ", "s179: ", "s182: ", "s177: "})
                                      .join("\r\n"));
    EXPECT_EQ(u.perkdesc2->text(), QStringList({"s172/s173", "5  |  1", "0  |  2", "-3  |  0", "4  |  4", "1  |  0",
                                                "0  |  7", "2  |  0", "0  |  9", "Fireball", "Brawler", "s93", "cpe4"})
                                       .join("\r\n"));
    EXPECT_EQ(u.perkimage->materialName(), "perkico_2");

    g.currperk = 1;
    LayoutPerkPanel();
    // A plain perk keeps only the header and its coded effect; addcoded left at 0 shows as cpe0.
    EXPECT_EQ(u.perkdesc->text(), "\r\ns177: ");
    EXPECT_EQ(u.perkdesc2->text(), "s172/s173\r\ncpe0");
}

// A reference outside its table shows as nothing (a coded effect as code 0)
// instead of reading past the table.
TEST_F(SheetTest, PerkPanelReferencesOutsideTheirTables)
{
    GameState& g = G();
    Hud& u = hud();
    g.showperks = true;
    struct Case {
        int addcoded, addcard, recperk, recrace;
        QString values;
    };
    int id = 10;
    // Only -1 leaves a row out. An out-of-table card or perk such as 1001, -2 or 101 keeps an
    // empty row, as the last two cases show with their blank lines. A coded effect of 101 or -7
    // shows as cpe0 while 100 shows as cpe100.
    for (const Case& c : std::vector<Case>{{-1, -1, -1, -1, "s172/s173\r\ncpe0"},
                                           {101, -1, -1, -1, "s172/s173\r\ncpe0"},
                                           {-7, -1, -1, -1, "s172/s173\r\ncpe0"},
                                           {100, 1001, -1, -1, "s172/s173\r\n\r\ncpe100"},
                                           {0, -2, 101, 9,
                                            "s172/s173\r\n\r\n\r\n" + GetEClassName(9, g.strarr) + "\r\ncpe0"}}) {
        plainPerk(id, QString("p%1").arg(id));
        perk& p = g.bperks[id];
        p.addcoded = c.addcoded;
        p.addcard = c.addcard;
        p.recperk = c.recperk;
        p.recrace = c.recrace;
        g.currperk = id++;
        LayoutPerkPanel();
        EXPECT_EQ(u.perkdesc2->text(), c.values) << id - 1;
    }

    // A perk index outside the table shows perk 0.
    plainPerk(0, "Zero");
    g.currperk = 300;
    LayoutPerkPanel();
    EXPECT_EQ(u.perk_name->text(), "Zero");
}

TEST_F(SheetTest, PerkNameColourIsSetOnlyWhenTheNameChanges)
{
    GameState& g = G();
    Hud& u = hud();
    g.showperks = true;
    for (int i = 0; i <= 3; ++i)
        plainPerk(i, QString("perk%1").arg(i));
    g.player.perks[1] = true;
    g.bperks[3].recst = 50;
    // White marks a perk already owned, green one that can be taken and red one whose requirement
    // (recst 50) is not met.
    const QVector4D white(1, 1, 1, 1), green(0, 1, 0, 1), red(1, 0, 0, 1);

    struct Case {
        int perk;
        QVector4D colour;
    };
    // Showing perk 2 again after perk 3 must set green again, since the name changed in between.
    for (const Case& c : std::vector<Case>{{1, white}, {2, green}, {3, red}, {2, green}}) {
        g.currperk = c.perk;
        LayoutPerkPanel();
        EXPECT_EQ(u.perk_name->color(), c.colour) << c.perk;
    }

    // Taking the perk shown leaves it green until another perk is shown.
    g.perkpoints = 1;
    ClickGButton(18);
    ASSERT_TRUE(g.player.perks[2]);
    LayoutPerkPanel();
    // Taking perk 2 does not recolour it while its name stays shown; it turns white only after
    // another perk was shown in between.
    EXPECT_EQ(u.perk_name->color(), green);
    g.currperk = 1;
    LayoutPerkPanel();
    g.currperk = 2;
    LayoutPerkPanel();
    EXPECT_EQ(u.perk_name->color(), white);
}

TEST_F(SheetTest, TakingAPerkTellsWhyItCannot)
{
    GameState& g = G();
    plainPerk(5, "Strong");
    g.bperks[5].recst = 50;
    g.currperk = 5;
    g.perkpoints = 1;
    // The strength requirement is not met, so nothing is taken, the point is kept and a notice is
    // queued without a message box.
    ClickGButton(18);
    EXPECT_FALSE(g.player.perks[5]);
    EXPECT_EQ(g.perkpoints, 1);
    const rqftp& notice = g.rqfpool[1];
    EXPECT_TRUE(notice.active);
    EXPECT_EQ(notice.ttl_text, "s183");
    EXPECT_EQ(notice.main_text, "s175");
    EXPECT_TRUE(boxes.isEmpty());

    g.perkpoints = 0;
    ClickGButton(18);
    // With no perk points the refusal comes as a message box instead.
    EXPECT_EQ(boxes, QStringList{"s171"});
}

} // namespace

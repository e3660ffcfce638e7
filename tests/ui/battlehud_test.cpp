#include "ui/battlehud.h"

#include "core/gamestate.h"
#include "platform/scene/fonts.h"
#include "support/hudpoints.h"
#include "support/testgame.h"
#include "game/buttons.h"
#include "ui/explorehud.h"
#include "ui/hud.h"
#include "world/levelscene.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace mf;

namespace {

using mf::test::at;
using mf::test::Pt;
using mf::test::size;

// The whole interface in a scene of its own, with the buttons defined and a
// battle running against a full-health monster.
class BattleHudTest : public mf::test::GameTest {
protected:
    BattleHudTest()
    {
        scene::setFontMetrics(&metrics);
        for (int i = 0; i <= 400; ++i)
            G().strarr[i] = QString("s%1").arg(i);
        attachWorldScene(sc);
        buildInterfaceObjects(sc);
        prepareuiobjects();
        GameState& g = G();
        g.btlmode = true;
        g.gmmode = true;
        g.player.hp = g.player.hpmax = 20;
        g.player.mana = g.player.manamax = 10;
        g.enemy.name = "Rat";
        g.enemy.spec = 3;
        g.enemy.hp = 4;
        g.enemy.hpmax = 8;
        g.ucn = g.ucn2 = -1;
        for (int i = 0; i <= 5; ++i)
            g.player.hand[i] = i + 1;
        setScreen(1024, 768, 0);
    }
    ~BattleHudTest() override
    {
        detachInterfaceObjects();
        detachWorldScene();
        scene::setFontMetrics(nullptr);
    }
    // The hand-card size follows cardmod as it stands when the buttons are defined.
    void setScreen(int w, int h, int cardmod)
    {
        G().scrn = {w, h};
        G().cardmod = cardmod;
        definebutsets();
        LayoutButtons();
    }
    void frames(int n, double dt)
    {
        for (int i = 0; i < n; ++i)
            LayoutBattleHud(dt);
    }
    std::vector<scene::Object*> battleObjects() const
    {
        const Hud& u = hud();
        return {u.monster_img,   u.monster_name,  u.player_hp,        u.player_mp,   u.battle_message,
                u.trbg,          u.pl_hpbar,      u.pl_mpbar,         u.monster_hpbar, u.pl_hpbar_bg,
                u.pl_mpbar_bg,   u.monster_hpbar_bg, u.usedcard,      u.usedcard2};
    }

    scene::FixedFontMetrics metrics;
    scene::Scene sc;
};

TEST_F(BattleHudTest, ScreenFollowsTheHandAtEverySizeAndCardSize)
{
    // hpY: 5 under the hand; the hit-point line itself stands 3 higher. inset:
    // the name's distance in from the picture's corner, clear of its frame.
    struct Row {
        int W, H, cardmod;
        double S, hpX, hpY, barW, inset;
    };
    const std::vector<Row> rows = {
        {1024, 768, -20, 428, 92, 663, 560, 17},  {1024, 768, 0, 398, 32, 653, 640, 16},
        {1024, 768, 50, 323, -118, 628, 840, 13}, {1920, 1080, -20, 740, 540, 975, 560, 30},
        {1920, 1080, 0, 710, 480, 965, 640, 28},  {1920, 1080, 50, 635, 330, 940, 840, 25},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.W << "x" << r.H << " cardmod " << r.cardmod);
        setScreen(r.W, r.H, r.cardmod);
        const Hud& u = hud();
        u.monster_img->setSize(10, 10);
        G().bmsg = "first\r\nsecond";
        frames(20, 0.1);
        const double cx = r.W / 2.0;

        EXPECT_EQ(size(u.monster_img), (Pt{r.S, r.S}));
        EXPECT_EQ(at(u.monster_img), (Pt{cx, r.S / 2}));
        EXPECT_EQ(at(u.monster_name), (Pt{cx - r.S / 2 + r.inset, r.inset}));
        EXPECT_EQ(u.monster_name->text(), "Rat - s94 (s48: 4/8)");
        EXPECT_EQ(at(u.player_hp), (Pt{r.hpX, r.hpY - 3}));
        EXPECT_EQ(u.player_hp->text(), "s48:20/20");
        EXPECT_EQ(at(u.player_mp), (Pt{r.hpX, r.hpY + 10}));
        EXPECT_EQ(u.player_mp->text(), "s49:10/10");
        EXPECT_EQ(at(u.battle_message), (Pt{10, r.hpY + 25}));
        EXPECT_EQ(u.battle_message->text(), "first\r\nsecond");
        EXPECT_EQ(at(u.trbg), (Pt{cx, r.H / 2.0}));
        EXPECT_EQ(size(u.trbg), (Pt{double(r.W), double(r.H)}));

        EXPECT_EQ(at(u.pl_hpbar_bg), (Pt{cx, r.hpY + 2}));
        EXPECT_EQ(size(u.pl_hpbar_bg), (Pt{r.barW, 10}));
        EXPECT_EQ(at(u.pl_mpbar_bg), (Pt{cx, r.hpY + 15}));
        EXPECT_EQ(size(u.pl_mpbar_bg), (Pt{r.barW, 10}));
        EXPECT_EQ(at(u.monster_hpbar_bg), (Pt{cx, r.inset + 32.5}));
        EXPECT_EQ(size(u.monster_hpbar_bg), (Pt{r.S, 15}));

        // The name keeps off the picture's frame (the pack draws it 7 of every
        // 256 pixels wide); the hit-point and mana lines and their bars keep
        // apart, and the hit-point bar keeps under the hand.
        const double frame = r.S * 8 / 256;
        EXPECT_GE(at(u.monster_name).x, cx - r.S / 2 + frame);
        EXPECT_GE(at(u.monster_name).y, frame);
        EXPECT_GE(at(u.player_mp).y - at(u.player_hp).y, scene::fontPixelHeight(scene::HudFont::Small));
        EXPECT_LT(at(u.pl_hpbar_bg).y + 5, at(u.pl_mpbar_bg).y - 5);
        const gamebutton& b10 = G().gbtnv[10];
        EXPECT_GT(at(u.pl_hpbar_bg).y - 5, b10.y + b10.h / 2.0);
        // Full bars fill their backgrounds; the monster's half bar hugs the left.
        EXPECT_EQ(at(u.pl_hpbar), at(u.pl_hpbar_bg));
        EXPECT_EQ(size(u.pl_mpbar), size(u.pl_mpbar_bg));
        EXPECT_EQ(size(u.monster_hpbar), (Pt{r.S / 2, 15}));
        EXPECT_EQ(at(u.monster_hpbar), (Pt{cx - r.S / 4, r.inset + 32.5}));

        for (scene::Object* o : battleObjects()) {
            if (o != u.usedcard && o != u.usedcard2) {
                EXPECT_TRUE(o->visible()) << o->name().toStdString();
            }
        }
        EXPECT_FALSE(u.usedcard->visible());
    }
}

// n distinct nine-letter words: p01aaaaaa p02aaaaaa ...
QString words(QChar tag, int from, int to)
{
    QStringList w;
    for (int i = from; i <= to; ++i)
        w << tag + QString("%1aaaaaa").arg(i, 2, 10, QChar('0'));
    return w.join(' ');
}

TEST_F(BattleHudTest, MessageWrapsClearOfTheButtonsAndKeepsTheLatestLineWhole)
{
    // Fake metrics: 7 pixels a letter, rows 13 apart. At 1024 x 768 the message
    // starts at y 678; its rows beside End turn, Escape and View enemy (down to
    // y 718) hold ten of these words, the rows under them fourteen (at full width).
    struct Row {
        const char* name;
        int W, H;
        bool hpLine; // the exploration's hit-point line still shows at the bottom left
        QString player, monster;
        int rows;
        QString shown; // what is left of the player's line
        double scale = 1; // how narrow the message is drawn
    };
    const QString longWord(250, 'x');
    const std::vector<Row> rows = {
        {"short lines stay", 1024, 768, true, "first", "second", 2, "first"},
        {"the player's line wraps beside the buttons", 1024, 768, true, words('p', 1, 25), words('m', 1, 5), 4,
         words('p', 1, 25)},
        {"a message that fits above the hit-point line leaves it", 1024, 768, true, words('p', 1, 40),
         words('m', 1, 5), 5, words('p', 1, 40)},
        {"rows under the buttons run to the edge", 1024, 768, false, words('p', 1, 45), words('m', 1, 5), 6,
         words('p', 1, 45)},
        {"what the whole band cannot hold is drawn narrower, every word kept", 1024, 768, false,
         words('p', 1, 60), words('m', 1, 12), 6, words('p', 1, 60), 0.9},
        {"past the narrowest the oldest rows give way to the latest line", 1024, 768, false, words('p', 1, 100),
         words('m', 1, 12), 6, words('p', 40, 100), 0.75},
        {"a word wider than a row is cut", 1024, 768, true, longWord, "second", 4, longWord},
        {"a wide view", 1920, 1080, true, words('p', 1, 40), words('m', 1, 5), 4, words('p', 1, 40)},
    };
    const Hud& u = hud();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setScreen(r.W, r.H, 0);
        LayoutExplorationHud();
        G().bmsg = r.player + "\r\n" + r.monster;
        frames(1, 0.01);
        // A message too long to end above the hit-point line takes its band,
        // and the line gives way.
        LayoutExplorationHud();
        EXPECT_EQ(u.PL_HPMP->visible(), r.hpLine);

        const QStringList shown = u.battle_message->text().split("\r\n");
        ASSERT_EQ(shown.size(), r.rows) << u.battle_message->text().toStdString();
        EXPECT_NEAR(u.battle_message->xScale(), r.scale, 1e-6);
        // Nothing lost or reordered but the oldest rows, and the monster's line
        // starts a row of its own below the player's.
        EXPECT_EQ(shown.join(' ').remove(' '), QString(r.shown + r.monster).remove(' '));
        qsizetype monsterRow = 0;
        while (monsterRow < shown.size() && !shown[monsterRow].startsWith(r.monster.left(3)))
            ++monsterRow;
        ASSERT_GT(monsterRow, 0);
        ASSERT_LT(monsterRow, shown.size());
        EXPECT_EQ(shown.mid(monsterRow).join(' '), r.monster);

        // Every row stays in the view, under none of the visible buttons and
        // above the hit-point line.
        const QPointF at = u.battle_message->position();
        const double bottom = r.hpLine ? u.PL_HPMP->position().y() : r.H;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QRectF row(at.x(), at.y() + 13 * i, metrics.textWidth(scene::HudFont::Small, shown[i]) * r.scale, 13);
            EXPECT_LE(row.right(), r.W) << i;
            EXPECT_LE(row.bottom(), bottom) << i;
            for (int id = 0; id <= 52; ++id) {
                const gamebutton& b = G().gbtnv[id];
                if (b.visible) {
                    EXPECT_FALSE(row.intersects(QRectF(b.x - b.w / 2.0, b.y - b.h / 2.0, b.w, b.h))) << i << " " << id;
                }
            }
        }
    }
}

// The monster's line stays inside its picture (398 wide at 1024 x 768, the line
// starting 16 in): the large font (10 a letter) while it fits, then the small
// one (7), then narrower, and past the narrowest the name gives up its end.
TEST_F(BattleHudTest, MonsterLineFitsInsideThePicture)
{
    struct Row {
        const char* name;
        QString monster;
        int hp, hpmax;
        scene::HudFont font;
        double scale;
        QString shown;
    };
    const QString n20(20, 'n'), n40(40, 'n'), n90(90, 'n');
    const std::vector<Row> rows = {
        {"fits in the large font", "Rat", 4, 8, scene::HudFont::Large, 1, "Rat - s94 (s48: 4/8)"},
        {"too wide for the large font", n20, 4, 8, scene::HudFont::Small, 1, n20 + " - s94 (s48: 4/8)"},
        {"three-digit hit points in the small font, narrower", n40, 125, 125, scene::HudFont::Small, 366.0 / 7 / 61,
         n40 + " - s94 (s48: 125/125)"},
        {"past the narrowest the name loses its end", n90, 125, 125, scene::HudFont::Small, 0.75,
         QString(47, 'n') + QChar(0x2026) + " - s94 (s48: 125/125)"},
    };
    const Hud& u = hud();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        G().enemy.name = r.monster;
        G().enemy.hp = r.hp;
        G().enemy.hpmax = r.hpmax;
        frames(1, 0.01);
        const scene::HudText* t = u.monster_name;
        EXPECT_EQ(t->text().toStdString(), r.shown.toStdString());
        EXPECT_EQ(t->font(), r.font);
        EXPECT_NEAR(t->xScale(), r.scale, 1e-4);
        const double right = at(t).x + metrics.textWidth(r.font, t->text()) * t->xScale();
        EXPECT_LE(right, 512 + 398 / 2 - 16);
    }
}

TEST_F(BattleHudTest, PictureGrowsFromItsStartSizeAndStopsAtTheRoomAboveTheHand)
{
    const Hud& u = hud();
    u.monster_img->setSize(10, 10);
    frames(1, 0.1);
    EXPECT_EQ(size(u.monster_img), (Pt{110, 110}));
    frames(2, 0.1);
    EXPECT_EQ(size(u.monster_img), (Pt{310, 310}));
    frames(1, 0.1);
    EXPECT_EQ(size(u.monster_img), (Pt{398, 398}));
    // A smaller window takes it down at once.
    setScreen(800, 600, 0);
    frames(1, 0.1);
    EXPECT_EQ(size(u.monster_img), (Pt{230, 230}));
}

TEST_F(BattleHudTest, PlayedCardsFlyToTheirEdgesAndShowTheirFaces)
{
    GameState& g = G();
    const Hud& u = hud();
    g.ucn = 12;
    g.ucn2 = 3;
    g.ucf1 = {512, 199, 512, 199, 0, 0};
    g.ucf2 = {102, 538, 102, 538, 0, 0};
    frames(1, 0.01);
    EXPECT_TRUE(g.cimx1);
    EXPECT_TRUE(g.cimx2);
    EXPECT_EQ(at(u.usedcard), (Pt{g.ucf1.x, g.ucf1.y}));
    EXPECT_EQ(u.usedcard->materialName(), "card_12_0");
    EXPECT_EQ(u.usedcard2->materialName(), "card_3_0");
    EXPECT_EQ(size(u.usedcard2), (Pt{140, 220}));
    EXPECT_TRUE(u.usedcard->visible());
    EXPECT_TRUE(u.usedcard2->visible());

    frames(100, 0.01);
    EXPECT_FALSE(g.cimx1);
    EXPECT_FALSE(g.cimx2);
    EXPECT_EQ(at(u.usedcard), (Pt{75, 384}));
    EXPECT_EQ(at(u.usedcard2), (Pt{949, 384}));

    // A landed card stays; none on a side hides that side's sprite.
    g.ucn = -1;
    frames(1, 0.01);
    EXPECT_FALSE(u.usedcard->visible());
    EXPECT_TRUE(u.usedcard2->visible());
}

TEST_F(BattleHudTest, BarsStayWithinTheirBackgroundsWhateverTheValues)
{
    GameState& g = G();
    const Hud& u = hud();
    frames(1, 1); // backgrounds placed, bars full
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        int hp, hpmax, mana, manamax, ehp, ehpmax;
        double startW, dt, hpW, mpW, monW;
    };
    // Player bars are 640 wide, the monster's 398.
    const std::vector<Row> rows = {
        {"no maximum", 5, 0, 5, 0, 5, 0, 300, 0.5, 0, 0, 0},
        {"below zero", -3, 10, -1, 10, -8, 8, 300, 0.5, 0, 0, 0},
        {"above the maximum", 30, 10, 15, 10, 9, 8, 0, 0.5, 640, 640, 398},
        {"half, long frame", 5, 10, 5, 10, 4, 8, 0, 0.5, 320, 320, 199},
        {"eases by 10 x dt", 10, 10, 0, 10, 8, 8, 0, 0.05, 320, 0, 199},
        {"not finite restarts", 10, 10, 5, 10, 8, 8, nan, 0, 640, 320, 398},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g.player.hp = r.hp;
        g.player.hpmax = r.hpmax;
        g.player.mana = r.mana;
        g.player.manamax = r.manamax;
        g.enemy.hp = r.ehp;
        g.enemy.hpmax = r.ehpmax;
        for (scene::HudSprite* b : {u.pl_hpbar, u.pl_mpbar, u.monster_hpbar})
            b->setWidth(float(r.startW));
        frames(1, r.dt);
        EXPECT_EQ(u.pl_hpbar->width(), r.hpW);
        EXPECT_EQ(u.pl_mpbar->width(), r.mpW);
        EXPECT_EQ(u.monster_hpbar->width(), r.monW);
        // Left-aligned: the player's bars start at the background's left edge, x 192.
        EXPECT_EQ(u.pl_hpbar->center().x(), 192 + r.hpW / 2);
        EXPECT_EQ(u.pl_mpbar->center().y(), 668);
    }
}

TEST_F(BattleHudTest, NewHandCardsShrinkOntoTheirButtonsThenHide)
{
    const Hud& u = hud();
    scene::HudSprite* z = u.cardind[2];
    z->setSize(280, 440);
    frames(1, 0.1);
    EXPECT_TRUE(z->visible());
    EXPECT_EQ(at(z), (Pt{432, 538})); // hand button 12
    EXPECT_EQ(z->materialName(), "card_3_0");
    EXPECT_EQ(size(z), (Pt{240, 400}));
    frames(5, 0.1);
    EXPECT_EQ(size(z), (Pt{140, 220}));
    EXPECT_TRUE(z->visible());
    frames(1, 0.1);
    EXPECT_FALSE(z->visible());
    for (int i = 0; i <= 5; ++i)
        EXPECT_FALSE(u.cardind[i]->visible()) << i;

    // The zoom waits while the hand is hidden (a card in flight).
    G().cimx1 = true;
    LayoutButtons();
    z->setSize(280, 440);
    frames(3, 0.1);
    EXPECT_FALSE(z->visible());
    EXPECT_EQ(size(z), (Pt{280, 440}));
}

TEST_F(BattleHudTest, ZoomEndsWhenTheCardSizeSettingChangedSinceStartUp)
{
    const Hud& u = hud();
    G().cardmod = -20; // the buttons stay 140 x 220
    scene::HudSprite* z = u.cardind[0];
    z->setSize(280, 440);
    frames(20, 0.1);
    EXPECT_FALSE(z->visible());
    EXPECT_EQ(size(z), (Pt{120, 200}));
}

TEST_F(BattleHudTest, HiddenOutsideBattleAndUnderTheSheetOrItemList)
{
    GameState& g = G();
    const Hud& u = hud();
    g.ucn = 5;
    g.ucf1 = {900, 100, 900, 100, 0, 0};
    u.cardind[1]->setSize(280, 440);
    frames(1, 0.01);
    ASSERT_TRUE(u.usedcard->visible());
    ASSERT_TRUE(u.cardind[1]->visible());

    for (bool* flag : {&g.invmode, &g.itemlistmode}) {
        *flag = true;
        const double x = g.ucf1.x;
        frames(1, 0.01);
        for (scene::Object* o : battleObjects())
            EXPECT_FALSE(o->visible()) << o->name().toStdString();
        EXPECT_FALSE(u.cardind[1]->visible());
        EXPECT_LT(g.ucf1.x, x); // the card goes on flying underneath
        *flag = false;
    }

    g.btlmode = false;
    const double x = g.ucf1.x;
    frames(1, 0.01);
    for (scene::Object* o : battleObjects())
        EXPECT_FALSE(o->visible()) << o->name().toStdString();
    for (int i = 0; i <= 5; ++i)
        EXPECT_FALSE(u.cardind[i]->visible()) << i;
    EXPECT_EQ(g.ucf1.x, x); // and waits outside battle

    g.btlmode = true;
    frames(1, 0.01);
    EXPECT_TRUE(u.monster_img->visible());
    EXPECT_TRUE(u.usedcard->visible());
}

} // namespace

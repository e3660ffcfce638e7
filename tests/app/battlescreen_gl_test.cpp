// The battle screen in the real window at 1024 x 768 over the built pack: the
// monster's picture growing in, the bars, a played card landing with a number
// rising over the monster, the monster's card, an effect icon and the icons of
// the queued battles. The frames are kept for a person to look at.
#include "app/gamewindowtest.h"

#include "core/config.h"
#include "core/contentfiles.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/scene/fonts.h"
#include "rules/battle.h"
#include "ui/battledisplay.h"
#include "ui/requestform.h"
#include "world/loaderhud.h"

#include <QTest>

using namespace mf;

namespace {

class BattleScreenGlTest : public mf::test::GameWindowTest {
protected:
    BattleScreenGlTest() : GameWindowTest(QStringLiteral("battlescreen_gl_test")) {}

    static bool near(double a, double b, double tol = 1.0) { return std::abs(a - b) <= tol; }
    static bool at(const scene::HudSprite* s, double x, double y, double tol = 1.0)
    {
        return s && near(s->center().x(), x, tol) && near(s->center().y(), y, tol);
    }
};

TEST_F(BattleScreenGlTest, ASeededBattleAgainstAFixedMonster)
{
    openWindow();
    ASSERT_FALSE(HasFatalFailure());
    w->resize(1024, 768);
    ASSERT_TRUE(waitFor([this] { return w->view()->width() == 1024 && w->view()->height() == 768; }));
    putOnStartMap();
    GameState& g = G();
    character& p = g.player;
    p.name = QStringLiteral("Tester");
    p.lvl = 3;
    p.strength = p.intelligence = p.speed = p.endurance = 60;
    p.sword = p.bow = p.magic = p.armor = 60;
    p.hpmax = p.hp = 300;
    p.manamax = p.mana = 60;
    for (int c : {1, 7, 10})
        p.spellbook[c] = p.spellen[c] = true;
    for (int& v : g.battlelist)
        v = -2;
    g.hpkept = g.mpkept = -1;
    ASSERT_TRUE(waitFor([] { return !G().lip; }));

    seedRandom(7);
    StartBattle(3);
    ASSERT_TRUE(g.btlmode) << errors.join("\n").toStdString();
    AddToBL(-1);
    AddToBL(3);
    // A running effect on the player shows its icon in the right-hand column.
    g.player.e[5] = 3;
    g.player.estr[5] = 2;

    const Hud& h = hud();
    // The picture grows in to its full size at the top.
    ASSERT_TRUE(waitFor([&h] { return h.monster_img->width() >= 398; })) << h.monster_img->width();
    EXPECT_EQ(h.monster_img->materialName(), "mon_3");
    EXPECT_TRUE(at(h.monster_img, 512, 199)) << h.monster_img->center().x() << "," << h.monster_img->center().y();
    EXPECT_FLOAT_EQ(h.monster_img->width(), 398);
    EXPECT_FLOAT_EQ(h.monster_img->height(), 398);
    // The player's bars ease to their full width.
    ASSERT_TRUE(waitFor([&h] { return near(h.pl_hpbar->width(), 640); })) << h.pl_hpbar->width();
    EXPECT_NEAR(h.pl_hpbar->center().x(), 512, 1);
    // The queue's icons stand down the picture's right side.
    ASSERT_TRUE(waitFor([&h] { return h.ico_battlelist[1]->visible(); }));
    EXPECT_EQ(h.ico_battlelist[0]->materialName(), "unknown");
    EXPECT_EQ(h.ico_battlelist[1]->materialName(), "mon_3");
    const double right = h.monster_img->center().x() + h.monster_img->width() / 2;
    EXPECT_GT(h.ico_battlelist[0]->center().x(), right - h.ico_battlelist[0]->width());
    EXPECT_LT(h.ico_battlelist[0]->center().y(), h.ico_battlelist[1]->center().y());
    // The player's effect icon.
    const scene::HudSprite* icon = loaderHud().effstate[0][1];
    ASSERT_TRUE(waitFor([icon] { return icon->visible(); }));
    // Under the top-right corner's ornament, not on it.
    EXPECT_TRUE(at(icon, 1008, 110)) << icon->center().x() << "," << icon->center().y();
    shot("start");

    // The player's turn: a hand card is played, flies and lands at the right edge.
    ASSERT_TRUE(waitFor([&g] { return g.turn == 0 && !g.cimx1 && !g.cimx2 && g.gbtnv[10].visible; }, 480));
    click(10);
    ASSERT_TRUE(waitFor([&g] { return g.cimx2; }, 120));
    ASSERT_TRUE(waitFor([&g] { return !g.cimx2; }, 480));
    EXPECT_TRUE(h.usedcard2->visible());
    EXPECT_TRUE(at(h.usedcard2, 949, 384)) << h.usedcard2->center().x() << "," << h.usedcard2->center().y();
    // A red number rises over the monster.
    bool redOverMonster = false;
    for (const scene::HudText* t : h.dmpops)
        if (t && t->visible() && t->color().x() == 1 && t->color().y() == 0 &&
            std::abs(t->position().x() - h.monster_img->center().x()) < 200)
            redOverMonster = true;
    EXPECT_TRUE(redOverMonster);
    shot("player_card");

    // The monster answers: its card lands at the left edge.
    ASSERT_TRUE(waitFor([&g] { return g.cimx1 || !g.btlmode; }, 240));
    ASSERT_TRUE(waitFor([&g] { return !g.cimx1; }, 480));
    if (g.btlmode) {
        EXPECT_TRUE(h.usedcard->visible());
        EXPECT_TRUE(at(h.usedcard, 75, 384)) << h.usedcard->center().x() << "," << h.usedcard->center().y();
        shot("monster_card");

        // Over the enemy's sheet no number shows; they fly on and show again after.
        click(31);
        ASSERT_TRUE(g.invmode && g.showenemy);
        AddDmgPop(0, QStringLiteral("9"), 0);
        run(2);
        int flying = 0;
        for (int i = 0; i <= 100; ++i) {
            flying += g.dmpop[i].enabled;
            EXPECT_FALSE(h.dmpops[i]->visible()) << i;
        }
        EXPECT_GT(flying, 0);
        shot("enemy_sheet");
        click(0);
        ASSERT_FALSE(g.invmode);
        run(2);
        for (int i = 0; i <= 100; ++i)
            EXPECT_EQ(h.dmpops[i]->visible(), g.dmpop[i].enabled) << i;

        // A long exchange wraps with the real font: every row in the view and
        // clear of the buttons; a reply that needs the bottom band takes it
        // from the hit-point line at the bottom left.
        const QString player = QStringLiteral(
            "Тестер применяет Похищение жизни. Тестер накладывает эффект Вампиризм — цель: Пещерная крыса на 1 ход. "
            "Тестер вытягивает 5 ед. здоровья у цели: Пещерная крыса. Тестер атакует. Цель: Пещерная крыса — урон: "
            "5 ед. Тестер восстанавливает здоровье: 5 ед.");
        const QString replies[] = {
            QStringLiteral("Пещерная крыса применяет Коготь. Пещерная крыса атакует. Цель: Тестер — урон: 3 ед."),
            QStringLiteral("Пещерная крыса применяет Укус. Пещерная крыса накладывает эффект Кровотечение — цель: "
                           "Тестер на 3 хода. Пещерная крыса атакует. Цель: Тестер — урон: 3 ед. Тестер теряет "
                           "здоровье от кровотечения: 2 ед."),
        };
        // The worst exchanges of the pack for the longest name the entry takes,
        // in wide letters: Life Drain, then the monster's card with its effect,
        // as the cards write them in each language.
        struct Exchange {
            const char* lang;
            int monster, card;
        };
        const Exchange worst[] = {{"ru", 0, 45}, {"en", 6, 30}};
        const character tester = g.player;
        const character foe = g.enemy;
        QList<QPair<QString, QString>> messages;
        for (const QString& monster : replies)
            messages.append({player, monster});
        for (const Exchange& x : worst) {
            g.lang = QLatin1String(x.lang);
            fillstrarr(g.lang, g.strarr);
            for (int id : {21, x.card})
                g.deck[id] = LoadCard(gamePath(QStringLiteral("cards/%1.crd").arg(id)), g.lang);
            g.player.name = QString(kMaxNameLength, QChar(u'\u0429'));
            // A strong caster: two-figure drains.
            g.player.magic = g.player.intelligence = 60;
            g.player.hand[0] = 21;
            g.enemy = g.monsters[x.monster];
            g.enemy.name = *ReadNameOverride(QStringLiteral("monsters"), g.lang, QString::number(x.monster));
            g.enemy.hand[0] = x.card;
            UseCard(0, 0, g.player, g.enemy);
            UseCard(0, 1, g.enemy, g.player);
            const QStringList lines = g.bmsg.split(QStringLiteral("\r\n"));
            ASSERT_EQ(lines.size(), 2);
            ASSERT_EQ(lines[0].count(g.player.name), 5) << lines[0].toStdString();
            ASSERT_EQ(lines[1].count(g.player.name), 2) << lines[1].toStdString();
            messages.append({lines[0], lines[1]});
        }
        g.player = tester;
        g.enemy = foe;
        for (const auto& [player, monster] : messages) {
            SCOPED_TRACE(monster.toStdString());
            g.bmsg = player + QStringLiteral("\r\n") + monster;
            run(2);
            const QStringList rows = h.battle_message->text().split(QStringLiteral("\r\n"));
            EXPECT_EQ(rows.join(QLatin1Char(' ')), player + QLatin1Char(' ') + monster);
            const scene::QtFontMetrics fm;
            const QPointF top = h.battle_message->position();
            const double bottom = h.PL_HPMP->visible() ? h.PL_HPMP->position().y() : 768;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const QRectF row(top.x(), top.y() + fm.lineHeight(scene::HudFont::Small) * i,
                                 fm.textWidth(scene::HudFont::Small, rows[i]) * h.battle_message->xScale(),
                                 scene::fontPixelHeight(scene::HudFont::Small));
                EXPECT_LE(row.right(), 1024) << i;
                EXPECT_LE(row.bottom(), bottom) << i;
                for (int id : {16, 17, 31}) {
                    const gamebutton& b = g.gbtnv[id];
                    EXPECT_FALSE(b.visible && row.intersects(QRectF(b.x - b.w / 2.0, b.y - b.h / 2.0, b.w, b.h)))
                        << i << " " << id;
                }
            }
            shot(monster.startsWith(QStringLiteral("Morrow")) ? "message_en" : "message_ru");
        }
        EXPECT_FALSE(h.PL_HPMP->visible());

        // The monster's line stays inside its picture, in either language, with
        // three-figure hit points too.
        for (const char* lang : {"ru", "en"}) {
            SCOPED_TRACE(lang);
            g.lang = QLatin1String(lang);
            fillstrarr(g.lang, g.strarr);
            g.enemy.name = *ReadNameOverride(QStringLiteral("monsters"), g.lang, QStringLiteral("0"));
            g.enemy.spec = 0;
            g.enemy.hp = g.enemy.hpmax = 125;
            run(2);
            const scene::HudText* t = h.monster_name;
            ASSERT_TRUE(t->text().startsWith(g.enemy.name)) << t->text().toStdString();
            const scene::QtFontMetrics fm;
            const double inset = 16;
            const double left = h.monster_img->center().x() - h.monster_img->width() / 2;
            EXPECT_GE(t->position().x(), left + inset);
            EXPECT_LE(t->position().x() + fm.textWidth(t->font(), t->text()) * t->xScale(),
                      left + h.monster_img->width() - inset);
            shot(lang == QLatin1String("ru") ? "monster_line_ru" : "monster_line_en");
        }
        g.enemy = foe;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(w->windowTitle().contains("Render errors")) << w->windowTitle().toStdString();
}

} // namespace

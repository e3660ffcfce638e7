// The character screen in the real window at 1024 x 768 over the built pack,
// played as a new player: a new game from the main menu, a name typed, the
// portrait changed, a point spent, perks looked at and taken, a sheet with an
// item's bonus, and in a battle the enemy's view with its cards. The frames are
// kept for a person to look at.
#include "app/gamewindowtest.h"

#include "core/config.h"
#include "core/random.h"
#include "platform/scene/fonts.h"
#include "rules/battle.h"
#include "ui/requestform.h"

#include <QTest>

using namespace mf;

namespace {

class CharScreenGlTest : public mf::test::GameWindowTest {
protected:
    CharScreenGlTest() : GameWindowTest(QStringLiteral("charscreen_gl_test")) {}

    QImage frame() const { return w->view()->grabFramebuffer(); }

    // Frames after the tick has rebuilt the sheet and drawn it.
    void settle()
    {
        ASSERT_TRUE(waitFor([] { return !G().intren; }));
        run(9);
    }

    // Pixels that differ between two frames inside a sprite's box.
    static int changed(const QImage& a, const QImage& b, const scene::HudSprite* s)
    {
        const QRect box = QRectF(s->center().x() - s->width() / 2, s->center().y() - s->height() / 2, s->width(),
                                 s->height())
                              .toAlignedRect()
                              .intersected(a.rect());
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    enum class Tint { White, Green, Red };
    // Pixels of a pure tint over a text's first line (20 pixels high, 250 wide).
    int tinted(const scene::HudText* t, Tint tint) const
    {
        const QImage img = frame();
        const int x0 = int(t->position().x()), y0 = int(t->position().y());
        int n = 0;
        for (int y = y0; y < y0 + 20; ++y)
            for (int x = x0; x < x0 + 250; ++x) {
                const QColor c = img.pixelColor(x, y);
                const bool hi[3] = {c.red() > 200, c.green() > 200, c.blue() > 200};
                const bool lo[3] = {c.red() < 40, c.green() < 40, c.blue() < 40};
                switch (tint) {
                case Tint::White:
                    n += hi[0] && hi[1] && hi[2];
                    break;
                case Tint::Green:
                    n += lo[0] && hi[1] && lo[2];
                    break;
                case Tint::Red:
                    n += hi[0] && lo[1] && lo[2];
                    break;
                }
            }
        return n;
    }

    void expectTint(Tint tint)
    {
        const scene::HudText* name = hud().perk_name;
        for (Tint other : {Tint::White, Tint::Green, Tint::Red}) {
            if (other == tint)
                EXPECT_GT(tinted(name, other), 20) << name->text().toStdString();
            else
                EXPECT_EQ(tinted(name, other), 0) << name->text().toStdString();
        }
    }

    // Closes every notice that comes up.
    void closeNotices()
    {
        for (int i = 0; i < 20 && waitFor([] { return G().rqform && G().gbtnv[48].visible; }, 30); ++i) {
            click(48);
            run(3);
        }
    }
};

TEST_F(CharScreenGlTest, NewCharacterPerksSheetAndEnemyView)
{
    openWindow();
    ASSERT_FALSE(HasFatalFailure());
    w->resize(1024, 768);
    ASSERT_TRUE(waitFor([this] { return w->view()->width() == 1024 && w->view()->height() == 768; }));
    GameState& g = G();
    const Hud& u = hud();
    ASSERT_TRUE(waitFor([&g] { return g.mmmode && g.gbtnv[20].visible && !g.lip; }));

    // New game: the sheet opens in creation and asks for a name.
    click(20);
    ASSERT_TRUE(waitFor([&g] { return g.rqform && g.rf_case == rfc_name && g.gbtnv[48].visible; }));
    EXPECT_TRUE(g.chargen && g.invmode);
    QTest::keyClicks(w.get(), QStringLiteral("Ayla"));
    click(48);
    ASSERT_TRUE(waitFor([&g] { return !g.rqform; }));
    EXPECT_EQ(g.player.name, "Ayla");
    settle();
    ASSERT_NE(u.bpart[4], nullptr);
    EXPECT_TRUE(u.char_name->text().startsWith("Ayla (")) << u.char_name->text().toStdString();
    EXPECT_EQ(u.bpart[4]->materialName(), "mal_face_0");
    for (int id : {23, 24, 25, 26, 37})
        EXPECT_TRUE(g.gbtnv[id].visible) << id;
    shot("creation");

    // Sex, face and hair: each click changes the portrait on screen.
    struct Step {
        int button;
        const char *face, *hair, *name;
    };
    for (const Step& s : {Step{24, "fem_face_0", "fem_hair_0", "female"}, Step{26, "fem_face_1", "fem_hair_0", "face"},
                          Step{25, "fem_face_1", "fem_hair_1", "hair"}}) {
        SCOPED_TRACE(s.name);
        const QImage before = frame();
        click(s.button);
        settle();
        EXPECT_EQ(u.bpart[4]->materialName(), s.face);
        EXPECT_EQ(u.bpart[3]->materialName(), s.hair);
        EXPECT_GT(changed(before, frame(), u.bpart[4]), 200);
        shot(s.name);
    }
    EXPECT_EQ(g.player.sex, 1);

    // A point spent on strength.
    const int points = g.player.bonuspoints;
    ASSERT_GT(points, 0);
    const int str = g.player.bstr;
    click(1);
    settle();
    EXPECT_EQ(g.player.bstr, str + 1);
    EXPECT_EQ(g.player.bonuspoints, points - 1);
    EXPECT_TRUE(u.char_strength->text().endsWith(": " + QString::number(str + 1)))
        << u.char_strength->text().toStdString();

    // The perk panel: a perk out of reach (red), one to take (green), taken (white).
    click(19);
    ASSERT_TRUE(waitFor([&u] { return u.csperkbg->visible(); }));
    run(6);
    ASSERT_EQ(g.currperk, 0);
    EXPECT_EQ(u.perk_name->text(), g.bperks[0].name);
    expectTint(Tint::Red);
    shot("perk_red");
    click(8);
    click(8);
    run(6);
    ASSERT_EQ(g.currperk, 2);
    expectTint(Tint::Green);
    shot("perk_green");
    ASSERT_EQ(g.perkpoints, 1);
    click(18);
    EXPECT_TRUE(g.player.perks[2]);
    EXPECT_EQ(g.perkpoints, 0);
    click(8);
    run(3);
    click(9);
    run(6);
    expectTint(Tint::White);
    // The taken perk's icon stands beside the sheet.
    settle();
    EXPECT_TRUE(u.perkicon[0]->visible());
    EXPECT_EQ(u.perkicon[0]->materialName(), "perkico_2");
    shot("perk_white");

    // Renaming: typing past the longest name is ignored, and that name in wide
    // letters, with the longest kind and a two-figure level, ends on the sheet
    // clear of the perk icons, in either language. An empty entry keeps it.
    const QString longest(kMaxNameLength, QChar(u'\u0429'));
    const scene::QtFontMetrics fm;
    for (const char* lang : {"ru", "en"}) {
        SCOPED_TRACE(lang);
        g.lang = QLatin1String(lang);
        fillstrarr(g.lang, g.strarr);
        click(37);
        ASSERT_TRUE(waitFor([&g] { return g.rqform && g.rf_case == rfc_name && g.gbtnv[48].visible; }));
        // Typed as a Russian layout delivers it (the letter's key code is not ASCII).
        for (QChar c : longest + longest) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w.get(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w.get(), &release);
        }
        QTest::keyClick(w.get(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&g] { return !g.rqform; }));
        EXPECT_EQ(g.player.name, longest);
        g.player.spec = 3;
        g.player.lvl = 99;
        g.intren = true;
        settle();
        const scene::HudText* t = u.char_name;
        ASSERT_TRUE(t->text().startsWith(longest + " (")) << t->text().toStdString();
        const double right = t->position().x() + fm.textWidth(t->font(), t->text());
        EXPECT_LE(right, u.perkicon[0]->center().x() - u.perkicon[0]->width() / 2);
        shot(lang == QLatin1String("ru") ? "longest_name_ru" : "longest_name_en");
    }
    click(37);
    ASSERT_TRUE(waitFor([&g] { return g.rqform && g.rf_case == rfc_name && g.gbtnv[48].visible; }));
    QTest::keyClick(w.get(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&g] { return !g.rqform; }));
    EXPECT_EQ(g.player.name, longest);
    g.player.spec = 0;
    g.player.lvl = 1;

    // OK starts the game on the start map.
    click(0);
    ASSERT_TRUE(waitFor([&g] { return !g.chargen && !g.invmode; }));
    closeNotices();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    // A better sword, equipped: its bonus shows beside the base values.
    g.itms[6].count = 1;
    g.asword = 6;
    click(7);
    ASSERT_TRUE(waitFor([&g] { return g.invmode; }));
    settle();
    EXPECT_TRUE(u.char_sword->text().endsWith(QString(": %1 +5").arg(g.player.bsw)))
        << u.char_sword->text().toStdString();
    EXPECT_TRUE(u.char_strength->text().endsWith(QString(": %1 +1").arg(g.player.bstr)))
        << u.char_strength->text().toStdString();
    shot("sheet");
    click(0);
    ASSERT_TRUE(waitFor([&g] { return !g.invmode; }));

    // In a battle, the enemy's view: its picture in place of the portrait, and
    // its cards one after another.
    g.player.hpmax = g.player.hp = 500;
    seedRandom(7);
    StartBattle(3);
    ASSERT_TRUE(g.btlmode) << errors.join("\n").toStdString();
    ASSERT_TRUE(waitFor([&g] { return g.gbtnv[31].visible && g.turn == 0 && !g.rqform; }));
    click(31);
    ASSERT_TRUE(waitFor([&g] { return g.invmode && g.showenemy; }));
    settle();
    EXPECT_TRUE(u.charpic->visible());
    EXPECT_EQ(u.charpic->materialName(), "mon_3");
    EXPECT_TRUE(u.spellbook_txt->visible());
    EXPECT_FALSE(u.bpart[1]->visible());
    EXPECT_TRUE(u.char_name->text().startsWith(g.enemy.name)) << u.char_name->text().toStdString();
    EXPECT_TRUE(g.gbtnv[30].visible);
    const int first = g.spelltosee;
    EXPECT_TRUE(g.enemy.spellbook[first]) << first;
    shot("enemy");

    const QImage before = frame();
    click(30);
    settle();
    const int second = g.spelltosee;
    EXPECT_TRUE(g.enemy.spellbook[second]) << second;
    EXPECT_EQ(g.gbtnv[30].matoverride, QString("card_%1_").arg(second));
    if (second != first) {
        EXPECT_GT(changed(before, frame(), u.gbtn[30]), 200);
    }
    shot("enemy_card");

    // OK goes back to the battle.
    click(0);
    ASSERT_TRUE(waitFor([&g] { return !g.invmode; }));
    EXPECT_FALSE(g.showenemy);
    EXPECT_TRUE(g.btlmode);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(w->windowTitle().contains("Render errors")) << w->windowTitle().toStdString();
}

} // namespace

// Tooltips and music in the real window over the built pack: a button's
// tooltip opening beside the pointer and staying put while the pointer stays
// on the button, the gold key's tooltip from the exploration display, and the
// music the mode asks for. The frames are kept for a person to look at.
#include "app/gamewindowtest.h"

#include "core/config.h"
#include "core/contentfiles.h"
#include "core/paths.h"
#include "platform/scene/fonts.h"
#include "ui/carddesc.h"
#include "ui/tooltips.h"

#include <QTest>

using namespace mf;

namespace {

class TooltipsGlTest : public mf::test::GameWindowTest {
protected:
    TooltipsGlTest() : GameWindowTest(QStringLiteral("tooltips_gl_test")) {}

    void hover(QPoint at)
    {
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        run(6);
    }
    static bool tooltipShown() { return hud().dctooltip->visible(); }

    // The window at 1024 x 768 with the start map loaded and settled.
    void openOnStartMap()
    {
        openWindow();
        ASSERT_FALSE(HasFatalFailure());
        w->resize(1024, 768);
        ASSERT_TRUE(waitFor([this] { return w->view()->width() == 1024 && w->view()->height() == 768; }));
        putOnStartMap();
        ASSERT_TRUE(waitFor([] { return !G().lip; }));
        run(12);
    }

    // The tooltip box on screen, and the pixels its text draws: the frame with
    // the text less the frame without it (counting those outside the box).
    struct Drawn {
        QRect box, text;
        int outside = 0;
    };
    Drawn drawnTooltip()
    {
        const QImage with = w->view()->grabFramebuffer();
        scene::HudText* text = hud().tooltiptxt;
        text->setVisible(false);
        run(6);
        const QImage without = w->view()->grabFramebuffer();
        text->setVisible(true);
        run(2);

        const scene::HudSprite* box = hud().tooltipbg;
        Drawn d;
        d.box = QRectF(box->center().x() - box->width() / 2, box->center().y() - box->height() / 2, box->width(),
                       box->height())
                    .toRect();
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    d.text |= QRect(x, y, 1, 1);
                    d.outside += !d.box.contains(x, y);
                }
        return d;
    }
};

TEST_F(TooltipsGlTest, ButtonAndKeyTooltipsAndTheMusicOfTheMode)
{
    openWindow();
    ASSERT_FALSE(HasFatalFailure());
    w->resize(1024, 768);
    ASSERT_TRUE(waitFor([this] { return w->view()->width() == 1024 && w->view()->height() == 768; }));
    GameState& g = G();
    ASSERT_TRUE(g.sloaded);
    ASSERT_TRUE(waitFor([] { return G().amusic == "menu"; }));

    putOnStartMap();
    ASSERT_TRUE(waitFor([] { return !G().lip; }));
    run(12);
    EXPECT_EQ(g.amusic, QStringLiteral("peace%1").arg(g.envir));

    // The rightmost button with a tooltip.
    int right = -1;
    for (int id = 0; id <= 50; ++id)
        if (g.gbtnv[id].visible && !g.gbtnv[id].tooltip.isEmpty() && (right < 0 || g.gbtnv[id].x > g.gbtnv[right].x))
            right = id;
    ASSERT_GE(right, 0);
    const QPoint at(g.gbtnv[right].x, g.gbtnv[right].y);
    // It opens toward the inside of the window.
    hover(at);
    ASSERT_TRUE(tooltipShown());
    const Hud& h = hud();
    EXPECT_EQ(g.cttt, g.gbtnv[right].tooltip);
    const scene::HudSprite* box = h.tooltipbg;
    EXPECT_GE(box->width(), 200);
    if (at.x() + box->width() > 1024)
        EXPECT_EQ(box->center().x() + box->width() / 2, at.x());
    else
        EXPECT_EQ(box->center().x() - box->width() / 2, at.x());
    shot("button");

    // Moving within the button leaves the box where it opened.
    const QPointF opened = box->center();
    hover(at + QPoint(3, 2));
    EXPECT_EQ(box->center(), opened);

    // Off every button: the exploration display's gold key shows its own
    // (tested after the other icons, it wins where they overlap).
    hover(QPoint(512, 400));
    EXPECT_FALSE(tooltipShown());
    hover(h.key_gold->center().toPoint());
    ASSERT_TRUE(tooltipShown());
    EXPECT_EQ(h.tooltiptxt->text(), g.strarr[297]);
    shot("key");

    // A long text near the bottom right corner: wrapped, opening up and left.
    g.cttt.clear();
    handletooltip(1000, 740,
                  QStringLiteral("A long tooltip that wraps after its fortieth character at a space, "
                                 "and again, then keeps a line of its own:\r\nthe last line."),
                  true);
    run(6);
    EXPECT_EQ(box->center().x() + box->width() / 2, 1000);
    EXPECT_EQ(box->center().y() + box->height() / 2, 740);
    // Two breaks, and the line end counted twice.
    EXPECT_EQ(box->height(), (4 + 1) * scene::fontMetrics().lineHeight(scene::HudFont::Small) + 40);
    shot("wrapped");
}

// The sheet's longest tooltip, four lines in either language: every line of it
// is drawn inside its box, clear of the bottom edge.
TEST_F(TooltipsGlTest, FourLineSheetTooltipFitsItsBoxInEitherLanguage)
{
    openOnStartMap();
    ASSERT_FALSE(HasFatalFailure());
    GameState& g = G();
    click(7);
    ASSERT_TRUE(waitFor([&g] { return g.invmode; }));

    const Hud& h = hud();
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        g.lang = QLatin1String(lang);
        fillstrarr(g.lang, g.strarr);
        g.intren = true;
        ASSERT_TRUE(waitFor([&g] { return !g.intren; }));
        run(6);

        // Hover the speed text, away from the window's bottom and right edges.
        const scene::HudText* speed = h.char_speed;
        const QPoint at(int(speed->position().x()) + 5, int(speed->position().y()) + 4);
        hover(QPoint(512, 5));
        hover(at);
        ASSERT_TRUE(tooltipShown());
        ASSERT_EQ(g.cttt, g.strarr[288]);
        ASSERT_EQ(scene::splitTextLines(h.tooltiptxt->text()).size(), 4) << h.tooltiptxt->text().toStdString();
        shot(lang);

        const Drawn d = drawnTooltip();
        const QRect& r = d.box;
        ASSERT_TRUE(QRect(0, 0, 1024, 768).contains(r));
        ASSERT_FALSE(d.text.isEmpty()) << "no text drawn";
        EXPECT_EQ(d.outside, 0);
        EXPECT_GE(d.text.top(), r.top() + 10);
        // The last line keeps at least the margin the first one has at the top.
        EXPECT_LE(d.text.bottom(), r.bottom() - 10)
            << "box " << r.top() << ".." << r.bottom() << ", text " << d.text.top() << ".." << d.text.bottom();
    }
}

// A hand card's tooltip whose widest line is not its longest (wide Cyrillic
// letters, a short line of wide words): the box fits the widest line drawn,
// with a margin on both sides, in either language.
TEST_F(TooltipsGlTest, CardTooltipsFitTheirWidestLineInEitherLanguage)
{
    openOnStartMap();
    ASSERT_FALSE(HasFatalFailure());
    GameState& g = G();

    const int regeneration = 14, insight = 26;
    for (const char* lang : {"en", "ru"})
        for (int id : {regeneration, insight}) {
            SCOPED_TRACE(std::string(lang) + " card " + std::to_string(id));
            g.lang = QLatin1String(lang);
            fillstrarr(g.lang, g.strarr);
            g.deck[id] = LoadCard(gamePath(QStringLiteral("cards/%1.crd").arg(id)), g.lang);
            g.player.spellbook[id] = true;
            // As the hand's buttons carry it.
            const QString text = g.deck[id].name + QStringLiteral("\r\n") + QString(26, QLatin1Char('-')) +
                                 QStringLiteral("\r\n") + ShowCardInfo(id);
            g.cttt.clear();
            handletooltip(300, 200, text, true);
            run(6);
            ASSERT_TRUE(tooltipShown());
            shot(QStringLiteral("card_%1_%2").arg(QLatin1String(lang)).arg(id).toLatin1().constData());

            const Drawn d = drawnTooltip();
            ASSERT_FALSE(d.text.isEmpty()) << "no text drawn";
            EXPECT_EQ(d.outside, 0);
            EXPECT_GE(d.text.left(), d.box.left() + 10);
            EXPECT_LE(d.text.right(), d.box.right() - 10)
                << "box " << d.box.left() << ".." << d.box.right() << ", text " << d.text.left() << ".."
                << d.text.right() << "\n" << text.toStdString();
        }
}

} // namespace

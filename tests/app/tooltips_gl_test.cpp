// Tooltips and music in the real window over the built pack: a button's
// tooltip opening beside the pointer and staying put while the pointer stays
// on the button, the gold key's tooltip from the exploration display, and the
// music the mode asks for. The frames are kept for a person to look at.
#include "app/gamewindowtest.h"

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
    EXPECT_EQ(box->height(), (4 + 1) * 10 + 40); // two breaks, and the line end counted twice
    shot("wrapped");
}

} // namespace

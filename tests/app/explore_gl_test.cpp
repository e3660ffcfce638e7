// The exploration display and the minimap in the real game window over the
// built content pack, played through its input: keys, danger and experience
// on screen, a few steps drawn on the minimap, M and the character screen
// hiding it.
#include "app/gamewindowtest.h"
#include "core/random.h"
#include "ui/hud.h"

#include <QTest>

using namespace mf;

namespace {

struct Rgb {
    int r, g, b;
};
Rgb rgb(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// Some pixel of the box around (x, y) passes the test.
bool anyNear(const QImage& img, int x, int y, int reach, const std::function<bool(Rgb)>& test)
{
    for (int yy = std::max(0, y - reach); yy <= std::min(img.height() - 1, y + reach); ++yy)
        for (int xx = std::max(0, x - reach); xx <= std::min(img.width() - 1, x + reach); ++xx)
            if (test(rgb(img, xx, yy)))
                return true;
    return false;
}

bool white(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }
bool gray(Rgb c) { return c.r > 100 && c.r < 160 && std::abs(c.r - c.g) < 12 && std::abs(c.r - c.b) < 12; }
bool red(Rgb c) { return c.r > 200 && c.g < 80 && c.b < 80; }

class ExploreGlTest : public mf::test::GameWindowTest {
protected:
    ExploreGlTest() : GameWindowTest(QStringLiteral("explore_gl_test")) {}

    void newGame()
    {
        openWindow();
        if (HasFatalFailure())
            return;
        putOnStartMap();
        GameState& g = G();
        character& p = g.player;
        p.name = QStringLiteral("Tester");
        p.lvl = 1;
        p.strength = p.intelligence = p.endurance = p.speed = 10;
        p.hpmax = p.hp = 50;
        p.manamax = p.mana = 10;
        p.xp = 50;
        p.xpreq = 100;
        g.gkeys = 2;
        g.skeys = 1;
        // No encounter on the way.
        setRandomSource(std::make_unique<ScriptedRandom>(std::vector<int32_t>{}, 60));
        ASSERT_TRUE(waitFor([] { return !G().lip; }));
        run(18);
    }

    // Until the view has slid onto the player's cell.
    bool settle()
    {
        return waitFor([] {
            const scene::Camera* cam = worldScene().mcam;
            const GameState& g = G();
            return cam && cam->position().x() == g.reqx && cam->position().y() == g.reqy &&
                   g.reqx == 20 * g.plx && g.reqy == 20 * g.ply;
        });
    }

    // Where the middle of cell (i, j) lands on screen: the level picture (y
    // upwards) is squeezed inside the outline of its square, which fills the
    // 200 x 200 sprite 10 pixels from the left and 40 above the bottom.
    static QPoint onScreen(int i, int j)
    {
        const GameState& g = G();
        const double W = 20.0 * (g.dw + 1), H = 20.0 * (g.dh + 1), side = std::max(W, H);
        const double sx = side / 2 - W / 2 + 1 + (20 * i + 10) * (W - 2) / W;
        const double sy = side / 2 - H / 2 + 1 + (20 * (g.dh - j) + 10) * (H - 2) / H;
        return QPoint(int(10 + sx * 200 / side), int(g.scrn.Height - 240 + sy * 200 / side));
    }
};

TEST_F(ExploreGlTest, DisplayAndMinimapWhileWalking)
{
    newGame();
    if (HasFatalFailure())
        return;
    GameState& g = G();
    ASSERT_EQ(g.scrn.Width, 1024);
    ASSERT_EQ(g.scrn.Height, 768);
    ASSERT_EQ(g.plx, 17);
    ASSERT_EQ(g.ply, 9);
    const Hud& h = hud();
    EXPECT_EQ(h.key_silver_no->position().x(), 894);
    EXPECT_EQ(h.monster_ico_no->position().x(), 814);
    EXPECT_EQ(h.key_gold_no->text(), "2");
    shot("display");
    QImage f = w->view()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);

    // The gold and the silver key, the danger figure and the bar half full.
    EXPECT_TRUE(anyNear(f, 944, 25, 12, [](Rgb c) { return c.r > 180 && c.g > 120 && c.g < 215 && c.b < 110; }));
    EXPECT_TRUE(anyNear(f, 864, 25, 12, [](Rgb c) { return c.b > 170 && c.r > 150 && c.b >= c.r; }));
    EXPECT_TRUE(anyNear(f, 820, 25, 10, white));
    for (int x : {420, 460, 500})
        EXPECT_TRUE(anyNear(f, x, 30, 3, [](Rgb c) { return c.r > 150 && c.g > 70 && c.b < 120; })) << x;
    for (int x : {540, 580})
        EXPECT_FALSE(anyNear(f, x, 30, 3, [](Rgb c) { return c.r > 150 && c.g > 70 && c.b < 120; })) << x;

    // Two steps along the hall (towards -y, down on the minimap).
    QTest::keyClick(w.get(), Qt::Key_Up);
    ASSERT_TRUE(settle());
    QTest::keyClick(w.get(), Qt::Key_Up);
    ASSERT_TRUE(settle());
    ASSERT_EQ(g.ply, 7);
    ASSERT_TRUE(g.minimapc[17][8]);
    ASSERT_TRUE(g.minimapc[17][7]);
    run(12);
    shot("walked");
    f = w->view()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(h.minimap->visible());

    auto at = [&](int i, int j) {
        const QPoint p = onScreen(i, j);
        return rgb(f, p.x(), p.y());
    };
    // Walked and open cells white, the wall ahead gray, the player red, the
    // unexplored rest black (the start cell counts once it is entered again).
    for (QPoint c : {QPoint(17, 8), QPoint(16, 8), QPoint(18, 9), QPoint(16, 7)}) {
        const Rgb p = at(c.x(), c.y());
        EXPECT_TRUE(white(p)) << c.x() << "," << c.y() << ": " << p.r << " " << p.g << " " << p.b;
    }
    for (QPoint c : {QPoint(16, 6), QPoint(17, 6), QPoint(18, 6)}) {
        const Rgb p = at(c.x(), c.y());
        EXPECT_TRUE(gray(p)) << c.x() << "," << c.y() << ": " << p.r << " " << p.g << " " << p.b;
    }
    {
        const Rgb p = at(17, 7);
        EXPECT_TRUE(red(p)) << p.r << " " << p.g << " " << p.b;
        const Rgb q = at(2, 2);
        EXPECT_TRUE(q.r < 20 && q.g < 20 && q.b < 20) << q.r << " " << q.g << " " << q.b;
    }

    // M hides it, and it comes back the same.
    QTest::keyClick(w.get(), Qt::Key_M);
    run(12);
    EXPECT_FALSE(g.showmm);
    EXPECT_FALSE(h.minimap->visible());
    EXPECT_FALSE(h.corner_bl->visible());
    shot("no_minimap");
    f = w->view()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(red(at(17, 7)));
    EXPECT_FALSE(white(at(17, 8)));
    QTest::keyClick(w.get(), Qt::Key_M);
    run(12);
    EXPECT_TRUE(h.minimap->visible());

    // The character screen hides it too.
    QTest::keyClick(w.get(), Qt::Key_Tab);
    ASSERT_TRUE(waitFor([&] { return g.invmode; }, 120));
    run(18);
    EXPECT_FALSE(h.minimap->visible());
    EXPECT_FALSE(h.xpbar->visible());
    EXPECT_TRUE(h.key_gold->visible());
    shot("sheet");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(w->windowTitle().contains("Render errors")) << w->windowTitle().toStdString();
}

} // namespace

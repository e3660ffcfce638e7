#include "game/minimap.h"

#include "game/movement.h"

#include "core/gamestate.h"
#include "platform/scene/fonts.h"
#include "platform/scene/material.h"
#include "support/testgame.h"
#include "ui/hud.h"
#include "world/levelscene.h"

#include <random>
#include <vector>

using namespace mf;

namespace {

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kPurple(128, 0, 128), kGray(128, 128, 128),
    kYellow(255, 255, 0), kTeal(0, 128, 128), kRed(255, 0, 0), kLime(0, 255, 0);

std::string str(QColor c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

// The brush of a cell's square (a pixel inside its outline, clear of the
// player's disc). Cell (i, j) is column i and row j from the bottom.
QColor fill(const QImage& mmap, int i, int j)
{
    return mmap.pixelColor(20 * i + 2, mmap.height() - 20 * (j + 1) + 2);
}

lcell& cell(int i, int j) { return G().cells[i][j]; }

void level(int w, int h)
{
    GameState& g = G();
    g.dw = w - 1;
    g.dh = h - 1;
}

// The interface in a scene of its own, a player exploring; the map-picture
// window is "visible" at the picture's own size, so it receives mmap itself.
class MinimapTest : public mf::test::GameTest {
protected:
    MinimapTest()
    {
        scene::setFontMetrics(&metrics);
        attachWorldScene(sc);
        buildInterfaceObjects(sc);
        prepareuiobjects();
        GameState& g = G();
        g.gmmode = true;
        g.mmmode = false;
        g.scrn = {1024, 768};
        MapPictureSink& s = mapPictureSink();
        s.visibleSize = [this] { return windowSize; };
        s.show = [this](const QImage& p) {
            picture = p;
            ++shown;
        };
    }
    ~MinimapTest() override
    {
        mapPictureSink() = MapPictureSink{};
        detachInterfaceObjects();
        detachWorldScene();
        scene::setFontMetrics(nullptr);
    }
    // One frame of the minimap with the window at the level picture's size.
    QImage frame()
    {
        const GameState& g = G();
        windowSize = QSize(20 * (g.dw + 1), 20 * (g.dh + 1));
        LayoutMinimap();
        return picture;
    }
    const QImage& shownSquare() const { return hud().minimap->ownMaterial()->image(); }

    scene::FixedFontMetrics metrics;
    scene::Scene sc;
    QSize windowSize;
    QImage picture;
    int shown = 0;
};

TEST_F(MinimapTest, NothingVisitedShowsOnlyThePlayerInTheMiddleBand)
{
    level(20, 10);
    G().plx = 3;
    G().ply = 4;
    const QImage mmap = frame();
    ASSERT_EQ(mmap.size(), QSize(400, 200));
    // Row 4 of ten, counted from the bottom, is the sixth from the top.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool inPlayer = x >= 60 && x < 80 && y >= 100 && y < 120;
            if (!inPlayer && mmap.pixelColor(x, y) != kBlack)
                FAIL() << "(" << x << "," << y << ") is " << str(mmap.pixelColor(x, y));
        }
    EXPECT_EQ(mmap.pixelColor(70, 110), kRed);
    EXPECT_EQ(mmap.pixelColor(70, 100), kLime); // the disc's rim meets the square's edge
    EXPECT_EQ(mmap.pixelColor(61, 101), kBlack); // its corners keep the square

    // The shown square: a white outline, the picture squeezed inside it in the
    // middle band, black above and below.
    const QImage& sq = shownSquare();
    ASSERT_EQ(sq.size(), QSize(400, 400));
    for (int k = 0; k < 400; ++k)
        for (QPoint p : {QPoint(k, 0), QPoint(k, 399), QPoint(0, k), QPoint(399, k)})
            ASSERT_EQ(sq.pixelColor(p), kWhite) << p.x() << "," << p.y();
    EXPECT_EQ(sq.copy(1, 101, 398, 198).convertToFormat(QImage::Format_RGBA8888),
              stretchNearest(mmap, QSize(398, 198)));
    for (int y : {1, 100, 299, 398})
        for (int x = 1; x < 399; ++x)
            ASSERT_EQ(sq.pixelColor(x, y), kBlack) << x << "," << y;
    EXPECT_TRUE(hud().minimap->visible());
    EXPECT_EQ(hud().minimap->ownMaterial()->emission, QVector3D(1, 1, 1));
}

TEST_F(MinimapTest, NeighboursOfAVisitedCellShowTheirKind)
{
    level(20, 10);
    GameState& g = G();
    g.plx = 15;
    g.ply = 2;
    auto set = [](int i, int j, bool passable, bool wall, bool door, bool chest) {
        lcell& c = cell(i, j);
        c.passable = passable;
        c.wall = wall;
        c.door = door;
        c.chest = chest;
    };
    set(5, 5, true, false, false, false);  // visited floor
    set(4, 4, false, true, false, false);  // wall
    set(5, 4, false, false, true, false);  // closed door
    set(6, 4, true, false, true, false);   // open door
    set(4, 5, false, false, false, true);  // chest
    set(6, 5, true, true, false, false);   // secret passage
    set(4, 6, false, false, false, false); // an altar: none of the kinds
    set(5, 6, true, false, false, false);  // floor
    set(6, 6, false, true, false, true);   // a chest in a wall
    set(7, 5, false, true, false, false);  // a wall out of reach
    g.minimapc[5][5] = true;
    // A perk of another coded effect reveals nothing.
    g.bperks[4].addcoded = 8;
    g.player.perks[4] = true;

    struct Row {
        int i, j;
        QColor plain, withPerk;
    };
    const std::vector<Row> rows = {
        {5, 5, kWhite, kWhite},   {4, 4, kGray, kGray},     {5, 4, kPurple, kPurple}, {6, 4, kWhite, kWhite},
        {4, 5, kYellow, kYellow}, {6, 5, kGray, kTeal},     {4, 6, kBlack, kBlack},   {5, 6, kWhite, kWhite},
        {6, 6, kYellow, kYellow}, {7, 5, kBlack, kBlack},
    };
    QImage mmap = frame();
    for (const Row& r : rows)
        EXPECT_EQ(fill(mmap, r.i, r.j), r.plain) << r.i << "," << r.j << ": " << str(fill(mmap, r.i, r.j));
    EXPECT_EQ(mmap.pixelColor(80, 85), kBlack); // every square keeps a black outline

    g.bperks[3].addcoded = 9;
    g.player.perks[3] = true;
    mmap = frame();
    for (const Row& r : rows)
        EXPECT_EQ(fill(mmap, r.i, r.j), r.withPerk) << r.i << "," << r.j << ": " << str(fill(mmap, r.i, r.j));

    // Once walked through, the passage is open ground, and the wall beyond it shows.
    g.minimapc[6][5] = true;
    mmap = frame();
    EXPECT_EQ(fill(mmap, 6, 5), kWhite);
    EXPECT_EQ(fill(mmap, 7, 5), kGray);
    g.player.perks[3] = false;
    mmap = frame();
    EXPECT_EQ(fill(mmap, 6, 5), kWhite);
}

// The picture is the level seen from above, the same way up as the map
// editor's (y upwards), so it turns with the player as the view does: what is
// on the player's left is left of the forward direction on the picture, never
// mirrored.
TEST_F(MinimapTest, LeftOfThePlayerIsLeftOnThePicture)
{
    struct Row {
        int lookside;
        QPoint ahead; // on the picture, y downwards
    };
    const Row rows[] = {{0, {1, 0}}, {1, {0, 1}}, {2, {-1, 0}}, {3, {0, -1}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lookside);
        level(11, 11);
        GameState& g = G();
        for (int i = 0; i < 11; ++i)
            for (int j = 0; j < 11; ++j) {
                cell(i, j) = lcell{};
                g.minimapc[i][j] = false;
            }
        g.plx = g.ply = 5;
        g.lookside = r.lookside;
        int dx = 0, dy = 0;
        GetDirsFromLookside(g.lookside, dx, dy);
        const QPoint here(g.plx, g.ply), forward(dx, dy);
        PlayerTurn(-1);
        GetDirsFromLookside(g.lookside, dx, dy);
        const QPoint left(dx, dy);
        // Ahead open ground, a chest on the left, a wall on the right, a door behind.
        cell(here.x(), here.y()).passable = true;
        cell(here.x() + forward.x(), here.y() + forward.y()).passable = true;
        cell(here.x() + left.x(), here.y() + left.y()).chest = true;
        cell(here.x() - left.x(), here.y() - left.y()).wall = true;
        cell(here.x() - forward.x(), here.y() - forward.y()).door = true;
        g.minimapc[5][5] = true;
        const QImage mmap = frame();

        // The player's disc, found on the picture.
        QPoint sum;
        int n = 0;
        for (int y = 0; y < mmap.height(); ++y)
            for (int x = 0; x < mmap.width(); ++x)
                if (mmap.pixelColor(x, y) == kRed) {
                    sum += QPoint(x, y);
                    ++n;
                }
        ASSERT_GT(n, 0);
        const QPoint marker = sum / n;
        const QPoint ahead = r.ahead, onLeft(ahead.y(), -ahead.x()); // a quarter turn anticlockwise
        auto at = [&](QPoint d) { return mmap.pixelColor(marker + 20 * d); };
        EXPECT_EQ(at(ahead), kWhite);
        EXPECT_EQ(at(onLeft), kYellow) << str(at(onLeft));
        EXPECT_EQ(at(-onLeft), kGray) << str(at(-onLeft));
        EXPECT_EQ(at(-ahead), kPurple) << str(at(-ahead));
    }
}

TEST_F(MinimapTest, CellsOnTheBorderShowTheirNeighboursInside)
{
    level(20, 10);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 10; ++j)
            cell(i, j).passable = true;
    GameState& g = G();
    g.plx = 10;
    g.ply = 5;
    g.minimapc[0][0] = true;
    g.minimapc[19][9] = true;
    const QImage mmap = frame();
    for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(18, 8), QPoint(19, 8),
                     QPoint(18, 9), QPoint(19, 9)})
        EXPECT_EQ(fill(mmap, p.x(), p.y()), kWhite) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(2, 0), QPoint(0, 2), QPoint(2, 2), QPoint(17, 7), QPoint(17, 9), QPoint(19, 7)})
        EXPECT_EQ(fill(mmap, p.x(), p.y()), kBlack) << p.x() << "," << p.y();
}

TEST_F(MinimapTest, HiddenOutsideExplorationAndNotRedrawnMeanwhile)
{
    level(12, 12);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            cell(i, j).passable = true;
    GameState& g = G();
    scene::HudSprite* s = hud().minimap;
    frame();
    frame();
    EXPECT_TRUE(s->visible());
    EXPECT_EQ(s->center(), QPointF(110, 628));
    EXPECT_EQ(s->width(), 200);
    EXPECT_EQ(s->height(), 200);

    struct Row {
        const char* mode;
        bool inv, mm, battle, showmm;
    };
    for (const Row& r : std::vector<Row>{{"character screen", true, false, false, true},
                                         {"main menu", false, true, false, true},
                                         {"battle", false, false, true, true},
                                         {"minimap off", false, false, false, false}}) {
        SCOPED_TRACE(r.mode);
        g.invmode = r.inv;
        g.mmmode = r.mm;
        g.btlmode = r.battle;
        g.showmm = r.showmm;
        const quint64 version = s->ownMaterial()->imageVersion();
        const int given = shown;
        g.minimapc[g.plx][g.ply] = !g.minimapc[g.plx][g.ply];
        frame();
        EXPECT_FALSE(s->visible());
        EXPECT_EQ(s->ownMaterial()->imageVersion(), version);
        EXPECT_EQ(shown, given);

        g.invmode = g.mmmode = g.btlmode = false;
        g.showmm = true;
        frame();
        EXPECT_TRUE(s->visible());
        EXPECT_GT(s->ownMaterial()->imageVersion(), version);
        EXPECT_EQ(shown, given + 1);
    }
}

TEST_F(MinimapTest, MapPictureWindowGetsACopyWhileVisible)
{
    level(10, 5);
    GameState& g = G();
    cell(2, 2).passable = true;
    windowSize = QSize(400, 400);
    LayoutMinimap();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(picture.size(), QSize(400, 400));
    LayoutMinimap(); // nothing changed
    EXPECT_EQ(shown, 1);

    windowSize = QSize(); // hidden
    g.minimapc[2][2] = true;
    LayoutMinimap();
    EXPECT_EQ(shown, 1);
    // Shown again: a fresh copy, stretched over the window.
    windowSize = QSize(400, 400);
    LayoutMinimap();
    ASSERT_EQ(shown, 2);
    EXPECT_EQ(picture.pixelColor(2 * 40 + 6, 2 * 80 + 12), kWhite); // a cell is 40 x 80 here
    g.plx = 2;
    g.ply = 2;
    LayoutMinimap();
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(picture.pixelColor(2 * 40 + 20, 2 * 80 + 40), kRed);
}

// A kept picture, updated frame after frame while the player walks, cells
// change, perks come and go and levels change, always equals one drawn afresh.
class MinimapPictureTest : public mf::test::GameTest {};

TEST_F(MinimapPictureTest, KeptPictureEqualsOneDrawnAfresh)
{
    GameState& g = G();
    std::mt19937 rnd(20261213);
    auto pick = [&](int n) { return int(rnd() % uint32_t(n)); };
    auto newLevel = [&](int w, int h) {
        level(w, h);
        for (int i = 0; i <= 100; ++i)
            for (int j = 0; j <= 100; ++j) {
                lcell& c = g.cells[i][j];
                const int k = pick(10);
                c.passable = k < 6 || k == 9;
                c.wall = k >= 6;
                c.door = pick(8) == 0;
                c.chest = pick(10) == 0;
                g.minimapc[i][j] = false;
            }
        g.plx = pick(w);
        g.ply = pick(h);
        g.minimapc[g.plx][g.ply] = true;
    };

    MinimapPicture kept;
    int perks = 0;
    int compared = 0;
    struct Round {
        int w, h, steps;
    };
    // Level sizes in turn; a repeated size is a new level of the same size.
    const std::vector<Round> rounds = {{12, 9, 300}, {1, 1, 20},    {30, 17, 300}, {30, 17, 200},
                                       {7, 40, 200}, {101, 101, 25}, {20, 10, 200}};
    for (const Round& r : rounds) {
        newLevel(r.w, r.h);
        for (int step = 0; step < r.steps; ++step) {
            const int op = pick(100);
            if (op < 55) {
                static const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                const int d = pick(4);
                const int x = g.plx + dx[d], y = g.ply + dy[d];
                if (x >= 0 && x < r.w && y >= 0 && y < r.h && g.cells[x][y].passable) {
                    g.plx = x;
                    g.ply = y;
                    g.minimapc[x][y] = true;
                }
            } else if (op < 75) {
                lcell& c = g.cells[pick(r.w)][pick(r.h)];
                switch (pick(4)) {
                case 0: c.passable = !c.passable; break;
                case 1: c.wall = !c.wall; break;
                case 2: c.door = !c.door; break;
                default: c.chest = !c.chest; break;
                }
            } else if (op < 85) {
                g.minimapc[pick(r.w)][pick(r.h)] = pick(3) != 0;
            } else if (op < 95) {
                perks = pick(3);
            } else {
                g.plx = pick(r.w);
                g.ply = pick(r.h);
            }
            kept.update(g, perks);
            MinimapPicture afresh;
            afresh.update(g, perks);
            ASSERT_EQ(kept.mmap(), afresh.mmap()) << r.w << "x" << r.h << " step " << step;
            ASSERT_EQ(kept.material()->image(), afresh.material()->image()) << r.w << "x" << r.h << " step " << step;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);
}

} // namespace

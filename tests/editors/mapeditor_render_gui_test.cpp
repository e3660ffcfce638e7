// The map editor's picture: the work image at 20 pixels a cell with y
// upwards (the level's row 6 of 0..6 on top), the view enlarged twice over
// silver, and the pointer's cell.
#include "editors/maprender.h"

#include "core/gamestate.h"
#include "game/movement.h"
#include "support/testgame.h"

#include <QImage>

namespace mf {
namespace {

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kGray(128, 128, 128), kYellow(255, 255, 0),
    kPurple(128, 0, 128), kTeal(0, 128, 128), kRed(255, 0, 0), kLime(0, 255, 0), kMaroon(128, 0, 0),
    kOlive(128, 128, 0), kFuchsia(255, 0, 255), kSilver(192, 192, 192);

bool anyOf(const QImage& img, const QRect& area, const QColor& c)
{
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}

class MapRender : public test::GameTest {
protected:
    // An open, non-passable level of 7 x 7 cells with nothing on it.
    MapRender()
    {
        GameState& g = G();
        g.dw = g.dh = 6;
        for (int x = 0; x <= 6; ++x)
            for (int y = 0; y <= 6; ++y) {
                lcell& c = g.cells[x][y];
                c = lcell{};
                c.x = x;
                c.y = y;
                c.spritename = QStringLiteral("0");
            }
        g.plx = g.ply = 50; // off the level
        g.wcx = g.wcy = 6;
    }
    QImage work;
};

TEST(MapPointer, HalvesGoToTheEvenCell)
{
    struct Case {
        int pixel, origin, cell;
    } const cases[] = {{39, 0, 0}, {41, 0, 1}, {40, 0, 0}, {80, 0, 2}, {0, 0, 0}, {119, 0, 2},
                       {120, 0, 2}, {121, 0, 3}, {0, 3, 2}, {1, 3, 3}, {-1, 0, -1}, {-21, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(mapPointerCell(c.pixel, c.origin), c.cell) << c.pixel << " from " << c.origin;
}

TEST_F(MapRender, CellsShowWhatTheyHold)
{
    GameState& g = G();
    // Row 6 is the picture's top row, row 5 the one below it.
    g.cells[0][6].wall = true;
    g.cells[1][6].chest = true;
    g.cells[2][6].chest = g.cells[2][6].door = true; // the door's colour wins
    g.cells[3][6].wall = g.cells[3][6].door = true;
    g.cells[1][5].passable = true;
    g.cells[2][5].wall = g.cells[2][5].passable = true;
    g.cells[4][6].spritename = QStringLiteral("torch");
    g.cells[5][6].spritename = QString(); // an empty name is a sprite too
    drawMapWork(work, false);
    ASSERT_EQ(work.size(), QSize(140, 140));

    const struct {
        QPoint at;
        QColor colour;
    } pixels[] = {{{10, 10}, kBlack},  {{30, 10}, kYellow}, {{50, 10}, kPurple}, {{70, 10}, kPurple},
                  {{90, 3}, kGray},    {{90, 10}, kTeal},   {{110, 10}, kTeal},  {{130, 10}, kGray},
                  {{0, 25}, kBlack},   {{19, 25}, kBlack}}; // cell outlines
    for (const auto& p : pixels)
        EXPECT_EQ(work.pixelColor(p.at), p.colour) << p.at.x() << "," << p.at.y();

    // Passable cells are hatched over white, the others solid.
    const QRect inside1(22, 22, 16, 16), inside2(42, 22, 16, 16), solid(62, 22, 16, 16);
    EXPECT_TRUE(anyOf(work, inside1, kWhite));
    EXPECT_TRUE(anyOf(work, inside1, kGray));
    EXPECT_TRUE(anyOf(work, inside2, kWhite));
    EXPECT_TRUE(anyOf(work, inside2, kBlack));
    EXPECT_FALSE(anyOf(work, solid, kWhite));
}

TEST_F(MapRender, MarksFacingAndSelection)
{
    GameState& g = G();
    lcell& c = g.cells[3][3];
    c.floor = c.ceil = c.trap = true;
    drawMapWork(work, false);
    const QRect floorDot(63, 73, 4, 4), eventDot(73, 73, 4, 4), ceilDot(63, 63, 4, 4);
    EXPECT_FALSE(anyOf(work, floorDot, kRed));
    EXPECT_FALSE(anyOf(work, eventDot, kYellow));
    EXPECT_FALSE(anyOf(work, ceilDot, kLime));
    drawMapWork(work, true);
    EXPECT_TRUE(anyOf(work, floorDot, kRed));
    EXPECT_TRUE(anyOf(work, eventDot, kYellow));
    EXPECT_TRUE(anyOf(work, ceilDot, kLime));
    EXPECT_FALSE(anyOf(work, QRect(60, 60, 20, 20), kTeal));

    // The player on (1, 1) looking along -y: a red line from the centre down.
    g.plx = 1;
    g.ply = 1;
    g.cdx = 0;
    g.cdy = -1;
    drawMapWork(work, false);
    EXPECT_EQ(work.pixelColor(30, 115), kRed);
    EXPECT_EQ(work.pixelColor(30, 118), kRed);
    EXPECT_NE(work.pixelColor(35, 110), kRed);

    // The selected cell has a wide outline reaching into its interior.
    g.wcx = 2;
    g.wcy = 4;
    drawMapWork(work, false);
    EXPECT_EQ(work.pixelColor(41, 50), kBlack);
    EXPECT_EQ(work.pixelColor(50, 41), kBlack);
    EXPECT_EQ(work.pixelColor(70, 61), kGray) << "an unselected cell keeps a thin outline";
}

TEST_F(MapRender, TeleportLinksAndFreeSprites)
{
    GameState& g = G();
    lcell& t = g.cells[4][2];
    t.trap = true;
    t.traptype = 8;
    t.doorno = 0;
    t.chestno = 6; // to (0, 6), the top left: the line ends at pixel (10, 10)
    lcell& unarmed = g.cells[6][6];
    unarmed.traptype = 8;
    unarmed.doorno = 6;
    unarmed.chestno = 0;
    freesprite& s = g.gfreesprite[7];
    s.enabled = true;
    s.x = 100;
    s.y = 20;
    s.w = s.h = 20;
    freesprite& off = g.gfreesprite[8];
    off.x = off.y = 30;
    off.w = off.h = 10; // not enabled: not drawn
    g.fsw = 0;
    drawMapWork(work, false);

    EXPECT_TRUE(anyOf(work, QRect(7, 7, 7, 7), kMaroon)) << "the circle around the target";
    EXPECT_TRUE(anyOf(work, QRect(45, 45, 10, 10), kMaroon)) << "the line across the level";
    EXPECT_FALSE(anyOf(work, QRect(121, 1, 18, 138), kMaroon)) << "an unarmed event draws no link";

    // The sprite's ellipse spans (100, 100)-(120, 120): centred on cell (5, 1).
    EXPECT_TRUE(anyOf(work, QRect(108, 100, 5, 2), kLime));
    EXPECT_TRUE(anyOf(work, QRect(100, 108, 2, 5), kLime));
    EXPECT_TRUE(anyOf(work, QRect(102, 102, 16, 16), kFuchsia));
    EXPECT_FALSE(anyOf(work, QRect(96, 96, 3, 3), kLime));
    EXPECT_FALSE(anyOf(work, QRect(20, 20, 20, 20), kLime));

    // The selected one is olive, and a fixed one shows its direction.
    g.fsw = 7;
    s.fixed = true;
    s.dirx = 0.6;
    s.diry = 0;
    drawMapWork(work, false);
    EXPECT_TRUE(anyOf(work, QRect(108, 100, 5, 2), kOlive));
    EXPECT_FALSE(anyOf(work, QRect(100, 100, 20, 20), kLime));
    EXPECT_EQ(work.pixelColor(118, 110), kOlive);
}

TEST_F(MapRender, ViewIsTwiceTheWorkFromTheOriginOverSilver)
{
    GameState& g = G();
    g.cells[1][6].wall = true;
    g.cells[2][4].chest = true;
    QImage view;
    RenderMap(work, view, 200, 120, false);
    ASSERT_EQ(view.size(), QSize(200, 120));
    EXPECT_EQ(view.pixelColor(60, 20), kBlack);  // cell (1, 6) at 40..79
    EXPECT_EQ(view.pixelColor(100, 100), kYellow);
    EXPECT_EQ(view.pixelColor(20, 20), kGray);

    // From column 2 and the second picture row: cell (2, 4) at the view's
    // (0..39, 40..79); the map ends 5 columns later and silver shows beyond.
    g.cx = 2;
    g.cy = 1;
    RenderMap(work, view, 300, 120, false);
    EXPECT_EQ(view.pixelColor(20, 60), kYellow);
    EXPECT_EQ(view.pixelColor(190, 60), kGray);
    EXPECT_EQ(view.pixelColor(250, 60), kSilver);
    EXPECT_EQ(view.pixelColor(299, 60), kBlack) << "the view's outline";

    // A view origin past the map shows silver only.
    g.cx = 20;
    RenderMap(work, view, 100, 100, false);
    EXPECT_EQ(view.pixelColor(50, 50), kSilver);
}

// The picture turns as the player does: facing +x (to the right), a turn to
// the right faces the cell that is on the right in the 3D view, and the
// facing line turns clockwise on screen, from pointing right to pointing down.
TEST_F(MapRender, TurningRightTurnsTheFacingClockwise)
{
    GameState& g = G();
    g.plx = g.ply = 3; // centred on pixel (70, 70)
    g.lookside = 0;
    struct Step {
        int turn;
        QPoint tip; // a pixel of the facing line beyond the cell's centre
    } const steps[] = {{0, {78, 70}}, {+1, {70, 78}}, {+1, {62, 70}}, {+1, {70, 62}}, {+1, {78, 70}},
                       {-1, {70, 62}}};
    for (const Step& s : steps) {
        if (s.turn)
            PlayerTurn(s.turn);
        GetDirsFromLookside(g.lookside, g.cdx, g.cdy);
        drawMapWork(work, false);
        EXPECT_EQ(work.pixelColor(s.tip), kRed) << "facing " << g.lookside;
    }
}

TEST_F(MapRender, PointerRowCountsFromTheTop)
{
    struct Case {
        int pixel, origin, row;
    } const cases[] = {{0, 0, 6}, {39, 0, 6}, {41, 0, 5}, {279, 0, 0}, {0, 2, 4}, {281, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(mapPointerRow(c.pixel, c.origin), c.row) << c.pixel << " from " << c.origin;
}

TEST_F(MapRender, OneCellLevel)
{
    GameState& g = G();
    g.dw = g.dh = 0;
    g.wcx = g.wcy = 0;
    QImage view;
    RenderMap(work, view, 100, 100, false);
    EXPECT_EQ(work.size(), QSize(20, 20));
    EXPECT_EQ(view.pixelColor(20, 20), kGray);
    EXPECT_EQ(view.pixelColor(30, 20), kGray);
    EXPECT_EQ(view.pixelColor(45, 20), kSilver) << "one cell is 40 pixels wide";
    EXPECT_EQ(view.pixelColor(20, 45), kSilver);

    // Sizes beyond the grid are drawn as the grid.
    g.dw = 500;
    g.dh = -3;
    drawMapWork(work, false);
    EXPECT_EQ(work.size(), QSize(2020, 20));
}

} // namespace
} // namespace mf

/*
 * Checks the visibility pass on a 7 x 7 floor-only level with the player at its centre. FullMBW
 * must show cells by radius, and MonitorBlockVisibility must change only a rectangle clamped to
 * the level. Open doors and passable chests must hide, and chests and sprites must turn to face
 * the viewer. Free sprites must be culled by a strict world-distance bound and turned by their own
 * facing. A cell flagged without its scene object must make the pass rebuild the level.
 */
#include "worldfixture.h"

#include "world/visibility.h"

using namespace mf;

namespace {

// A 7 x 7 level of floors with the player in the middle.
class VisibilityTest : public mf::test::WorldTest {
protected:
    // The level is built once here. Tests that change cells call BuildLevel again so the objects
    // match.
    VisibilityTest()
    {
        GameState& g = G();
        g.dw = g.dh = 6;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                g.cells[i][j].floor = true;
        g.plx = g.ply = 3;
        g.cdx = 1;
        g.cdy = 0;
        BuildLevel();
    }
    int shownFloors()
    {
        int n = 0;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                n += w().floor[i][j]->visible();
        return n;
    }
};

TEST_F(VisibilityTest, RadiusDecidesWhichCellsShow)
{
    struct Case {
        int d, shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 9}, {5, 49}};
    for (const Case& c : cases) {
        FullMBW(c.d);
        EXPECT_EQ(shownFloors(), c.shown) << "d=" << c.d;
    }
    FullMBW(1);
    EXPECT_TRUE(w().floor[3][3]->visible());
    EXPECT_FALSE(w().floor[4][3]->visible());
}

TEST_F(VisibilityTest, PerFrameRectangleIsClampedAndLeavesTheRestAlone)
{
    GameState& g = G();
    FullMBW(0); // everything hidden
    g.plx = g.ply = 0;
    // The rectangle is clamped to 0..6. Cells within distance 4 of (0, 0) show, (5, 4) on the
    // outer ring is hidden, and (6, 6) lies outside the rectangle, so it keeps its state.
    MonitorBlockVisibility(-5, -5, 5, 5, 5);
    EXPECT_TRUE(w().floor[0][0]->visible());
    EXPECT_TRUE(w().floor[4][4]->visible());
    EXPECT_FALSE(w().floor[5][4]->visible()); // the rectangle's outer ring
    EXPECT_FALSE(w().floor[6][6]->visible()); // outside: kept as it was
    FullMBW(6);
    g.plx = g.ply = 6;
    // With d = 2 around (6, 6), (4, 4) is inside the rectangle but two cells away, so it is
    // hidden, while (0, 0) outside the rectangle stays shown.
    MonitorBlockVisibility(4, 4, 8, 8, 2);
    EXPECT_TRUE(w().floor[0][0]->visible()); // outside the rectangle
    EXPECT_FALSE(w().floor[4][4]->visible());
}

TEST_F(VisibilityTest, OpenDoorsAndChestsHideAndChestsFaceTheViewer)
{
    GameState& g = G();
    g.cells[3][4].door = true;
    g.cells[3][4].passable = true;
    g.cells[4][3].chest = true;
    g.cells[2][3].chest = true;
    g.cells[2][3].passable = true;
    g.cells[3][2].spritename = QStringLiteral("altar1");
    BuildLevel();
    g.cdx = 0;
    g.cdy = 1;
    FullMBW(5);
    // A passable door (open) and a passable chest hide; the impassable chest shows.
    EXPECT_FALSE(w().door[3][4]->visible());
    EXPECT_FALSE(w().chest[2][3]->visible());
    EXPECT_TRUE(w().chest[4][3]->visible());
    // With the camera looking along +y, the chest and altar planes face -y with +z up.
    for (scene::Plane* p : {w().chest[4][3], w().sprite[3][2]}) {
        EXPECT_NEAR(p->direction().y(), -1, 1e-6);
        EXPECT_NEAR(p->up().z(), 1, 1e-6);
    }
}

TEST_F(VisibilityTest, FreeSpritesUseAStrictWorldBoundAndTheirOwnFacing)
{
    GameState& g = G();
    // The sprite at x = 100 lies exactly 2 cells * 20 units from cell 3's centre at 60 and is
    // hidden, while the one at 99 shows, so the bound is strict.
    g.gfreesprite[0] = {true, false, 20 * 3 + 40, 60, 10, QStringLiteral("a"), 5, 5, 0, 0};  // on the bound
    g.gfreesprite[1] = {true, false, 20 * 3 + 39, 60, 10, QStringLiteral("a"), 5, 5, 0, 0};  // inside
    g.gfreesprite[2] = {true, true, 60, 60, 10, QStringLiteral("a"), 5, 5, 0, -1};           // fixed
    g.gfreesprite[3] = {true, true, 60, 60, 10, QStringLiteral("a"), 5, 5, 0, 0};            // fixed, no direction
    g.gfreesprite[4] = {false, false, 60, 60, 10, QStringLiteral("a"), 5, 5, 0, 0};          // disabled
    BuildLevel();
    w().fsprite[4]->setVisible(true); // a disabled sprite is left as it is
    g.cdx = -1;
    g.cdy = 0;
    MonitorBlockVisibility(3, 3, 3, 3, 2);
    EXPECT_FALSE(w().fsprite[0]->visible());
    EXPECT_TRUE(w().fsprite[1]->visible());
    // An unfixed sprite faces against the camera direction (-1, 0), giving +x. A fixed sprite
    // keeps its own direction (0, -1).
    EXPECT_NEAR(w().fsprite[1]->direction().x(), 1, 1e-6);
    EXPECT_NEAR(w().fsprite[2]->direction().y(), -1, 1e-6);
    const QVector3D d = w().fsprite[3]->direction();
    EXPECT_TRUE(std::isfinite(d.x()) && std::isfinite(d.y()) && std::isfinite(d.z()));
    EXPECT_TRUE(w().fsprite[4]->visible());
    // A radius of 0 hides even the sprite that was inside the bound.
    MonitorBlockVisibility(3, 3, 3, 3, 0);
    EXPECT_FALSE(w().fsprite[1]->visible());
}

TEST_F(VisibilityTest, AFlaggedCellWithoutItsObjectRebuildsTheLevel)
{
    GameState& g = G();
    g.cells[2][2].wall = true; // set without a rebuild, as a script may
    ASSERT_FALSE(w().wall[2][2]);
    // The pass notices the wall flag without a wall object and rebuilds the level, creating it.
    FullMBW(5);
    ASSERT_TRUE(w().wall[2][2]);
    EXPECT_FALSE(g.lip);
    FullMBW(5); // repaired: a pass now runs without rebuilding
    EXPECT_TRUE(w().wall[2][2]->visible());
}

} // namespace

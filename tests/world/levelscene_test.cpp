/*
 * Builds real scene objects with BuildCell, FreeCell and BuildLevel, then checks the world tables
 * reached through w(). These tables hold per-cell slots for each part, edge walls outside open
 * border cells, the free sprites and the sky box. The WorldTest fixture supplies the game folder
 * (game), the scene (sc) and the state G(). Each test fills G() before building, because a build
 * reads the state as it stands at that moment. The failure cases check that a GameError still
 * leaves a usable level, with lip cleared, the remaining objects built and a bad mesh file read
 * only once.
 */
#include "worldfixture.h"

#include "core/errors.h"
#include "world/cellplan.h"
#include "world/visibility.h"

#include <QFile>
#include <QList>
#include <QPoint>
#include <algorithm>
#include <cmath>

using namespace mf;

namespace {

using LevelSceneTest = mf::test::WorldTest;

// Compares a vector component by component within 1e-5, tagging each failure with its axis so a
// mismatch shows which coordinate drifted.
void expectVec(const QVector3D& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x(), x, 1e-5) << "x";
    EXPECT_NEAR(v.y(), y, 1e-5) << "y";
    EXPECT_NEAR(v.z(), z, 1e-5) << "z";
}

// With envir 2, every default material name carries set 2, and cell (3, 1) lands at 60, 20 on the
// 20-unit grid.
TEST_F(LevelSceneTest, BuildCellMakesEachObjectWithItsMeshMaterialAndFrame)
{
    GameState& g = G();
    g.envir = 2;
    lcell& c = g.cells[3][1];
    c.wall = c.door = c.chest = c.floor = c.ceil = true;
    c.power = 2;
    c.spritename = QStringLiteral("altar1");
    c.ta = 90;
    c.dz = -1;
    // Both files exist but only the .obj holds a real mesh, so a successful build shows the .3ds
    // is never opened.
    game.write(QStringLiteral("meshes/arch.3ds"), "not read");
    game.write(QStringLiteral("meshes/arch.obj"), mf::test::quadObj());
    c.wmo = QStringLiteral("arch");
    BuildCell(3, 1);

    scene::Mesh* wall = w().wall[3][1];
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->fileName(), game.path(QStringLiteral("meshes/arch.obj")));
    EXPECT_EQ(wall->materialName(), QStringLiteral("etex_2_0"));
    // Only the wall moves with dz: 10 - 1 = 9, while the chest below stays at 10.
    expectVec(wall->position(), 60, 20, 9);
    EXPECT_FLOAT_EQ(wall->turnAngle(), 90);

    ASSERT_TRUE(w().door[3][1]);
    EXPECT_EQ(w().door[3][1]->materialName(), QStringLiteral("etex_2_6"));
    EXPECT_EQ(w().door[3][1]->fileName(), game.path(QStringLiteral("meshes/m_door.obj")));

    scene::Plane* chest = w().chest[3][1];
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->materialName(), QStringLiteral("etex_2_8"));
    EXPECT_FLOAT_EQ(chest->width(), 20);
    EXPECT_FLOAT_EQ(chest->turnAngle(), 90);
    expectVec(chest->position(), 60, 20, 10);

    ASSERT_TRUE(w().floor[3][1]);
    expectVec(w().floor[3][1]->position(), 60, 20, 0);
    EXPECT_EQ(w().floor[3][1]->materialName(), QStringLiteral("etex_2_1"));

    scene::Plane* ceil = w().ceil[3][1];
    ASSERT_TRUE(ceil);
    expectVec(ceil->position(), 60, 20, 20);
    EXPECT_FLOAT_EQ(ceil->turnAngle(), 180);
    EXPECT_EQ(ceil->materialName(), QStringLiteral("etex_2_2"));

    ASSERT_TRUE(w().sprite[3][1]);
    EXPECT_EQ(w().sprite[3][1]->materialName(), QStringLiteral("altar1"));

    // Creation order is the table's: wall, door, chest, floor, ceiling, sprite.
    const auto& kids = w().dcgame->children();
    // Only the last six children of dcgame are compared, so objects made earlier by the fixture do
    // not matter.
    const std::vector<scene::Object*> want = {wall, w().door[3][1], chest, w().floor[3][1], ceil, w().sprite[3][1]};
    ASSERT_GE(kids.size(), 6u);
    EXPECT_EQ(std::vector<scene::Object*>(kids.end() - 6, kids.end()), want);

    // Rebuilding replaces the objects rather than adding to them.
    const int before = sc.objectCount();
    BuildCell(3, 1);
    EXPECT_EQ(sc.objectCount(), before);
    FreeCell(3, 1);
    EXPECT_EQ(sc.objectCount(), before - 6);
    EXPECT_FALSE(w().wall[3][1] || w().door[3][1] || w().chest[3][1] || w().floor[3][1] || w().ceil[3][1] ||
                 w().sprite[3][1]);
}

// dw 2 and dh 1 give a 3 by 2 level. Cell (3, 0) lies past dw, so its floor flag is ignored.
TEST_F(LevelSceneTest, BuildLevelBuildsTheLevelFreeSpritesAndSkyBox)
{
    GameState& g = G();
    g.dw = 2;
    g.dh = 1;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 1; ++j)
            g.cells[i][j].floor = true;
    g.cells[3][0].floor = true; // outside the level: never built
    // Free sprites list enabled first, then x, y, z, material name, width and height, as the
    // banner checks below bear out.
    g.gfreesprite[7] = {false, false, 5, 6, 7, QStringLiteral("banner"), 8, 9, 0, 0};
    g.gfreesprite[8] = {true, false, 1, 2, 3, QStringLiteral("torch"), 4, 5, 0, 0};
    g.skybox = 2;
    g.mapid = QStringLiteral("crypt");
    // Side files under levels/<mapid>/, named <x>_<y>_f.txt and <x>_<y>_fo.txt, supply a cell's
    // floor material and floor mesh. A cell without them has its override cleared, so (1, 1) shows
    // the default etex_0_1.
    game.writeLines(QStringLiteral("levels/crypt/0_1_f.txt"), {QStringLiteral("flagstone")});
    game.writeLines(QStringLiteral("levels/crypt/2_1_fo.txt"), {QStringLiteral("stairs")});
    game.write(QStringLiteral("meshes/stairs.obj"), mf::test::quadObj());
    g.cells[1][1].fco = QStringLiteral("stale"); // no side file: cleared by the rebuild
    BuildLevel();

    // Both lip and sip are false once the build ends.
    EXPECT_FALSE(g.lip);
    EXPECT_FALSE(g.sip);
    EXPECT_EQ(w().floor[0][1]->materialName(), QStringLiteral("flagstone"));
    EXPECT_EQ(w().floor[1][1]->materialName(), QStringLiteral("etex_0_1"));
    EXPECT_EQ(w().floor[2][1]->fileName(), game.path(QStringLiteral("meshes/stairs.obj")));
    EXPECT_FALSE(w().floor[3][0]);
    // Each mesh file read once: the floors', and the wall outside the open edge.
    EXPECT_EQ(sc.meshes().count(), 3);

    // Every one of the 201 free sprite slots gets a plane, enabled or not; the enabled flag only
    // sets visibility.
    for (int k = 0; k <= 200; ++k)
        ASSERT_TRUE(w().fsprite[k]) << k;
    scene::Plane* banner = w().fsprite[7];
    EXPECT_FALSE(banner->visible());
    EXPECT_EQ(banner->materialName(), QStringLiteral("banner"));
    EXPECT_FLOAT_EQ(banner->width(), 8);
    EXPECT_FLOAT_EQ(banner->height(), 9);
    expectVec(banner->position(), 5, 6, 7);
    EXPECT_TRUE(w().fsprite[8]->visible());

    EXPECT_TRUE(w().sky->visible());
    // The sky box number goes into each face's material name. Setting skybox 0 keeps the sky
    // object but hides it.
    EXPECT_EQ(w().sky->materialName(scene::SkyFace::Top), QStringLiteral("sb_2_top"));
    EXPECT_EQ(w().sky->materialName(scene::SkyFace::Clouds), QStringLiteral("sb_2_clouds"));
    g.skybox = 0;
    BuildLevel();
    EXPECT_FALSE(w().sky->visible());
}

// Cells of a 4 x 3 level ('#' wall, '.' open, 'D' a closed door, 'P' a
// passable wall), and the walls outside each open edge cell.
TEST_F(LevelSceneTest, OpenEdgeCellsGetAWallOutsideTheLevel)
{
    GameState& g = G();
    g.dw = 3;
    g.dh = 2;
    g.envir = 1;
    // rows[j][i] is row j, column i. Every border cell except the '#' ones gets one outside wall
    // per open side, so corner (3, 2) gets two, at (4, 2) and (3, 3). The closed door at (0, 1)
    // counts as open.
    const char* rows[] = {"#..#", "D..P", "#..."};
    for (int j = 0; j <= g.dh; ++j)
        for (int i = 0; i <= g.dw; ++i) {
            lcell& c = g.cells[i][j];
            const char k = rows[j][i];
            c.wall = k == '#' || k == 'P';
            c.door = k == 'D';
            c.passable = k == '.' || k == 'P';
            c.floor = c.ceil = k != '#';
        }
    BuildLevel();

    // The outside cells that stand walled, as (x, y).
    QList<QPoint> walled;
    // Outside walls are found as m_wall.obj meshes beyond the level's span of 0..60 by 0..40. They
    // are mapped back to cell coordinates by dividing by 20, and they use set 1's wall material at
    // height 10.
    for (const scene::Object* o : w().dcgame->children())
        if (const auto* m = dynamic_cast<const scene::Mesh*>(o);
            m && m->fileName().endsWith(QLatin1String("m_wall.obj")) &&
            (m->position().x() < 0 || m->position().y() < 0 || m->position().x() > 60 || m->position().y() > 40)) {
            EXPECT_EQ(m->materialName(), QStringLiteral("etex_1_0"));
            EXPECT_FLOAT_EQ(m->position().z(), 10);
            walled << QPoint(qRound(m->position().x() / 20), qRound(m->position().y() / 20));
        }
    // Sorting by x then y makes the comparison ignore creation order.
    std::sort(walled.begin(), walled.end(),
              [](QPoint a, QPoint b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
    const QList<QPoint> want = {{-1, 1}, {1, -1}, {1, 3}, {2, -1}, {2, 3}, {3, 3}, {4, 1}, {4, 2}};
    EXPECT_EQ(walled, want);

    // Shown like the cells they stand in: near the player only.
    g.plx = 1;
    g.ply = 1;
    FullMBW(3);
    // edge is indexed by the inner cell and a side, so edge[0][1][West] is the wall at (-1, 1).
    EXPECT_TRUE(w().edge[0][1][size_t(EdgeSide::West)]->visible());   // (-1, 1)
    EXPECT_TRUE(w().edge[1][0][size_t(EdgeSide::North)]->visible());  // (1, -1)
    EXPECT_FALSE(w().edge[3][2][size_t(EdgeSide::East)]->visible());  // (4, 2)
    EXPECT_TRUE(w().edge[2][2][size_t(EdgeSide::South)]->visible());  // (2, 3)

    // A cell rebuilt as a wall closes its own side; opened again, it is walled outside.
    const int before = sc.objectCount();
    // As a solid cell, (1, 0) has no open side, so rebuilding it must also remove its edge wall
    // along with its floor and ceiling.
    g.cells[1][0].wall = true;
    g.cells[1][0].passable = g.cells[1][0].floor = g.cells[1][0].ceil = false;
    BuildCell(1, 0);
    EXPECT_FALSE(w().edge[1][0][size_t(EdgeSide::North)]);
    EXPECT_EQ(sc.objectCount(), before - 2); // its floor, ceiling and outside wall went for its own wall
    g.cells[1][0].wall = false;
    g.cells[1][0].passable = true;
    BuildCell(1, 0);
    EXPECT_TRUE(w().edge[1][0][size_t(EdgeSide::North)]);
    // FreeCell removes the edge wall too, leaving its slot null.
    FreeCell(1, 0);
    EXPECT_FALSE(w().edge[1][0][size_t(EdgeSide::North)]);
}

// Removing m_wall.obj makes the wall mesh unreadable. The error does not stop the rest of the
// build: the floors and free sprite 200 are still made.
TEST_F(LevelSceneTest, AnUnreadableMeshFailsTheBuildButLeavesTheLevelUsable)
{
    GameState& g = G();
    g.dw = 1;
    g.dh = 0;
    g.cells[0][0].wall = true;
    g.cells[0][0].floor = true;
    g.cells[1][0].floor = true;
    QFile::remove(game.path(QStringLiteral("meshes/m_wall.obj")));
    EXPECT_THROW(BuildLevel(), GameError);
    EXPECT_FALSE(g.lip);
    // The cell's other objects and the next cell are built all the same; the
    // wall's slot holds an object without a mesh, so nothing asks for a rebuild.
    EXPECT_TRUE(w().wall[0][0]);
    EXPECT_FALSE(w().wall[0][0]->data());
    EXPECT_TRUE(w().floor[0][0]);
    EXPECT_TRUE(w().floor[1][0]);
    EXPECT_TRUE(w().fsprite[200]);
}

TEST_F(LevelSceneTest, ALevelIdThatIsNoFolderNameFailsTheBuildWithoutStickingOnTheLoadScreen)
{
    GameState& g = G();
    // A map id containing .. is rejected and the build throws, yet the floor and sky are still
    // built from the state already in memory.
    g.mapid = QStringLiteral("../elsewhere");
    g.cells[1][1].floor = true;
    g.skybox = 2;
    EXPECT_THROW(BuildLevel(), GameError);
    EXPECT_FALSE(g.lip);
    // The level stands from what is in memory.
    EXPECT_TRUE(w().floor[1][1]);
    EXPECT_TRUE(w().sky->visible());
}

TEST_F(LevelSceneTest, ABrokenMeshNamedByManyCellsIsReadOnce)
{
    GameState& g = G();
    // All 1,024 cells name the same broken file. A reads() count of 1 shows the failure is
    // remembered per file, not retried per cell.
    g.dw = g.dh = 31; // 1,024 cells
    game.write(QStringLiteral("meshes/broken.obj"), "this is not a mesh\n");
    for (int i = 0; i <= g.dw; ++i)
        for (int j = 0; j <= g.dh; ++j) {
            g.cells[i][j].wall = true;
            g.cells[i][j].wmo = QStringLiteral("broken");
        }
    EXPECT_THROW(BuildLevel(), GameError);
    EXPECT_EQ(sc.meshes().reads(), 1);
    // A later BuildCell meets the remembered failure and throws again without a second read.
    EXPECT_THROW(BuildCell(3, 3), GameError);
    EXPECT_EQ(sc.meshes().reads(), 1);
    // Put right, the file is read again.
    game.write(QStringLiteral("meshes/broken.obj"), mf::test::quadObj());
    BuildCell(3, 3);
    EXPECT_EQ(sc.meshes().reads(), 2);
    EXPECT_TRUE(w().wall[3][3]->data());
}

} // namespace

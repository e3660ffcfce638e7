/*
 * Checks the cell planner in world/cellplan.h and the level-wide passes over G(). The planner
 * picks material names from a set number and a lock power, and chooses a mesh file by asking a
 * FileTest. planCell takes a cell, its grid x and y, a set number and a FileTest, and returns
 * CellObjectPlan entries without touching any scene. These tests therefore need no files on disk.
 * ClearLevel and AutoPlaceFloorCeil rewrite the cell table in place, and those tests read the
 * result straight back from G().
 */
#include "world/cellplan.h"
#include "support/testgame.h"

#include <set>

using namespace mf;

namespace {

using CellPlanTest = mf::test::GameTest;

// Wraps a set of relative paths as the FileTest that planCell and meshFileFor consult. The set is
// captured by value, so the predicate stays valid after the caller's set is gone.
FileTest filesIn(std::set<QString> files)
{
    return [files](const QString& rel) { return files.count(rel) > 0; };
}

lcell emptyCell()
{
    lcell c;
    c.spritename = QStringLiteral("0");
    return c;
}

TEST_F(CellPlanTest, MaterialVariantFollowsLockPower)
{
    // Lock power picks the variant: 0 and 3 give door 3 and chest 4, 1 gives 5 and 7, 2 gives 6
    // and 8, and a negative power gives empty names. The first argument is the set number placed
    // inside the name.
    struct Case {
        int power;
        const char* door;
        const char* chest;
    } cases[] = {
        {0, "etex_2_3", "etex_2_4"}, {1, "etex_2_5", "etex_2_7"}, {2, "etex_2_6", "etex_2_8"},
        {3, "etex_2_3", "etex_2_4"}, {-1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doorMaterial(2, c.power), QString::fromLatin1(c.door)) << c.power;
        EXPECT_EQ(chestMaterial(2, c.power), QString::fromLatin1(c.chest)) << c.power;
    }
}

// Tries meshes/<name>.obj first, then meshes/<name>.3ds, and returns the given default when
// neither passes the file test or the name is empty.
TEST_F(CellPlanTest, MeshOverridePrefersObjThenThreeDsThenDefault)
{
    const QString def = QStringLiteral("meshes/m_wall.obj");
    auto both = filesIn({QStringLiteral("meshes/arch.obj"), QStringLiteral("meshes/arch.3ds")});
    EXPECT_EQ(meshFileFor(QStringLiteral("arch"), def, both), QStringLiteral("meshes/arch.obj"));
    auto only3ds = filesIn({QStringLiteral("meshes/arch.3ds")});
    EXPECT_EQ(meshFileFor(QStringLiteral("arch"), def, only3ds), QStringLiteral("meshes/arch.3ds"));
    EXPECT_EQ(meshFileFor(QStringLiteral("missing"), def, both), def);
    EXPECT_EQ(meshFileFor(QString(), def, both), def);
    // A name that would leave the meshes folder is never looked up.
    auto outside = filesIn({QStringLiteral("meshes/../secret.obj")});
    // The file test would answer yes here, so the default can only come from meshFileFor rejecting
    // the name itself.
    EXPECT_EQ(meshFileFor(QStringLiteral("../secret"), def, outside), def);
}

TEST_F(CellPlanTest, FullCellBuildsEveryObjectInOrder)
{
    lcell c = emptyCell();
    c.wall = c.door = c.chest = c.floor = c.ceil = true;
    c.power = 1;
    c.spritename = QStringLiteral("altar1");
    c.wco = QStringLiteral("mossy");
    c.wmo = QStringLiteral("pillar");
    c.pa = 10;
    c.ta = 20;
    c.ra = 30;
    c.dx = 1;
    c.dy = -2;
    c.dz = 3;
    // Cell (4, 7) sits at 80, 140 on a 20-unit grid, and set number 1 shows up in the default
    // names as etex_1_.
    const auto plan = planCell(c, 4, 7, 1, filesIn({QStringLiteral("meshes/pillar.3ds")}));
    ASSERT_EQ(plan.size(), 6u);

    const CellObjectPlan& w = plan[0];
    EXPECT_EQ(w.part, CellPart::Wall);
    EXPECT_TRUE(w.mesh);
    EXPECT_EQ(w.meshPath, QStringLiteral("meshes/pillar.3ds"));
    EXPECT_EQ(w.material, QStringLiteral("mossy"));
    // Only the wall takes the cell's offsets: x 80 + 1 = 81, y 140 - 2 = 138, z 10 + 3 = 13. The
    // 3ds file wins because no .obj passes the file test.
    EXPECT_EQ(std::tuple(w.x, w.y, w.z), std::tuple(81.0, 138.0, 13.0));
    EXPECT_EQ(std::tuple(w.pitch, w.turn, w.roll), std::tuple(10, 20, 30));

    // Door and floor are meshes from fixed files; chest, ceiling and sprite are planes. Door,
    // chest and sprite stand at height 10, the floor at 0 and the ceiling at 20. The chest is
    // turned 90 and the ceiling 180 whatever the cell's own angles, and none of them moves with
    // dx, dy or dz.
    struct Want {
        CellPart part;
        bool mesh;
        const char* path;
        const char* material;
        double z;
        int turn;
    } want[] = {
        {CellPart::Door, true, "meshes/m_door.obj", "etex_1_5", 10, 0},
        {CellPart::Chest, false, "", "etex_1_7", 10, 90},
        {CellPart::Floor, true, "meshes/m_floor.obj", "etex_1_1", 0, 0},
        {CellPart::Ceil, false, "", "etex_1_2", 20, 180},
        {CellPart::Sprite, false, "", "altar1", 10, 0},
    };
    for (int k = 0; k < 5; ++k) {
        const CellObjectPlan& p = plan[k + 1];
        EXPECT_EQ(p.part, want[k].part) << k;
        EXPECT_EQ(p.mesh, want[k].mesh) << k;
        EXPECT_EQ(p.meshPath, QString::fromLatin1(want[k].path)) << k;
        EXPECT_EQ(p.material, QString::fromLatin1(want[k].material)) << k;
        EXPECT_EQ(std::tuple(p.x, p.y, p.z), std::tuple(80.0, 140.0, want[k].z)) << k;
        EXPECT_EQ(p.turn, want[k].turn) << k;
        EXPECT_EQ(p.pitch, 0) << k;
        EXPECT_EQ(p.roll, 0) << k;
    }
}

TEST_F(CellPlanTest, OverridesAndEmptyCell)
{
    lcell c = emptyCell();
    EXPECT_TRUE(planCell(c, 0, 0, 0, filesIn({})).empty());

    c.floor = c.ceil = true;
    c.fco = QStringLiteral("flagstone");
    c.cco = QStringLiteral("beams");
    c.fmo = QStringLiteral("stairs");
    c.spritename = QStringLiteral("no_such_material"); // still a plane
    // Each override replaces one default: fco the floor material, fmo the floor mesh, cco the
    // ceiling material. Set number 3 never appears because every planned name is overridden.
    const auto plan = planCell(c, 0, 0, 3, filesIn({QStringLiteral("meshes/stairs.obj")}));
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].meshPath, QStringLiteral("meshes/stairs.obj"));
    EXPECT_EQ(plan[0].material, QStringLiteral("flagstone"));
    EXPECT_EQ(plan[1].material, QStringLiteral("beams"));
    EXPECT_EQ(plan[2].material, QStringLiteral("no_such_material"));
}

// ClearLevel resets the whole cell table, not just the level's span: (50, 50) lies beyond dw and
// dh yet still loses its wall.
TEST_F(CellPlanTest, ClearLevelMakesOneWalledRoom)
{
    GameState& g = G();
    g.dw = g.dh = 19;
    g.mapid = QStringLiteral("old");
    g.cells[5][5].chest = true;
    g.cells[5][5].textid = 7;
    g.cells[5][5].wco = QStringLiteral("x");
    g.cells[50][50].wall = true;
    g.gfreesprite[3].enabled = true;
    g.gfreesprite[3].name = QStringLiteral("s");
    ClearLevel();
    EXPECT_TRUE(g.mapid.isEmpty());
    // Bounds are inclusive, so dw = dh = 19 gives a 20 by 20 room. Its outer ring is wall, its
    // inside is passable with floor and ceiling, and every cell records its own coordinates.
    for (int i = 0; i <= 19; ++i)
        for (int j = 0; j <= 19; ++j) {
            const lcell& c = g.cells[i][j];
            const bool border = i == 0 || j == 0 || i == 19 || j == 19;
            EXPECT_EQ(c.wall, border);
            EXPECT_EQ(c.passable, !border);
            EXPECT_EQ(c.floor, !border);
            EXPECT_EQ(c.ceil, !border);
            EXPECT_FALSE(c.chest || c.door || c.trap);
            EXPECT_EQ(c.spritename, QStringLiteral("0"));
            EXPECT_EQ(c.textid, -1);
            EXPECT_EQ(std::tuple(c.x, c.y), std::tuple(i, j));
        }
    EXPECT_TRUE(g.cells[5][5].wco.isEmpty());
    EXPECT_FALSE(g.cells[50][50].wall);
    EXPECT_FALSE(g.gfreesprite[3].enabled);
    EXPECT_TRUE(g.gfreesprite[3].name.isEmpty());
}

// Runs over columns 0..dw and rows 0..dh. A cell gets floor and ceiling unless it is a wall, and a
// closed door counts as open for this.
TEST_F(CellPlanTest, AutoPlaceFloorCeil)
{
    GameState& g = G();
    g.dw = 2;
    g.dh = 0;
    g.cells[0][0].passable = true;               // open: floor and ceiling
    g.cells[1][0].wall = true;                   // wall: none
    g.cells[1][0].floor = g.cells[1][0].ceil = true;
    g.cells[2][0].door = true;                   // closed door: floor and ceiling
    g.cells[3][0].passable = true;               // outside the level: untouched
    AutoPlaceFloorCeil();
    EXPECT_TRUE(g.cells[0][0].floor && g.cells[0][0].ceil);
    EXPECT_FALSE(g.cells[1][0].floor || g.cells[1][0].ceil);
    EXPECT_TRUE(g.cells[2][0].floor && g.cells[2][0].ceil);
    EXPECT_FALSE(g.cells[3][0].floor || g.cells[3][0].ceil);
}

} // namespace

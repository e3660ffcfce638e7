/*
 * Turns one level cell record into the 3D objects it needs: parts, mesh or plane, material,
 * position and turns, plus a wall outside each level edge the cell looks out of. Materials are
 * environment names "etex_<envir>_<k>" with a fixed k for each part. Mesh overrides are resolved
 * through a FileTest passed in, so the caller decides how file checks are done. Also resets the
 * level grid in GameState, fills in floors and ceilings, and puts the player on the start cell.
 */
#include "world/cellplan.h"

#include "core/gamestate.h"
#include "core/paths.h"

#include <algorithm>

namespace mf {

namespace {

// A level build asks for the same few names for every cell: they are made
// once per environment, not once per object.
QString etex(int envir, int k)
{
    // Rebuilt on the first call or when the environment changes; for envir 2, names[5] is
    // "etex_2_5". k must lie in 0..9.
    static int namedEnvir = 0;
    static QString names[10];
    if (names[0].isEmpty() || namedEnvir != envir) {
        namedEnvir = envir;
        for (int v = 0; v <= 9; ++v)
            names[v] = QStringLiteral("etex_%1_%2").arg(envir).arg(v);
    }
    return names[k];
}

// Variants by lock power: unlocked (and unknown powers above 2), silver, gold.
QString lockedMaterial(int envir, int power, int open, int silver, int gold)
{
    // An empty material leaves the object with no material name.
    if (power < 0)
        return {};
    if (power == 1)
        return etex(envir, silver);
    if (power == 2)
        return etex(envir, gold);
    return etex(envir, open);
}

} // namespace

// Doors use k 3, 5 and 6 for unlocked, silver and gold; chests use 4, 7 and 8. A gold door in
// envir 1 gives "etex_1_6".
QString doorMaterial(int envir, int power) { return lockedMaterial(envir, power, 3, 5, 6); }
QString chestMaterial(int envir, int power) { return lockedMaterial(envir, power, 4, 7, 8); }

const QString kWallMesh = QStringLiteral("meshes/m_wall.obj");
const QString kDoorMesh = QStringLiteral("meshes/m_door.obj");
const QString kFloorMesh = QStringLiteral("meshes/m_floor.obj");

QString meshFileFor(const QString& overrideName, const QString& defaultPath, const FileTest& exists)
{
    // A mesh name comes from a level's side file: only a plain name may reach
    // the file system; anything else counts as not found.
    if (!isSafeName(overrideName))
        return defaultPath;
    // The override "pillar" tries "meshes/pillar.obj", then "meshes/pillar.3ds"; .obj wins when
    // both exist.
    const QString base = QStringLiteral("meshes/") + overrideName;
    if (exists(base + QStringLiteral(".obj")))
        return base + QStringLiteral(".obj");
    if (exists(base + QStringLiteral(".3ds")))
        return base + QStringLiteral(".3ds");
    return defaultPath;
}

std::vector<CellObjectPlan> planCell(const lcell& c, int i, int j, int envir, const FileTest& exists)
{
    std::vector<CellObjectPlan> out;
    // Cells are 20 units apart, so cell (3, 4) is centred at (60, 80). Floor at z 0, middle parts
    // at 10 and ceiling at 20 fill a 20-unit cube.
    const double cx = 20.0 * i, cy = 20.0 * j;
    // An object at the cell's centre: a mesh when given its file, else a plane.
    auto add = [&](CellPart part, const QString& material, double z, const QString& meshPath = {}) -> CellObjectPlan& {
        CellObjectPlan& p = out.emplace_back();
        p.part = part;
        // No mesh path means a plane; chests, ceilings and sprites always get planes.
        p.mesh = !meshPath.isEmpty();
        p.meshPath = meshPath;
        p.material = material;
        p.x = cx;
        p.y = cy;
        p.z = z;
        return p;
    };
    if (c.wall) {
        // Only walls take the cell's offsets and turns.
        CellObjectPlan& p = add(CellPart::Wall, c.wco.isEmpty() ? etex(envir, 0) : c.wco, 10.0 + c.dz,
                                meshFileFor(c.wmo, kWallMesh, exists));
        p.x += c.dx;
        p.y += c.dy;
        p.pitch = c.pa;
        p.turn = c.ta;
        p.roll = c.ra;
    }
    if (c.door)
        add(CellPart::Door, doorMaterial(envir, c.power), 10, kDoorMesh);
    if (c.chest)
        add(CellPart::Chest, chestMaterial(envir, c.power), 10).turn = 90;
    if (c.floor)
        add(CellPart::Floor, c.fco.isEmpty() ? etex(envir, 1) : c.fco, 0,
            meshFileFor(c.fmo, kFloorMesh, exists));
    if (c.ceil)
        add(CellPart::Ceil, c.cco.isEmpty() ? etex(envir, 2) : c.cco, 20).turn = 180;
    // "0" means no sprite, as ClearLevel sets it; otherwise the sprite name is used as the
    // material.
    if (c.spritename != QLatin1String("0"))
        add(CellPart::Sprite, c.spritename, 10);
    return out;
}

// y grows southward; a value outside the four sides gives no step.
CellStep outward(EdgeSide side)
{
    switch (side) {
    case EdgeSide::West:
        return {-1, 0};
    case EdgeSide::North:
        return {0, -1};
    case EdgeSide::East:
        return {1, 0};
    case EdgeSide::South:
        return {0, 1};
    }
    return {0, 0};
}

bool opensOutOfLevel(const lcell& c, int i, int j, int dw, int dh, EdgeSide side)
{
    // East and south compare with dw and dh, so these are the last cell indices, not counts.
    const bool onSide = side == EdgeSide::West    ? i == 0
                        : side == EdgeSide::North ? j == 0
                        : side == EdgeSide::East  ? i == dw
                                                  : j == dh;
    // A space to stand in or look into; a passable wall is a secret passage,
    // and stepping into it would show the void too. A cell with nothing built
    // opens onto nothing itself.
    return onSide && (c.passable || (!c.wall && (c.floor || c.ceil)));
}

CellObjectPlan planEdgeWall(int i, int j, EdgeSide side, int envir)
{
    const CellStep s = outward(side);
    CellObjectPlan p;
    p.part = CellPart::Wall;
    p.mesh = true;
    p.meshPath = kWallMesh;
    p.material = etex(envir, 0);
    // The west wall of cell (0, 5) stands at (-20, 100).
    p.x = 20.0 * (i + s.dx);
    p.y = 20.0 * (j + s.dy);
    p.z = 10;
    return p;
}

void ClearLevel()
{
    GameState& g = G();
    ++g.levelSerial;
    g.mapid.clear();
    // The whole 101 x 101 grid is reset, not just the current level size, so nothing of a larger
    // earlier level remains.
    for (int i = 0; i <= 100; ++i)
        for (int j = 0; j <= 100; ++j) {
            lcell& c = g.cells[i][j];
            c.wall = c.floor = c.ceil = c.passable = c.trap = c.chest = c.door = false;
            c.traptype = c.power = c.chestno = c.doorno = 0;
            c.textid = -1;
            c.spritename = QStringLiteral("0");
            c.wco.clear();
            c.fco.clear();
            c.cco.clear();
            c.wmo.clear();
            c.fmo.clear();
            c.ta = c.ra = c.pa = 0;
            c.dx = c.dy = c.dz = 0;
        }
    // Clamped so the loops stay inside the grid; a size of -1 gives no cells, and 150 gives 100.
    const int dw = std::clamp(g.dw, -1, 100), dh = std::clamp(g.dh, -1, 100);
    for (int i = 0; i <= dw; ++i)
        for (int j = 0; j <= dh; ++j) {
            lcell& c = g.cells[i][j];
            c.x = i;
            c.y = j;
            // The outer ring becomes wall; every inner cell is passable with a floor and a
            // ceiling.
            c.wall = i == 0 || j == 0 || i == g.dw || j == g.dh;
            c.chest = c.door = c.trap = false;
            c.passable = !c.wall;
            c.floor = c.ceil = c.passable;
            c.spritename = QStringLiteral("0");
            c.ta = c.ra = c.pa = 0;
        }
    for (freesprite& s : g.gfreesprite) {
        s.enabled = false;
        s.name.clear();
        s.w = s.h = s.x = s.y = 0;
    }
}

void AutoPlaceFloorCeil()
{
    GameState& g = G();
    const int dw = std::clamp(g.dw, -1, 100), dh = std::clamp(g.dh, -1, 100);
    for (int i = 0; i <= dw; ++i)
        for (int j = 0; j <= dh; ++j) {
            lcell& c = g.cells[i][j];
            // A passable wall, a secret passage, keeps its floor and ceiling; only solid walls
            // lose them, and empty cells gain them.
            if (c.passable)
                c.floor = c.ceil = true;
            else if (c.wall)
                c.floor = c.ceil = false;
            else
                c.floor = c.ceil = true;
        }
}

void GoToStart()
{
    GameState& g = G();
    // Sets the start cell and the facing.
    g.plx = g.spx;
    g.ply = g.spy;
    g.lookside = g.stdx;
}

} // namespace mf

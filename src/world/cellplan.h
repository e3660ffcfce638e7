#pragma once
// What a level cell is made of in 3D, decided from its record alone. The scene
// building turns each planned object into a scene object; keeping the plan
// separate lets the rules be checked without a scene.
#include "core/gamestate.h"

#include <QString>
#include <functional>
#include <vector>

namespace mf {

enum class CellPart { Wall, Door, Chest, Floor, Ceil, Sprite };

struct CellObjectPlan {
    CellPart part = CellPart::Wall;
    bool mesh = false;     // a mesh from meshPath; else a 20 x 20 plane
    QString meshPath;      // relative to the game folder, "meshes/m_wall.obj"
    QString material;      // empty: no material name is set
    double x = 0, y = 0, z = 0;
    int pitch = 0, turn = 0, roll = 0; // whole degrees, applied in that order
};

// Tells whether a file exists under the game folder ("meshes/x.obj").
using FileTest = std::function<bool(const QString& rel)>;

// Environment material for a door or chest lock power; empty for a negative power.
QString doorMaterial(int envir, int power);
QString chestMaterial(int envir, int power);

// The mesh file for a wall or floor override: the override with ".obj" when
// that exists, else ".3ds" when that exists, else the default mesh.
QString meshFileFor(const QString& overrideName, const QString& defaultPath, const FileTest& exists);
// The meshes of walls, doors and floors whose side files name none, relative
// to the game folder.
extern const QString kWallMesh, kDoorMesh, kFloorMesh;

// The objects of cell (i, j), in creation order.
std::vector<CellObjectPlan> planCell(const lcell& c, int i, int j, int envir, const FileTest& exists);

// The sides of a level, and the cell just outside each one.
enum class EdgeSide { West, North, East, South };
constexpr EdgeSide kEdgeSides[] = {EdgeSide::West, EdgeSide::North, EdgeSide::East, EdgeSide::South};
struct CellStep {
    int dx, dy;
};
CellStep outward(EdgeSide side);

// Whether cell (i, j) of a dw x dh level lies on that side and would look out
// of the level into nothing: a passable edge cell does, and one with a floor
// or ceiling that is no wall.
bool opensOutOfLevel(const lcell& c, int i, int j, int dw, int dh, EdgeSide side);
// The plain wall built just outside cell (i, j) on that side.
CellObjectPlan planEdgeWall(int i, int j, EdgeSide side, int envir);

// Empties the level in memory (one walled room of the current size); no rebuild.
void ClearLevel();
// Floors and ceilings for the open cells; no rebuild.
void AutoPlaceFloorCeil();

// The player onto the level's start cell and facing; the camera follows in the tick.
void GoToStart();

} // namespace mf

#pragma once
// The level in memory turned into scene objects under the 3D world's root.
// The grids below are the game's handles to the built objects; only this file
// creates and frees them, the visibility pass shows, hides and turns them.
#include "core/darray.h"
#include "core/gamestate.h"
#include "platform/scene/scene.h"

#include <array>
#include <functional>

namespace mf {

struct WorldScene {
    scene::Scene* scene = nullptr;
    scene::Dummy* dcgame = nullptr;      // root of the 3D world
    scene::SkyBox* sky = nullptr;        // GLSkyBox1
    scene::Light* playerlight = nullptr;
    scene::Camera* mcam = nullptr;
    scene::Dummy* playercone = nullptr;  // never shown; hidden every frame
    // Interface objects the camera section follows; bound by the interface layer.
    scene::HudSprite* reqform = nullptr;
    scene::HudSprite* reqform_dark = nullptr;
    scene::Object* inventory = nullptr;

    Grid<scene::Mesh*> wall, door, floor;
    Grid<scene::Plane*> ceil, chest, sprite;
    // Walls just outside an open edge cell, one per side (EdgeSide order), so
    // that no cell looks out of the level into nothing. They belong to the
    // edge cell: built and freed with it.
    Grid<std::array<scene::Mesh*, 4>> edge;
    DArray<scene::Plane*, 0, 200> fsprite;
};

WorldScene& worldScene();

// Makes the 3D world in a scene: dcgame (under parent, or the root) holding the
// sky box and the player light, and the camera the view looks through. Any
// earlier world is forgotten (not freed: the scene owns it).
void attachWorldScene(scene::Scene& sc, scene::Object* parent = nullptr);
// Forgets every handle (the scene is going away).
void detachWorldScene();

void FreeCell(int i, int j);
void BuildCell(int i, int j);
void ModFreeSprite(int i);
void BuildLevel();

} // namespace mf

#pragma once
// The scene of the game window's 3D view, for the routines that build and lay
// out what it shows. The game window sets it; headless tests set their own.
namespace mf {

namespace scene {
class Scene;
}

void setGameScene(scene::Scene* scene); // not owned; null when none
bool hasGameScene();
// Throws a GameError when no scene is set.
scene::Scene& gameScene();

} // namespace mf

/*
 * Holds one non-owned pointer to the game's scene; gameScene() returns it or throws a GameError
 * when it is unset.
 */
#include "game/gameview.h"

#include "core/errors.h"

namespace mf {

namespace {
scene::Scene* g_scene = nullptr;
} // namespace

void setGameScene(scene::Scene* scene) { g_scene = scene; }
bool hasGameScene() { return g_scene != nullptr; }

scene::Scene& gameScene()
{
    if (!g_scene)
        throw GameError(QStringLiteral("The 3D view does not exist"));
    return *g_scene;
}

} // namespace mf

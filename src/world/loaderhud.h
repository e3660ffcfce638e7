#pragma once
// The interface objects that the start-up loader makes (item list, teleport
// glow, battle effect icons), and the binding of the loader to a scene.
#include "core/darray.h"
#include "platform/scene/scene.h"

namespace mf {

struct LoaderHud {
    DArray<DArray<scene::HudSprite*, 0, 9>, 0, 9> itemslot, itemslot_frame, itemslot_icon;
    DArray<DArray<scene::HudText*, 0, 9>, 0, 9> itemslot_text;
    scene::HudSprite* itemlistbg = nullptr;
    scene::HudText* itemlisttitle = nullptr;
    scene::HudText* ilitemtitle = nullptr;
    scene::HudSprite* teleport_glow = nullptr;
    DArray<DArray<scene::HudSprite*, 1, 100>, 0, 1> effstate;
    DArray<DArray<scene::HudText*, 1, 100>, 0, 1> efflgtht;
};

LoaderHud& loaderHud();

// Points the loader at a scene: materials go to its library, the objects above
// under the given layers, and the game window's sprites are found by name.
// Forgets the objects of any earlier binding.
void bindMaterialLoader(scene::Scene& sc, scene::Object* inventory, scene::Object* dcuimiddle,
                        scene::Object* dcuifront);

// The first object of that name in the subtree, depth first.
scene::Object* findObject(scene::Object* root, const QString& name);

} // namespace mf

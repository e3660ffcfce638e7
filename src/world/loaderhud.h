#pragma once
// Where the start-up loader's work goes: the materials into the bound scene's
// library, the game window's sprites found there by name, and the interface
// objects it makes (item list, teleport glow, battle effect icons).
#include "core/darray.h"
#include "platform/scene/scene.h"

#include <QString>

namespace mf {

// One material as the loader asks for it. The library decodes the image at
// once and throws a GameError naming the file when it cannot.
struct MaterialDef {
    QString name;
    QString file;             // absolute path of the image to load
    bool emissionSet = false; // false: the library's default (no emission)
    float emission = 0;       // red, green and blue of the front emission
    int mode = 0;             // 0 modulate, 1 replace, 2 blend, 3 decal, else the default
};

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
// under the given layers. Forgets the objects of any earlier binding.
void bindMaterialLoader(scene::Scene& sc, scene::Object* inventory, scene::Object* dcuimiddle,
                        scene::Object* dcuifront);
// The scene is going away: loading registers and makes nothing until the next binding.
void unbindMaterialLoader();

// The loader's steps. Without a bound scene each does nothing.
void addLoadedMaterial(const MaterialDef& d);
// A sprite of the game window takes a material of the interface list.
void assignFormSprite(const QString& sprite, const QString& material);
void sizeFormSprite(const QString& sprite, int width, int height);
void createItemListObjects();
void createTeleportGlow();
void createEffectObjects();

// The first object of that name in the subtree, depth first.
scene::Object* findObject(scene::Object* root, const QString& name);

} // namespace mf

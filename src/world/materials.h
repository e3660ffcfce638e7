#pragma once
// Start-up loading: every texture of the game becomes a named material, the
// numbered content families are counted and the content tables filled.
#include "core/contentfiles.h"
#include "core/gamestate.h"

#include <QString>
#include <functional>
#include <vector>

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

// Where registrations go and the collaborators the loader calls. The game
// binds these to the scene's material library and the content readers; tests
// record or fake them. The readers default to the content-file readers;
// other unset callbacks do nothing.
struct MaterialLoaderHooks {
    std::function<void(const MaterialDef&)> addMaterial;
    // A sprite of the game window takes a material of the interface list.
    std::function<void(const QString& sprite, const QString& material)> assignFormSprite;
    std::function<void(const QString& sprite, int width, int height)> sizeFormSprite;
    std::function<int(int sex)> getmaxfaces, getmaxhair, getmaxcloth;
    std::function<card(const QString& path, const QString& lang)> LoadCard = mf::LoadCard;
    std::function<character(const QString& path)> LoadChar = mf::LoadChar;
    std::function<perk(int id, const QString& path)> LoadPerk = mf::LoadPerk;
    std::function<loot(const QString& path)> LoadLoot = mf::LoadLoot;
    // Interface objects made during loading (item list, teleport glow,
    // battle effect icons).
    std::function<void()> createItemListObjects, createTeleportGlow, createEffectObjects;
    std::function<void()> LoadSounds;
};

MaterialLoaderHooks& materialLoaderHooks();

// Registers material mn from "textures\" + fn (or the quality folder's
// empty.tga when that file is missing); lam := mn.
void FastAddMaterial(const QString& fn, const QString& mn, double emission, int mode);
// Number of environment texture sets: the first n without "<qs>\<n>\tex_0.tga".
int GetSets();
// Consecutive body pictures "<qs>/bodies/<sex>/<prefix>_<n>.tga" from n = 0.
int countBodyPictures(int sex, const QString& prefix);
// The whole start-up loading, once.
void preparematerials();

// The interface materials of the first loading step, in registration order,
// with the game window's sprites that take each one.
struct UiMaterial {
    const char* name;
    std::vector<const char*> sprites;
};
const std::vector<UiMaterial>& uiMaterials();

} // namespace mf

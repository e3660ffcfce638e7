#pragma once
// Start-up loading: every texture of the game becomes a named material, the
// numbered content families are counted and the content tables filled.
#include "core/gamestate.h"

#include <QString>
#include <vector>

namespace mf {

// Registers material mn from "textures\" + fn (or the quality folder's
// empty.tga when that file is missing); lam := mn.
void FastAddMaterial(const QString& fn, const QString& mn, double emission, int mode);
// Number of environment texture sets: the first n without "<qs>\<n>\tex_0.tga".
int GetSets();
// How many heads, hair styles and garments the quality folder holds for a sex
// (0 male, 1 female): the body pictures "head_<n>", "hair_<n>" and "armor_<n>"
// that follow one another from 0.
int getmaxfaces(int sex);
int getmaxhair(int sex);
int getmaxcloth(int sex);
// The pictures and content tables of start-up, step by step; the sounds follow it.
void preparematerials();

// The interface materials of the first loading step, in registration order,
// with the game window's sprites that take each one.
struct UiMaterial {
    const char* name;
    std::vector<const char*> sprites;
};
const std::vector<UiMaterial>& uiMaterials();

} // namespace mf

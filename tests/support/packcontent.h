#pragma once
// A game folder's content tables in a fresh game state: configuration, string
// table, cards, monsters, perks and items, loaded as start-up loads them but
// into no scene, so no picture is kept.
#include "core/config.h"
#include "core/gamestate.h"
#include "world/loaderhud.h"
#include "world/materials.h"

#include <QString>

namespace mf::test {

inline void loadPackContent(const QString& dir)
{
    resetGameState();
    GameState& g = G();
    g.gameexe = dir;
    ReadConfig();
    fillstrarr(g.lang, g.strarr);
    unbindMaterialLoader();
    preparematerials();
}

} // namespace mf::test

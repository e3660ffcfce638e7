#include "game/levelflow.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/paths.h"
#include "game/cells.h"
#include "world/levelscene.h"

namespace mf {

void GoToStart()
{
    GameState& g = G();
    g.plx = g.spx;
    g.ply = g.spy;
    g.lookside = g.stdx;
}

void StartNewGame()
{
    GameState& g = G();
    g.chargen = false;
    try {
        LoadMap(gamePath(QStringLiteral("levels/startmap.map")));
    } catch (...) {
        // Nothing was loaded: back to the menu rather than playing the menu's level.
        g.mmmode = true;
        g.gmmode = false;
        g.invmode = false;
        g.itemlistmode = false;
        throw;
    }
    g.level = -1;
    BuildLevel();
    GoToStart();
    // Every new game greets the player on this cell, wherever its start lies.
    ActivateCell(17, 9);
}

} // namespace mf

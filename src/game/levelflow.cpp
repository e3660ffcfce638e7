#include "game/levelflow.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/paths.h"
#include "game/cells.h"
#include "game/savedgame.h"
#include "rules/progress.h"
#include "ui/requestform.h"
#include "world/cellplan.h"
#include "world/levelscene.h"
#include "world/randomlevel.h"

namespace mf {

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

void NextLevel()
{
    GameState& g = G();
    const int next = g.level + 1;
    const QString file = gamePath(QStringLiteral("levels/map_") + QString::number(next) + QStringLiteral(".map"));
    if (fileExists(file) && !g.randommode) {
        LoadMap(file); // all or nothing: a failure leaves the level in memory
    } else {
        // The generator reads the number of the level it makes.
        const int was = g.level;
        g.level = next;
        try {
            RandomMap();
        } catch (...) {
            g.level = was;
            throw;
        }
    }
    g.level = next;
    g.levelsteps = 0;
    BuildLevel();
    GoToStart();
    if (g.hardcore)
        SaveGame();
}

} // namespace mf

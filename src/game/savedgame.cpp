#include "game/savedgame.h"

#include "core/gamestate.h"
#include "core/savegame.h"
#include "rules/perks.h"
#include "rules/progress.h"
#include "ui/requestform.h"
#include "world/levelscene.h"

namespace mf {

bool gameBeingPlayed()
{
    const GameState& g = G();
    return g.gmmode && !g.mmmode && !g.chargen && !g.lip;
}

void SaveGame()
{
    if (!gameBeingPlayed())
        return;
    WriteSaveSlot();
    const GameState& g = G();
    ShowRequestForm(g.strarr[34], g.strarr[35], rft_ok, rfc_notice, rfp_centre, QString());
}

void LoadGame()
{
    GameState& g = G();
    ReadSaveSlot();
    // A game saved without a name (older builds took an empty name entry)
    // greets and fights under the default one.
    if (g.player.name.trimmed().isEmpty())
        g.player.name = DefaultCharacterName();
    defineparbonuses();
    g.gmmode = true;
    g.mmmode = false;
    g.btlmode = false;
    g.chargen = false;
    g.battlelist.fill(-2);
    g.hpkept = -1;
    g.mpkept = -1;
    try {
        BuildLevel();
    } catch (...) {
        // No scene for the loaded level: the menu rather than a dead view.
        g.gmmode = false;
        g.mmmode = true;
        throw;
    }
}

} // namespace mf

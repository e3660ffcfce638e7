#include "ui/charscreen.h"

#include "core/gamestate.h"
#include "game/gamehooks.h"

namespace mf {

void OpenUI()
{
    GameState& g = G();
    const GameHooks& h = gameHooks();
    if (!g.showenemy)
        callHook(h.defineparbonuses);
    if (g.invmode) {
        g.invmode = false;
        g.showenemy = false;
    } else {
        g.invmode = true;
        // The first card the shown character knows: the search starts after the last card.
        try {
            if (h.FindNextSpell)
                g.spelltosee = h.FindNextSpell(g.totcards - 1, g.showenemy ? g.enemy : g.player);
        } catch (...) {
        }
    }
    g.intren = true;
}

} // namespace mf

namespace mf {

void RefreshCharacterScreen() {}
void formperkvisuals(const character&) {}
void LayoutPerkPanel() {}

} // namespace mf

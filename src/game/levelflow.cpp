#include "game/levelflow.h"

#include "core/gamestate.h"

namespace mf {

void GoToStart()
{
    GameState& g = G();
    g.plx = g.spx;
    g.ply = g.spy;
    g.lookside = g.stdx;
}

} // namespace mf

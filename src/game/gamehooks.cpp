/*
 * One shared hook table; resetGameHooks swaps in one with empty slots.
 */
#include "game/gamehooks.h"

namespace mf {

GameHooks& gameHooks()
{
    static GameHooks h;
    return h;
}

void resetGameHooks() { gameHooks() = GameHooks{}; }

} // namespace mf

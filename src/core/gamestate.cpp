#include "core/gamestate.h"

#include <memory>

namespace mf {

namespace {
std::unique_ptr<GameState>& holder()
{
    static std::unique_ptr<GameState> g = std::make_unique<GameState>();
    return g;
}
} // namespace

GameState& G() { return *holder(); }

// Built on the heap: the state is several megabytes, too large for a stack temporary.
void resetGameState() { holder() = std::make_unique<GameState>(); }

void lookToStep(int32_t lookside, int32_t& cdx, int32_t& cdy)
{
    switch (lookside) {
    case 0: cdx = 1; cdy = 0; break;
    case 1: cdx = 0; cdy = -1; break;
    case 2: cdx = -1; cdy = 0; break;
    case 3: cdx = 0; cdy = 1; break;
    default: break;
    }
}

int32_t wrapFacing(int64_t turns) { return int32_t((turns % 4 + 4) % 4); }

} // namespace mf

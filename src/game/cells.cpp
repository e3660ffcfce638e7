#include "game/cells.h"

// Placeholder until using and searching cells land.
namespace mf {
void ActivateCell(int, int) {}
void PlayerSearch(int, int) {}
} // namespace mf

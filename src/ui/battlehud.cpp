#include "ui/battlehud.h"

// Placeholder until the battle screen's layout lands.
namespace mf {
void LayoutBattleHud(double) {}
} // namespace mf

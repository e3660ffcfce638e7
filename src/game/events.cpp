#include "game/events.h"

// Placeholder until events land.
namespace mf {
void ActivateTrap(int, int, int, int) {}
void AltarAnswer(int) {}
void FadeTeleportGlow(double) {}
} // namespace mf

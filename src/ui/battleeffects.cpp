#include "ui/battlehud.h"

// Placeholder until the battle's effect icons, numbers and queue icons land.
namespace mf {
void VisualizeBattle(int) {}
void ShowChEffects() {}
void HideChEffects() {}
void HandleDMGPops(double) {}
void UpdateEffectIcons() {}
void ShowBattleQueueIcons() {}
} // namespace mf

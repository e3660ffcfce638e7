#pragma once
// The battle on screen: the monster's picture, names, hit-point and mana lines
// and bars, the message, the zoom of new hand cards, the played cards in
// flight, the effect icons, the floating numbers and the queue's icons. It
// writes the interface objects of hud(); the rules never draw.
namespace mf {

// The monster's picture ("mon_" + oppon), then the effect lists and icons.
void VisualizeBattle(int oppon);
void ShowChEffects();
void HideChEffects();
// Tick section 1: the floating numbers move (per frame) and are drawn.
void HandleDMGPops(double dt);
// Tick section 1, after the numbers: the effect icons in battle, hidden otherwise.
void UpdateEffectIcons();
// Tick section 3: the battle screen, hidden outside battle and under other screens.
void LayoutBattleHud(double dt);
// Tick section 8, after the buttons: the icons of the battles still queued.
void ShowBattleQueueIcons();

} // namespace mf

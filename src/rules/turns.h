#pragma once
// The end of a battle cycle, run by tick section 5 right after ScheduleTurn,
// every frame, in battle or not.
namespace mf {

// A finished cycle (turn above 1) counts the effects down and gives the turn
// back to the player; a turn below 0 is put right.
void EndTurnCycle();

} // namespace mf

#include "rules/battle.h"

// Placeholder until turns, the monster's choice and escape land.
namespace mf {
void CheckBattleEnd() {}
void ScheduleTurn() {}
void PlayerBTurn() {}
void MonsterTurn() {}
int MonsterAI() { return -1; }
void downeff() {}
void TryToEscape() {}
void MoveUsedCards(double) {}
} // namespace mf

#include "rules/battle.h"

// Placeholder until battle start, queue and hands land.
namespace mf {
void StartBattle(int) {}
int GetRandomMonsterToFight() { return -1; }
int diffmod(int, int par) { return par; }
void AddToBL(int) {}
void ProcessBattleQueue() {}
void ShuffleHand(character&, bool) {}
void PlayerDrawCard(int) {}
void SkipTurn() {}
void ToggleSpell(int) {}
int CheckCodedPerkEff(const character&, int) { return 0; }
} // namespace mf

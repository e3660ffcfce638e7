#pragma once
// Card battles: start and queue, hands and decks, card use, turns, effects,
// the monster's choice and escape, over the game state and the HUD; the
// battle log and a card's script are reached through BattleHost.
#include "core/darray.h"
#include "core/seam.h"
#include "ui/battledisplay.h"

#include <QString>

#include <functional>

namespace mf {

struct character;

// What the battle reaches through a binding: the battle log is a window of
// the editors and a card's script runs in the script engine, both above the
// rules. Empty entries do nothing (or give the value named with them).
struct BattleHost {
    std::function<void()> ShowBattleLog;
    std::function<void(const QString& line)> AddToBattleLog;
    std::function<bool(int card)> runCardScript; // cards/<n>_script.txt; false when absent
};

BattleHost& battleHost();
void resetBattleHost();

// Start, queue and monster choice.
void StartBattle(int fo);
int GetRandomMonsterToFight();
int diffmod(int d, int par);
void AddToBL(int mn);
void ProcessBattleQueue();

// Hands and decks.
void ShuffleHand(character& hando, bool forceall);
void PlayerDrawCard(int n);
void SkipTurn();
void ToggleSpell(int sts);

// One card played: side 0 the player (user = player, target = enemy), 1 the monster.
void UseCard(int no, int side, character& user, character& target);

// Turns, effects, the monster's choice, escape (tick section 5: CheckBattleEnd,
// then ScheduleTurn).
void CheckBattleEnd();
// The player dies in the battle on screen: the battle ends with him, no queued
// monster waits and nothing carries over.
void PlayerDiesInBattle();
void ScheduleTurn();
void PlayerBTurn();
void MonsterTurn();
int MonsterAI();
void downeff();
void TryToEscape();
// The number of perks the character owns whose coded effect is n.
int CheckCodedPerkEff(const character& chr, int n);

} // namespace mf

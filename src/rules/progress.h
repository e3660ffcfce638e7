#pragma once
// Experience, levels and new cards; a fresh character.
#include <QString>

namespace mf {

struct character;

// Gives cta experience for a reason (0 sword, 1 battle, 2 card, 3 bow, 4 armour,
// 5 magic) and queues its notice.
void AddXP(int reason, int amount, character& cta);
// Teaches card fc (-1: one found by the player's best skill); sd: with its notice.
void AddNewCard(bool sd, int fc);
// The defaults of a new character.
// The name of a fresh character.
QString DefaultCharacterName();
void ResetStats();
// Tick section 5: outside battle the hit-point and mana maxima follow
// endurance and intelligence; then at most one level is gained a frame.
void UpdateMaxima();
void CheckLevelUp();

// The player's death: the main menu over its own level, a fresh character and
// the notice at the top. The saved game is not touched.
void KillPlayer();

} // namespace mf

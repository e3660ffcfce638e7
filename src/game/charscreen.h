#pragma once
// The character screen and the perk panel beside it.

namespace mf {

struct character;

// Opens or closes the character screen (the enemy's view closes with it).
void OpenUI();
// Tick section 4: rebuilds the sheet when it is shown and marked.
void RefreshCharacterScreen();
// The perk icons of the shown character and their tooltip rectangles.
void formperkvisuals(const character& perkman);
// Tick section 7: the perk panel, every frame.
void LayoutPerkPanel();

} // namespace mf

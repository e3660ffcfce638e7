#pragma once
// The character screen.

namespace mf {

// Opens or closes the character screen (the enemy's view closes with it).
void OpenUI();

} // namespace mf

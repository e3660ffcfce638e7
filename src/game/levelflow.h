#pragma once
// Where the player stands when a level begins, and the start of a game.

namespace mf {

// After character creation: the first level, built, the player on its start,
// and its greeting cell (17, 9) used once. A first level that fails to load
// leaves the main menu up over the level in memory, and the error goes on.
void StartNewGame();

// OK on the exit question: the next level (its numbered file, else a random
// one), built, the player on its start; in hardcore mode the game saves. A
// level that cannot be made leaves the player where he was, level unchanged.
void NextLevel();

} // namespace mf

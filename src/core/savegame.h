#pragma once
// The one saved game: four files in saves/ (the level, the character, the
// player's progress and the light), written and read as a whole.
namespace mf {

// Saves the game on demand or on a new level in hardcore mode (only while a
// game is being played), then tells the player.
void SaveGame();
// The main menu's load: reads the slot and puts the player into the saved level.
void LoadGame();

} // namespace mf

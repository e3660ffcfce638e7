#pragma once
// Saving and loading the game from play: the one slot of core/savegame.h,
// the modes around it and the notices.
namespace mf {

// Whether a game is being played: not at the main menu, not in character
// creation, and not while a level or save is being read or written.
bool gameBeingPlayed();

// Saves the game on demand or on a new level in hardcore mode, then tells the
// player. Outside play it does nothing, so the backdrop level never replaces
// the slot. Throws a GameError naming the file when the slot cannot be written
// (the slot then still holds the previous save).
void SaveGame();

// The main menu's load: reads the slot and puts the player into the saved
// level, where he stood. A slot that cannot be read throws a GameError naming
// the file and line, and the game is as it was (the main menu stays up).
void LoadGame();

} // namespace mf

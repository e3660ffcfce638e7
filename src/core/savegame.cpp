#include "core/savegame.h"

// Placeholder until the saved game lands.
namespace mf {
void SaveGame() {}
void LoadGame() {}
} // namespace mf

#pragma once
// The one place where the start-up hooks meet the game's real routines.
#include "core/startup.h"

namespace mf {

class TForm1;

// The routines of the subsystems (configuration, string tables, materials,
// interface, level files, level building, character).
void bindGameRoutines(StartupHooks& hooks);

// The routines of later subsystems and the windows that the game's input,
// buttons and message forms call.
void bindGameHooks();
// What the battle rules show and call elsewhere.
void bindBattleHost();

// The window services of the game window, plus the routines above.
StartupHooks gameStartupHooks(TForm1& window);

} // namespace mf

#pragma once
// The one place where the start-up hooks meet the game's real routines.
#include "core/startup.h"

namespace mf {

class TForm1;

// The routines of the subsystems (configuration, string tables, materials,
// interface, level files, level building, character).
void bindGameRoutines(StartupHooks& hooks);

// The seams through which the layers below reach the app's windows: the map
// editor, the settings and quitting, the editors the map editor opens, the
// full-screen viewer, the map picture, and the battle host.
void bindSeams();
// What the battle rules show and call elsewhere.
void bindBattleHost();

// The window services of the game window, plus the routines above.
StartupHooks gameStartupHooks(TForm1& window);

} // namespace mf

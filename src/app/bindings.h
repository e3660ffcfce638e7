#pragma once
// The one place where the seams meet the routines above them.
#include "game/startup.h"

namespace mf {

class TForm1;

// The seams through which the layers below reach the app's windows: the map
// editor, the settings and quitting, the editors the map editor opens, the
// full-screen viewer, the map picture, and the battle host.
void bindSeams();
// What the battle rules show and call elsewhere.
void bindBattleHost();

// The window services of the game window.
StartupHooks gameStartupHooks(TForm1& window);

} // namespace mf

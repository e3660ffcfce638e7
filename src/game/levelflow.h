#pragma once
// Where the player stands when a level begins.

namespace mf {

// The player onto the level's start cell and facing; the camera follows in the tick.
void GoToStart();

} // namespace mf

#pragma once
// Section 1 of the frame tick: the first-person view follows the game state.
// Movement and turning only set the target cell and facing; the view slides
// and turns toward them here, frame by frame.
#include <QVector3D>

namespace mf {

// The danger factor for steps taken at a difficulty (clamped to -10..10).
double dangerFactor(int levelsteps, int difficulty);

// One axis of the camera slide: moves toward the target by mspeed/10 units a
// second and lands on it once a tenth more than this frame's move would reach.
double slideAxis(double pos, double target, double mspeed, double dt);

// The tick's section 1, in its order (each does nothing while no scene is bound):
// the darkening sprite behind a message form,
void UpdateRequestDarkening();
// the armour look and closing the item list under other screens,
void UpdateArmourAndItemList();
// the camera slide, facing, mouse-look and turning (dt in seconds),
void AnimateCamera(double dt);
// the player light, the danger factor lsk and hiding the cone.
void UpdatePlayerLight();

} // namespace mf

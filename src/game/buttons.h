#pragma once
// The game buttons: the table of ids 0..50, the three mode sets, the layout and
// drawing of tick section 8, the hit test and the one dispatcher of clicks.
namespace mf {

// Once at start-up, after prepareuiobjects: sizes, captions, materials,
// tooltips, the mode sets and the fixed centres.
void definebutsets();

// The id of the visible button at the screen point (edges included; where
// buttons overlap the highest id), or -1.
int GetActiveButton(int sx, int sy);

// Tick section 8, every frame: visibility, places, captions, then the looks
// and the sprites and captions in the scene.
void LayoutButtons();
void RenderButtons();

// Runs a button's action. While a message form is up only its own buttons
// (40..45, 48, 49) act; ids outside 0..50 do nothing. The button's look
// returns to normal afterwards.
void ClickGButton(int id);

// The message form's buttons: OK (48) runs the action of the form's case,
// Cancel (49) closes it, a choice (40 + k) is taken and its follow-up
// script runs. Each acts only on a form that is on screen.
void RequestFormOk();
void RequestFormCancel();
void RequestFormChoice(int k);

} // namespace mf

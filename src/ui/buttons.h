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

} // namespace mf

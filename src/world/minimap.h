#pragma once
// The picture of the explored level in the lower left corner.

namespace mf {

// Brings the level picture up to date and gives it to the minimap sprite.
void WorkOnMinimap();
// Tick section 7: shows or hides the minimap, and while shown updates and
// places it.
void LayoutMinimap();

} // namespace mf

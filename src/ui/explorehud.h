#pragma once
// The display that goes with exploring: keys, danger, corners, maxima, the
// item in hand and the experience bar.

namespace mf {

// Tick section 6.
void LayoutExplorationHud();

} // namespace mf

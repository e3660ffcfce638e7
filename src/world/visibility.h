#pragma once
// Only the cells near the player are shown; everything else stays built but
// hidden. The same pass turns chests, cell sprites and free sprites to the viewer.

namespace mf {

// Near for radius d: strictly within d cells of the player on both axes.
bool cellIsNear(int a, int b, int plx, int ply, int d);

// The pass over cells x1..x2 by y1..y2 (clamped to the level), then over all
// free sprites. A flagged cell whose object is missing makes the whole level
// rebuild (the pass stops there).
void MonitorBlockVisibility(int x1, int y1, int x2, int y2, int d);
void FullMBW(int d);

} // namespace mf

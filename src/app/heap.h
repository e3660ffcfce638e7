#pragma once
// Heap tuning around start-up. Start-up allocates and frees many large
// picture and mesh buffers (the mesh reader alone takes 16 MB a file): kept
// for reuse, freed memory spares mapping and zeroing fresh pages for each.
// Once the first frame is drawn, what start-up left free goes back.

namespace mf {

void tuneHeapForStartup(); // first thing in main()
void settleHeapAfterStartup(); // after the first frame

} // namespace mf

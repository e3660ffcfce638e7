#include "world/minimap.h"

namespace mf {

void WorkOnMinimap() {}
void LayoutMinimap() {}

} // namespace mf

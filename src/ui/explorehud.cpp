#include "ui/explorehud.h"

namespace mf {

void LayoutExplorationHud() {}

} // namespace mf

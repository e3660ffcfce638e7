#include "pack.h"

namespace pack {
void buildContent(const Options&) {}
}

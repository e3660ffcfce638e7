#include "pack.h"

namespace pack {
void buildText(const Options&) {}
}

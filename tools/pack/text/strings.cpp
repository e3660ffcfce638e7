#include "pack.h"

namespace pack {
void buildStrings(const Options&) {}
}

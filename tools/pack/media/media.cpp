#include "pack.h"

namespace pack {
void buildMedia(const Options&) {}
}

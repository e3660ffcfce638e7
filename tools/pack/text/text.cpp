/*
 * Builds the packed text by running buildStrings and then buildContent.
 */
#include "pack.h"

namespace pack {
void buildText(const Options& o)
{
    buildStrings(o);
    buildContent(o);
}
}

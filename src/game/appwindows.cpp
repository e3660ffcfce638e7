/*
 * Holds the program's one AppWindows, made on first call.
 */
#include "game/appwindows.h"

namespace mf {

AppWindows& appWindows()
{
    static AppWindows w;
    return w;
}

} // namespace mf

#pragma once
// The program's windows (the map editor, the settings, quitting) are made by
// src/app, above the game: the game's keys and buttons reach them through this
// seam, bound once at start-up. An unbound entry does nothing (callSeam).
#include "core/seam.h"

#include <functional>

namespace mf {

struct AppWindows {
    std::function<void()> showMapEditor;
    std::function<void()> showSettings;
    std::function<void()> quit; // the full-screen viewer off, then terminate
};

AppWindows& appWindows();

} // namespace mf

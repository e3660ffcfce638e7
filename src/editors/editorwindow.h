#pragma once
// Common set-up of the editor and tool windows: caption, client size, and
// whether the window keeps its size and stays above the game.
#include <QWidget>

namespace mf {

struct WindowLook {
    const char* caption;
    int width, height;       // client area
    bool fixedSize = false;
    bool onTop = false;
};

void applyWindowLook(QWidget& w, const WindowLook& look);

} // namespace mf

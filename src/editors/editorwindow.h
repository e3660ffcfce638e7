#pragma once
// Common set-up of the editor and tool windows: caption, client size, and
// whether the window keeps its size and stays above the game.
#include "platform/forms/guard.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

namespace mf {

struct WindowLook {
    const char* caption;
    int width, height;       // client area
    bool fixedSize = false;
    bool onTop = false;
};

void applyWindowLook(QWidget& w, const WindowLook& look);

// Gives a new control the name its window's handlers and the tests find it by.
template <typename T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A click on the button runs the window's handler, guarded.
template <typename W>
void onClick(QAbstractButton* b, W* window, void (W::*handler)())
{
    QObject::connect(b, &QAbstractButton::clicked, window,
                     [window, handler] { forms::guarded([&] { (window->*handler)(); }); });
}

} // namespace mf

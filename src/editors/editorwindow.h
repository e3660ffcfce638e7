#pragma once
// Common set-up of the editor and tool windows: caption, client size, and
// whether the window keeps its size and stays above the game.
#include "platform/forms/guard.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <cstdint>
#include <functional>

class QTimer;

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

// Which level in play a window's fields show. The game counts the levels it
// puts in play (loaded, generated, cleared); a window that shows one level's
// data follows once the count has moved on: before a click or key reaches
// it, when it is shown, and five times a second while it is. So it never
// shows or writes an old level's data under the new level's name.
class LevelWatch : public QObject {
public:
    // Made last in the window's constructor: it watches the controls made so
    // far. follow empties the fields or shows them from the level in play.
    LevelWatch(QWidget& window, std::function<void()> follow);
    // The window's fields now show the level in play.
    void take();
    // Follows once if another level came into play since; true then.
    bool follow();
    // No other level came into play since the fields were filled.
    bool current() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget& window_;
    std::function<void()> follow_;
    uint64_t seen_;
    QTimer* timer_;
};

} // namespace mf

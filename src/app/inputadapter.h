#pragma once
// The only place that sees the window library's key and mouse events: turns
// them into the game's input calls (game/input.h).
class QObject;
class QWidget;

namespace mf {

// Filters the game window's keys and the 3D view's keys and mouse; turns on
// mouse tracking on the view. The filter belongs to the window; returns it.
QObject* installGameInput(QWidget* window, QWidget* view);
// The same for the full-screen viewer, a window and view in one. The game
// window's double-click and leave actions are not the viewer's: a
// double-click is only a second press there.
QObject* installViewerInput(QWidget* viewer);

} // namespace mf

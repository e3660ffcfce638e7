#pragma once
// Keyboard and mouse input of the game window, free of any window library: the
// window's adapter turns its events into these calls.
#include <QChar>

namespace mf {

// The keys whose release the game acts on; every other release is Other.
enum class GameKey { Backspace, Enter, Space, Left, Right, Up, Down, Tab, Escape, F4, F5, F6, F7, F8, F9, F12, Other };
enum class MouseButton { Left, Right, Middle, Other };

// One typed character (auto-repeats and control characters included).
void FormKeyPress(QChar key);
// One key release; shift: Shift was held.
void FormKeyUp(GameKey key, bool shift);
// The 3D view's left double-click (at the last mouse position).
void GLSceneViewer1DblClick();
void GLSceneViewer1MouseLeave();
void GeneralMouseDown(int x, int y);
void GeneralMouseMove(int x, int y);
void GeneralMouseUp(int x, int y, MouseButton button);

} // namespace mf

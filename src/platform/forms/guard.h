#pragma once
// No exception may cross the Qt event loop: every event handler, timer and
// the frame tick run their work through one of these guards. A handler's
// failure is shown in the standard error box, titled with the application's
// title.
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace mf::forms {

// The application's title: the taskbar entry and every error box.
QString appTitle();

// The message of the exception being handled (inside a catch block).
QString currentErrorMessage();

// A modal error box titled "Morrowfen". Tests replace the box with a recorder.
void showErrorBox(const QString& message);
// A plain modal message box, also titled "Morrowfen". Asked for inside a
// BoxesAfterwards scope (the frame tick), it is shown from the event loop once
// the scope's work has returned, so the tick never waits on a modal loop.
void showMessage(const QString& message);

class BoxesAfterwards {
public:
    BoxesAfterwards();
    ~BoxesAfterwards();
    BoxesAfterwards(const BoxesAfterwards&) = delete;
    BoxesAfterwards& operator=(const BoxesAfterwards&) = delete;
};
using BoxHook = std::function<void(const QString& message)>;
void setErrorBoxHook(BoxHook hook); // empty: the real box
void setMessageHook(BoxHook hook);

// Runs f; any error is shown in the error box. Returns whether f completed.
template <typename F>
bool guarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        try {
            showErrorBox(currentErrorMessage());
        } catch (...) {
        }
        return false;
    }
}

// Runs f; any error is dropped. Returns whether f completed.
template <typename F>
bool swallowed(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace mf::forms

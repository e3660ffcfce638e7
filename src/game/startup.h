#pragma once
// The game window's loading sequence: every start-up step runs from here, in
// one fixed order.
#include <QString>

#include <functional>

namespace mf {

// What the loading needs of the game window, which the app owns (tests give
// their own game folder and run without a window).
struct StartupHooks {
    std::function<void(const QString& caption)> setCaption; // game window caption
    std::function<void()> processMessages;                 // one pass, user input excluded
    std::function<QString()> executableFolder;             // without a trailing separator
    std::function<void()> enableFrameClock;                // the frame tick runs from now on
};

// "a.b.c.d": the version the project is built with.
QString GetAppVersionStr();

// Stores the progress text for the splash and lets pending messages through
// once, so the splash timer can show it.
void handOff(const StartupHooks& hooks, const QString& message);

// The loading sequence. Throws at the first failing step; the steps after it
// do not run, loadinprogress stays set and the frame clock stays off. An
// empty hook is skipped.
void runLoadingSequence(const StartupHooks& hooks);

} // namespace mf

#pragma once
// The game window's loading sequence: every start-up step of every subsystem
// runs from here, in one fixed order. Each step that belongs to another
// subsystem, or needs the window layer, is a hook; the app binds the hooks in
// one place, so the sequence itself runs headless in tests.
#include "core/darray.h"

#include <QString>

#include <functional>

namespace mf {

struct StartupHooks {
    // The window layer.
    std::function<void(const QString& caption)> setCaption;   // game window caption
    std::function<void()> processMessages;                   // one pass, user input excluded
    std::function<void()> initSound;                         // OpenAL and the listener
    std::function<void()> setGlyphRanges;                    // both HUD fonts
    std::function<QString()> executableFolder;               // without a trailing separator
    std::function<void()> enableFrameClock;                  // the frame tick runs from now on

    // The routines of the other subsystems, by their names.
    std::function<void()> ReadConfig;
    std::function<void(const QString& locale, DArray<QString, 0, 10000>& table)> fillstrarr;
    std::function<void()> getcpeids;
    std::function<void()> preparematerials;
    std::function<void()> prepareuiobjects;
    std::function<void()> definebutsets;
    std::function<void()> ClearLevel;
    std::function<void()> ResetStats;
    std::function<void(const QString& path)> LoadMap;
    std::function<void()> GoToStart;
    std::function<void()> BuildLevel;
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

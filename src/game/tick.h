#pragma once
// The frame tick: the game's main loop body. The frame clock calls it on the
// UI thread as often as drawing allows; it measures the drawing surface, runs
// the eight sections (or only the load screen while a load is in progress)
// and never lets an error out.
#include "core/gamestate.h"

#include <QString>

#include <array>
#include <functional>

namespace mf {

// What the tick needs from the window that hosts the 3D view.
class TickHost {
public:
    virtual ~TickHost() = default;
    virtual bool gameWindowVisible() const = 0;
    // The size in pixels of the view that shows the scene: the game window's
    // 3D view, or the full-screen viewer while it shows instead.
    virtual glscrn viewSize() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    // Last step of a tick that did not fail: the view follows the game state.
    virtual void afterTick() {}
};

// The tick. deltaTime: seconds since the previous firing; newTime is unused.
void GLCadencer1Progress(TickHost& host, double deltaTime, double newTime = 0);

// The caption a failed tick leaves on the game window.
QString renderErrorCaption();

// The game window's one-second timer: rebuild the character screen on the
// next tick while it is shown.
void Timer1Timer();

// The eight sections in their order, each switched by block1..block8.
using TickSection = std::function<void(double deltaTime)>;
std::array<TickSection, 8>& tickSections();
// Puts the game's own sections back (tests replace them).
void resetTickSections();

// The sections themselves.
void tickSection1(double deltaTime); // camera, light, battle queue, damage numbers
void tickSection2(double deltaTime); // item panel
void tickSection3(double deltaTime); // battle display, menu and character layers
void tickSection4(double deltaTime); // message form, character screen, sky box
void tickSection5(double deltaTime); // music, battle turns, messages, level-up
void tickSection6(double deltaTime); // exploration display
void tickSection7(double deltaTime); // minimap, perk panel
void tickSection8(double deltaTime); // buttons, battle queue icons, visibility

} // namespace mf

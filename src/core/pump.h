#pragma once
// Long file operations hand control to the event loop now and then (user input
// excluded) so the load screen keeps drawing. The window layer installs the
// hook; without one (tests, tools) pumping does nothing.
#include <functional>

namespace mf {

void setPumpHook(std::function<void()> hook);
void pumpEvents();

} // namespace mf

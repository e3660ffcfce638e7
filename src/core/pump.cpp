/*
 * Keeps one installable callback in a function-local static; pumpEvents hands it to callSeam each
 * time.
 */
#include "core/pump.h"

#include "core/seam.h"

namespace mf {

namespace {
std::function<void()>& hook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void setPumpHook(std::function<void()> h) { hook() = std::move(h); }

void pumpEvents()
{
    callSeam(hook());
}

} // namespace mf

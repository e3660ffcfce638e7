#include "core/pump.h"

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
    if (hook())
        hook()();
}

} // namespace mf

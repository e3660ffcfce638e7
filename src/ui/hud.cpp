#include "ui/hud.h"

// Placeholder until the interface objects land.
namespace mf {
Hud& hud()
{
    static Hud h;
    return h;
}
void buildInterfaceObjects(scene::Scene&) {}
void detachInterfaceObjects() { hud() = Hud{}; }
void prepareuiobjects() {}
void FormResize() {}
} // namespace mf

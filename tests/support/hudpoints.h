#pragma once
// Where a HUD object stands and how big it is, as a pair that tests compare
// and gtest prints.
#include "platform/scene/scene.h"

#include <ostream>

namespace mf::test {

struct Pt {
    double x, y;
    bool operator==(const Pt&) const = default;
};
inline void PrintTo(const Pt& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

inline Pt at(const scene::HudSprite* s) { return {s->center().x(), s->center().y()}; }
inline Pt at(const scene::HudText* t) { return {t->position().x(), t->position().y()}; }
inline Pt size(const scene::HudSprite* s) { return {s->width(), s->height()}; }

} // namespace mf::test

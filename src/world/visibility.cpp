#include "world/visibility.h"

#include "world/cellplan.h"
#include "world/levelscene.h"

#include <algorithm>

namespace mf {

namespace {

// A flag is set but its object was never built (a script or an editor changed
// the cell without rebuilding it).
struct MissingObject {};

template <class T>
T* need(T* o)
{
    if (!o)
        throw MissingObject{};
    return o;
}

void faceViewer(scene::Object3D* o, double dx, double dy)
{
    o->setDirection(float(dx), float(dy), 0.0f);
    o->setUp(0.0f, 0.0f, 1.0f);
}

void pass(int x1, int y1, int x2, int y2, int d)
{
    const GameState& g = G();
    WorldScene& w = worldScene();
    x1 = std::max(x1, 0);
    x2 = std::min({x2, g.dw, 100});
    y1 = std::max(y1, 0);
    y2 = std::min({y2, g.dh, 100});
    for (int a = x1; a <= x2; ++a)
        for (int b = y1; b <= y2; ++b) {
            const lcell& c = g.cells[a][b];
            const bool near = cellIsNear(a, b, g.plx, g.ply, d);
            if (c.wall)
                need(w.wall[a][b])->setVisible(near);
            if (c.door)
                need(w.door[a][b])->setVisible(near && !c.passable);
            if (c.chest) {
                scene::Plane* p = need(w.chest[a][b]);
                if (c.passable) {
                    p->setVisible(false);
                } else {
                    p->setVisible(near);
                    faceViewer(p, -g.cdx, -g.cdy);
                }
            }
            if (c.ceil)
                need(w.ceil[a][b])->setVisible(near);
            if (c.floor)
                need(w.floor[a][b])->setVisible(near);
            if (c.spritename != QLatin1String("0")) {
                scene::Plane* p = need(w.sprite[a][b]);
                p->setVisible(near);
                faceViewer(p, -g.cdx, -g.cdy);
            }
        }
    // The walls outside the level's edge, like free sprites, on every pass:
    // they are few, and no rectangle clamped to the level reaches them.
    const int dw = std::min(g.dw, 100), dh = std::min(g.dh, 100);
    auto edgeWalls = [&](int a, int b) {
        for (EdgeSide side : kEdgeSides)
            if (scene::Mesh* m = w.edge[a][b][size_t(side)]) {
                const CellStep s = outward(side);
                m->setVisible(cellIsNear(a + s.dx, b + s.dy, g.plx, g.ply, d));
            }
    };
    if (dw >= 0 && dh >= 0) {
        for (int a = 0; a <= dw; ++a) {
            edgeWalls(a, 0);
            edgeWalls(a, dh);
        }
        for (int b = 0; b <= dh; ++b) {
            edgeWalls(0, b);
            edgeWalls(dw, b);
        }
    }
    // Free sprites are tested on every pass, in world units.
    const long long px = 20LL * g.plx, py = 20LL * g.ply, r = 20LL * d;
    for (int k = 0; k <= 200; ++k) {
        const freesprite& s = g.gfreesprite[k];
        if (!s.enabled)
            continue;
        scene::Plane* p = need(w.fsprite[k]);
        p->setVisible(px - r < s.x && s.x < px + r && py - r < s.y && s.y < py + r);
        if (s.fixed)
            faceViewer(p, s.dirx, s.diry);
        else
            faceViewer(p, -g.cdx, -g.cdy);
    }
}

} // namespace

bool cellIsNear(int a, int b, int plx, int ply, int d)
{
    const long long A = a, B = b, X = plx, Y = ply, D = d;
    return X - D < A && A < X + D && Y - D < B && B < Y + D;
}

void MonitorBlockVisibility(int x1, int y1, int x2, int y2, int d)
{
    if (!worldScene().scene)
        return;
    try {
        pass(x1, y1, x2, y2, d);
    } catch (...) {
        // Whatever stopped the pass, a fresh scene repairs it.
        BuildLevel();
    }
}

void FullMBW(int d) { MonitorBlockVisibility(0, 0, G().dw, G().dh, d); }

} // namespace mf

// Floating damage, heal and mana numbers, the two-line battle message, and
// the flight of played cards.
#include "ui/battledisplay.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "core/random.h"
#include "ui/hud.h"

#include <cmath>

namespace mf {

namespace {

// The flying cards are this wide on screen.
constexpr real usedCardWidth = 140;
// A card closer than this to its edge lands.
constexpr real landingZone = 200;
// Pixels a second.
constexpr real flightSpeed = 2000;

// One flying card: lands near its edge, otherwise follows the line from its
// start to the edge. A step never goes past the edge, so the card lands
// whatever the frame time.
void fly(usdc& c, bool& flying, real tx, real ty, double dt)
{
    real x = c.x;
    if (!std::isfinite(double(x)) || std::fabs(x - tx) <= landingZone) {
        c.x = double(tx);
        c.y = double(ty);
        flying = false;
        return;
    }
    flying = true;
    const real sx = c.sx, sy = c.sy;
    if (sx != tx)
        c.y = double(sy + (x - sx) * (ty - sy) / (tx - sx));
    const real left = std::fabs(tx - x);
    real step = flightSpeed * real(dt);
    if (!(step > 0))
        step = 0;
    if (step > left)
        step = left;
    x += tx > x ? step : -step;
    c.x = double(x);
}

} // namespace

void AddDmgPop(int side, const QString& text, int ptype)
{
    GameState& g = G();
    // The first free of 0..99; when all are in the air, slot 0 is taken over.
    int slot = 0;
    for (int i = 0; i <= 99; ++i) {
        if (!g.dmpop[i].enabled) {
            slot = i;
            break;
        }
    }
    pop& p = g.dmpop[slot];
    p.kx = Random(2) == 0 ? 1 : -1;
    p.ky = 1;
    p.fx = double((static_cast<long double>(Random(100)) + 50) / 100);
    p.fy = double((static_cast<long double>(Random(100)) - 150) / 100);
    p.enabled = true;
    p.txt = text;
    p.tp = ptype;

    // Damage stands over the other side's figure, heal and mana over the side's own.
    const bool overMonster = ptype == 0 ? side == 0 : side == 1;
    const scene::HudSprite* over = overMonster ? hud().monster_img : hud().pl_hpbar;
    const QPointF at = over ? over->center() : QPointF();
    p.x = at.x();
    p.y = at.y();
}

void UpdateBmsg(const QString& text)
{
    GameState& g = G();
    g.bmsgold = g.bmsgn;
    g.bmsgn = text;
    g.bmsg = g.bmsgold + QStringLiteral("\r\n") + g.bmsgn;
}

void MoveUsedCards(double dt)
{
    GameState& g = G();
    // Cards move only in battle; one still in the air finishes in the next battle.
    if (!g.btlmode)
        return;
    const real W = g.scrn.Width;
    const real H = g.scrn.Height;
    fly(g.ucf1, g.cimx1, usedCardWidth / 2 + 5, H / 2, dt);
    fly(g.ucf2, g.cimx2, W - usedCardWidth / 2 - 5, H / 2, dt);
}

} // namespace mf

// Floating damage, heal and mana numbers, and the two-line battle message.
#include "rules/battle.h"

#include "core/gamestate.h"
#include "core/random.h"

namespace mf {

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
    const BattleHost& h = battleHost();
    QPointF at;
    if (overMonster) {
        if (h.monsterImgCentre)
            at = h.monsterImgCentre();
    } else if (h.plHpbarCentre) {
        at = h.plHpbarCentre();
    }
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

} // namespace mf

// Names and descriptions of the effect types and species, and the packed
// lists of the effects running on each fighter that the icons show.
#include "ui/battledisplay.h"

#include "core/gamestate.h"

namespace mf {

namespace {

const QString kNone = QStringLiteral("--none--");

struct ETypeText {
    int name, desc;
};

// String-table entries of effect types 1..22; none for others.
ETypeText etypeText(int etype)
{
    if (etype >= 1 && etype <= 8)
        return {52 + etype, 220 + etype};
    if (etype >= 16 && etype <= 19)
        return {236 + etype, 240 + etype};
    switch (etype) {
    case 9: return {170, 229};
    case 10: return {184, 230};
    case 11: return {61, 231};
    case 12: return {146, 232};
    case 13: return {195, 233};
    case 14: return {244, 245};
    case 15: return {246, 247};
    case 20: return {260, 261};
    case 21: return {281, 282};
    case 22: return {332, 333};
    default: return {-1, -1};
    }
}

} // namespace

QString GetETypeName(int etype, const StringTable& table)
{
    const int i = etypeText(etype).name;
    return i < 0 ? kNone : table[i];
}

QString GetETypeDesc(int etype, const StringTable& table)
{
    const int i = etypeText(etype).desc;
    return i < 0 ? kNone : table[i];
}

QString GetEClassName(int etype, const StringTable& table)
{
    if (etype < 0 || etype > 3)
        return kNone;
    return table[91 + etype];
}

void fillefflist()
{
    GameState& g = G();
    const character* sides[2] = {&g.player, &g.enemy};
    for (int side = 0; side <= 1; ++side) {
        auto& list = g.efflist[side];
        list.fill(edisp{-1, 0, 0});
        int next = 1;
        for (int k = 1; k <= 100; ++k) {
            const character& c = *sides[side];
            if (c.e[k] > 0)
                list[next++] = edisp{k, c.e[k], c.estr[k]};
        }
    }
}

} // namespace mf

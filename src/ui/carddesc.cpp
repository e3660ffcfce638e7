/*
 * Builds the description text of a card the player knows, from the card's fields and the string
 * table g.strarr. ShowCardInfo returns an empty string unless the id is in the deck's range and
 * the player's spellbook has it. Otherwise it writes the card's governing skill, then an effects
 * section, then a costs section. Each section that has no lines is written as a single "-". Every
 * line ends with CR LF.
 */
#include "ui/carddesc.h"

#include "core/gamestate.h"
#include "ui/battledisplay.h"

namespace mf {

namespace {

const QString kBr = QStringLiteral("\r\n");

// Values 2 and 3 read entries 43 and 42 respectively; any other value outside 0..3 gives an empty
// name.
QString skillName(int32_t govskill, const StringTable& s)
{
    switch (govskill) {
    case 0:
        return s[40];
    case 1:
        return s[41];
    case 2:
        return s[43];
    case 3:
        return s[42];
    default:
        return QString();
    }
}

} // namespace

QString ShowCardInfo(int id)
{
    const GameState& g = G();
    // The || stops at the range test, so spellbook[id] is read only for an id the deck holds.
    if (!decltype(g.deck)::inRange(id) || !g.player.spellbook[id])
        return QString();
    const card& c = g.deck[id];
    const StringTable& s = g.strarr;
    auto num = [](int32_t v) { return QString::number(v); };

    QString t = s[210] + QStringLiteral(": ") + skillName(c.govskill, s) + kBr + kBr;
    t += s[212] + kBr;

    QString effects;
    auto line = [&effects](const QString& label, const QString& value) {
        effects += label + QStringLiteral(": ") + value + kBr;
    };
    if (c.dmgph > 0)
        line(s[213], c.mindam == c.dmgph ? num(c.dmgph) : num(c.mindam) + QStringLiteral(" - ") + num(c.dmgph));
    if (c.dmgperc > 0)
        line(s[216], num(c.dmgperc) + QStringLiteral("%"));
    if (c.addhp > 0)
        line(s[218], num(c.addhp) + QStringLiteral(" ") + s[214]);
    if (c.addmp > 0)
        line(s[219], num(c.addmp) + QStringLiteral(" ") + s[215]);
    if (c.addeffect > 0) {
        line(s[211], GetETypeName(c.addeffect, s) + QStringLiteral(" (") + num(c.efflgth) + QStringLiteral(" ") +
                         s[217] + QStringLiteral(")"));
        effects += GetETypeDesc(c.addeffect, s) + kBr;
        // Only directions 0 and 1 have names; any other value leaves the direction blank after its
        // label.
        const QString dir = c.effdir == 0 ? s[268] : c.effdir == 1 ? s[269] : QString();
        effects += s[270] + QStringLiteral(":  ") + dir + kBr;
        if (c.accum)
            effects += s[271] + QStringLiteral(".") + kBr;
    }
    // A consumed item outside the item table reads as none, as it does when the card is played.
    if (c.consumes != -1 && decltype(g.itms)::inRange(c.consumes))
        line(s[311], g.itms[c.consumes].overridename);
    // A positive bonus gets an explicit "+"; a negative one keeps its own minus, so bonam -10
    // reads "(-10%)". A zero bonus writes no line.
    if (c.bonam > 0)
        line(s[234], GetEClassName(c.bont, s) + QStringLiteral(" (+") + num(c.bonam) + QStringLiteral("%)"));
    else if (c.bonam < 0)
        line(s[234], GetEClassName(c.bont, s) + QStringLiteral(" (") + num(c.bonam) + QStringLiteral("%)"));
    t += effects.isEmpty() ? QStringLiteral("-") + kBr : effects;

    t += kBr + s[220] + kBr;
    QString costs;
    if (c.mc > 0)
        costs += s[215] + QStringLiteral(": ") + num(c.mc) + kBr;
    if (c.hpc > 0)
        costs += s[214] + QStringLiteral(": ") + num(c.hpc) + kBr;
    t += costs.isEmpty() ? QStringLiteral("-") + kBr : costs;
    return t;
}

} // namespace mf

/*
 * Captures the level held in memory as two byte strings so a fuzz target can compare the state
 * before and after a read. The map part is whatever SaveMap writes into an in-memory buffer. The
 * side part is text built from the game state: sky box, player light, the monster flags, then one
 * line per cell.
 */
#include "levelstate.h"

#include "common.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/numbers.h"

#include <QBuffer>

#include <charconv>

namespace mf::fuzz {

namespace {

// Writes v in decimal with no locale; 16 bytes hold the longest int32, "-2147483648" at 11, so
// r.ptr always marks the end of the digits.
void addNumber(QByteArray& out, int32_t v)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

} // namespace

LevelBytes levelState()
{
    // A save writes in the encoding of the last read; the state is the text.
    Memo1().reset();
    QBuffer map;
    map.open(QIODevice::WriteOnly);
    SaveMap(map, QStringLiteral("state.map"));
    const GameState& g = G();
    QByteArray side = QStringLiteral("sky %1 light %2 %3 %4 %5 %6 %7 monsters ")
                          .arg(g.skybox)
                          .arg(formatReal(g.playerlight.constAtt), formatReal(g.playerlight.linAtt),
                               formatReal(g.playerlight.quadAtt), formatReal(g.playerlight.r),
                               formatReal(g.playerlight.g), formatReal(g.playerlight.b))
                          .toUtf8();
    // Both bounds inclusive: 101 flags, one '0' or '1' character each.
    for (int n = 0; n <= 100; ++n)
        side += g.monsterlist[n] ? '1' : '0';
    // Inclusive bounds, x outer: dw = 2 and dh = 1 give 3 × 2 = 6 lines.
    for (int x = 0; x <= g.dw; ++x)
        for (int y = 0; y <= g.dh; ++y) {
            const lcell& c = g.cells[x][y];
            // Each string gets its own '|', so five empty strings still show as "|||||" and fields
            // cannot run together.
            for (const QString* s : {&c.wco, &c.fco, &c.cco, &c.wmo, &c.fmo}) {
                side += '|';
                side += s->toUtf8();
            }
            for (const int32_t v : {c.ta, c.ra, c.pa, c.dx, c.dy, c.dz}) {
                side += ' ';
                addNumber(side, v);
            }
            side += '\n';
        }
    return {map.data(), side};
}

} // namespace mf::fuzz

#include "levelstate.h"

#include "common.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/numbers.h"

namespace mf::fuzz {

QByteArray levelState()
{
    // A save writes in the encoding of the last read; the state is the text.
    Memo1().reset();
    SaveMap(inGame(QStringLiteral("state.map")));
    QByteArray out = readFile(QStringLiteral("state.map"));
    const GameState& g = G();
    QString s = QStringLiteral("sky %1 light %2 %3 %4 %5 %6 %7 monsters ")
                    .arg(g.skybox)
                    .arg(formatReal(g.playerlight.constAtt), formatReal(g.playerlight.linAtt),
                         formatReal(g.playerlight.quadAtt), formatReal(g.playerlight.r),
                         formatReal(g.playerlight.g), formatReal(g.playerlight.b));
    for (int n = 0; n <= 100; ++n)
        s += g.monsterlist[n] ? QLatin1Char('1') : QLatin1Char('0');
    for (int x = 0; x <= g.dw; ++x)
        for (int y = 0; y <= g.dh; ++y) {
            const lcell& c = g.cells[x][y];
            s += QStringLiteral("\n%1|%2|%3|%4|%5|%6 %7 %8 %9 %10 %11")
                     .arg(c.wco, c.fco, c.cco, c.wmo, c.fmo)
                     .arg(c.ta).arg(c.ra).arg(c.pa).arg(c.dx).arg(c.dy).arg(c.dz);
        }
    return out + s.toUtf8();
}

} // namespace mf::fuzz

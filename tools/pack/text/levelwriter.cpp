// Until the game's own level writer is available to the builder, the level
// file is written here in the same line order.
#include "levelwriter.h"
#include "contentio.h"

#include "core/gamestate.h"
#include "core/numbers.h"

namespace pack {

// Writes one value per line in a fixed order: the map id, nine header numbers, every cell, then
// every free sprite, so whatever reads the file must take them in exactly this order.
void writeLevelFile(const QString& path)
{
    const mf::GameState& g = mf::G();
    QStringList L;
    L << g.mapid;
    for (int v : {g.dw, g.dh, g.envir, g.spx, g.spy, g.epx, g.epy, g.stdx, g.stdy})
        L << QString::number(v);
    // Both bounds are inclusive and x is the outer loop: with dw = 3 and dh = 2 this writes 4 × 3
    // = 12 cells, all of column 0 before column 1.
    for (int x = 0; x <= g.dw; ++x)
        for (int y = 0; y <= g.dh; ++y) {
            const mf::lcell& c = g.cells[x][y];
            L << QString::number(c.x) << QString::number(c.y) << boolLine(c.wall) << boolLine(c.passable)
              << boolLine(c.chest) << boolLine(c.door) << boolLine(c.trap) << QString::number(c.chestno)
              << QString::number(c.doorno) << QString::number(c.traptype) << QString::number(c.power)
              << QString::number(c.textid) << c.spritename << boolLine(c.floor) << boolLine(c.ceil);
        }
    // Slots 0..200 are all written, 201 sprites whatever their enabled flag, so the file's length
    // does not depend on how many sprites the level uses.
    for (int k = 0; k <= 200; ++k) {
        const mf::freesprite& s = g.gfreesprite[k];
        L << QString::number(s.x) << QString::number(s.y) << QString::number(s.z) << QString::number(s.w)
          << QString::number(s.h) << mf::formatReal(s.dirx) << mf::formatReal(s.diry) << boolLine(s.enabled)
          << boolLine(s.fixed) << s.name;
    }
    writeLines(path, L);
}

} // namespace pack

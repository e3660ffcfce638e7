// A level file with its side files. The input's first section is the level
// file; each "#>> name" section becomes that side file in the folder of the
// level id on line 0. A refused level leaves the level in memory as it was;
// a read one is written, read back and compared.
#include "common.h"
#include "levelstate.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/paths.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    smallLevel();
    clearFolder(QStringLiteral("levels"));
    const QList<Section> parts = splitSections(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QByteArray first = parts[0].bytes;
    const qsizetype eol = first.indexOf('\n');
    const QString mapid = QString::fromUtf8(first.left(eol < 0 ? first.size() : eol)).trimmed();
    if (isSafeName(mapid))
        for (qsizetype k = 1; k < parts.size(); ++k)
            if (isSafeName(parts[k].name))
                writeFile(QStringLiteral("levels/") + mapid + QLatin1Char('/') + parts[k].name, parts[k].bytes);

    const LevelBytes before = levelState();
    QBuffer dev(&first);
    dev.open(QIODevice::ReadOnly);
    try {
        LoadMap(dev, inGame(QStringLiteral("levels/fuzz.map")));
    } catch (const GameError& e) {
        check(!G().lip, "the load flag stayed up");
        check(levelState() == before, "a refused level changed the level in memory", e.message());
        return 0;
    }
    check(!G().lip, "the load flag stayed up");
    const LevelBytes read = levelState();
    QByteArray written = read.map;
    QBuffer back(&written);
    back.open(QIODevice::ReadOnly);
    try {
        LoadMap(back, inGame(QStringLiteral("state.map")));
    } catch (const GameError& e) {
        fail("a written level does not read back", e.message());
    }
    check(levelState() == read, "a level changed on a round trip");
    return 0;
}

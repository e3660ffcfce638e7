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

#include <QFile>

using namespace mf;
using namespace mf::fuzz;

namespace {

// A side file the level could have: one safe name the file system can hold.
bool sideFileName(const QString& name)
{
    return isSafeName(name) && QFile::encodeName(name).size() <= 255;
}

// Every input starts from the same small level: its state is taken once.
LevelBytes& before()
{
    static LevelBytes b;
    return b;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    freshGame();
    const InputEnd end(true);
    smallLevel();
    before() = levelState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    const InputEnd end(true);
    smallLevel();
    const QList<Section> parts = splitSections(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QByteArray first = parts[0].bytes;
    const qsizetype eol = first.indexOf('\n');
    const QString mapid = QString::fromUtf8(first.left(eol < 0 ? first.size() : eol)).trimmed();
    QHash<QString, QByteArray> sideFiles;
    if (sideFileName(mapid))
        for (qsizetype k = 1; k < parts.size(); ++k)
            if (sideFileName(parts[k].name))
                sideFiles.insert(QStringLiteral("levels/") + mapid + QLatin1Char('/') + parts[k].name, parts[k].bytes);
    mirrorFiles(sideFiles);

    QBuffer dev(&first);
    dev.open(QIODevice::ReadOnly);
    try {
        LoadMap(dev, inGame(QStringLiteral("levels/fuzz.map")));
    } catch (const GameError& e) {
        check(!G().lip, "the load flag stayed up");
        check(levelState() == before(), "a refused level changed the level in memory", e.message());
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

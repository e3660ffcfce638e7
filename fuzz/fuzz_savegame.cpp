// The four files of a saved game: the input's first section is saved.map,
// then "#>> chsave1.sav", "#>> chsave2.sav" and, when present,
// "#>> lightdata.txt". A refused slot leaves the game as it was; a read one
// is saved, read back from disk and compared.
#include "common.h"
#include "levelstate.h"

#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/savegame.h"

#include <QDir>

using namespace mf;
using namespace mf::fuzz;

namespace {

struct GameBytes {
    LevelBytes level;
    QByteArray chr, progress;
    bool operator==(const GameBytes&) const = default;
};

GameBytes gameState()
{
    GameBytes out{levelState(), {}, {}};
    QBuffer chr, progress;
    chr.open(QIODevice::WriteOnly);
    progress.open(QIODevice::WriteOnly);
    Memo1().reset();
    SaveChar(G().player, chr, QStringLiteral("state.mon"));
    Memo1().reset();
    SavePlayer(progress, QStringLiteral("state.sav"));
    out.chr = chr.data();
    out.progress = progress.data();
    return out;
}

// Every input starts from the same small level: its state is taken once.
GameBytes& before()
{
    static GameBytes b;
    return b;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    freshGame();
    const InputEnd end(true);
    smallLevel();
    before() = gameState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    const InputEnd end(true);
    smallLevel();
    clearFolder(QStringLiteral("saves"));
    QDir().mkpath(inGame(QStringLiteral("saves")));
    const QList<Section> parts = splitSections(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QByteArray map = parts[0].bytes, chr, progress, light;
    bool hasLight = false;
    for (const Section& s : parts) {
        if (s.name == QLatin1String("chsave1.sav"))
            chr = s.bytes;
        else if (s.name == QLatin1String("chsave2.sav"))
            progress = s.bytes;
        else if (s.name == QLatin1String("lightdata.txt"))
            light = s.bytes, hasLight = true;
    }
    QBuffer dm(&map), dc(&chr), dp(&progress), dl(&light);
    for (QBuffer* b : {&dm, &dc, &dp, &dl})
        b->open(QIODevice::ReadOnly);

    try {
        ReadSaveSlot(dm, dc, dp, hasLight ? &dl : nullptr);
    } catch (const GameError& e) {
        check(!G().lip, "the load flag stayed up");
        check(gameState() == before(), "a refused saved game changed the game", e.message());
        return 0;
    }
    const GameBytes read = gameState();
    try {
        WriteSaveSlot();
        ReadSaveSlot();
    } catch (const GameError& e) {
        fail("a saved game does not save and read back", e.message());
    }
    check(gameState() == read, "a saved game changed on a round trip");
    return 0;
}

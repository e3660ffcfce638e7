// An item: what reads is written, read back and written again unchanged.
#include "common.h"

#include "core/contentfiles.h"
#include "core/errors.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    Input in(data, size);
    loot l;
    try {
        l = LoadLootFrom(in.device(), inGame(QStringLiteral("items/1.lot")));
    } catch (const GameError&) {
        return 0;
    }
    const QString f = inGame(QStringLiteral("rt.lot"));
    SaveLoot(l, f);
    const QByteArray first = readFile(QStringLiteral("rt.lot"));
    try {
        SaveLoot(LoadLoot(f), f);
    } catch (const GameError& e) {
        fail("a written item does not read back", e.message());
    }
    check(readFile(QStringLiteral("rt.lot")) == first, "an item changed on a round trip", QString::fromUtf8(first));
    return 0;
}

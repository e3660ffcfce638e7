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
    checkFileRoundTrip(QStringLiteral("rt.lot"), "an item", [&](const QString& f) { SaveLoot(l, f); },
                       [](const QString& f) { SaveLoot(LoadLoot(f), f); });
    return 0;
}

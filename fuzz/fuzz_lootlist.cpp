// The loot list: a draw gives an item id inside the table or a clear error.
#include "common.h"

#include "core/errors.h"
#include "game/lootlist.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    Input in(data, size);
    try {
        const int id = DrawLootItem(in.device(), QStringLiteral("items/lootlist.txt"));
        check(id >= 0 && id <= 1000, "a drawn item is outside the table", QString::number(id));
    } catch (const GameError&) {
    }
    return 0;
}

// A string table: any text fills at most the table's entries.
#include "common.h"

#include "core/config.h"
#include "core/errors.h"

#include <memory>

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    Input in(data, size);
    auto table = std::make_unique<StringTable>();
    try {
        fillstrarrFrom(in.device(), QStringLiteral("text/en/strings.txt"), *table);
    } catch (const GameError&) {
        // Only text that does not decode is refused.
        return 0;
    }
    // No entry is longer than the text it came from ("&" doubles a unit).
    for (int j = 0; j <= StringTable::high; ++j)
        check((*table)[j].size() <= 2 * qsizetype(size), "an entry outgrew its file");
    return 0;
}

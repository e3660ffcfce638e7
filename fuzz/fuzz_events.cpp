// An event list: too long a list leaves the shared table as it was.
#include "common.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "game/events.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    // Marks all 101 entries with a pattern tied to the index, e.g. entry 5 becomes {5, -5, 7}, so
    // any entry a refused list writes shows below.
    for (int k = 0; k <= 100; ++k)
        G().etrap[k] = trapex{k, -k, 7};
    Input in(data, size);
    try {
        // A list that reads gives how many entries it used, which must fit the table's 101.
        const int n = ReadEventList(in.device(), QStringLiteral("scripts/scr_1.txt"));
        check(n >= 0 && n <= 101, "an event list outgrew its table", QString::number(n));
    } catch (const GameError&) {
        for (int k = 0; k <= 100; ++k) {
            const trapex& e = G().etrap[k];
            check(e.tex == k && e.tey == -k && e.tet == 7, "a refused event list changed the table");
        }
    }
    // A list that reads may leave the table changed; the next freshGame puts etrap back.
    return 0;
}

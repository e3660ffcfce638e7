// The coded-perk names: one name a line, never a line break in a name.
#include "common.h"

#include "core/config.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    const auto before = G().cpeids;
    Input in(data, size);
    try {
        getcpeidsFrom(in.device(), QStringLiteral("text/en/cpe.txt"));
    } catch (const GameError&) {
        // Only text that does not decode is refused, and then nothing changes.
        for (int n = 0; n <= 100; ++n)
            check(G().cpeids[n] == before[n], "a refused name list changed the names");
        return 0;
    }
    for (int n = 0; n <= 100; ++n) {
        const QString& s = G().cpeids[n];
        check(!s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')), "a name holds a line break");
        check(s.size() <= LineBuffer::maxLineLength, "a name is longer than a line");
    }
    return 0;
}

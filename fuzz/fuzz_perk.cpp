// A perk: what reads is written, read back and written again unchanged.
#include "common.h"

#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/gamestate.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    Input in(data, size);
    try {
        G().bperks[1] = LoadPerkFrom(1, in.device(), inGame(QStringLiteral("perks/1.prk")));
    } catch (const GameError&) {
        return 0;
    }
    const QString f = inGame(QStringLiteral("rt.prk"));
    SavePerk(1, f);
    const QByteArray first = readFile(QStringLiteral("rt.prk"));
    try {
        G().bperks[1] = LoadPerk(1, f);
    } catch (const GameError& e) {
        fail("a written perk does not read back", e.message());
    }
    SavePerk(1, f);
    check(readFile(QStringLiteral("rt.prk")) == first, "a perk changed on a round trip", QString::fromUtf8(first));
    return 0;
}

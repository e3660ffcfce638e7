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
        // The perk goes into slot 1 of the shared table, since SavePerk takes a slot number;
        // freshGame puts bperks back for the next input.
        G().bperks[1] = LoadPerkFrom(1, in.device(), inGame(QStringLiteral("perks/1.prk")));
    } catch (const GameError&) {
        return 0;
    }
    checkFileRoundTrip(QStringLiteral("rt.prk"), "a perk", [](const QString& f) { SavePerk(1, f); },
                       [](const QString& f) {
                           // The read-back must replace slot 1 before saving, or the second
                           // writing would just repeat the first perk.
                           G().bperks[1] = LoadPerk(1, f);
                           SavePerk(1, f);
                       });
    return 0;
}

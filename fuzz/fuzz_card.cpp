// A card: what reads is written, read back and written again unchanged.
#include "common.h"

#include "core/contentfiles.h"
#include "core/errors.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    Input in(data, size);
    card c;
    try {
        // Only a GameError counts as a refused card and ends the input unchecked; any other
        // exception or crash escapes, so libFuzzer keeps the input.
        c = LoadCardFrom(in.device(), inGame(QStringLiteral("cards/1.crd")), QStringLiteral("en"));
    } catch (const GameError&) {
        return 0;
    }
    // The card is written to rt.crd, then that file is read and written again; both writings must
    // hold the same bytes.
    checkFileRoundTrip(QStringLiteral("rt.crd"), "a card", [&](const QString& f) { SaveCard(c, f); },
                       [](const QString& f) { SaveCard(LoadCard(f, QStringLiteral("en")), f); });
    return 0;
}

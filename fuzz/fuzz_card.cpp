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
        c = LoadCardFrom(in.device(), inGame(QStringLiteral("cards/1.crd")), QStringLiteral("en"));
    } catch (const GameError&) {
        return 0;
    }
    const QString f = inGame(QStringLiteral("rt.crd"));
    SaveCard(c, f);
    const QByteArray first = readFile(QStringLiteral("rt.crd"));
    try {
        SaveCard(LoadCard(f, QStringLiteral("en")), f);
    } catch (const GameError& e) {
        fail("a written card does not read back", e.message());
    }
    check(readFile(QStringLiteral("rt.crd")) == first, "a card changed on a round trip", QString::fromUtf8(first));
    return 0;
}

// The configuration: what reads is written and reads back the same.
#include "common.h"

#include "core/config.h"
#include "core/errors.h"
#include "core/gamestate.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    Input in(data, size);
    try {
        ReadConfigFrom(in.device(), QStringLiteral("mf.cfg"));
    } catch (const GameError&) {
        return 0; // lines before the bad one have taken effect, by design
    }
    const int aa = G().aaIndex;
    SaveSettings(aa);
    const QByteArray first = readFile(QStringLiteral("mf.cfg"));
    freshGame();
    try {
        ReadConfig();
    } catch (const GameError& e) {
        fail("a written configuration does not read back", e.message());
    }
    SaveSettings(G().aaIndex);
    check(readFile(QStringLiteral("mf.cfg")) == first, "the configuration changed on a round trip",
          QString::fromUtf8(first));
    return 0;
}

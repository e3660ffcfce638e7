// The script engine on a small level: every script ends, and a failure that
// is not the script's own (the fault handler) fails the run.
#include "common.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "script/script.h"
#include "script/scriptfaults.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    setScriptFaultHandler([](const ScriptFault& f) {
        if (!f.own)
            fail("a script fault that is not the script's own", scriptFaultLine(f));
    });
    smallLevel();
    GameState& g = G();
    g.lang = QStringLiteral("en");
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        runScriptText(text);
    } catch (const GameError&) {
        // A script may fail with a clear error.
    }
    check(!g.lip, "the load flag stayed up");
    check(g.dw >= 0 && g.dw <= 100 && g.dh >= 0 && g.dh <= 100, "the level size left the grid");
    return 0;
}

// A character: what reads (whole or in part) is written, read back and
// written again unchanged.
#include "common.h"

#include "core/contentfiles.h"
#include "core/errors.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    Input in(data, size);
    character c;
    try {
        c = LoadCharFrom(in.device(), inGame(QStringLiteral("monsters/1.mon")));
    } catch (const GameError&) {
        return 0;
    }
    const QString f = inGame(QStringLiteral("rt.mon"));
    SaveChar(c, f);
    const QByteArray first = readFile(QStringLiteral("rt.mon"));
    SaveChar(LoadChar(f), f);
    check(readFile(QStringLiteral("rt.mon")) == first, "a character changed on a round trip",
          QString::fromUtf8(first.left(400)));
    return 0;
}

// A character: what reads (whole or in part) is written, read back and
// written again unchanged.
#include "common.h"

#include "core/contentfiles.h"
#include "core/errors.h"

using namespace mf;
using namespace mf::fuzz;

namespace {

// Writes the character into a buffer in memory and returns its bytes, so the round trip compares
// bytes without a file on disk.
QByteArray written(const character& c)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    SaveChar(c, b, inGame(QStringLiteral("rt.mon")));
    return b.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    // With level unset, ending the input only empties the line buffers, so what the reads
    // allocated is freed before libFuzzer looks for a leak.
    const InputEnd end;
    Input in(data, size);
    character c;
    try {
        c = LoadCharFrom(in.device(), inGame(QStringLiteral("monsters/1.mon")));
    } catch (const GameError&) {
        return 0;
    }
    QByteArray first = written(c);
    QBuffer back(&first);
    back.open(QIODevice::ReadOnly);
    // The first writing is read back from its own bytes and written again, and the two writings
    // must match.
    const QByteArray second = written(LoadCharFrom(back, inGame(QStringLiteral("rt.mon"))));
    // Only the first 400 bytes of the writing go into the failure message.
    check(second == first, "a character changed on a round trip", QString::fromUtf8(first.left(400)));
    return 0;
}

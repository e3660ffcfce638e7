// The sound and music lists: at most the table's names are used.
#include "common.h"

#include "core/errors.h"
#include "core/linebuffer.h"
#include "ui/sound.h"

using namespace mf;
using namespace mf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    freshGame();
    Input in(data, size);
    try {
        const int n = ReadSoundList(in.device(), QStringLiteral("sounds/audio/soundlist.txt"));
        check(n >= 0 && n <= 1001 && n <= Memo5().count(), "a list uses names it does not have",
              QString::number(n));
    } catch (const GameError&) {
        // Only text that does not decode is refused.
    }
    return 0;
}

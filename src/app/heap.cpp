#include "app/heap.h"

#include <QThreadPool>
#include <malloc.h>

namespace mf {

void tuneHeapForStartup()
{
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

void settleHeapAfterStartup()
{
    // Handing back what start-up let go takes a few milliseconds of page
    // unmapping: off the GUI thread, beside the next frame.
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
    // In play a texture's pixels pass through on their way to the GPU: a few
    // megabytes kept free for them, larger blocks mapped and returned whole.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
}

} // namespace mf

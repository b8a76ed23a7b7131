#include "platform/ProcessStartUp.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kMiB = 1024 * 1024;

} // namespace

void ProcessStartUp()
{
#if defined(__GLIBC__)
    // A compile makes and drops many megabytes at once (a picture area's pages, the card
    // buffers, a project's objects). By default the C library hands freed memory at the top
    // of the heap back to the kernel above 128 KiB, and serves blocks from 128 KiB up by
    // mmap, which it unmaps on free: every compile then faults all of its memory in again,
    // one 4 KiB page at a time (over 500 faults a compile of a 100-frame picture area),
    // and the first open of a large project pays the same for every growing buffer.
    // Keeping up to 64 MiB of freed memory, growing the heap in 16 MiB steps and serving
    // blocks below 32 MiB (the largest this setting takes) from the heap lets the next
    // compile reuse pages that are already mapped. What a process keeps beyond its live data
    // is bounded by these figures; setting them also stops the library from raising its own
    // thresholds as it goes.
    mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
    mallopt(M_TRIM_THRESHOLD, 64 * kMiB);
    mallopt(M_TOP_PAD, 16 * kMiB);
#endif
}

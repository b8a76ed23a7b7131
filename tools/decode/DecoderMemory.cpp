#include "DecoderMemory.h"

#include <cstddef>

// The allocator of the decoder process is the C library's, watched: this file replaces malloc,
// calloc and realloc (free stays the library's, which the replacements allocate for) to note a
// refusal. Libraries loaded by the decoder call these too.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* mem, size_t size);
}

namespace {
volatile bool g_refused = false;
}

extern "C" void* malloc(size_t size)
{
    void* p = __libc_malloc(size);
    if (!p && size)
        g_refused = true;
    return p;
}

extern "C" void* calloc(size_t count, size_t size)
{
    void* p = __libc_calloc(count, size);
    if (!p && count && size)
        g_refused = true;
    return p;
}

extern "C" void* realloc(void* mem, size_t size)
{
    void* p = __libc_realloc(mem, size);
    if (!p && size)
        g_refused = true;
    return p;
}

bool AllocationRefused()
{
    return g_refused;
}

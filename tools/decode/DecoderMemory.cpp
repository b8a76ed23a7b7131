#include "DecoderMemory.h"

#include <cstddef>

// The allocator of the decoder process is the C library's, watched: this file replaces malloc,
// calloc and realloc (free stays the library's, which the replacements allocate for) to note a
// refusal. Libraries loaded by the decoder call these too. A decoder linked whole (-static)
// cannot replace the C library's own malloc; it is linked with --wrap=malloc (and calloc,
// realloc) instead, which sends every call of the linked code here (KORV_DECODE_WRAP_MALLOC).
#ifdef KORV_DECODE_WRAP_MALLOC
#define KORV_MALLOC    __wrap_malloc
#define KORV_CALLOC    __wrap_calloc
#define KORV_REALLOC   __wrap_realloc
#define __libc_malloc  __real_malloc
#define __libc_calloc  __real_calloc
#define __libc_realloc __real_realloc
#else
#define KORV_MALLOC  malloc
#define KORV_CALLOC  calloc
#define KORV_REALLOC realloc
#endif
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* mem, size_t size);
}

namespace {
volatile bool g_refused = false;
}

extern "C" void* KORV_MALLOC(size_t size)
{
    void* p = __libc_malloc(size);
    if (!p && size)
        g_refused = true;
    return p;
}

extern "C" void* KORV_CALLOC(size_t count, size_t size)
{
    void* p = __libc_calloc(count, size);
    if (!p && count && size)
        g_refused = true;
    return p;
}

extern "C" void* KORV_REALLOC(void* mem, size_t size)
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

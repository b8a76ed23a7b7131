/*
 * Keeps one process-wide factory pointer, atomic so that threads can register and use it
 * concurrently.
 */
#include "carddata/GridDecodeHook.h"

#include <atomic>

namespace {
std::atomic<GridDecodeFactory> g_factory{nullptr};
}

void SetGridDecodeFactory(GridDecodeFactory factory)
{
    g_factory.store(factory);
}

std::unique_ptr<IGridDecode> MakeGridDecode()
{
    // Loaded once, so the test and the call see the same pointer.
    const GridDecodeFactory factory = g_factory.load();
    return factory ? factory() : nullptr;
}

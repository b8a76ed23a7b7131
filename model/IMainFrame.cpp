/*
 * Keeps one process-wide frame pointer, read and set without locking.
 */
#include "model/IMainFrame.h"

namespace {

IMainFrame* g_pMainFrame = nullptr;

} // namespace

IMainFrame* GetMainFrame()
{
    return g_pMainFrame;
}

void SetMainFrame(IMainFrame* frame)
{
    g_pMainFrame = frame;
}

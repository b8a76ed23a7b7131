/*
 * Holds one process-wide callback, so content objects can report changes without knowing the
 * document.
 */
#include "model/DocumentModified.h"

namespace {

std::function<void()> g_onDocumentModified;

} // namespace

void MarkDocumentModified()
{
    if (g_onDocumentModified)
        g_onDocumentModified();
}

void SetDocumentModifiedHandler(std::function<void()> handler)
{
    g_onDocumentModified = std::move(handler);
}

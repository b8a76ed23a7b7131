#pragma once

#include <functional>

// The project's modified flag as the content objects, the design surface and the panes raise
// it: they call MarkDocumentModified, and the document, which owns the flag, sets the handler.
// Both belong to the UI thread.

// Marks the document modified: calls the handler that the document set (nothing without one).
void MarkDocumentModified();
// The document sets its handler when it is made and clears it when it goes.
void SetDocumentModifiedHandler(std::function<void()> handler);

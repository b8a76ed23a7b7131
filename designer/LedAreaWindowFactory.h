#pragma once

#include "designer/LedSurfaceLayout.h"
#include "platform/ColorRef.h"

class CLedAreaScreen;
class ILedAreaHost;
enum class LedPreviewKind;

// Makes the window of an area kind's preview kind (the kind table's preview column) on a host,
// over rect (LED pixels) in the kind's background colour; null for a kind without a window.
CLedAreaScreen* MakeAreaWindow(LedPreviewKind kind, ILedAreaHost* host, const LedRect& rect,
                               COLORREF background);

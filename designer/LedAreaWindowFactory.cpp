/*
 * Maps a preview kind to the window class that draws it and constructs that window on the given
 * host. Nothing is kept here: the new object is handed out as a raw pointer, so its lifetime is up
 * to the caller or to what the window's base class arranges.
 */
#include "designer/LedAreaWindowFactory.h"

#include "designer/LedClockScreen.h"
#include "designer/LedDateScreen.h"
#include "designer/LedDymanicScreen.h"
#include "designer/LedPicScreen.h"
#include "designer/LedSensorScreen.h"
#include "designer/LedTextScreen.h"
#include "designer/LedTimeScreen.h"
#include "designer/LedVideoScreen.h"
#include "model/AreaKindTable.h"

CLedAreaScreen* MakeAreaWindow(LedPreviewKind kind, ILedAreaHost* host, const LedRect& rect,
                               COLORREF background)
{
    switch (kind) {
    case LedPreviewKind::Text: return new CLedTextScreen(host, rect, background);
    case LedPreviewKind::Picture: return new CLedPicScreen(host, rect, background);
    case LedPreviewKind::Video: return new CLedVideoScreen(host, rect, background);
    case LedPreviewKind::Clock: return new CLedClockScreen(host, rect, background);
    case LedPreviewKind::Date: return new CLedDateScreen(host, rect, background);
    case LedPreviewKind::CountDown: return new CLedTimeScreen(host, rect, background);
    case LedPreviewKind::Sensor: return new CLedSensorScreen(host, rect, background);
    case LedPreviewKind::Dynamic: return new CLedDymanicScreen(host, rect, background);
    }
    // Reached by a kind that has no case above, so callers must be ready for null.
    return nullptr;
}

#pragma once

#include <QSize>

class CLedFileItem;

// The preview window of one area on the design surface. The area holds it in
// m_pPreviewWnd and the window holds the area; the designer implements it.
class IAreaPreviewWindow
{
public:
    virtual ~IAreaPreviewWindow() = default;

    // Paints the current content; the date, count-down and sensor windows store the
    // rectangles of the parts they drew in their area.
    virtual void DrawContent() = 0;
    // Rebuilds the window's content from the area object and repaints it.
    virtual void RefreshContent() = 0;
    // Start and stop playback with the entry effects.
    virtual void StartPlay(int flag) = 0;
    virtual void StopPlay(int flag) = 0;
    virtual bool IsPlaying() const { return false; }
    // Count-down and sensor windows size the area to their measured content.
    virtual void FitToContent() = 0;
    // Shows one play-list entry in design view (none: the first).
    virtual void SetCurrentFile(CLedFileItem* item) = 0;
    // false: the window takes the area's rectangle; true: the area takes the window's.
    virtual void SyncAreaRect(bool toArea) = 0;
    // Repaints the whole window with its background erased.
    virtual void Invalidate() = 0;
    // Size of the client area, which preview frames are rendered at.
    virtual QSize GetClientSize() const = 0;
    // Border thickness of the window's area (0 without border): preview frames of most
    // content kinds are that much smaller on every side.
    virtual int GetContentBorder() const { return 0; }
    // Whether the window's screen lights red alone: preview frames are rendered as for it.
    virtual bool IsSingleColour() const { return false; }
    // How many pages the window rendered the content to (text areas), -1 where it counts none.
    virtual int PageCount() const { return -1; }
    // The area is going away: the window must drop its pointer to it.
    virtual void DetachArea() = 0;
};

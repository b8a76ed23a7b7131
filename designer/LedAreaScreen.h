// The preview window of one area on the design surface: a child widget over the area's rectangle
// that draws the area's content (or its name), its dotted design frame and its border, hands mouse
// actions to the surface through the host interface the surface implements, and plays the area's
// pages with the entry-effect engine while previewing.
// Everything is drawn into an image of the area's size in LED pixels, which the widget shows with
// every LED pixel as a block of whole device pixels.
#pragma once

#include "designer/LedAreaScreenPreview.h"
#include "designer/LedSurfaceLayout.h"
#include "model/AreaPreviewWindow.h"
#include "platform/ColorRef.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class CLedAreaObj;
class ILedAreaHost;
struct tagBorderInfo;

class CLedAreaScreen : public QWidget, public IAreaPreviewWindow
{
    Q_OBJECT
public:
    CLedAreaScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background);
    ~CLedAreaScreen() override;

    void SetAreaObj(CLedAreaObj* area);
    CLedAreaObj* GetAreaObj() const { return m_pAreaObj; }
    // The rectangle in the surface, in LED pixels.
    LedRect GetRectInParent() const { return m_rect; }
    // Places the window (in LED pixels) at the surface's zoom.
    void SetRectInParent(const LedRect& rect);
    bool IsPlaying() const override { return m_bPlaying; }
    COLORREF Background() const { return m_crBack; }

    // IAreaPreviewWindow
    void DrawContent() override { Compose(); }
    void RefreshContent() override;
    void StartPlay(int flag) override;
    void StopPlay(int flag) override;
    void FitToContent() override {}
    void SetCurrentFile(CLedFileItem* item) override;
    void SyncAreaRect(bool toArea) override;
    void Invalidate() override;
    QSize GetClientSize() const override { return {m_rect.Width(), m_rect.Height()}; }
    int GetContentBorder() const override { return BorderThickness(); }
    bool IsSingleColour() const override;
    void DetachArea() override;

    // The border of a border owner (area or program) painted into a W x H image.
    static void PaintBorderStrips(QImage& target, const tagBorderInfo& border, int width, int height);
    // The four side images of a border: top as it is, right, bottom and left turned by 90, 180, 270.
    static QImage BorderTile(const tagBorderInfo& border);

    // The image the widget shows (LED pixels); the engine paints into its inner rectangle.
    const QImage& Picture() const { return m_image; }
    // The design-view picture without the dotted design frame: the content and the border.
    QImage ContentPicture();
    // One 10 ms tick of play: shows the engine's next frame, then, when the engine has finished,
    // runs the play state machine. Public so that benchmarks and tests can drive it.
    virtual void Tick() {}
    CLedAreaScreenPreview& Engine() { return m_preview; }
    // The smallest size the tracker lets the area take (0: the general minimum), for the kinds
    // that measure their content.
    virtual QSize MinimumSize() const { return {}; }

protected:
    // Whether the kind has something to draw in design view.
    virtual bool HasContent() const { return false; }
    // Draws the content into the inner rectangle of the picture.
    virtual void DrawContentInto(QImage& /*image*/, const QRect& /*inner*/) {}
    // Whether the content is drawn in the LED colours of the shown colour indexes alone, so that
    // the picture is what the screen lights without a reduction.
    virtual bool DrawsInLedColours() const { return false; }
    // Draws the content into the inner rectangle as the screen lights it: drawn, then the picture
    // lit. A kind whose content is one rendered frame lights it as it copies.
    virtual void DrawLitContentInto(QImage& image, const QRect& inner, bool singleColour);
    // Composes the design-view picture: content or name, frame, border.
    void Compose();
    void ComposeInto(QImage& image, bool designFrame);
    // A rendered frame as this window's screen lights it (CLedPixelPacker::LitImage).
    QImage Lit(const QImage& frame) const;
    QRect InnerRect() const;
    int BorderThickness() const;
    // Shows a text of the string table centred on black in the area's font and colour, never
    // smoothed, and paints it at once: work that holds the user-interface thread follows.
    void ShowCentredText(int textId);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    ILedAreaHost* m_pHost = nullptr; // the design surface
    CLedAreaObj* m_pAreaObj = nullptr;
    COLORREF m_crBack = 0;
    LedRect m_rect;
    QImage m_image;
    bool m_bPlaying = false;
    CLedAreaScreenPreview m_preview;
    QTimer m_timer; // the 10 ms play tick
};

/*
 * Keeps one area's picture at one image pixel per LED and shows it enlarged in a child widget of
 * the design surface. ComposeInto builds that picture in a fixed order: black ground, content or
 * the area's name, dotted frame, then border strips. Setters and area callbacks lead to Compose
 * while nothing plays; once the playing flag is set, Invalidate and SetRectInParent leave the
 * picture to the player. The area object is borrowed, and DetachArea has to run before that object
 * goes away, because the destructor still writes to it. Mouse events go on to the host without
 * being interpreted here.
 */
#include "designer/LedAreaScreen.h"

#include "carddata/BorderInfo.h"
#include "carddata/LedBorderFrame.h"
#include "carddata/LedPixelPacker.h"
#include "designer/LedAreaHost.h"
#include "model/LedAreaObj.h"
#include "model/LedScreenObj.h"
#include "model/ScreenColor.h"
#include "platform/ColorIndex.h"
#include "platform/LogFont.h"
#include "platform/StringTable.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// The design frame of a window, a dotted line two pixels wide along its edge, drawn once per size
// and colour: stroking the dotted pen costs more than rendering an area's text, and the frame is
// composed after every change. Kept also as its runs of opaque pixels, which are written straight
// into the picture: blending the whole mostly transparent frame cost as much as lighting the
// picture. The windows live on the interface thread only.
struct DesignFrameImage
{
    // One horizontal stretch of equal pixels in row y, covering the columns x to x + count - 1.
    struct Run
    {
        int y, x, count;
        QRgb color;
    };
    QImage image;
    std::vector<Run> runs; // the frame's pixels that are not transparent, row by row
    bool opaque = true;    // every one of them opaque: writing the runs is drawing the image
};

const DesignFrameImage& DesignFrame(QSize size, int frameWidth, int frameHeight, QRgb color)
{
    struct Key
    {
        int w, h, fw, fh;
        QRgb color;
        bool operator==(const Key& o) const
        {
            return w == o.w && h == o.h && fw == o.fw && fh == o.fh && color == o.color;
        }
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const { return qHashMulti(0, k.w, k.h, k.fw, k.fh, k.color); }
    };
    static std::unordered_map<Key, DesignFrameImage, KeyHash> frames;
    const Key key{size.width(), size.height(), frameWidth, frameHeight, color};
    auto it = frames.find(key);
    if (it != frames.end())
        return it->second;
    // The cache holds at most 65 frames before it is emptied as a whole. Emptying it ends the life
    // of references returned earlier, so a caller must use the result at once and not store it.
    if (frames.size() > 64)
        frames.clear();
    DesignFrameImage frame;
    frame.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    frame.image.fill(Qt::transparent);
    QPainter p(&frame.image);
    p.setPen(QPen(QColor::fromRgb(color), 2, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, frameWidth, frameHeight));
    p.end();
    for (int y = 0; y < frame.image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(frame.image.constScanLine(y));
        for (int x = 0; x < frame.image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            // One half-transparent pixel is enough to clear the flag. At alpha 255 a premultiplied
            // pixel has the same bits as an RGB32 one, which is what allows the runs to be copied
            // without blending.
            frame.opaque = frame.opaque && qAlpha(row[x]) == 255;
            DesignFrameImage::Run* last = frame.runs.empty() ? nullptr : &frame.runs.back();
            // A run grows only while the row, the column and the colour all continue. Two equal
            // pixels at x = 4 and 5 become {y, 4, 2, colour}; a gap of the dotted line or a new
            // row starts the next run.
            if (last && last->y == y && last->x + last->count == x && last->color == row[x])
                ++last->count;
            else
                frame.runs.push_back({y, x, 1, row[x]});
        }
    }
    return frames.emplace(key, std::move(frame)).first->second;
}

void DrawDesignFrame(QImage& image, const DesignFrameImage& frame)
{
    // The runs carry no clipping and no blending, so they are used only on an RGB32 image of
    // exactly the frame's size. Anything else goes through the painter.
    if (!frame.opaque || image.format() != QImage::Format_RGB32 || image.size() != frame.image.size()) {
        QPainter p(&image);
        p.drawImage(0, 0, frame.image);
        return;
    }
    // bits() detaches the image if its pixels are shared, so it is called once and the pointer
    // then serves all the runs.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const DesignFrameImage::Run& run : frame.runs) {
        QRgb* at = reinterpret_cast<QRgb*>(bits + run.y * stride) + run.x;
        std::fill(at, at + run.count, run.color);
    }
}

} // namespace

// No area is set yet, so the Compose reached through SetRectInParent just blackens the new image
// and calls none of the virtual drawing methods, which would not reach a derived class from here.
// The timer is configured but not started.
CLedAreaScreen::CLedAreaScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : QWidget(host ? host->HostWidget() : nullptr), m_pHost(host), m_crBack(background)
{
    // paintEvent covers the whole widget with the image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(10);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    SetRectInParent(rect);
    show();
}

// The area's back pointer is cleared only if it still names this window, so a newer preview window
// keeps its registration. After DetachArea the area is not touched at all.
CLedAreaScreen::~CLedAreaScreen()
{
    m_timer.stop();
    if (m_pAreaObj && m_pAreaObj->m_pPreviewWnd == this)
        m_pAreaObj->m_pPreviewWnd = nullptr;
}

// Hands the engine the series that selects its effect table, and the card model if the area
// belongs to a screen. It does not recompose: the old picture stays until the next Compose. A null
// area leaves the engine's settings as they were.
void CLedAreaScreen::SetAreaObj(CLedAreaObj* area)
{
    m_pAreaObj = area;
    if (area) {
        m_preview.SetSeries(area->GetCardSeries());
        const CLedScreenObj* screen = area->GetScreen();
        m_preview.SetCardModel(screen ? screen->m_nCardModel : CLedEffectTable::kAnyModel);
    }
}

// Sizes are compared in LED pixels, so a pure move or a new zoom keeps the picture. With zoom 4, a
// rectangle at (10, 5) of 64 x 16 gives a widget at (40, 20) of 256 x 64 over a 64 x 16 image. An
// empty or inverted rectangle gives a widget of size 0 but an image of at least 1 x 1, so painters
// have a valid target.
void CLedAreaScreen::SetRectInParent(const LedRect& rect)
{
    const bool resized = rect.Width() != m_rect.Width() || rect.Height() != m_rect.Height();
    m_rect = rect;
    const int z = m_pHost ? m_pHost->Zoom() : 1;
    setGeometry(rect.left * z, rect.top * z, std::max(rect.Width(), 0) * z, std::max(rect.Height(), 0) * z);
    if (resized || m_image.isNull()) {
        m_image = QImage(std::max(rect.Width(), 1), std::max(rect.Height(), 1), QImage::Format_RGB32);
        m_image.fill(Qt::black);
        if (!m_bPlaying)
            Compose();
    }
}

bool CLedAreaScreen::IsSingleColour() const
{
    return m_pAreaObj && IsSingleColourScreen(*m_pAreaObj);
}

QImage CLedAreaScreen::Lit(const QImage& frame) const
{
    return CLedPixelPacker::LitImage(frame, IsSingleColour());
}

int CLedAreaScreen::BorderThickness() const
{
    return m_pAreaObj ? m_pAreaObj->ContentBorder() : 0;
}

// The area less its border on each side: 64 x 32 with a border of 2 gives (2, 2, 60, 28). A border
// thicker than half the area gives size 0 instead of a negative one.
QRect CLedAreaScreen::InnerRect() const
{
    const int b = BorderThickness();
    return QRect(b, b, std::max(m_rect.Width() - 2 * b, 0), std::max(m_rect.Height() - 2 * b, 0));
}

void CLedAreaScreen::RefreshContent()
{
    Compose();
}

// Sets just the flag that keeps Invalidate and SetRectInParent from composing over the played
// picture; the timer is not started here.
void CLedAreaScreen::StartPlay(int)
{
    m_bPlaying = true;
}

// The picture stays as the last played frame; returning to the design view takes a Compose or an
// Invalidate afterwards.
void CLedAreaScreen::StopPlay(int)
{
    m_timer.stop();
    m_bPlaying = false;
}

void CLedAreaScreen::SetCurrentFile(CLedFileItem*)
{
    Invalidate();
}

// With toArea the window's rectangle is written to the area, and the pages are synchronised after
// all four values are in place. Otherwise the area's values move the window and the host's tracker
// follows. Right and bottom are exclusive: x 10 and width 64 give right 74.
void CLedAreaScreen::SyncAreaRect(bool toArea)
{
    if (!m_pAreaObj)
        return;
    if (toArea) {
        m_pAreaObj->m_nX = m_rect.left;
        m_pAreaObj->m_nY = m_rect.top;
        m_pAreaObj->m_nWidth = m_rect.Width();
        m_pAreaObj->m_nHeight = m_rect.Height();
        m_pAreaObj->SyncPageGeometry();
    } else {
        SetRectInParent({m_pAreaObj->m_nX, m_pAreaObj->m_nY, m_pAreaObj->m_nX + m_pAreaObj->m_nWidth,
                         m_pAreaObj->m_nY + m_pAreaObj->m_nHeight});
        if (m_pHost)
            m_pHost->SetTrackerRect(m_rect);
    }
}

// While playing, the existing image is only shown again; otherwise it is composed anew first.
void CLedAreaScreen::Invalidate()
{
    if (!m_bPlaying)
        Compose();
    update();
}

void CLedAreaScreen::DetachArea()
{
    // The area may be half destroyed already: drop it first, then stop without asking it anything.
    m_pAreaObj = nullptr;
    m_timer.stop();
    m_bPlaying = false;
    m_preview.FreeWorkObjects(false);
}

// The dotted frame is left out while the host is previewing. Without a host it is drawn.
void CLedAreaScreen::Compose()
{
    ComposeInto(m_image, !(m_pHost && m_pHost->IsPreviewing()));
    update();
}

void CLedAreaScreen::ShowCentredText(int textId)
{
    if (!m_pAreaObj || m_image.isNull())
        return;
    m_image.fill(Qt::black);
    // This changes the area's own font record, not a copy.
    m_pAreaObj->m_logFont.lf.lfQuality = 3;
    QFont font = LogFontToQFont(m_pAreaObj->m_logFont.lf);
    font.setStyleStrategy(QFont::NoAntialias);
    const QString text = LoadStr(textId);
    const QFontMetrics metrics(font);
    // Text wider than the image starts at the left edge rather than at a negative x. A text of 40
    // pixels in an image of 64 starts at 12.
    const int x = std::max(m_image.width() / 2 - metrics.horizontalAdvance(text) / 2, 0);
    const int y = std::max(m_image.height() / 2 - metrics.height() / 2, 0);
    {
        QPainter p(&m_image);
        p.setFont(font);
        p.setPen(ColorRefToQColor(
            ColorIndexToRgb(unsigned(ShownColorIndex(*m_pAreaObj, m_pAreaObj->m_nColorIndex)))));
        // drawText takes the baseline, so the ascent is added to the top position. The painter's
        // block ends before repaint(), which reads the same image.
        p.drawText(x, y + metrics.ascent(), text);
    }
    repaint();
}

// Composes into an image of its own, so the picture on screen stays as it is.
QImage CLedAreaScreen::ContentPicture()
{
    QImage image(std::max(m_rect.Width(), 1), std::max(m_rect.Height(), 1), QImage::Format_RGB32);
    ComposeInto(image, false);
    return image;
}

void CLedAreaScreen::ComposeInto(QImage& image, bool designFrame)
{
    image.fill(Qt::black);
    if (!m_pAreaObj)
        return;
    if (HasContent()) {
        // What the card receives is what the screen lights of it.
        if (DrawsInLedColours())
            DrawContentInto(image, InnerRect());
        else
            DrawLitContentInto(image, InnerRect(), IsSingleColour());
    } else {
        // The placeholder: the area's name in its font and colour, never smoothed.
        m_pAreaObj->m_logFont.lf.lfQuality = 3;
        QPainter p(&image);
        QFont font = LogFontToQFont(m_pAreaObj->m_logFont.lf);
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(ColorRefToQColor(
            ColorIndexToRgb(unsigned(ShownColorIndex(*m_pAreaObj, m_pAreaObj->m_nColorIndex)))));
        p.drawText(QRect(0, 0, image.width(), image.height()), Qt::AlignLeft | Qt::AlignTop,
                   m_pAreaObj->m_strName);
    }
    if (designFrame) {
        // The design frame: a dotted line two pixels wide along the window's edge.
        DrawDesignFrame(image, DesignFrame(image.size(), m_rect.Width(), m_rect.Height(),
                                           ColorRefToQColor(m_pAreaObj->m_crDesign).rgb()));
    }
    // The border comes after the frame so that its strips cover the dotted line where both lie on
    // the edge.
    if (m_pAreaObj->HasBorder()) { // area borders are drawn on series 2 screens only
        const int w = m_rect.Width(), h = m_rect.Height();
        PaintBorderStrips(image, m_pAreaObj->m_border, w, h);
        // The band the strips cover, as the screen lights it (the design frame lies under it).
        const int t = std::min(m_pAreaObj->m_border.GetThickness(), std::min(w, h));
        const bool single = IsSingleColour();
        // The side bands leave out the corners that top and bottom already cover. For 64 x 16 and
        // thickness 2 the bands are (0, 0, 64, 2), (0, 14, 64, 2), (0, 2, 2, 12) and (62, 2, 2,
        // 12).
        for (const QRect& band : {QRect(0, 0, w, t), QRect(0, h - t, w, t), QRect(0, t, t, h - 2 * t),
                                  QRect(w - t, t, t, h - 2 * t)})
            CLedPixelPacker::LightImage(image, band, single);
    }
}

void CLedAreaScreen::DrawLitContentInto(QImage& image, const QRect& inner, bool singleColour)
{
    DrawContentInto(image, inner);
    CLedPixelPacker::LightImage(image, image.rect(), singleColour);
}

// Returns an image even if the picture cannot be loaded: a dark grey tile of at least 1 x 1 takes
// its place. A custom picture is stretched to tile length by thickness, without smoothing and
// without keeping its proportions.
QImage CLedAreaScreen::BorderTile(const tagBorderInfo& border)
{
    const int len = border.GetTileLength();
    const int t = border.GetThickness();
    QImage tile;
    if (border.m_nKind == BORDER_CUSTOM) {
        const QImage picture = CLedBorderFrame::LoadCustomPicture(border.m_strPicture);
        if (!picture.isNull())
            tile = picture.scaled(len, t, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
        tile = CLedBorderFrame::Tile(border.GetBitmapId());
    }
    if (tile.isNull()) {
        tile = QImage(std::max(len, 1), std::max(t, 1), QImage::Format_RGB32);
        tile.fill(Qt::darkGray);
    }
    return tile.convertToFormat(QImage::Format_RGB32);
}

// One tile is loaded and turned for the four sides, and tile.side picks the turned image, 0 being
// the top. When the layout gives no tiles, nothing is loaded.
void CLedAreaScreen::PaintBorderStrips(QImage& target, const tagBorderInfo& border, int width, int height)
{
    const int len = border.GetTileLength();
    const int t = border.GetThickness();
    const std::vector<CLedSurfaceLayout::Tile> tiles = CLedSurfaceLayout::BorderTiles(width, height, len, t);
    if (tiles.empty())
        return;
    const QImage top = BorderTile(border);
    const QImage sides[4] = {top, CLedBorderFrame::Turned(top, 1), CLedBorderFrame::Turned(top, 2),
                             CLedBorderFrame::Turned(top, 3)};
    QPainter p(&target);
    // A tile reaching past width x height is cut there, even if the target is larger.
    p.setClipRect(0, 0, width, height);
    for (const CLedSurfaceLayout::Tile& tile : tiles) {
        const LedRect& r = tile.rect;
        p.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), sides[tile.side]);
    }
}

void CLedAreaScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), m_image);
}

// Positions go out in the parent's coordinates, in widget pixels, not divided by the zoom.
void CLedAreaScreen::mousePressEvent(QMouseEvent* event)
{
    if (m_pHost)
        m_pHost->OnAreaPress(this, event->button(), mapToParent(event->position().toPoint()),
                             event->globalPosition().toPoint());
}

void CLedAreaScreen::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pHost)
        m_pHost->OnPointerMove(mapToParent(event->position().toPoint()), event->globalPosition().toPoint());
}

void CLedAreaScreen::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pHost)
        m_pHost->OnPointerRelease(event->button(), mapToParent(event->position().toPoint()),
                                  event->globalPosition().toPoint());
}

void CLedAreaScreen::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pHost)
        m_pHost->EditArea(this);
}

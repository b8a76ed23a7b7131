/*
 * Measures and draws areas made of separate text parts. FitToContent takes its size from FitSize,
 * which finds the room on the surface and leaves the arithmetic to FittedSize, then passes the
 * result to the area, the window and the tracker. DrawParts renders the glyph images once and
 * composes the shown parts from them.
 */
#include "designer/LedPartScreen.h"

#include "carddata/LedPartCardWriter.h"
#include "designer/LedAreaHost.h"
#include "designer/LedSurfaceLayout.h"
#include "model/LedAreaObj.h"
#include "model/LedScreenObj.h"

#include <algorithm>

CLedPartScreen::CLedPartScreen(ILedAreaHost* host, const LedRect& rect, COLORREF background)
    : CLedClockLikeScreen(host, rect, background)
{}

QSize CLedPartScreen::FittedSize(QSize content, int border, int x, int y, int roomRight, int roomBottom)
{
    const int b = std::max(border, 0);
    int w = std::max(content.width() + 2 * b, CLedSurfaceLayout::kMinAreaSize);
    int h = std::max(content.height() + 2 * b, CLedSurfaceLayout::kMinAreaSize);
    // The room is applied after the minimum and so wins over it. Content 100 wide with border 2
    // needs 104, but at x = 60 with the room ending at 128 it gets 68. An area starting at or past
    // the end of the room still gets 1.
    w = std::min(w, std::max(roomRight - x, 1));
    h = std::min(h, std::max(roomBottom - y, 1));
    return {w, h};
}

QSize CLedPartScreen::FitSize() const
{
    const CLedAreaObj* area = m_pAreaObj;
    const QSize content = area ? ContentSize() : QSize();
    // A null area gives a default QSize, which counts as empty, so the code below can use area
    // without another check.
    if (content.isEmpty())
        return {};
    int right = 0, bottom = 0, programBorder = 0;
    if (m_pHost) {
        right = m_pHost->ScreenWidth();
        bottom = m_pHost->ScreenHeight();
        programBorder = m_pHost->ProgramBorder();
    } else if (const CLedScreenObj* screen = area->GetScreen()) {
        right = screen->m_nWidth;
        bottom = screen->m_nHeight;
    }
    return FittedSize(content, area->ContentBorder(), area->m_nX, area->m_nY, right - programBorder,
                      bottom - programBorder);
}

void CLedPartScreen::FitToContent()
{
    CLedAreaObj* area = m_pAreaObj;
    const QSize size = FitSize();
    if (!area || size.isEmpty())
        return;
    area->m_nWidth = size.width();
    area->m_nHeight = size.height();
    const LedRect r{area->m_nX, area->m_nY, area->m_nX + size.width(), area->m_nY + size.height()};
    SetRectInParent(r);
    // The tracker follows the selected window, so a fit of another window must leave it alone.
    if (m_pHost && m_pHost->SelectedWindow() == this) {
        m_pHost->SetTrackerMinSize(area);
        m_pHost->SetTrackerRect(r);
    }
}

void CLedPartScreen::DrawParts(QImage& image, const QList<Part>& parts,
                               const QList<CLedPartCardWriter::Glyph>& glyphs, bool hasFixedGlyph)
{
    QList<CLedPartCardWriter::Glyph> common = glyphs;
    QList<CLedPartCardWriter::Glyph> fixed;
    // Taking the last glyph out of the common set keeps the two sets apart, so ordinary parts are
    // not drawn with the fixed text's glyph.
    if (hasFixedGlyph && !common.isEmpty())
        fixed.append(common.takeLast());
    const QList<CLedPartCardWriter::RenderedGlyph> commonImages =
        CLedPartCardWriter::RenderGlyphs(common, 16);
    const QList<CLedPartCardWriter::RenderedGlyph> fixedImages = CLedPartCardWriter::RenderGlyphs(fixed, 16);
    for (const Part& part : parts) {
        if (part.shown)
            CLedPartCardWriter::DrawPart(image, part.rect, part.text,
                                         part.fixedText ? fixedImages : commonImages, part.colorIndex);
    }
}

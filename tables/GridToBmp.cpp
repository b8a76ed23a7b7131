/*
 * Keeps a list of page bitmaps, each created in one colour and later overwritten with the top-left
 * part of a drawn surface; a page's index is the order in which it was added.
 */
#include "tables/GridToBmp.h"

#include <QPainter>

void CGridToBmp::AddPage(const RECT& rect, COLORREF colour, QImage::Format format)
{
    _tagGridlePage page;
    page.pBitmap = QImage(qMax(0, rect.Width()), qMax(0, rect.Height()), format);
    page.pBitmap.fill(ColorRefToQColor(colour));
    m_arrPages.push_back(std::move(page));
}

void CGridToBmp::RefreshPage(int index, const QImage& surface, const RECT& rect, COLORREF colour)
{
    if (index < 0 || index >= GetCount())
        return;
    QImage& page = m_arrPages[size_t(index)].pBitmap;
    const QRect part(0, 0, rect.Width(), rect.Height());
    if (!surface.isNull() && surface.rect().contains(part) && page.size() == part.size()) {
        // The whole page comes from the surface: converted straight into the page's format.
        page = (part == surface.rect() ? surface : surface.copy(part)).convertToFormat(page.format());
        return;
    }
    page.fill(ColorRefToQColor(colour));
    if (surface.isNull())
        return;
    // Source mode replaces the page's pixels, alpha included; a transparent surface pixel is
    // copied as it is and does not let the fill show through.
    QPainter p(&page);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), surface, part);
}

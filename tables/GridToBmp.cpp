#include "tables/GridToBmp.h"

#include <QPainter>

void CGridToBmp::AddPage(const RECT& rect, COLORREF colour)
{
    _tagGridlePage page;
    page.pBitmap = QImage(qMax(0, rect.Width()), qMax(0, rect.Height()), QImage::Format_RGB32);
    page.pBitmap.fill(ColorRefToRgb(colour));
    m_arrPages.push_back(std::move(page));
}

void CGridToBmp::RefreshPage(int index, const QImage& surface, const RECT& rect, COLORREF colour)
{
    if (index < 0 || index >= GetCount())
        return;
    QImage& page = m_arrPages[size_t(index)].pBitmap;
    page.fill(ColorRefToRgb(colour));
    if (surface.isNull())
        return;
    QPainter p(&page);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), surface, QRect(0, 0, rect.Width(), rect.Height()));
}

#pragma once

#include "platform/ColorRef.h"
#include "platform/Rect.h"

#include <QImage>
#include <vector>

// The page bitmap of a table rendering while it is drawn, until it is handed over.
class CGridToBmp
{
public:
    struct _tagGridlePage
    {
        int nKey = 0;
        QImage pBitmap;
    };

    // Appends a page of the rectangle's size in the format, filled with the colour.
    void AddPage(const RECT& rect, COLORREF colour, QImage::Format format = QImage::Format_RGB32);
    // For a valid index: fills the page with the colour and copies the surface's top-left
    // (rectangle width x height) into it.
    void RefreshPage(int index, const QImage& surface, const RECT& rect, COLORREF colour);
    void RemoveAll() { m_arrPages.clear(); }
    // Hands a page over to the caller; the entry stays, empty.
    QImage TakePage(int index) { return std::move(m_arrPages[size_t(index)].pBitmap); }

    int GetCount() const { return int(m_arrPages.size()); }
    const QImage& GetPage(int index) const { return m_arrPages[size_t(index)].pBitmap; }

private:
    std::vector<_tagGridlePage> m_arrPages;
};

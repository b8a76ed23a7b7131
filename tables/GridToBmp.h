#pragma once

#include "platform/ColorRef.h"
#include "platform/Rect.h"

#include <QImage>
#include <vector>

// The page bitmaps of one table rendering while they are drawn.
class CGridToBmp
{
public:
    struct _tagGridlePage
    {
        int nKey = 0;
        QImage pBitmap;
    };

    // Appends a page of the rectangle's size filled with the colour.
    void AddPage(const RECT& rect, COLORREF colour);
    // For a valid index: fills the page with the colour and copies the surface's top-left
    // (rectangle width x height) into it.
    void RefreshPage(int index, const QImage& surface, const RECT& rect, COLORREF colour);
    void RemoveAll() { m_arrPages.clear(); }

    int GetCount() const { return int(m_arrPages.size()); }
    const QImage& GetPage(int index) const { return m_arrPages[size_t(index)].pBitmap; }

private:
    std::vector<_tagGridlePage> m_arrPages;
};

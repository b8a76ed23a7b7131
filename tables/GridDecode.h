#pragma once

#include "platform/ColorRef.h"
#include "platform/Rect.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

class CGridCtrl;
class CGridToBmp;

// Renders a table file (".grid") into LED page bitmaps of an area's size, for the preview
// and the card alike. Reentrant and widget-free: it loads the file into a grid model of its
// own and draws with QPainter on QImage, so it runs on worker threads.
//
// Use one decoder per file:
//     CGridDecode decode;
//     std::deque<QImage> pages;
//     decode.Decode(path, QSize(width, height), pages);
// Decode adds one page per group of rows that fits the height, each with push_front in page
// order, so pages.front() is the LAST page and pages.back() the first (the page-list order of
// every page producer). The pages are QImage::Format_RGB32, width x height, and belong to
// the caller. Only the size of the area matters: every page is drawn from (0, 0).
//
// A file that cannot be read still gives one page of the default background (black), and
// the reason is left in *error.
class CGridDecode
{
public:
    struct _tagPageIndexRange
    {
        int nStartRow;
        int nEndRow; // inclusive; below nStartRow for an empty page
        int nReserved = 0;
    };

    CGridDecode();
    ~CGridDecode();
    CGridDecode(const CGridDecode&) = delete;
    CGridDecode& operator=(const CGridDecode&) = delete;

    int Decode(const QString& path, QSize area, std::deque<QImage>& pages, QString* error = nullptr);
    int Decode(const QString& path, const RECT& area, std::deque<QImage>& pages, QString* error = nullptr);
    // Renders a grid that is already in memory (the editor's), the same way.
    int Decode(const CGridCtrl& grid, QSize area, std::deque<QImage>& pages);

    // Splits rows [firstRow, heights.size()) into pages no taller than `height`: a row that
    // does not fit starts a new page; a row taller than the page gets a page of its own
    // (after an empty page when it is the first row). No rows give one empty page.
    static std::vector<_tagPageIndexRange> PaginateRows(const std::vector<int>& heights, int firstRow,
                                                        int height);

    const std::vector<_tagPageIndexRange>& GetPageRanges() const { return m_arrPages; }
    const RECT& GetTableRect() const { return m_rcTable; }

private:
    int Render(const CGridCtrl& grid, const RECT& area, std::deque<QImage>& pages);
    bool RecreateSurface();
    void Paginate();
    int FindPage(int row) const;
    void RenderPage(int index);
    void DrawBackground();
    void DrawTitle();
    void DrawCells(int firstRow, int lastRow);

    std::vector<_tagPageIndexRange> m_arrPages;
    QString m_strFile;
    bool m_bSurfaceStale = false;
    RECT m_rcArea;
    RECT m_rcTable;
    QImage m_surface;
    std::unique_ptr<CGridToBmp> m_pToBmp;
    const CGridCtrl* m_pGrid = nullptr; // the grid being drawn
    COLORREF m_crGridLine = 0;
};

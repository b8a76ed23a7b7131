#pragma once

#include "platform/ColorRef.h"
#include "platform/Rect.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CGridCtrl;
class CGridToBmp;

// Renders a table file (".grid") into LED page bitmaps of an area's size, for the preview
// and the card alike. Reentrant and widget-free: it loads the file into a grid model of its
// own and draws with QPainter on QImage, so it runs on worker threads.
//
// Use one decoder per file, and take the pages one at a time as they are drawn:
//     CGridDecode decode;
//     decode.Decode(path, QSize(width, height), QImage::Format_RGB555,
//                   [&](QImage&& page) { list.push_front(std::move(page)); });
// The sink gets one page per group of rows that fits the height, first page first, each
// width x height in the format and the sink's to keep. The forms that fill a std::deque hold
// every page at once (QImage::Format_RGB32, each with push_front, so pages.front() is the LAST
// page and pages.back() the first, the page-list order of every page producer): they are for
// tables of a few pages. Only the size of the area matters: every page is drawn from (0, 0).
//
// A file that cannot be read still gives one page of the default background (black), and
// the reason is left in *error.
//
// Pages are drawn one at a time and handed over as soon as each is drawn, so a renderer holds
// one surface and one page, never the whole table. A table gives at most PageLimit pages
// (kMaxPages, fewer when their pixels would pass kMaxPageBytes); the rest are left out and
// PagesLeftOut says how many.
class CGridDecode
{
public:
    static constexpr int kMaxPages = 10000;
    static constexpr qint64 kMaxPageBytes = qint64(256) * 1024 * 1024;
    // Receives each page, first page first.
    using PageSink = std::function<void(QImage&& page)>;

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
    // The same, handing the pages to `sink` in `format`, first page first.
    int Decode(const QString& path, QSize area, QImage::Format format, const PageSink& sink,
               QString* error = nullptr);
    int Decode(const CGridCtrl& grid, QSize area, QImage::Format format, const PageSink& sink);

    // Most pages of width x height in `format` that one table may give.
    static int PageLimit(QSize area, QImage::Format format, int maxPages = kMaxPages,
                         qint64 maxBytes = kMaxPageBytes);
    // Lowers the limits of this decoder, or of the decoders made from now on (tests).
    void SetPageLimits(int maxPages, qint64 maxBytes)
    {
        m_nMaxPages = maxPages;
        m_nMaxPageBytes = maxBytes;
    }
    static void SetDefaultPageLimits(int maxPages = kMaxPages, qint64 maxBytes = kMaxPageBytes);
    // The screen lights red alone: the title, line and background colour indexes are drawn as
    // it shows them (ScreenColorIndex); the grid keeps its own.
    void SetSingleColour(bool single) { m_bSingleColour = single; }
    // Pages of the last rendering that the limit left out (0 when all were handed over).
    int PagesLeftOut() const { return m_nPagesLeftOut; }

    // Splits rows [firstRow, heights.size()) into pages no taller than `height`: a row that
    // does not fit starts a new page; a row taller than the page gets a page of its own
    // (after an empty page when it is the first row). No rows give one empty page.
    static std::vector<_tagPageIndexRange> PaginateRows(const std::vector<int>& heights, int firstRow,
                                                        int height);

    const std::vector<_tagPageIndexRange>& GetPageRanges() const { return m_arrPages; }
    const RECT& GetTableRect() const { return m_rcTable; }

private:
    int Render(const CGridCtrl& grid, const RECT& area, QImage::Format format, const PageSink& sink);
    bool RecreateSurface();
    void Paginate();
    int FindPage(int row) const;
    void RenderPage(int index, QImage::Format format, const PageSink& sink);
    // A colour index of the grid as the screen shows it.
    COLORREF ShownColour(int index) const;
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
    int m_nMaxPages;
    qint64 m_nMaxPageBytes;
    int m_nPagesLeftOut = 0;
    bool m_bSingleColour = false;
};

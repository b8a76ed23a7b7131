#pragma once

#include "platform/Rect.h"
#include "tables/CellID.h"
#include "tables/CellRange.h"
#include "tables/GridCtrl.h"

#include <QAbstractScrollArea>

// Scroll-bar request codes.
enum
{
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// Shows a grid model and scrolls it: fixed rows and columns stay in place while the other
// cells scroll by whole rows and columns; merged blocks are drawn once, whole, even when
// their owner has scrolled out. Scroll positions count pixels of the non-fixed rows and
// columns. The grid is not owned and must outlive the view.
class CGridView : public QAbstractScrollArea, public IGridObserver
{
    Q_OBJECT
public:
    explicit CGridView(CGridCtrl* grid, QWidget* parent = nullptr);
    ~CGridView() override;

    CGridCtrl* GetGrid() const { return m_pGrid; }

    // ---- geometry (client pixels of the viewport)
    CCellID GetTopLeftNonFixedCell(bool bForceRecalculation = false) const;
    CCellRange GetVisibleNonFixedCellRange(RECT* pRect = nullptr) const;
    bool GetCellOrigin(int nRow, int nCol, QPoint* p) const;
    // Inclusive rectangle of the cell, or of its whole block when the cell owns a merge.
    bool GetCellRect(int nRow, int nCol, QRect* rect) const;
    bool GetCellRangeRect(const CCellRange& range, QRect* rect) const;
    QPoint GetPointInCell(int nRow, int nCol, QPoint point) const;
    bool IsCellVisible(int nRow, int nCol) const;
    // The cell under a point, replaced by the owner of the block that covers it.
    CCellID GetCellFromPoint(QPoint point, bool bAllowFixedCellCheck = true) const;

    // ---- scrolling
    void ResetScrollBars();
    void OnVScroll(int code);
    void OnHScroll(int code);
    void OnMouseWheel(int delta);
    void EnsureVisible(int nRow, int nCol);
    int GetScrollPos32(bool vertical) const;
    void SetScrollPos32(bool vertical, int pos);
    int GetVScrollMax() const { return m_nVScrollMax; }
    int GetHScrollMax() const { return m_nHScrollMax; }
    bool IsVScrollBarShown() const { return m_bVBarShown; }
    bool IsHScrollBarShown() const { return m_bHBarShown; }

    // ---- redrawing
    void Refresh();
    bool RedrawCell(int nRow, int nCol);
    // Paints the grid into a painter whose origin is the viewport's, within the clip rectangle.
    void OnDraw(QPainter& p, const QRect& clip);

    // IGridObserver
    void OnGridRefresh() override { Refresh(); }
    void OnGridLayoutChanged() override { ResetScrollBars(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int ComputeScroll(bool vertical, int code, int pos) const;
    void OnScrollAction(bool vertical, int action);
    void EraseBackground(QPainter& p, const RECT& clip, const RECT& visible);

    CGridCtrl* m_pGrid;
    mutable CCellID m_idTopLeft;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    bool m_bVBarShown = false;
    bool m_bHBarShown = false;
    bool m_bInResize = false;
    int m_nWheelRemainder = 0;
};

#pragma once

#include "platform/Rect.h"
#include "tables/CellID.h"
#include "tables/CellRange.h"
#include "tables/GridCtrl.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <functional>

class QTimer;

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

// Notification codes the view sends to its owner.
enum
{
    GVN_ITEMCHANGING = -100,   // before a selection change
    GVN_ITEMCHANGED = -101,    // after a selection change
    GVN_CLICK = -2,            // left button released after a click or a selection drag
    GVN_DBLCLK = -3,           // double-click on a cell
    GVN_RCLICK = -5,           // right button released
    GVN_BEGINLABELEDIT = -175, // a cell is about to be edited or given a text: refusable
    GVN_ENDLABELEDIT = -176,   // a cell's text changed: refusable (the change is undone)
    GVN_PRESSDONE = -196,      // a left-button press was handled
    GVN_ROWRESIZED = -197,     // a row was resized by dragging
    GVN_COLRESIZED = -198,     // a column was resized by dragging
};

class CInPlaceEdit;
class CTitleTip;
class QMimeData;

// Shows a grid model and lets the user work on it. Fixed rows and columns stay in place while
// the other cells scroll by whole rows and columns; merged blocks are drawn once, whole, even
// when their owner has scrolled out. Scroll positions count pixels of the non-fixed rows and
// columns. The grid is not owned and must outlive the view.
//
// The mouse and keys move the focus cell and select: a press selects from the cell, a drag
// extends the block, a press in a heading selects whole rows or columns (the corner: all),
// Shift extends from the anchor, Ctrl adds to the selection or takes a selected cell out of
// it; the arrows, Tab, Page Up and Down, Home and End move. Dragging a divider in the headings
// resizes a row or column, a double-click on it fits the column or row to its texts. Typing,
// F2, Enter, or a click on the focus cell's text opens an in-place edit; Delete empties the
// selected cells; Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+A copy, cut, paste and select all.
//
// The owner hears of it through NotifyOwner: the two refusable codes (GVN_BEGINLABELEDIT,
// GVN_ENDLABELEDIT) ask the hooks, which answer with a negative value to refuse; the others
// are the gridNotify signal. tableChanged follows every change the view made to the table.
class CGridView : public QAbstractScrollArea, public IGridObserver
{
    Q_OBJECT
public:
    // Mouse states.
    enum MouseMode
    {
        MOUSE_NOTHING = 0,
        MOUSE_SELECT_ALL = 1,
        MOUSE_SELECT_COL = 2,
        MOUSE_SELECT_ROW = 3,
        MOUSE_SELECT_CELLS = 4,
        MOUSE_OVER_ROW_DIVIDE = 6,
        MOUSE_SIZING_ROW = 7,
        MOUSE_OVER_COL_DIVIDE = 8,
        MOUSE_SIZING_COL = 9,
        MOUSE_PREPARE_EDIT = 10,
        MOUSE_PREPARE_DRAG = 11,
    };
    using Hook = std::function<int(int row, int col)>;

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

    // ---- interaction settings
    bool m_bEditable = true;             // cells may be edited, cut and pasted
    bool m_bEnableSelection = true;      // cells can be selected
    bool m_bFixedColumnSelection = true; // a press in a fixed column selects rows
    bool m_bFixedRowSelection = true;    // a press in a fixed row selects columns
    bool m_bHandleTabKey = true;         // Tab and Shift+Tab move between cells
    bool m_bTitleTips = true;            // whole texts of cut-off cells on hover
    bool m_bHiddenColUnhide = true;      // a zero-width column can be dragged open again
    bool m_bHiddenRowUnhide = true;
    bool m_bAllowColHide = true; // a column can be dragged down to 0
    bool m_bAllowRowHide = true;
    bool m_bAllowColumnResize = true;
    bool m_bAllowRowResize = true;
    COLORREF m_crTipBackColor = CLR_DEFAULT;
    COLORREF m_crTipTextColor = CLR_DEFAULT;
    int m_nResizeCaptureRange = 3; // pixels either side of a divider
    int m_nTimerInterval = 25;     // auto-scroll period while selecting out of the window

    void SetEditable(bool editable) { m_bEditable = editable; }
    bool IsEditable() const { return m_bEditable; }
    bool IsCellEditable(int nRow, int nCol) const;
    bool IsCellSelected(int nRow, int nCol) const;
    int GetMouseMode() const { return m_nMouseMode; }
    CCellID GetSelectionAnchor() const { return m_idSelectionStart; }

    // ---- the owner
    int NotifyOwner(int nRow, int nCol, int code);
    void SetBeginEditHook(Hook hook) { m_beginEditHook = std::move(hook); }
    void SetEndEditHook(Hook hook) { m_endEditHook = std::move(hook); }

    // ---- focus and selection
    CCellID SetFocusCell(int nRow, int nCol);
    CCellID GetFocusCell() const { return m_pGrid->GetFocusCell(); }
    bool SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool selectCells = true);
    void ResetSelectedRange();
    void SelectAllCells();
    void SelectColumns(CCellID cell, bool selectCells = true);
    void SelectRows(CCellID cell, bool selectCells = true);
    void SelectCells(CCellID cell, bool selectCells = true);
    void OnSelecting(CCellID cell);
    void OnFixedRowClick(CCellID cell);
    void OnFixedColumnClick(CCellID cell);
    bool IsOverRowDivider(QPoint point) const;
    bool IsOverColumnDivider(QPoint point) const;

    // ---- keys (codes of CInPlaceEdit::Key, plus Delete 46, F2 113 and Insert 45)
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // ---- editing
    // Opens the in-place edit on a cell: `key` (a CInPlaceEdit::Key) or `typed` opened it.
    void OnEditCell(int nRow, int nCol, QPoint point, int key, const QString& typed = QString());
    void OnEndEditCell(int nRow, int nCol, const QString& text);
    bool ValidateEdit(int nRow, int nCol, const QString& text);
    void EndEditing();
    CInPlaceEdit* GetEditWnd() const;
    // Sets a text as an edit would, asking the owner first and after.
    bool SetCellTextChecked(int nRow, int nCol, const QString& text);
    // Empties every selected cell.
    void ClearSelectedCells();

    // ---- clipboard
    // The selection as clipboard data (plain text and the exact cells); null without a valid
    // selection.
    QMimeData* BuildCopyData() const;
    // Pastes the clipboard's cells (the exact cells when it has them, else its text) with their
    // top-left at the cell; rows of height 0 and columns of width 0 take none. The pasted
    // cells are selected afterwards (selectPasted), else the selection is cleared.
    bool PasteTextAt(int nRow, int nCol, const QMimeData* data, bool selectPasted = true);
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditSelectAll();
    bool CanCopy() const;
    bool CanCut() const;
    bool CanPaste() const;

    CTitleTip* GetTitleTip() const { return m_pTitleTip; }

signals:
    void gridNotify(int code, int row, int col);
    // A left-button release whose press was on a cell.
    void clicked();
    // The view changed the table (an edit, a paste, a cut, a clear, a resize).
    void tableChanged();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int ComputeScroll(bool vertical, int code, int pos) const;
    void OnScrollAction(bool vertical, int action);
    void EraseBackground(QPainter& p, const RECT& clip, const RECT& visible);
    void OnAutoScroll();
    void ShowTitleTip(QPoint point);
    void MovedTo(CCellID next, int key, Qt::KeyboardModifiers modifiers);
    void Changed();
    int NextVisibleCol(int col, int step) const;
    int NextVisibleRow(int row, int step) const;
    // SetCellTextChecked for a pasted field.
    bool SetPastedText(int nRow, int nCol, QStringView text);

    CGridCtrl* m_pGrid;
    mutable CCellID m_idTopLeft;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    bool m_bVBarShown = false;
    bool m_bHBarShown = false;
    bool m_bInResize = false;
    int m_nWheelRemainder = 0;

    // Mouse state.
    int m_nMouseMode = MOUSE_NOTHING;
    bool m_bLMouseButtonDown = false;
    bool m_bRMouseButtonDown = false;
    QPoint m_ptClickDown;
    QPoint m_ptLastMouse;
    CCellID m_idClickDownCell;
    CCellID m_idSelectionStart;
    int m_nTrackPos = -1; // the sizing band while a divider is dragged
    QTimer* m_pAutoScroll;

    Hook m_beginEditHook;
    Hook m_endEditHook;
    QPointer<CInPlaceEdit> m_pEdit;
    CTitleTip* m_pTitleTip;
    bool m_bInEndEdit = false;
    QString m_strSpare; // a pasted text's string before a cell takes it (SetPastedText)
};

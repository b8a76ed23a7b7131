#pragma once

#include "platform/ColorRef.h"
#include "platform/LogFont.h"
#include "platform/Object.h"
#include "platform/Rect.h"
#include "tables/CellID.h"
#include "tables/CellRange.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <cstdint>
#include <utility>

class CGridCtrl;
class CGridDefaultCell;
class QPainter;

// Cell state bits.
enum : uint32_t
{
    CELLSTATE_FOCUSED = 0x01,
    CELLSTATE_SELECTED = 0x02,
    CELLSTATE_DROPHILITED = 0x04,
    CELLSTATE_READONLY = 0x08,
    CELLSTATE_FIXED = 0x10,
    CELLSTATE_FIXEDROW = 0x20,
    CELLSTATE_FIXEDCOL = 0x40,
    CELLSTATE_MODIFIED = 0x80,
};

// A colour of CLR_DEFAULT means "take the default cell's".
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

// Run-time class of a cell class that the grid can create by its class, without entering
// the project file's class registry (cells are never stored as objects).
#define KORV_IMPLEMENT_GRIDCELL(cls, base)                                                                   \
    CObject* cls::CreateObject()                                                                             \
    {                                                                                                        \
        return new cls;                                                                                      \
    }                                                                                                        \
    const CRuntimeClass cls::class##cls = {#cls, 0xFFFF, &cls::CreateObject, &base::class##base};

// Base of the grid's cells: the state bits and the merge members every cell carries.
// Plain data and QtGui drawing; safe on any thread that owns its grid.
class CGridCellBase : public CObject
{
    KORV_DECLARE_RUNTIME(CGridCellBase)
public:
    CGridCellBase() = default;
    ~CGridCellBase() override = default;

    virtual void SetText(const QString& text) = 0;
    // Exchanges the cell's text with `text`: the cell takes the string, storage and all, and
    // `text` receives the cell's old one (a paste reuses it for the next cell's text).
    virtual void SwapText(QString& text)
    {
        QString old = GetText();
        SetText(text);
        text = std::move(old);
    }
    virtual void SetImage(int image) = 0;
    virtual void SetData(intptr_t data) = 0;
    virtual void SetState(uint32_t state) { m_nState = state; }
    virtual void SetFormat(uint32_t format) = 0;
    virtual void SetTextClr(COLORREF clr) = 0;
    virtual void SetBackClr(COLORREF clr) = 0;
    virtual void SetFont(const LOGFONTW* lf) = 0;
    virtual void SetMargin(uint32_t margin) = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    virtual void SetCoords(int row, int col) = 0;

    virtual QString GetText() const = 0;
    virtual QString GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual intptr_t GetData() const = 0;
    virtual uint32_t GetState() const { return m_nState; }
    virtual uint32_t GetFormat() const = 0;
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    virtual const LOGFONTW* GetFont() const = 0;
    virtual QFont GetFontObject() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual uint32_t GetMargin() const = 0;
    virtual CGridDefaultCell* GetDefaultCell() const;
    virtual bool IsDefaultFont() const = 0;
    virtual bool IsEditing() const = 0;
    // An in-place edit opened on the cell, or ended (OnEndEdit).
    virtual void SetEditing(bool) {}
    void OnEndEdit() { SetEditing(false); }

    bool IsFocused() const { return GetState() & CELLSTATE_FOCUSED; }
    bool IsFixed() const { return GetState() & CELLSTATE_FIXED; }
    bool IsFixedCol() const { return GetState() & CELLSTATE_FIXEDCOL; }
    bool IsFixedRow() const { return GetState() & CELLSTATE_FIXEDROW; }
    bool IsSelected() const { return GetState() & CELLSTATE_SELECTED; }
    bool IsReadOnly() const { return GetState() & CELLSTATE_READONLY; }
    bool IsModified() const { return GetState() & CELLSTATE_MODIFIED; }
    bool IsDropHighlighted() const { return GetState() & CELLSTATE_DROPHILITED; }

    // Copies another cell's contents through the setters (see CGridCell).
    virtual void Assign(const CGridCellBase& other);
    virtual void Reset();

    // Draws the cell on screen in the rectangle (right and bottom exclusive). A hidden cell
    // that does not own a merge draws nothing and returns true.
    virtual bool Draw(QPainter* p, int row, int col, RECT rect, bool eraseBkgnd = true);
    virtual RECT GetTextRect(const RECT& rect) const { return rect; }
    virtual RECT GetTipTextRect(const RECT& rect) const { return GetTextRect(rect); }
    // The size the text needs in this cell's font and format, margins included.
    virtual QSize GetTextExtent(const QString& text) const;
    virtual QSize GetCellExtent() const { return GetTextExtent(GetText()); }
    virtual bool ValidateEdit(const QString&) { return true; }

    virtual bool IsVisible() const { return !m_bHidden; }
    virtual CCellRange GetMergeRange() const { return m_MergeRange; }
    // A cell of a merged block other than its owner.
    virtual bool IsCoveredByMerge() const { return IsMerged() ? false : m_bMergeCovered; }
    virtual CCellID GetMergeOwner() const { return m_MergeOwner; }
    virtual bool SetMergeOwner(int row, int col)
    {
        m_MergeOwner = CCellID(row, col);
        m_bMergeCovered = (row != -1);
        return m_bMergeCovered;
    }

    // The top-left cell of a merged block: its range covers more than one cell.
    bool IsMerged() const { return m_MergeRange.IsValid() && m_MergeRange.Count() > 1; }
    void SetMergeRange(int minRow, int minCol, int maxRow, int maxCol)
    {
        m_MergeRange = CCellRange(minRow, minCol, maxRow, maxCol);
    }
    void SetVisible(bool visible) { m_bHidden = !visible; }
    // Leaves the block: no range, no owner, not hidden; the state stays.
    void ClearMerge();
    // For an owner: moves the block by the deltas and re-points its cells (looked up in the grid).
    void ShiftMerge(int rowDelta, int colDelta);

protected:
    uint32_t m_nState = 0;
    CCellRange m_MergeRange;
    bool m_bMergeCovered = false;
    CCellID m_MergeOwner;
    bool m_bHidden = false;
};

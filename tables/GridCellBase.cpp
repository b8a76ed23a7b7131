/*
 * Provides what cells have in common: copying, merge bookkeeping, drawing and measuring. The work
 * goes through virtual getters and setters, so a derived class mainly stores attributes. Draw runs
 * in a fixed order, background and focus frame, then the raised edges of fixed cells, then the
 * text, and these steps narrow the rectangle that is left for the next. A merged block is recorded
 * both as a range and as owner coordinates in its cells, and the two have to move together.
 */
#include "tables/GridCellBase.h"

#include "platform/GdiDraw.h"
#include "tables/GridCtrl.h"
#include "tables/GridDefaultCell.h"

#include <QFontMetrics>
#include <QPainter>

KORV_IMPLEMENT_RUNTIME(CGridCellBase, CObject)

CGridDefaultCell* CGridCellBase::GetDefaultCell() const
{
    CGridCtrl* grid = GetGrid();
    return grid ? grid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

void CGridCellBase::Assign(const CGridCellBase& other)
{
    if (&other == this)
        return;
    SetGrid(other.GetGrid());
    SetText(other.GetText());
    SetImage(other.GetImage());
    SetData(other.GetData());
    SetState(other.GetState());
    SetFormat(other.GetFormat());
    SetTextClr(other.GetTextClr());
    SetBackClr(other.GetBackClr());
    // GetFont may return the default cell's font, so IsDefaultFont is asked first; a source
    // without a font of its own then leaves this cell without one as well.
    SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
    SetMargin(other.GetMargin());
    SetMergeOwner(other.m_MergeOwner.row, other.m_MergeOwner.col);
    m_MergeRange = other.m_MergeRange;
    m_bHidden = other.m_bHidden;
}

void CGridCellBase::Reset()
{
    m_nState = 0;
    ClearMerge();
}

// Clears this cell alone. The other cells of a block keep their marks, so whoever takes a block
// apart has to clear each of them.
void CGridCellBase::ClearMerge()
{
    m_MergeRange = CCellRange();
    m_bMergeCovered = false;
    m_MergeOwner = CCellID();
    m_bHidden = false;
}

void CGridCellBase::ShiftMerge(int rowDelta, int colDelta)
{
    if (!IsMerged())
        return;
    // The old range is copied because the loop still needs it to find the cells; m_MergeRange
    // changes last. Moving a block at rows 2 to 3, columns 1 to 2, owned by (2, 1), down by one
    // row gives rows 3 to 4 and the owner (3, 1).
    const CCellRange old = m_MergeRange;
    const CCellID owner(m_MergeOwner.row + rowDelta, m_MergeOwner.col + colDelta);
    if (CGridCtrl* grid = GetGrid()) {
        for (int r = old.minRow; r <= old.maxRow; ++r)
            for (int c = old.minCol; c <= old.maxCol; ++c)
                if (CGridCellBase* cell = grid->GetCell(r, c))
                    cell->SetMergeOwner(owner.row, owner.col);
    }
    // Set separately because the loop does not run for a cell without a grid.
    SetMergeOwner(owner.row, owner.col);
    m_MergeRange = CCellRange(old.minRow + rowDelta, old.minCol + colDelta, old.maxRow + rowDelta,
                              old.maxCol + colDelta);
}

bool CGridCellBase::Draw(QPainter* p, int row, int col, RECT rect, bool eraseBkgnd)
{
    // An invisible cell counts as drawn, hence true, while a missing grid, painter or area below
    // gives false. A merged cell goes on even when it is not visible itself.
    if (!IsVisible() && !IsMerged())
        return true;
    CGridCtrl* grid = GetGrid();
    if (!grid || !p || rect.IsRectEmpty())
        return false;
    const CGridDefaultCell* def = GetDefaultCell();
    if (!def)
        return false;
    // The early exits all lie above this line, so the save is matched by the restore at the end.
    p->save();

    COLORREF textClr = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
    COLORREF backClr = def->GetBackClr();
    // A cell with its own background must be filled even when the caller did not ask for erasing,
    // or its colour would not appear.
    if (GetBackClr() != CLR_DEFAULT) {
        backClr = GetBackClr();
        eraseBkgnd = true;
    }
    const bool lines = grid->GetGridLines() != GVL_NONE;

    if (IsFocused() || IsDropHighlighted()) {
        if (IsSelected()) {
            backClr = grid->m_crHighlight;
            textClr = grid->m_crHighlightText;
            eraseBkgnd = true;
        }
        // The fill covers one pixel more to the right and below. For a cell from 0 to 10 that is
        // 11; with grid lines the rectangle returns to 10 before the frame is drawn, without them
        // only afterwards. Either way the content is left with top 1, right 9 and bottom 9.
        rect.right++;
        rect.bottom++;
        if (eraseBkgnd)
            Gdi::FillRect(*p, rect, backClr);
        if (lines) {
            rect.right--;
            rect.bottom--;
        }
        if (grid->GetFrameFocusCell())
            Gdi::FrameRect(*p, rect, textClr);
        if (!lines) {
            rect.right--;
            rect.bottom--;
        }
        rect.top++;
        rect.right--;
        rect.bottom--;
    } else if (IsSelected()) {
        // Filled one pixel beyond the right and bottom bounds, as in the focused case, so the
        // highlight of neighbouring cells joins up.
        Gdi::FillRect(*p, {rect.left, rect.top, rect.right + 1, rect.bottom + 1}, grid->m_crHighlight);
        textClr = grid->m_crHighlightText;
    } else if (eraseBkgnd) {
        Gdi::FillRect(*p, rect, backClr);
    }

    if (IsFixed() && lines) {
        const CCellID focus = grid->GetFocusCell();
        COLORREF topLeft = grid->m_cr3DHilight, bottomRight = grid->m_cr3DDkShadow;
        RECT edge = rect;
        // Fixed cells in the row or column of the focus cell look pressed, which marks its
        // position in the headings.
        if (grid->GetTrackFocusCell() && grid->IsValid(focus) && (focus.row == row || focus.col == col)) {
            // Sunken: dark above and left, light below and right.
            std::swap(topLeft, bottomRight);
            edge.right++;
            edge.bottom++;
        }
        // Each edge is a fill one pixel thick. The bottom and right strips come last and so win
        // the corners they share with the left and top ones.
        Gdi::FillRect(*p, {edge.left, edge.top, edge.right, edge.top + 1}, topLeft);
        Gdi::FillRect(*p, {edge.left, edge.top, edge.left + 1, edge.bottom}, topLeft);
        Gdi::FillRect(*p, {edge.left, edge.bottom - 1, edge.right, edge.bottom}, bottomRight);
        Gdi::FillRect(*p, {edge.right - 1, edge.top, edge.right, edge.bottom}, bottomRight);
        rect.DeflateRect(1, 1);
    }

    const QFont font = GetFontObject();
    const int margin = int(GetMargin());
    rect.left += margin;
    rect.right -= margin;

    const QString text = GetText();
    const uint32_t format = GetFormat();
    // DT_NOPREFIX makes an ampersand in the text appear as typed instead of underlining the next
    // character.
    if (IsFixed()) {
        Gdi::DrawText(p, font, text, rect, format | DT_NOPREFIX, textClr);
    } else if (!text.isEmpty()) {
        // Measured and broken into lines once; the same lines are drawn, centred vertically.
        const uint32_t drawFormat = (format & ~DT_CALCRECT) | DT_NOPREFIX;
        const Gdi::TextLayout layout = Gdi::LayoutText(font, text, rect.Width(), drawFormat, p->device());
        RECT textRect = rect;
        textRect.top += (rect.Height() - layout.height) / 2;
        // Text 30 high in a cell of 40 starts 5 pixels down. Text 50 high would start 5 pixels
        // above the cell, so it falls back to the full rectangle and its beginning stays visible.
        if (textRect.top < rect.top)
            textRect = rect;
        Gdi::DrawLaidOutText(*p, font, layout, textRect, drawFormat, textClr);
    }
    p->restore();
    return true;
}

QSize CGridCellBase::GetTextExtent(const QString& text) const
{
    const CGridDefaultCell* def = GetDefaultCell();
    // Empty text has nothing to measure, so it takes the default cell's size, or 40 x 16 when
    // there is no default cell.
    if (text.isEmpty()) {
        if (def)
            return QSize(def->GetWidth(), def->GetHeight());
        return QSize(40, 16);
    }
    const QFont font = GetFontObject();
    const QFontMetrics fm(font);
    const uint32_t format = GetFormat();
    QSize size;
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
        size = QSize(fm.horizontalAdvance(text), fm.height());
    } else {
        // The widest line between line breaks sets the width, with one pixel to spare, so that the
        // measuring call need not wrap lines and its height reflects the breaks in the text.
        int widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = qMax(widest, fm.horizontalAdvance(line));
        RECT rc{0, 0, widest + 1, 0};
        Gdi::DrawText(nullptr, font, text, rc, format | DT_CALCRECT);
        size = QSize(rc.Width(), rc.Height());
    }
    const int margin = int(GetMargin());
    // Margin 3 turns a text of 50 x 16 into 62 x 22.
    size.rwidth() += 4 * margin;
    size.rheight() += 2 * margin;
    const LOGFONTW* lf = GetFont();
    // Escapement counts tenths of a degree, so these fonts run vertically and width and height
    // trade places: the 62 x 22 above becomes 22 x 74, with the margin added once more along the
    // text.
    if (lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900))
        size = QSize(size.height(), size.width() + 4 * margin);
    return size;
}

/*
 * Stores a cell's own attributes and falls back to the grid's default cell for those not set. The
 * getters here try the own value first, then the default cell, and end with 0, null or a plain
 * QFont when there is no default cell.
 */
#include "tables/GridCell.h"

#include "platform/GdiDraw.h"
#include "tables/GridCtrl.h"
#include "tables/GridDefaultCell.h"

KORV_IMPLEMENT_GRIDCELL(CGridCell, CGridCellBase)

CGridCell::CGridCell() = default;
CGridCell::~CGridCell() = default;

void CGridCell::SetFormat(uint32_t format)
{
    // The value -1 has all bits set, so adding the flag leaves it unchanged and it still counts as
    // not set in GetFormat.
    m_nFormat = format | DT_WORDBREAK;
}

void CGridCell::SetFont(const LOGFONTW* lf)
{
    if (!lf) {
        m_pLogFont.reset();
        return;
    }
    // An existing record is overwritten in place, so a pointer obtained from GetFont stays usable
    // but sees the new font.
    if (!m_pLogFont)
        m_pLogFont = std::make_unique<LOGFONTW>();
    *m_pLogFont = *lf;
}

uint32_t CGridCell::GetFormat() const
{
    if (m_nFormat != uint32_t(-1))
        return m_nFormat;
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFormat() : 0;
}

const LOGFONTW* CGridCell::GetFont() const
{
    if (m_pLogFont)
        return m_pLogFont.get();
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFont() : nullptr;
}

QFont CGridCell::GetFontObject() const
{
    if (m_pLogFont) {
        // The method is const, but that does not extend to the record behind the unique_ptr; a
        // later GetFont reports the changed quality too.
        m_pLogFont->lfQuality = 3; // NONANTIALIASED_QUALITY
        return m_pGrid ? m_pGrid->FontFor(*m_pLogFont) : LogFontToQFont(*m_pLogFont);
    }
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFontObject() : QFont();
}

uint32_t CGridCell::GetMargin() const
{
    if (m_nMargin != uint32_t(-1))
        return m_nMargin;
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetMargin() : 0;
}

void CGridCell::Reset()
{
    CGridCellBase::Reset();
    m_strText.clear();
    m_nImage = -1;
    m_nFormat = uint32_t(-1);
    m_nMargin = uint32_t(-1);
    // Without a grid the cell reaches no default cell, so it needs SetGrid again before it can
    // inherit attributes or draw.
    m_pGrid = nullptr;
    m_bEditing = false;
    m_crTextColor = CLR_DEFAULT;
    m_crBackColor = CLR_DEFAULT;
    m_pLogFont.reset();
}

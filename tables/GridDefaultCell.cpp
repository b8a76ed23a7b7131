/*
 * Builds the template cell whose font, margin and default sizes serve a whole grid: the
 * constructor sets the format, then hands the starting font to SetFont, which stores it and
 * measures the sizes from it.
 */
#include "tables/GridDefaultCell.h"

#include <QFontMetrics>

KORV_IMPLEMENT_GRIDCELL(CGridDefaultCell, CGridCell)

CGridDefaultCell::CGridDefaultCell()
{
    m_nFormat = 0x9814; // DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX | DT_INTERNAL | DT_END_ELLIPSIS
    const LOGFONTW lf = SystemMessageFont();
    SetFont(&lf);
}

CGridDefaultCell::~CGridDefaultCell() = default;

LOGFONTW CGridDefaultCell::SystemMessageFont()
{
    LOGFONTW lf;
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    lf.lfCharSet = 1; // DEFAULT_CHARSET
    lf.SetFaceName(DefaultFaceName());
    return lf;
}

void CGridDefaultCell::SetFont(const LOGFONTW* lf)
{
    CGridCell::SetFont(lf);
    // Without a font there is nothing to measure, so fixed sizes stand in.
    if (!lf) {
        m_Font = QFont();
        m_nMargin = 3;
        m_nDefWidth = 40;
        m_nDefHeight = 16;
        return;
    }
    m_Font = LogFontToQFont(*lf);
    const QFontMetrics fm(m_Font);
    m_nMargin = uint32_t(fm.horizontalAdvance(u' '));
    m_nDefWidth = fm.horizontalAdvance(QStringLiteral(" XXXXXXXXXXXX "));
    m_nDefHeight = fm.height() * 3 / 2;
}

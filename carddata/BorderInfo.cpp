/*
 * Saves and loads a border's settings in one fixed sequence and looks up its drawing values. The
 * getters choose a pattern table by m_nKind and clamp the row at the moment of use, so a loaded
 * value may be out of range and is still written back unchanged.
 */
#include "carddata/BorderInfo.h"

#include "carddata/BorderPattern.h"
#include "platform/Archive.h"

#include <QtGlobal>

namespace {
int ClampRow(int row, int count)
{
    // Needs a count of at least 1. With 35 rows, -1 gives 0 and 40 gives 34.
    return qBound(0, row, count - 1);
}
} // namespace

void tagBorderInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Both chains must name the fields in the same sequence: a field moved in one alone shifts
        // every value after it.
        ar << int32_t(m_bShow) << int32_t(m_nReserved2) << uint32_t(m_crColor) << int32_t(m_nTileLength)
           << int32_t(m_nReserved1) << int32_t(m_nKind) << int32_t(m_nIndexSingle) << int32_t(m_nIndexMulti)
           << int32_t(m_nSpeed) << int32_t(m_nMode) << int32_t(m_nDirection) << m_strPicture
           << int32_t(m_nCustomSize);
    } else {
        ar >> m_bShow >> m_nReserved2 >> m_crColor >> m_nTileLength >> m_nReserved1 >> m_nKind >>
            m_nIndexSingle >> m_nIndexMulti >> m_nSpeed >> m_nMode >> m_nDirection >> m_strPicture >>
            m_nCustomSize;
    }
}

int tagBorderInfo::GetTileLength() const
{
    switch (m_nKind) {
    case BORDER_SINGLE: return g_borderSingle[ClampRow(m_nIndexSingle, kBorderSingleCount)].nTileLength;
    case BORDER_MULTI: return g_borderMulti[ClampRow(m_nIndexMulti, kBorderMultiCount)].nTileLength;
    default: return 32;
    }
}

int tagBorderInfo::GetThickness() const
{
    switch (m_nKind) {
    case BORDER_SINGLE: return g_borderSingle[ClampRow(m_nIndexSingle, kBorderSingleCount)].nThickness;
    case BORDER_MULTI: return g_borderMulti[ClampRow(m_nIndexMulti, kBorderMultiCount)].nThickness;
    // The default size 4 gives 8, -5 gives 4, and 100 is held to 28 and gives 32.
    default: return qBound(0, m_nCustomSize, kCustomBorderSizeLimit) + 4;
    }
}

int tagBorderInfo::GetBitmapId() const
{
    if (m_nKind == BORDER_MULTI)
        return g_borderMulti[ClampRow(m_nIndexMulti, kBorderMultiCount)].nBitmapId;
    return g_borderSingle[ClampRow(m_nIndexSingle, kBorderSingleCount)].nBitmapId;
}

/*
 * Writes an area's header and border block into the card buffer. HeaderOf gathers the values from
 * the area and WriteHeader lays them out by card series and model. ContentBorder supplies the
 * inset to both HeaderOf and CheckContentRect, so the size that is checked is the size that is
 * written. Run the check first, because HeaderOf does not test for an empty rectangle.
 */
#include "model/LedAreaCardWriter.h"

#include "model/BorderInfo.h"
#include "model/LedAreaObj.h"
#include "model/LedBorderFrame.h"
#include "model/LedCardBuffer.h"
#include "model/LedScreenObj.h"
#include "model/LedTextCardWriter.h"

void CLedAreaCardWriter::WriteHeader(CLedCardBuffer& buf, const Header& h)
{
    const int a = h.align > 0 ? h.align : 16;
    int type = h.typeCode;
    if (h.cardModel != 12 && h.cardModel != 13 && type == AREA_DYNAMIC)
        type = 0; // only models 12 and 13 know the dynamic type
    buf.PutU8(type);
    // Series 0 has six zero bytes here, series 2 one border byte, and other series nothing.
    if (h.series == 0) {
        const uint8_t zeros[6] = {};
        buf.PutBytes(zeros, 6);
    } else if (h.series == 2) {
        buf.PutU8(h.border);
    }
    buf.PutU16(h.x);
    buf.PutU16(h.y);
    buf.PutU16(h.width);
    buf.PutU16(h.height);
    // Columns from the left edge to the next multiple of a, then columns used in the last block; a
    // full block is written as a, not 0. With a = 16, x = 20 and width = 50 this gives 12 and 6.
    // The second modulo keeps the result positive for a negative x.
    const int lead = ((h.x % a) + a) % a;
    buf.PutU8(lead ? a - lead : a);
    const int end = (((h.x + h.width) % a) + a) % a;
    buf.PutU8(end ? end : a);
    // Tests the original code, so a dynamic area written as type 0 keeps this field.
    if (h.typeCode == AREA_TEXT || h.typeCode == AREA_DYNAMIC)
        buf.PutU16(h.lastFrameWidth);
    if (h.series == 1 || h.series == 2)
        buf.PutU32(h.contentOffset - 2);
}

int CLedAreaCardWriter::ContentBorder(const CLedAreaObj& area)
{
    return area.m_bBorder ? area.GetBorderThickness() : 0;
}

CLedAreaCardWriter::Header CLedAreaCardWriter::HeaderOf(const CLedAreaObj& area, uint32_t contentOffset,
                                                        int align, int lastFrameWidth)
{
    const CLedScreenObj* screen = area.GetScreen();
    const int t = ContentBorder(area);
    Header h;
    h.typeCode = area.m_nTypeCode;
    // Without a screen the model is 0, which makes WriteHeader replace the dynamic type.
    h.cardModel = screen ? screen->m_nCardModel : 0;
    h.series = area.GetCardSeries();
    h.border = area.m_bBorder;
    h.x = area.GetCardX() + t;
    h.y = area.m_nY + t;
    h.width = area.m_nWidth - 2 * t;
    h.height = area.m_nHeight - 2 * t;
    h.lastFrameWidth = lastFrameWidth;
    h.contentOffset = contentOffset;
    h.align = align;
    return h;
}

// A width of 8 with a border of 4 leaves 0 and is refused; the reason goes into buf with the
// area's name.
bool CLedAreaCardWriter::CheckContentRect(const CLedAreaObj& area, CLedCardBuffer& buf)
{
    const int t = ContentBorder(area);
    if (area.m_nWidth - 2 * t > 0 && area.m_nHeight - 2 * t > 0)
        return true;
    buf.Fail(CLedCardBuffer::kStatusAreaTooSmall,
             CLedTextCardWriter::RefusalText(CLedTextCardWriter::kTextAreaTooSmall, area.m_strName));
    return false;
}

void CLedAreaCardWriter::WriteBorderBlock(CLedCardBuffer& buf, const tagBorderInfo& border, int colorMode,
                                          int colorSwap, int align, int series)
{
    CLedBorderFrame::Settings s;
    s.colorCode = CLedAreaObj::ColorToCode(border.m_crColor);
    s.speed = border.m_nSpeed;
    s.mode = border.m_nMode;
    s.direction = border.m_nDirection;
    s.colorMode = colorMode;
    s.colorSwap = colorSwap;
    s.align = align;
    s.series = series;
    // Single and multi borders use a built-in tile; any other kind is written from its picture.
    if (border.m_nKind == BORDER_SINGLE || border.m_nKind == BORDER_MULTI)
        CLedBorderFrame::WriteBuiltin(buf, CLedBorderFrame::Tile(border.GetBitmapId()),
                                      border.GetTileLength(), border.GetThickness(), s);
    else
        CLedBorderFrame::WriteCustom(buf, border.m_strPicture, border.GetThickness(), s);
}

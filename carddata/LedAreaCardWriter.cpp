/*
 * Writes the parts of a card record that area kinds have in common: the header, then on request a
 * border block built from the border's settings. Field order and widths are the card's format, and
 * several fields depend on series or type. Areas that cannot be sent are reported by failing the
 * buffer with a text naming the area.
 */
#include "carddata/LedAreaCardWriter.h"

#include "carddata/BorderInfo.h"
#include "carddata/LedBorderFrame.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedTextCardWriter.h"

void CLedAreaCardWriter::WriteHeader(CLedCardBuffer& buf, const Header& h)
{
    const qint64 a = h.align > 0 ? h.align : 16;
    int type = h.typeCode;
    // The type becomes 0, which is AREA_TEXT. The later test on h.typeCode still writes the last
    // frame width, as a text record has that field too.
    if (h.cardModel != 12 && h.cardModel != 13 && type == AREA_DYNAMIC)
        type = 0; // only models 12 and 13 know the dynamic type
    buf.PutU8(type);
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
    // Pixels from x to the next alignment boundary, or a full unit when x is on one: with 16, x 20
    // gives 12 and x 32 gives 16. Adding a before the second remainder keeps a negative x in
    // range, so -3 gives 3.
    const qint64 lead = ((h.x % a) + a) % a;
    buf.PutU8(int(lead ? a - lead : a));
    // Pixels used in the last unit: x 20 and width 30 end at 50, which gives 2.
    const qint64 end = (((qint64(h.x) + h.width) % a) + a) % a; // 64 bits: no overflow
    buf.PutU8(int(end ? end : a));
    if (h.typeCode == AREA_TEXT || h.typeCode == AREA_DYNAMIC)
        buf.PutU16(h.lastFrameWidth);
    if (h.series == 1 || h.series == 2)
        buf.PutU32(h.contentOffset - 2);
}

bool CLedAreaCardWriter::CheckContentRect(int width, int height, int border, const QString& areaName,
                                          CLedCardBuffer& buf)
{
    // The border takes its thickness from both sides: height 16 with border 8 leaves nothing and
    // fails.
    if (width - 2 * border > 0 && height - 2 * border > 0)
        return true;
    buf.Fail(CLedCardBuffer::kStatusAreaTooSmall,
             CLedTextCardWriter::RefusalText(CLedTextCardWriter::kTextAreaTooSmall, areaName));
    return false;
}

void CLedAreaCardWriter::RefuseKind(const QString& areaName, CLedCardBuffer& buf)
{
    QString text = CLedTextCardWriter::RefusalText(kTextNoCardData, areaName);
    if (text.isEmpty()) // until the string table carries the text
        text = QStringLiteral("区域%1的内容还不能生成控制卡数据,无法发送!").arg(areaName);
    buf.Fail(CLedCardBuffer::kStatusNoCardData, text);
}

int CLedAreaCardWriter::ColorToCode(COLORREF color)
{
    // COLORREF keeps red in the low byte, so 0x00FFFF is red plus green, yellow.
    switch (color) {
    case 0x000000: return 3;
    case 0x00FF00: return 1;
    case 0x00FFFF: return 2;
    default: return 0;
    }
}

void CLedAreaCardWriter::WriteBorderBlock(CLedCardBuffer& buf, const tagBorderInfo& border, int colorMode,
                                          int colorSwap, int align, int series)
{
    CLedBorderFrame::Settings s;
    s.colorCode = ColorToCode(border.m_crColor);
    s.speed = border.m_nSpeed;
    s.mode = border.m_nMode;
    s.direction = border.m_nDirection;
    s.colorMode = colorMode;
    s.colorSwap = colorSwap;
    s.align = align;
    s.series = series;
    // GetBitmapId covers the two built-in kinds only; any other kind is drawn from the picture.
    if (border.m_nKind == BORDER_SINGLE || border.m_nKind == BORDER_MULTI)
        CLedBorderFrame::WriteBuiltin(buf, CLedBorderFrame::Tile(border.GetBitmapId()),
                                      border.GetTileLength(), border.GetThickness(), s);
    else
        CLedBorderFrame::WriteCustom(buf, border.m_strPicture, border.GetThickness(), s);
}

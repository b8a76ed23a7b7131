/*
 * Sets the size limits of a screen's two data buffers, refuses screens and program counts the card
 * cannot take, and writes the program count and the USB configuration. SetLimits must match the
 * buffer that takes the area contents, which changes with the series. A refusal is recorded as a
 * failure in the buffer that was passed in, and Status reads both buffers to give the compile's
 * result.
 */
#include "carddata/LedScreenCardWriter.h"

#include "carddata/CardModel.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedPixelPacker.h"
#include "carddata/LedProgramCardWriter.h"
#include "carddata/LedTextCardWriter.h"

#include <algorithm>

// An unknown model, one above 25 and one with a negative limit get the payload size; a larger card
// limit is cut to it, so the result never passes a payload buffer.
qsizetype CLedScreenCardWriter::CardLimit(const Card& card)
{
    const tagCardModel* model = FindCardModel(card.model);
    if (!model || card.model > 25)
        return CLedCardBuffer::kPayloadSize;
    const qint64 limit = (card.model == 8 && card.variant != 0) ? card.memorySize : model->nLimit;
    if (limit < 0)
        return CLedCardBuffer::kPayloadSize;
    return qsizetype(std::min<qint64>(limit, CLedCardBuffer::kPayloadSize));
}

void CLedScreenCardWriter::SetLimits(const Card& card, CLedCardBuffer& buf, CLedCardBuffer& buf2)
{
    const bool packet = card.series == 1 || card.series == 2;
    buf.SetLimit(packet ? CLedCardBuffer::kPayloadSize : CardLimit(card));
    buf2.SetLimit(packet ? CardLimit(card) : CLedCardBuffer::kPayloadSize);
}

int CLedScreenCardWriter::ColorMode(int model, int colorType)
{
    return (model == 12 || model == 13) ? COLOR_MODE_DOUBLE : colorType;
}

bool CLedScreenCardWriter::WriteProgramCount(CLedCardBuffer& buf, int count, const QString& screenName)
{
    // The card reads the program count as one byte: more programs are refused, never wrapped.
    if (count > 0xFF) {
        buf.Fail(CLedCardBuffer::kStatusTooManyFrames,
                 CLedTextCardWriter::RefusalText(kTextTooManyPrograms, screenName));
        return false;
    }
    buf.PutU8(count);
    return !buf.Failed();
}

bool CLedScreenCardWriter::CheckScreen(CLedCardBuffer& buf, int model, int width, int height, int colorType,
                                       const QString& screenName)
{
    // Both mappings run first, so on models 3, 4, 11, 12 and 13 the given colour type has no
    // influence on the outcome.
    const int bodyMode = CLedProgramCardWriter::BodyColorMode(model, ColorMode(model, colorType));
    return CheckPackedScreen(buf, width, height, bodyMode, screenName);
}

bool CLedScreenCardWriter::CheckPackedScreen(CLedCardBuffer& buf, int width, int height, int colorMode,
                                             const QString& screenName)
{
    if (IsCompilableScreen(width, height, colorMode))
        return true;
    QString text = CLedTextCardWriter::RefusalText(kTextBadScreen, screenName);
    if (text.isEmpty()) // until the string table carries the text
        text =
            QStringLiteral("显示屏%1的宽度、高度或颜色设置超出控制卡的范围,请重新设置屏参!").arg(screenName);
    buf.Fail(CLedCardBuffer::kStatusBadScreen, text);
    return false;
}

bool CLedScreenCardWriter::WriteUsbConfig(CLedCardBuffer& buf, int model, int screenNo, int programCount,
                                          const QString& screenName)
{
    // Checked ahead of the marker, so that a refused export appends nothing; an accepted one has
    // 23 bytes.
    if (programCount > 0xFF)
        return WriteProgramCount(buf, programCount, screenName); // refuses
    buf.PutBytes((model == 10 || model == 23) ? kUsbMarkerM : kUsbMarkerU, kUsbMarkerLen);
    buf.PutU8(screenNo & 0xFF);
    buf.PutU8(0xA8);
    return WriteProgramCount(buf, programCount, screenName);
}

// If both buffers failed, the status of buf wins, whichever failed earlier.
int CLedScreenCardWriter::Status(const CLedCardBuffer& buf, const CLedCardBuffer& buf2)
{
    if (buf.Failed())
        return buf.Status();
    if (buf2.Failed())
        return buf2.Status();
    return 0;
}

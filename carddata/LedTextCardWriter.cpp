/*
 * Turns a text area into the body a card plays, either as cells of the card's own font or as drawn
 * frames of packed pixels. WriteBody leads: it gets a font metric, checks that the area can hold
 * the text, then branches to character mode or to rendering and packing. Before drawing it works
 * out the number and size of the frames, so that oversized text is refused cheaply. The width of
 * the count and the numbering of the effects depend on the series, and failures are recorded in
 * the buffer.
 */
#include "carddata/LedTextCardWriter.h"

#include "carddata/CardModel.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedEffectTable.h"
#include "carddata/LedFontMetric.h"
#include "carddata/LedPixelPacker.h"
#include "carddata/LedTxtToBmpMulti.h"
#include "carddata/LedTxtToBmpSingle.h"
#include "carddata/TextStyle.h"
#include "platform/StringTable.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <iconv.h>
#include <memory>

namespace {

// The cell of the space character; it also stands in for characters without a cell and fills up
// the last page.
constexpr CLedTextCardWriter::Cell kSpaceCell{0, 3};

// Code page 936 (GBK) bytes of one character, through the C library's converter.
class Gbk
{
public:
    Gbk() : m_cd(iconv_open("GBK", "UTF-8")) {}
    ~Gbk()
    {
        // iconv_open reports failure as -1, and such a handle must not be closed.
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    // One object owns the handle; a copy would close it twice.
    Gbk(const Gbk&) = delete;
    Gbk& operator=(const Gbk&) = delete;

    // The bytes of the character; an empty array when it has no GBK form.
    QByteArray Encode(char32_t ch)
    {
        // Without a converter each character beyond ASCII ends up as a space cell.
        if (m_cd == iconv_t(-1))
            return {};
        QByteArray in = QString::fromUcs4(&ch, 1).toUtf8();
        char out[8];
        char* inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char* outPtr = out;
        size_t outLeft = sizeof out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // reset the state
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return {};
        return QByteArray(out, qsizetype(outPtr - out));
    }

private:
    iconv_t m_cd;
};

// Series 0 counts frames in one byte, the others in two; WriteBody sets aside the same width when
// it works out the room.
bool PutCount(CLedCardBuffer& buf, const CLedTextCardWriter::Params& p, qsizetype count)
{
    const qsizetype most = p.series == 0 ? 0xFF : 0xFFFF;
    if (count > most) {
        buf.Fail(CLedCardBuffer::kStatusTooManyFrames,
                 CLedTextCardWriter::RefusalText(CLedTextCardWriter::kTextTooManyFrames, p.name));
        return false;
    }
    return p.series == 0 ? buf.PutU8(int(count)) : buf.PutU16(int(count));
}

tagTextStyle StyleOf(const CLedTextCardWriter::Params& p)
{
    tagTextStyle style;
    style.m_clrBack = 0;
    style.m_clrText = CLedTextCardWriter::TextColor(p.colorIndex);
    style.m_logFont = p.logFont;
    style.m_nLineSpacing = p.lineSpacing;
    return style;
}

// The border is taken off both sides, so the result can be zero or negative until CheckArea has
// passed.
int InnerWidth(const CLedTextCardWriter::Params& p)
{
    return p.width - 2 * p.border;
}

int InnerHeight(const CLedTextCardWriter::Params& p)
{
    return p.height - 2 * p.border;
}

} // namespace

// Puts the name in as plain text at the first placeholder, so percent signs in it stay as they
// are; an empty string stays empty, which CLedScreenCardWriter tests for.
QString CLedTextCardWriter::RefusalText(int textId, const QString& areaName)
{
    QString text = LoadStr(textId);
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, areaName);
    return text;
}

QList<CLedTextCardWriter::Cell> CLedTextCardWriter::TextToCells(const QString& text)
{
    QList<Cell> cells;
    cells.reserve(text.size());
    Gbk gbk;
    // Goes by code points, so a character stored as a surrogate pair takes one cell, not two.
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7F) {
            cells.append(kSpaceCell);
        } else if (c < 0x80) {
            // ASCII lies in row 3 of the font: 'A' (0x41) gives 0x21 and 3, the cell its
            // full-width form A3 C1 also gets.
            cells.append(Cell{uint8_t(c - 0x20), 3});
        } else {
            // Only a two-byte GB2312 form (lead A1-F7, trail A1-FE) has a cell in the card font.
            const QByteArray b = gbk.Encode(c);
            const uint8_t lead = b.size() == 2 ? uint8_t(b[0]) : 0;
            const uint8_t trail = b.size() == 2 ? uint8_t(b[1]) : 0;
            // Adding 0x60 and keeping the low eight bits takes off 0xA0: the bytes B0 A1 become
            // the cell 1, 0x10.
            if (lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE)
                cells.append(Cell{uint8_t(trail + 0x60), uint8_t(lead + 0x60)});
            else
                cells.append(kSpaceCell);
        }
    }
    return cells;
}

uint32_t CLedTextCardWriter::TextColor(int colorIndex)
{
    switch (colorIndex) {
    case 1: return 0x00FF00;
    case 2: return 0x00FFFF;
    case 3: return 0x000000;
    default: return 0x0000FF;
    }
}

// Decides whether RenderFrames uses the reversed slicing; the effect numbers are one lower outside
// series 0.
bool CLedTextCardWriter::IsRightwardMove(int effect, int series)
{
    return series == 0 ? (effect == 4 || effect == 8) : (effect == 3 || effect == 7);
}

bool CLedTextCardWriter::IsContinuousMove(int effect, int cardSeries)
{
    // The effect table says which numbers the cards play as continuous moves.
    return CLedEffectTable::IsContinuousMove(effect, cardSeries);
}

// With three frames and a stay time of 5, effects 4 and 6 on series 0 give 5, 0, 0, the remaining
// continuous moves 0, 0, 5 and other effects 5, 5, 5.
int CLedTextCardWriter::FrameStayTime(int i, int n, int effect, int stayTime, int series)
{
    // Continuous moves to the right and down stay on their first frame.
    const bool rightOrDown = series == 0 ? (effect == 4 || effect == 6) : (effect == 3 || effect == 5);
    if (rightOrDown)
        return i == 0 ? stayTime : 0;
    if (i == n - 1)
        return stayTime;
    return IsContinuousMove(effect, series) ? 0 : stayTime;
}

bool CLedTextCardWriter::CheckArea(CLedCardBuffer& buf, const Params& p, const CLedTextMetric& metric)
{
    const int w = InnerWidth(p);
    const int h = InnerHeight(p);
    bool fits = w > 0 && h > 0;
    if (fits && !p.text.isEmpty()) {
        if (p.cardFont) {
            // Character mode divides the outer size by 16 and ignores the border, so at least one
            // whole cell must fit.
            fits = p.width >= 16 && p.height >= 16;
        } else {
            fits = h >= metric.CharHeight();
            // Wrapped lines need room for the widest single character; single-line text is cut
            // into slices, so only its height is checked.
            if (fits && p.multiLine) {
                int widest = 0;
                for (const char32_t c : p.text.toUcs4()) {
                    if (c != U'\n')
                        widest = std::max(widest, metric.CharWidth(c));
                }
                fits = w >= widest;
            }
        }
    }
    if (!fits)
        buf.Fail(CLedCardBuffer::kStatusAreaTooSmall, RefusalText(kTextAreaTooSmall, p.name));
    return fits;
}

// Gives the width without drawing, for card-font and empty text; multi-line text counts as the
// full inner width, and a negative width as 0.
int CLedTextCardWriter::LastFrameWidth(const Params& p, const CLedTextMetric& metric)
{
    const int w = InnerWidth(p);
    if (p.multiLine || w <= 0)
        return std::max(w, 0);
    return CLedTxtToBmpSingle::LastSliceWidth(metric.TextWidth(p.text), w);
}

QList<QImage> CLedTextCardWriter::RenderFrames(const Params& p, const CLedTextMetric& metric,
                                               int* lastFrameWidth)
{
    const QRect inner(0, 0, InnerWidth(p), InnerHeight(p));
    const tagTextStyle style = StyleOf(p);
    QList<QImage> frames;
    int last = std::max(inner.width(), 0);
    if (!p.text.isEmpty() && !inner.isEmpty()) {
        if (p.multiLine) {
            CLedTxtToBmpMulti multi;
            frames = multi.TextToPages(p.text, inner, style, metric);
        } else {
            CLedTxtToBmpSingle single;
            frames = IsRightwardMove(p.effect, p.series)
                         ? single.TextToSlicesReversed(p.text, inner, style, metric)
                         : single.TextToSlices(p.text, inner, style, metric);
            last = single.m_nLastSliceWidth;
        }
    } else if (!p.multiLine) {
        last = LastFrameWidth(p, metric);
    }
    if (lastFrameWidth)
        *lastFrameWidth = last;
    return frames;
}

// A 64 x 32 area holds 4 x 2 cells, so 10 cells make (10 + 7) / 8 = 2 pages of 5 + 16 bytes, the
// second filled up with six spaces.
bool CLedTextCardWriter::WriteCharacterMode(CLedCardBuffer& buf, const Params& p)
{
    const QList<Cell> cells = TextToCells(p.text);
    const int cols = p.width / 16;
    const int rows = p.height / 16;
    const qsizetype perPage = qsizetype(cols) * rows;
    if (cells.isEmpty())
        return PutCount(buf, p, 0);
    // Keeps the division below from dividing by zero when CheckArea has not run first.
    if (perPage <= 0) {
        buf.Fail(CLedCardBuffer::kStatusAreaTooSmall, RefusalText(kTextAreaTooSmall, p.name));
        return false;
    }
    const qsizetype pages = (cells.size() + perPage - 1) / perPage;
    if (!PutCount(buf, p, pages))
        return false;
    for (qsizetype page = 0; page < pages; ++page) {
        uint8_t* out = buf.Grow(5 + 2 * perPage);
        if (!out)
            return false;
        out[0] = uint8_t(p.effect);
        out[1] = uint8_t(p.speed);
        out[2] = uint8_t(p.stayTime);
        out[3] = 2;
        out[4] = uint8_t(p.colorIndex);
        for (qsizetype i = 0; i < perPage; ++i) {
            const qsizetype at = page * perPage + i;
            const Cell c = at < cells.size() ? cells[at] : kSpaceCell;
            out[5 + 2 * i] = c.first;
            out[6 + 2 * i] = c.second;
        }
    }
    return !buf.Failed();
}

bool CLedTextCardWriter::WriteFrames(CLedCardBuffer& buf, const Params& p, const QList<QImage>& frames)
{
    if (p.colorMode != COLOR_MODE_SINGLE && p.colorMode != COLOR_MODE_DOUBLE) {
        // Frame headers without pixels would shift every later record on the card.
        buf.Fail(CLedCardBuffer::kStatusBadScreen);
        return false;
    }
    const qsizetype n = frames.size();
    if (!PutCount(buf, p, n))
        return false;
    // The frame's place on the card, not in the image; the size estimate in WriteBody must use the
    // same value, since the packed size depends on it.
    const int x = p.cardX + p.border;
    for (qsizetype i = 0; i < n; ++i) {
        if (buf.CheckCancel())
            return false;
        uint8_t* out = buf.Grow(4);
        if (!out)
            return false;
        out[0] = uint8_t(p.effect);
        out[1] = uint8_t(p.speed);
        out[2] = uint8_t(FrameStayTime(int(i), int(n), p.effect, p.stayTime, p.series));
        out[3] = 0;
        CLedPixelPacker::Pack(CLedPixelPacker::SourceBitmap, frames[i], buf, x, InnerWidth(p), InnerHeight(p),
                              p.colorMode, p.colorSwap, p.align, p.series);
        if (buf.Failed())
            return false;
    }
    return true;
}

bool CLedTextCardWriter::WriteBody(CLedCardBuffer& buf, const Params& p, const CLedTextMetric* metric,
                                   int* lastFrameWidth)
{
    // Keeps a metric made here alive until the return, since metric only points at it.
    std::unique_ptr<CLedFontMetric> own;
    if (!metric) {
        own = std::make_unique<CLedFontMetric>(p.logFont);
        metric = own.get();
    }
    // Must come before the estimate below, which divides by the inner width; only this check
    // ensures that it is positive.
    if (!CheckArea(buf, p, *metric))
        return false;
    if (p.cardFont) {
        if (lastFrameWidth)
            *lastFrameWidth = LastFrameWidth(p, *metric);
        return WriteCharacterMode(buf, p);
    }
    if (!p.text.isEmpty()) {
        // Frames that cannot fit are refused before they are drawn: a long text (or a huge
        // font) would otherwise take up to gigabytes of frame images only to be refused
        // while they are packed.
        const int w = InnerWidth(p);
        qint64 frameCount;
        if (p.multiLine) {
            // Taken in 64 bits, because subtracting 1 from the smallest int would overflow.
            const qint64 gap = qint64(p.lineSpacing) - 1;
            frameCount = CLedTxtToBmpMulti::Layout(p.text, w, InnerHeight(p),
                                                   int(std::clamp<qint64>(gap, INT_MIN, INT_MAX)), *metric)
                             .size();
        } else {
            const qint64 textWidth = metric->TextWidth(p.text);
            // Rounds up and gives at least 1: at a width of 64, text of 130 needs 3 frames, 128
            // needs 2 and 0 needs 1.
            frameCount = textWidth / w + (textWidth % w != 0 || textWidth < w ? 1 : 0);
        }
        const qint64 frameSize =
            4 + CLedPixelPacker::PackedSize(p.cardX + p.border, w, InnerHeight(p), p.colorMode, p.align);
        const qint64 room = buf.Limit() - buf.Size() - (p.series == 0 ? 1 : 2);
        if (frameCount > (p.series == 0 ? 0xFF : 0xFFFF))
            return PutCount(buf, p, frameCount); // refuses with its own status
        // Dividing avoids an overflowing product: with 1000 bytes of room and frames of 260, three
        // fit and a fourth is refused.
        if (frameCount > room / frameSize) {
            buf.Fail(CLedCardBuffer::kStatusDataTooLarge);
            return false;
        }
    }
    if (buf.CheckCancel())
        return false;
    // Empty text gives no frames, so the body is then just a zero count.
    const QList<QImage> frames = RenderFrames(p, *metric, lastFrameWidth);
    return WriteFrames(buf, p, frames);
}

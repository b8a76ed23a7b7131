/*
 * Renders one line of text as a row of equally sized images, each showing the next stretch of the
 * line's columns. The public overloads differ in metric, direction and output, but all end in
 * Slice, which measures the line once and has DrawSlice paint each stretch from those shared
 * positions. Each run overwrites m_nLastSliceWidth on the object, so it must be read before the
 * next one.
 */
#include "carddata/LedTxtToBmpSingle.h"

#include "carddata/LedBitmapList.h"
#include "carddata/LedFontMetric.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

// Where each character of a line stands.
struct CharRun
{
    QList<uint> chars;
    std::vector<qint64> x; // left edge of character i; one extra entry: the line's width
};

CharRun Measure(const QString& text, const CLedTextMetric& metric)
{
    CharRun run;
    run.chars = text.toUcs4();
    run.x.reserve(size_t(run.chars.size()) + 1);
    qint64 x = 0; // 64 bits: a long text in a wide font passes any int
    for (const char32_t c : run.chars) {
        run.x.push_back(x);
        x += metric.CharWidth(c);
    }
    // The closing entry keeps x non-empty even for an empty text, so DrawSlice can read the width
    // with back().
    run.x.push_back(x);
    return run;
}

// Columns [from, from + width) of the line, drawn into a slice at its left edge; columns
// past the line's end stay background.
QImage DrawSlice(const CharRun& run, qint64 from, int width, int height, int y, const tagTextStyle& style,
                 const CLedTextMetric& metric)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ColorRefToQColor(style.m_clrBack));
    const qint64 total = run.x.back();
    const int visible = int(std::min<qint64>(width, total - from));
    if (visible <= 0)
        return image;
    // Characters that touch the columns, with a margin for glyphs that overhang their advance.
    const qint64 margin = std::max(metric.Height(), 8);
    const size_t count = run.x.size() - 1;
    // Drawing begins at the last character that starts at or left of from - margin. With 16-pixel
    // characters, a cell height of 16 and from = 64, the search for 48 stops at index 4, and
    // stepping back gives index 3, drawn at x = -16. The closing width entry stays out of the
    // search because it is no character.
    size_t first = size_t(std::upper_bound(run.x.begin(), run.x.end() - 1, from - margin) - run.x.begin());
    if (first > 0)
        --first;
    size_t last = first;
    while (last < count && run.x[last] < from + visible + margin)
        ++last;
    if (last <= first)
        return image;
    QPainter painter(&image);
    // Without the clip, a last glyph that overhangs its advance would paint into the columns past
    // the line's end.
    painter.setClipRect(0, 0, visible, height);
    painter.setPen(ColorRefToQColor(style.m_clrText));
    // The subtraction is done in 64 bits before narrowing, so far slices of a very long line still
    // get small coordinates.
    metric.Draw(painter, int(run.x[first] - from), y,
                QString::fromUcs4(reinterpret_cast<const char32_t*>(run.chars.constData()) + first,
                                  qsizetype(last - first)));
    return image;
}

QList<QImage> Slice(CLedTxtToBmpSingle& self, const QString& text, const QRect& rect,
                    const tagTextStyle& style, const CLedTextMetric& metric)
{
    QList<QImage> slices;
    const int width = rect.width();
    const int height = rect.height();
    // Leaving here also keeps a zero width from reaching the divisions below.
    if (width <= 0 || height <= 0) {
        self.m_nLastSliceWidth = 0;
        return slices;
    }
    const CharRun run = Measure(text, metric);
    const qint64 total = run.x.back();
    // Centred vertically, each half truncated toward zero.
    const int y = height / 2 - metric.Height() / 2;
    const qint64 full = total / width;
    const qint64 rest = total % width;
    self.m_nLastSliceWidth = CLedTxtToBmpSingle::LastSliceWidth(total, width);
    // A line of 160 pixels in slices of 64 gives two full ones and a third with 32 columns of
    // text; 128 pixels give exactly two. An empty text still gives one background slice.
    const qint64 count = full + (rest > 0 || full <= 0 ? 1 : 0);
    slices.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i)
        slices.append(DrawSlice(run, i * width, width, height, y, style, metric));
    return slices;
}

} // namespace

int CLedTxtToBmpSingle::LastSliceWidth(qint64 textWidth, int sliceWidth)
{
    if (sliceWidth <= 0)
        return 0;
    const int rest = int(textWidth % sliceWidth);
    return rest ? rest : sliceWidth;
}

QString CLedTxtToBmpSingle::ReverseCharacters(const QString& text)
{
    QList<uint> chars = text.toUcs4();
    // Whole code points are swapped, so a character stored as a surrogate pair stays intact.
    std::reverse(chars.begin(), chars.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
}

QList<QImage> CLedTxtToBmpSingle::TextToSlices(const QString& text, const QRect& rect,
                                               const tagTextStyle& style)
{
    const CLedFontMetric metric(style.m_logFont);
    return Slice(*this, text, rect, style, metric);
}

QList<QImage> CLedTxtToBmpSingle::TextToSlices(const QString& text, const QRect& rect,
                                               const tagTextStyle& style, const CLedTextMetric& metric)
{
    return Slice(*this, text, rect, style, metric);
}

QList<QImage> CLedTxtToBmpSingle::TextToSlicesReversed(const QString& text, const QRect& rect,
                                                       const tagTextStyle& style)
{
    const CLedFontMetric metric(style.m_logFont);
    // Reversing comes before measuring, so the first slice opens with the text's last character.
    return Slice(*this, ReverseCharacters(text), rect, style, metric);
}

QList<QImage> CLedTxtToBmpSingle::TextToSlicesReversed(const QString& text, const QRect& rect,
                                                       const tagTextStyle& style,
                                                       const CLedTextMetric& metric)
{
    return Slice(*this, ReverseCharacters(text), rect, style, metric);
}

int CLedTxtToBmpSingle::TextToSlices(const QString& text, const QRect& rect, CLedBitmapList* list,
                                     const tagTextStyle& style)
{
    // Each slice goes in at the head, so the last slice ends up ahead of the earlier ones.
    for (const QImage& slice : TextToSlices(text, rect, style))
        list->AddHead(slice);
    return 1;
}

int CLedTxtToBmpSingle::TextToSlicesReversed(const QString& text, const QRect& rect, CLedBitmapList* list,
                                             const tagTextStyle& style)
{
    for (const QImage& slice : TextToSlicesReversed(text, rect, style))
        list->AddHead(slice);
    return 1;
}

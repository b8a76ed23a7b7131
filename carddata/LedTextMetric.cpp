/*
 * Adds up a text's advance widths code point by code point, then clamps that sum before narrowing
 * it to int.
 */
#include "carddata/LedTextMetric.h"

#include <QList>
#include <algorithm>

qint64 CLedTextMetric::TextWidth(QStringView text) const
{
    qint64 width = 0;
    for (const char32_t c : text.toUcs4())
        width += CharWidth(c);
    return width;
}

int CLedTextMetric::ClampedTextWidth(QStringView text) const
{
    return int(std::clamp<qint64>(TextWidth(text), -kMaxTextWidth, kMaxTextWidth));
}

#include "carddata/LedTextMetric.h"

#include <QList>

int CLedTextMetric::TextWidth(QStringView text) const
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += CharWidth(c);
    return width;
}

#pragma once

#include "carddata/LedTextMetric.h"
#include "platform/LogFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>

// The text metric of a real font: the LED text layer's font for a LOGFONTW, drawn
// without anti-aliasing and without kerning. One object serves one rendering and is
// used by one thread; it caches the widths it measured.
class CLedFontMetric : public CLedTextMetric
{
public:
    explicit CLedFontMetric(const LOGFONTW& lf);

    int CharWidth(char32_t ch) const override;
    int Height() const override { return m_height; }
    int CharHeight() const override;
    void Draw(QPainter& painter, int x, int y, const QString& text) const override;

    const QFont& Font() const { return m_font; }

private:
    QFont m_font;
    QFontMetrics m_metrics;
    int m_height;
    int m_ascent;
    mutable int m_ascii[128];
    mutable QHash<char32_t, int> m_widths;
};

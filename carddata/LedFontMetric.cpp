#include "carddata/LedFontMetric.h"

#include <QPainter>
#include <algorithm>

namespace {

QFont LedFont(const LOGFONTW& lf)
{
    LOGFONTW plain = lf;
    plain.lfQuality = 3; // non-antialiased: every pixel is text or background
    QFont font = LogFontToQFont(plain);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    font.setKerning(false);
    return font;
}

// Control characters other than the line feed are drawn and measured as spaces: the text
// engine would expand a tab to a tab stop and draw a carriage return with no width, so
// neither would stand where the measured widths put the characters after it.
bool IsBlankControl(char32_t ch)
{
    return ch < 0x20 && ch != U'\n';
}

} // namespace

CLedFontMetric::CLedFontMetric(const LOGFONTW& lf)
    : m_font(LedFont(lf)), m_metrics(m_font), m_height(m_metrics.height()), m_ascent(m_metrics.ascent())
{
    for (int& w : m_ascii)
        w = -1;
}

int CLedFontMetric::CharWidth(char32_t ch) const
{
    if (IsBlankControl(ch))
        ch = U' ';
    if (ch < 128) {
        int& w = m_ascii[ch];
        if (w < 0)
            w = m_metrics.horizontalAdvance(QChar(char16_t(ch)));
        return w;
    }
    auto it = m_widths.constFind(ch);
    if (it != m_widths.constEnd())
        return *it;
    const int w = m_metrics.horizontalAdvance(QString::fromUcs4(&ch, 1));
    m_widths.insert(ch, w);
    return w;
}

int CLedFontMetric::CharHeight() const
{
    // Outline faces keep more room above and below their characters than the fonts of old
    // projects did: a 32-pixel font is 41 pixels high here, yet fits a 32-pixel area.
    const int size = m_font.pixelSize();
    return size > 0 ? std::min(size, m_height) : m_height;
}

void CLedFontMetric::Draw(QPainter& painter, int x, int y, const QString& text) const
{
    painter.setFont(m_font);
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return IsBlankControl(c.unicode()); })) {
        painter.drawText(x, y + m_ascent, text);
        return;
    }
    QString shown = text;
    for (QChar& c : shown) {
        if (IsBlankControl(c.unicode()))
            c = QLatin1Char(' ');
    }
    painter.drawText(x, y + m_ascent, shown);
}

#include "platform/GdiDraw.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <vector>

namespace Gdi {

void FillRect(QPainter& p, const RECT& rc, COLORREF colour)
{
    if (rc.IsRectEmpty())
        return;
    p.fillRect(rc.ToQRect(), ColorRefToQColor(colour));
}

void FrameRect(QPainter& p, const RECT& rc, COLORREF colour)
{
    if (rc.IsRectEmpty())
        return;
    FillRect(p, {rc.left, rc.top, rc.right, rc.top + 1}, colour);
    FillRect(p, {rc.left, rc.bottom - 1, rc.right, rc.bottom}, colour);
    FillRect(p, {rc.left, rc.top, rc.left + 1, rc.bottom}, colour);
    FillRect(p, {rc.right - 1, rc.top, rc.right, rc.bottom}, colour);
}

void Rectangle(QPainter& p, const RECT& rc, COLORREF pen, COLORREF brush)
{
    if (rc.IsRectEmpty())
        return;
    FillRect(p, {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, brush);
    FrameRect(p, rc, pen);
}

void RectangleNoPen(QPainter& p, const RECT& rc, COLORREF brush)
{
    FillRect(p, {rc.left, rc.top, rc.right - 1, rc.bottom - 1}, brush);
}

void Line(QPainter& p, int x1, int y1, int x2, int y2, COLORREF colour)
{
    if (y1 == y2) {
        if (x2 >= x1)
            FillRect(p, {x1, y1, x2, y1 + 1}, colour);
        else
            FillRect(p, {x2 + 1, y1, x1 + 1, y1 + 1}, colour);
    } else if (x1 == x2) {
        if (y2 >= y1)
            FillRect(p, {x1, y1, x1 + 1, y2}, colour);
        else
            FillRect(p, {x1, y2 + 1, x1 + 1, y1 + 1}, colour);
    } else {
        p.setPen(ColorRefToQColor(colour));
        p.drawLine(x1, y1, x2, y2);
    }
}

QString StripPrefix(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size())
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

namespace {

struct TextLine
{
    QString text;
    int width;
};

// Splits one paragraph into lines no wider than `width` at word boundaries.
void WrapParagraph(const QString& para, const QFont& font, const QFontMetrics& fm, int width,
                   std::vector<TextLine>& lines)
{
    if (para.isEmpty() || fm.horizontalAdvance(para) <= width) {
        lines.push_back({para, fm.horizontalAdvance(para)});
        return;
    }
    QTextLayout layout(para, font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    for (QTextLine tl = layout.createLine(); tl.isValid(); tl = layout.createLine()) {
        tl.setLineWidth(qMax(0, width));
        QString part = para.mid(tl.textStart(), tl.textLength());
        // Trailing blanks of a wrapped line take no space, as in GDI.
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        lines.push_back({part, fm.horizontalAdvance(part)});
    }
    layout.endLayout();
}

} // namespace

int DrawText(QPainter* p, const QFont& font, const QString& rawText, RECT& rc, uint32_t format,
             COLORREF colour)
{
    QString text = (format & DT_NOPREFIX) ? rawText : StripPrefix(rawText);
    const QFontMetrics fm = p ? QFontMetrics(font, p->device()) : QFontMetrics(font);
    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(u'\n', u' ');
        text.replace(u'\r', u' ');
        lines.push_back({text, fm.horizontalAdvance(text)});
    } else {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(u'\r', u'\n');
        const QStringList paras = text.split(u'\n');
        for (const QString& para : paras) {
            if (format & DT_WORDBREAK)
                WrapParagraph(para, font, fm, rc.Width(), lines);
            else
                lines.push_back({para, fm.horizontalAdvance(para)});
        }
    }
    const int lineHeight = fm.height();
    const int textHeight = lineHeight * int(lines.size());

    if (format & DT_CALCRECT) {
        int maxWidth = 0;
        for (const TextLine& l : lines)
            maxWidth = qMax(maxWidth, l.width);
        rc.right = rc.left + maxWidth;
        rc.bottom = rc.top + textHeight;
        return textHeight;
    }
    if (!p)
        return textHeight;

    int y = rc.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rc.top + (rc.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rc.bottom - lineHeight;
    }

    p->save();
    p->setFont(font);
    p->setPen(ColorRefToQColor(colour));
    p->setRenderHint(QPainter::TextAntialiasing, false);
    p->setRenderHint(QPainter::Antialiasing, false);
    if (!(format & DT_NOCLIP))
        p->setClipRect(rc.ToQRect(), Qt::IntersectClip);
    for (TextLine& l : lines) {
        if ((format & DT_END_ELLIPSIS) && l.width > rc.Width()) {
            l.text = fm.elidedText(l.text, Qt::ElideRight, rc.Width());
            l.width = fm.horizontalAdvance(l.text);
        }
        int x = rc.left;
        if (format & DT_CENTER)
            x = rc.left + (rc.Width() - l.width) / 2;
        else if (format & DT_RIGHT)
            x = rc.right - l.width;
        if (!l.text.isEmpty())
            p->drawText(QPoint(x, y + fm.ascent()), l.text);
        y += lineHeight;
    }
    p->restore();
    return textHeight;
}

} // namespace Gdi

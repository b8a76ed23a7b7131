/*
 * Paints rectangles, lines and text on a QPainter from half-open integer rectangles. The solid
 * shapes reduce to FillRect, so empty areas are dropped in one place. Text runs in two stages:
 * LayoutText strips marks, breaks and measures the lines, then DrawLaidOutText positions and
 * paints them. Both stages need the same format flags, since the second relies on how the first
 * split the text.
 */
#include "platform/GdiDraw.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <memory>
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
    // Four one-pixel strips; the corners are painted twice, harmless with an opaque colour. When
    // the rectangle is one pixel wide or high, opposite strips coincide.
    FillRect(p, {rc.left, rc.top, rc.right, rc.top + 1}, colour);
    FillRect(p, {rc.left, rc.bottom - 1, rc.right, rc.bottom}, colour);
    FillRect(p, {rc.left, rc.top, rc.left + 1, rc.bottom}, colour);
    FillRect(p, {rc.right - 1, rc.top, rc.right, rc.bottom}, colour);
}

void Rectangle(QPainter& p, const RECT& rc, COLORREF pen, COLORREF brush)
{
    if (rc.IsRectEmpty())
        return;
    // A rectangle two pixels wide or high has no inside: this fill is then empty and only the
    // outline shows.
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
        // Drawn backwards, the span shifts by one to keep the start and drop the end: x1 = 5, x2 =
        // 2 fills [3, 6), pixels 5, 4 and 3. Equal points draw nothing.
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
        // The character after '&' is copied unseen, so the second of a pair never starts a new
        // mark: "a&&b&c" gives "a&bc". A lone '&' at the end is dropped.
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

// Splits one paragraph into lines no wider than `width` at word boundaries; each line's width
// is measured once.
void WrapParagraph(const QString& para, const QFont& font, const QFontMetrics& fm, int width,
                   std::vector<TextLayout::Line>& lines)
{
    const int whole = para.isEmpty() ? 0 : fm.horizontalAdvance(para);
    // An empty paragraph still yields a line, so blank lines keep their height.
    if (para.isEmpty() || whole <= width) {
        lines.push_back({para, whole});
        return;
    }
    QTextLayout layout(para, font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    for (QTextLine tl = layout.createLine(); tl.isValid(); tl = layout.createLine()) {
        // The width must be set before textLength() is read, as it decides where the line breaks.
        tl.setLineWidth(qMax(0, width));
        QString part = para.mid(tl.textStart(), tl.textLength());
        // Trailing blanks of a wrapped line take no space, as in GDI.
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        // Measured after the trim, so centred and right-aligned lines are placed by their visible
        // text.
        lines.push_back({part, fm.horizontalAdvance(part)});
    }
    layout.endLayout();
}

} // namespace

TextLayout LayoutText(const QFont& font, const QString& rawText, int width, uint32_t format,
                      const QPaintDevice* device)
{
    // Marks go before anything is measured, so the widths match what is drawn.
    QString text = (format & DT_NOPREFIX) ? rawText : StripPrefix(rawText);
    const QFontMetrics fm = device ? QFontMetrics(font, device) : QFontMetrics(font);
    TextLayout out;
    if (format & DT_SINGLELINE) {
        // The pair is replaced first, so that CR LF becomes one blank and not two. DT_SINGLELINE
        // also overrides DT_WORDBREAK here.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(u'\n', u' ');
        text.replace(u'\r', u' ');
        out.lines.push_back({text, fm.horizontalAdvance(text)});
    } else {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(u'\r', u'\n');
        // Empty text splits into one empty paragraph, so its height is one line; "a\n\nb" gives
        // three.
        const QStringList paras = text.split(u'\n');
        for (const QString& para : paras) {
            if (format & DT_WORDBREAK)
                WrapParagraph(para, font, fm, width, out.lines);
            else
                out.lines.push_back({para, fm.horizontalAdvance(para)});
        }
    }
    out.lineHeight = fm.height();
    out.ascent = fm.ascent();
    out.height = out.lineHeight * int(out.lines.size());
    for (const TextLayout::Line& l : out.lines)
        out.maxWidth = qMax(out.maxWidth, l.width);
    return out;
}

void DrawLaidOutText(QPainter& p, const QFont& font, const TextLayout& layout, const RECT& rc,
                     uint32_t format, COLORREF colour)
{
    int y = rc.top;
    if (format & DT_SINGLELINE) {
        // A 14-pixel line in a 20-pixel rectangle starts 3 down; in a 10-pixel one it starts 2
        // above the top.
        if (format & DT_VCENTER)
            y = rc.top + (rc.Height() - layout.lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rc.bottom - layout.lineHeight;
    }
    p.save();
    p.setFont(font);
    p.setPen(ColorRefToQColor(colour));
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Intersecting keeps the caller's own clip in force; restore() brings it back unchanged.
    if (!(format & DT_NOCLIP))
        p.setClipRect(rc.ToQRect(), Qt::IntersectClip);
    const bool ellipsis = format & DT_END_ELLIPSIS;
    std::unique_ptr<QFontMetrics> fm;
    for (const TextLayout::Line& line : layout.lines) {
        const QString* text = &line.text;
        int width = line.width;
        QString elided;
        if (ellipsis && width > rc.Width()) {
            // Metrics are built once, and only when some line is too wide.
            if (!fm)
                fm = std::make_unique<QFontMetrics>(font, p.device());
            elided = fm->elidedText(line.text, Qt::ElideRight, rc.Width());
            // The shortened text is measured again, since the alignment below needs its width and
            // not the full line's.
            width = fm->horizontalAdvance(elided);
            text = &elided;
        }
        int x = rc.left;
        if (format & DT_CENTER)
            x = rc.left + (rc.Width() - width) / 2;
        else if (format & DT_RIGHT)
            x = rc.right - width;
        // drawText places the baseline, hence the ascent added to the line's top. An empty line
        // draws nothing but still moves y down.
        if (!text->isEmpty())
            p.drawText(QPoint(x, y + layout.ascent), *text);
        y += layout.lineHeight;
    }
    p.restore();
}

int DrawText(QPainter* p, const QFont& font, const QString& text, RECT& rc, uint32_t format, COLORREF colour)
{
    // The incoming width sets the wrapping, so with DT_WORDBREAK and DT_CALCRECT the caller must
    // pass the width to wrap within.
    const TextLayout layout = LayoutText(font, text, rc.Width(), format, p ? p->device() : nullptr);
    if (format & DT_CALCRECT) {
        // Left and top stay; right may move either way: in if all lines are shorter, out if a word
        // is wider than the rectangle.
        rc.right = rc.left + layout.maxWidth;
        rc.bottom = rc.top + layout.height;
        return layout.height;
    }
    if (p)
        DrawLaidOutText(*p, font, layout, rc, format, colour);
    return layout.height;
}

} // namespace Gdi

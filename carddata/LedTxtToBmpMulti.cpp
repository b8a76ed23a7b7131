#include "carddata/LedTxtToBmpMulti.h"

#include "carddata/LedBitmapList.h"
#include "carddata/LedFontMetric.h"

#include <QPainter>
#include <algorithm>
#include <climits>

QList<CLedTxtToBmpMulti::Page> CLedTxtToBmpMulti::Layout(const QString& text, int width, int height, int gap,
                                                         const CLedTextMetric& metric)
{
    QList<Page> pages;
    Page page;
    bool open = false;
    QString line;
    int lineWidth = 0;
    // 64-bit: a line spacing from a damaged project may be near either end of the int range.
    qint64 y = 0; // top of the line being built
    int lh = 0;   // tallest character on it since the last line feed
    const int cy = metric.Height();

    auto closePage = [&] {
        pages.append(std::move(page));
        page = Page();
        open = false;
    };
    auto finishLine = [&] {
        // A line that starts below the top and would reach below the page goes to a new page.
        if (y > 0 && y + lh > height) {
            closePage();
            open = true;
            y = 0;
        }
        if (!line.isEmpty())
            page.lines.append(Line{line, int(std::max<qint64>(y, -qint64(cy) - 1))}); // above: unseen
        line.clear();
        lineWidth = 0;
    };
    auto feed = [&](char32_t c) {
        open = true; // a page is open from the first character on
        if (c == U'\n') {
            finishLine();
            y += qint64(lh) + gap;
            lh = 0;
            return;
        }
        if (y + lh > height) {
            closePage();
            open = true;
            y = 0;
        }
        const int w = metric.CharWidth(c);
        lh = std::max(lh, cy);
        if (lineWidth + w <= width) {
            line.append(QString::fromUcs4(&c, 1));
            lineWidth += w;
            return;
        }
        // The character does not fit: finish the line without it and start the next one
        // with it (even after an empty line, so a character wider than the page stands alone).
        finishLine();
        y += qint64(lh) + gap;
        line = QString::fromUcs4(&c, 1);
        lineWidth = w;
        if (height - y < lh) {
            closePage();
            y = 0;
        }
    };

    for (const char32_t c : text.toUcs4())
        feed(c);
    feed(U'\n');
    if (open)
        closePage();
    return pages;
}

QImage CLedTxtToBmpMulti::DrawPage(const Page& page, int width, int height, const tagTextStyle& style,
                                   const CLedTextMetric& metric)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(ColorRefToQColor(style.m_clrBack));
    if (!page.lines.isEmpty()) {
        QPainter painter(&image);
        painter.setPen(ColorRefToQColor(style.m_clrText));
        for (const Line& l : page.lines)
            metric.Draw(painter, 0, l.y, l.text);
    }
    return image;
}

QList<QImage> CLedTxtToBmpMulti::TextToPages(const QString& text, const QRect& rect,
                                             const tagTextStyle& style)
{
    const CLedFontMetric metric(style.m_logFont);
    return TextToPages(text, rect, style, metric);
}

QList<QImage> CLedTxtToBmpMulti::TextToPages(const QString& text, const QRect& rect,
                                             const tagTextStyle& style, const CLedTextMetric& metric)
{
    const int width = rect.width();
    const int height = rect.height();
    QList<QImage> images;
    if (width <= 0 || height <= 0)
        return images;
    const qint64 gap = qint64(style.m_nLineSpacing) - 1;
    const QList<Page> pages =
        Layout(text, width, height, int(std::clamp<qint64>(gap, INT_MIN, INT_MAX)), metric);
    images.reserve(pages.size());
    for (const Page& page : pages)
        images.append(DrawPage(page, width, height, style, metric));
    return images;
}

int CLedTxtToBmpMulti::TextToPages(const QString& text, const QRect& rect, CLedBitmapList* list,
                                   const tagTextStyle& style)
{
    for (const QImage& page : TextToPages(text, rect, style))
        list->AddHead(page);
    return 1;
}

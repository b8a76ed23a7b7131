#pragma once

#include "carddata/TextStyle.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class CLedBitmapList;
class CLedTextMetric;

// Lays a text out in lines with character wrap (no word wrap; only a line feed ends a
// line early) and cuts the lines into pages of the rectangle's size. Lines are left- and
// top-aligned; a line that would reach below the page moves to the next page.
class CLedTxtToBmpMulti
{
public:
    struct Line
    {
        QString text;
        int y = 0; // top of the line on its page
    };
    struct Page
    {
        QList<Line> lines;
    };

    CLedTxtToBmpMulti() = default;
    virtual ~CLedTxtToBmpMulti() = default;

    // The layout alone: pages in text order. gap is the line spacing minus 1.
    static QList<Page> Layout(const QString& text, int width, int height, int gap,
                              const CLedTextMetric& metric);

    // Renders the text into pages of the rectangle's size, first page first, with the
    // style's font.
    QList<QImage> TextToPages(const QString& text, const QRect& rect, const tagTextStyle& style);
    // The same with a given metric (which draws the characters).
    QList<QImage> TextToPages(const QString& text, const QRect& rect, const tagTextStyle& style,
                              const CLedTextMetric& metric);

    // The same for a frame list: every page added at its head (the last page ends at the
    // head). Returns 1.
    int TextToPages(const QString& text, const QRect& rect, CLedBitmapList* list, const tagTextStyle& style);

    // One page: background, then each line in the text colour.
    static QImage DrawPage(const Page& page, int width, int height, const tagTextStyle& style,
                           const CLedTextMetric& metric);
};

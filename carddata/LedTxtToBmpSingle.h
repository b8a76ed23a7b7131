#pragma once

#include "carddata/TextStyle.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class CLedBitmapList;
class CLedTextMetric;

// Draws a text on one line, centred vertically, and cuts the line into slices one
// rectangle wide, first slice first. The last slice holds the remaining columns at its
// left edge; m_nLastSliceWidth says how many (the full width when nothing remains).
class CLedTxtToBmpSingle
{
public:
    QList<QImage> TextToSlices(const QString& text, const QRect& rect, const tagTextStyle& style);
    QList<QImage> TextToSlices(const QString& text, const QRect& rect, const tagTextStyle& style,
                               const CLedTextMetric& metric);
    // The same with the characters in reverse order (for rightward moves).
    QList<QImage> TextToSlicesReversed(const QString& text, const QRect& rect, const tagTextStyle& style);
    QList<QImage> TextToSlicesReversed(const QString& text, const QRect& rect, const tagTextStyle& style,
                                       const CLedTextMetric& metric);

    // The same for a frame list: every slice added at its head (the last slice ends at the
    // head). Return 1.
    int TextToSlices(const QString& text, const QRect& rect, CLedBitmapList* list, const tagTextStyle& style);
    int TextToSlicesReversed(const QString& text, const QRect& rect, CLedBitmapList* list,
                             const tagTextStyle& style);

    // The width of the last slice for a text width and a slice width.
    static int LastSliceWidth(qint64 textWidth, int sliceWidth);
    // The text with its characters (code points, never halves of a pair) in reverse order.
    static QString ReverseCharacters(const QString& text);

    int m_nLastSliceWidth = 0;
};

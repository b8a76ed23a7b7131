#pragma once

#include "carddata/CardAreaFrame.h"
#include "platform/LogFont.h"

#include "platform/TextIds.h"
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>

class CLedCardBuffer;
class CLedTextMetric;

// The card-data body of a text area, in its two forms:
// - character mode: pages of two-byte cells of the card's own 16 x 16 font;
// - frame mode: the text rendered into frames of the area's inner size (one line cut
//   into slices, or wrapped into pages), each with its effect, speed and stay time.
// Everything it needs comes in Params, so it runs on a snapshot of the area, on any thread.
class CLedTextCardWriter
{
public:
    struct Params : CardAreaFrame
    {
        QString name; // the area's name, for refusals
        QString text;
        bool multiLine = false;
        bool cardFont = false;
        int effect = 0;
        int speed = 0;
        int stayTime = 0;
        int colorIndex = 0;
        int lineSpacing = 1;
        LOGFONTW logFont;
    };

    struct Cell
    {
        uint8_t first;  // position in the row
        uint8_t second; // row
        bool operator==(const Cell& o) const { return first == o.first && second == o.second; }
    };

    // The cells of a text: printable ASCII as row 3 (c - 0x20, 3), GB2312 characters as
    // (trail - 0xA0, lead - 0xA0); control characters and characters without a GB2312
    // cell become a space (0, 3).
    static QList<Cell> TextToCells(const QString& text);

    // The text colour of a colour index: 1 green, 2 yellow, 3 black, any other red.
    static uint32_t TextColor(int colorIndex);
    // Whether an effect is one of the four continuous moves of the series.
    static bool IsContinuousMove(int effect, int cardSeries);
    // Effects by card series: rightward moves draw the text reversed.
    static bool IsRightwardMove(int effect, int series);
    // Stay time of frame i of n.
    static int FrameStayTime(int i, int n, int effect, int stayTime, int series);

    // Checks that the area can hold its content; otherwise fails the buffer with a status
    // that names the area and returns false.
    static bool CheckArea(CLedCardBuffer& buf, const Params& p, const CLedTextMetric& metric);

    // The frames of frame mode, first frame first; lastFrameWidth receives the width of
    // the last frame as the card's area header carries it.
    static QList<QImage> RenderFrames(const Params& p, const CLedTextMetric& metric, int* lastFrameWidth);
    // The width of the last frame without drawing: the last slice's text width for one
    // line (the full width when nothing remains), the inner width for pages.
    static int LastFrameWidth(const Params& p, const CLedTextMetric& metric);

    // Appends the body (without the border block, which the area writes first on series 2).
    // A null metric uses the area's font. Returns false when the buffer failed.
    static bool WriteBody(CLedCardBuffer& buf, const Params& p, const CLedTextMetric* metric = nullptr,
                          int* lastFrameWidth = nullptr);
    static bool WriteCharacterMode(CLedCardBuffer& buf, const Params& p);
    static bool WriteFrames(CLedCardBuffer& buf, const Params& p, const QList<QImage>& frames);

    // The refusal texts (string-table ids) of a compile.
    static constexpr int kTextAreaTooSmall = TextId::kAreaTooSmall;
    static constexpr int kTextTooManyFrames = TextId::kAreaTooManyFrames;
    static QString RefusalText(int textId, const QString& areaName);
};

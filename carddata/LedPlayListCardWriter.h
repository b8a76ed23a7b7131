#pragma once

#include "carddata/CardAreaFrame.h"
#include "platform/TextIds.h"
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class CLedCardBuffer;

// The card-data body of a picture or animation area: the frame count, then for every
// play-list entry (oldest first) every card frame of the entry (first first), each with a
// 4-byte frame header (effect, speed, stay time, 0) and the frame's packed pixels.
// Entries are rendered and packed one at a time and the count is patched afterwards, so
// only one entry's frames are held at once; the bytes are those of counting first.
class CLedPlayListCardWriter
{
public:
    struct Entry
    {
        QString path;
        int effect = 0;
        int speed = 0;
        int stayTime = 0;
        int vAlign = 0;
    };

    struct Params : CardAreaFrame
    {
        QString name;           // the area's name, for refusals and warnings
        bool animation = false; // animation area (speed and stay rules, count width)
        QList<Entry> entries;   // oldest first
        int cardModel = 0;
    };

    // Renders the card frames of one entry at width x height, first frame first, into
    // storage of the call (never shared between compiles). error: why the file could not be
    // read or rendered (the frames it still gave are sent).
    class IFrameSource
    {
    public:
        virtual ~IFrameSource() = default;
        virtual QList<QImage> RenderEntry(int index, const Entry& entry, int width, int height,
                                          QString* error) = 0;
        // The compile's stop request, for the source to ask while it decodes (set by
        // WriteBody for the time of the call; empty afterwards).
        virtual void SetStopRequest(std::function<bool()> stop) { (void)stop; }
    };

    // Whether the frame count takes two bytes.
    static bool WideCount(const Params& p);
    // Speed byte of a frame: the entry's speed for pictures; (speed + 1) x 5 for animations,
    // saturated at 255.
    static int SpeedByte(const Params& p, int speed);
    // Stay-time byte of frame i of n of an entry.
    static int StayByte(const Params& p, const Entry& e, int i, int n);

    // Appends the body (without the border block, which the area writes first on series 2).
    // A file that could not be read is named in the buffer's warnings and the log. A count
    // that does not fit its field fails the buffer. Returns false when the buffer failed.
    static bool WriteBody(CLedCardBuffer& buf, const Params& p, IFrameSource& source);

    // Warning text (string-table id) for a file sent blank.
    static constexpr int kTextFileUnreadable = TextId::kAreaFileUnreadable;
    // Warning text for a table sent with only the pages a table may give.
    static constexpr int kTextTablePagesCut = TextId::kAreaTablePagesCut;
};

#pragma once

#include <functional>

class CLedCancelToken;
class CLedCmdObj;
class CLedSendMedia;
class ILedSendSink;
struct CLedLink;

// Which transport carries a command: rows of (communication mode, mapping mode, card
// series) -> transport, looked at in order; the first row that matches makes the
// transport from the command's link, its stop request and the command as the sink.
// Modes without a row have no transport, and the command fails.
class CLedMediaTable
{
public:
    enum
    {
        kAny = -1
    };
    enum Series
    {
        SeriesAny = -1,
        SeriesClassic = 0,
        SeriesPacket = 1
    };

    using Factory = std::function<CLedSendMedia*(const CLedLink&, const CLedCancelToken*, ILedSendSink&)>;

    struct Row
    {
        int commMode;
        int mappingMode; // kAny, or the mapping mode of mode 1
        int series;      // Series
        Factory make;
    };

    // The transport for the command's link, or null when the table has none.
    static CLedSendMedia* Make(CLedCmdObj* cmd);
    // Adds a row in front of the built-in ones (later transports, test doubles).
    static void AddRow(const Row& row);
};

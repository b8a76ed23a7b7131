#pragma once

#include <functional>

class CLedCmdObj;
class CLedSendMedia;

// Which transport carries a command: rows of (communication mode, mapping mode, card
// series) -> transport, looked at in order; the first row that matches makes the
// transport. Modes without a row have no transport, and the command fails.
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

    struct Row
    {
        int commMode;
        int mappingMode; // kAny, or the mapping mode of mode 1
        int series;      // Series
        std::function<CLedSendMedia*(CLedCmdObj*)> make;
    };

    // The transport for the command's link, or null when the table has none.
    static CLedSendMedia* Make(CLedCmdObj* cmd);
    // Adds a row in front of the built-in ones (later transports, test doubles).
    static void AddRow(const Row& row);
};

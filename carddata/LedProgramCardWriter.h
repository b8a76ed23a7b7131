#pragma once

#include "platform/OleDateTime.h"

#include "platform/TextIds.h"
#include <QString>
#include <cstdint>

class CLedCardBuffer;
struct tagBorderInfo;

enum
{
    PLAY_MODE_LENGTH = 0,
    PLAY_MODE_TIMED = 1,
    PLAY_MODE_COUNT = 2
};

// The two card records of a program: the attribute record (when and how long the card
// plays it) and the start of its body (its border block and its area count). The areas
// follow, each as index, header and content, written by the program from its areas; on
// series 1 and 2 the contents go to the second buffer and the headers point there.
class CLedProgramCardWriter
{
public:
    static constexpr int kTextTooManyAreas =
        TextId::kProgramTooManyAreas; // more areas than the card can count
    static constexpr int kAlign = 16; // the card's word, for every model

    // When and how long the card plays a program.
    struct Attributes
    {
        int index = 0; // the program's place in the screen's list
        int playMode = PLAY_MODE_COUNT;
        int playLength = 0;
        int playCount = 0;
        bool dateLimit = false;
        bool timeLimit = false;
        bool weekLimit = false;
        COleDateTime startDate;
        COleDateTime endDate;
        COleDateTime startTime;
        COleDateTime endTime;
        bool weekdays[7] = {true, true, true, true, true, true, true}; // Monday first
    };

    static void WriteAttributes(const Attributes& a, CLedCardBuffer& buf);
    // The six date bytes (year - 2000, month, day of start and end) and the six time bytes
    // (hour, minute, second of start and end) of the attribute record: 0xFF each for a
    // limit that is off or a value that is not valid.
    static void WriteDateTimeLimits(const Attributes& a, CLedCardBuffer& buf);
    // The weekdays as a mask, bit 0 Monday to bit 6 Sunday.
    static int WeekdayMask(const bool (&weekdays)[7]);
    // The program's configuration file of the USB folder export: index, play mode, then the
    // play length (mode 0) or the date and time bytes and the weekday mask (written whatever
    // the week limit), then the area count. Refuses more areas than one byte counts.
    static bool WriteUsbConfig(const Attributes& a, int areaCount, const QString& programName,
                               CLedCardBuffer& buf);
    // Refuses (naming the program) more areas than one byte counts. False when refused.
    static bool CheckAreaCount(CLedCardBuffer& buf, int areaCount, const QString& programName);
    // The program's border flag and, when it is on, its border block.
    static void WriteHeader(const tagBorderInfo& border, CLedCardBuffer& buf, int colorMode, int colorSwap,
                            int align, int series);
    // The colour mode a model packs a program in (models 3, 4 and 11 are double colour).
    static int BodyColorMode(int cardModel, int colorMode);
    // Whether area records carry their size first (models 5 to 7 of variant 1).
    static bool SizedRecords(int cardModel, int cardVariant);
    // The header and the area count of a body; refuses more areas than one byte counts
    // (naming the program). False when the buffer failed.
    static bool BeginBody(const tagBorderInfo& border, CLedCardBuffer& buf, int areaCount,
                          const QString& programName, int colorMode, int colorSwap, int series);
    // Text, picture, animation and dynamic areas come first in a body.
    static bool IsContentKind(int typeCode);
};

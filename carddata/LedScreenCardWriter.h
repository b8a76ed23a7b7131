#pragma once

#include "platform/TextIds.h"
#include <QString>
#include <QtGlobal>

class CLedCardBuffer;

// A screen's program data: the program count, then for each program from the head of
// the list its attribute record and its body (written by the program). On series 1 and 2
// the area contents go to the second buffer. Data that would pass the card's memory (or a
// payload buffer) end the compile with status 7.
class CLedScreenCardWriter
{
public:
    static constexpr int kTextTooManyPrograms =
        TextId::kScreenTooManyPrograms;          // more programs than the card can count
    static constexpr int kTextBadScreen = 65121; // size or colour type no card has

    // What the size limits of a screen's data depend on.
    struct Card
    {
        int model = 0;
        int variant = 0;       // model 8 keeps a reported memory size when it is set
        qint64 memorySize = 0; // the reported size
        int series = 0;
    };

    // The largest size the card accepts: data of this size or more are refused (the size
    // of a payload buffer for models without a limit).
    static qsizetype CardLimit(const Card& card);
    // Caps the buffer that the card's size check reads (the first on series 0, the second
    // on series 1 and 2) at the card limit, the other at the payload size.
    static void SetLimits(const Card& card, CLedCardBuffer& buf, CLedCardBuffer& buf2);
    // The colour mode the programs are packed in: models 12 and 13 are always double colour.
    static int ColorMode(int model, int colorType);
    // Refuses (naming the screen) a screen no card drives: a size beyond the largest card,
    // or a colour mode of the body other than single and double colour (a damaged file),
    // whose frames would carry headers without pixels. False when refused.
    static bool CheckScreen(CLedCardBuffer& buf, int model, int width, int height, int colorType,
                            const QString& screenName);
    // Appends the program count; refuses more programs than one byte counts (naming the
    // screen). False when the buffer failed.
    static bool WriteProgramCount(CLedCardBuffer& buf, int count, const QString& screenName);
    // Refuses (naming the screen) a size beyond the largest card or a colour mode other than
    // single and double colour, for data packed in `colorMode` as it stands. False when refused.
    static bool CheckPackedScreen(CLedCardBuffer& buf, int width, int height, int colorMode,
                                  const QString& screenName);

    // Model markers at the start of USB-drive files: "-QV-M" for models 10 and 23 of the
    // folder export, "-QV-U" for the others (20 bytes, no terminator).
    static constexpr char kUsbMarkerM[] = "KORVELANTIS2012-QV-M";
    static constexpr char kUsbMarkerU[] = "KORVELANTIS2012-QV-U";
    static constexpr int kUsbMarkerLen = 20;
    // The screen's configuration file of the USB folder export: the marker of the model,
    // the low byte of the screen number, 0xA8 and the program count. Refuses more programs
    // than one byte counts.
    static bool WriteUsbConfig(CLedCardBuffer& buf, int model, int screenNo, int programCount,
                               const QString& screenName);

    // The status a compile ends with: 0, or the first failure of either buffer.
    static int Status(const CLedCardBuffer& buf, const CLedCardBuffer& buf2);
};

#pragma once

#include <QtGlobal>

class CLedCardBuffer;
class CLedScreenObj;

// A screen's program data: the program count, then for each program from the head of
// the list its attribute record and its body. On series 1 and 2 the area contents go to
// the second buffer. Data that would pass the card's memory (or a payload buffer) end
// the compile with status 7.
class CLedScreenCardWriter
{
public:
    static constexpr int kTextTooManyPrograms = 65113; // more programs than the card can count

    // The largest size the card accepts: data of this size or more are refused (the size
    // of a payload buffer for models without a limit).
    static qsizetype CardLimit(const CLedScreenObj& screen);
    // Caps the buffer that the card's size check reads (the first on series 0, the second
    // on series 1 and 2) at the card limit, the other at the payload size.
    static void SetLimits(const CLedScreenObj& screen, CLedCardBuffer& buf, CLedCardBuffer& buf2);
    // Appends the screen record; returns 0, or the status of the first failure.
    static int Encode(const CLedScreenObj& screen, CLedCardBuffer& buf, CLedCardBuffer& buf2);
};

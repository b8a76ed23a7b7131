#pragma once

#include <QList>

class CLedAreaObj;
class CLedCardBuffer;
class CLedProgramObj;

// The two card records of a program: the attribute record (when and how long the card
// plays it) and the body (its border and its areas, each as index, header and content;
// on series 1 and 2 the contents go to the second buffer and the headers point there).
class CLedProgramCardWriter
{
public:
    static constexpr int kTextTooManyAreas = 65112; // more areas than the card can count

    static void WriteAttributes(const CLedProgramObj& program, CLedCardBuffer& buf);
    static void WriteHeader(const CLedProgramObj& program, CLedCardBuffer& buf, int colorMode, int colorSwap,
                            int align);
    // Appends the body; stops at the first failure of either buffer.
    static void BuildBody(const CLedProgramObj& program, CLedCardBuffer& buf, CLedCardBuffer& buf2,
                          int colorMode, int colorSwap, int cardModel);
    // The order in which the body carries the areas (the list holds the newest first).
    static QList<CLedAreaObj*> AreaOrder(const CLedProgramObj& program, int cardModel);
};

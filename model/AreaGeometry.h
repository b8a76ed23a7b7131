#pragma once

#include <QRect>

// The limits of an area's rectangle, kept in one place for every user: the area fitting its
// screen and the program's border, the rectangle that is compiled and drawn, the property
// grid's correction of an edited value and the design surface's drag. Each rule works along
// one axis (x with the width, y with the height); a screen side is its extent.
class CAreaGeometry
{
public:
    // A screen side bounded to the largest card's, so no sum below can overflow whatever a
    // file held.
    static int BoundedWidth(int screenWidth);
    static int BoundedHeight(int screenHeight);

    // Fitting (pos and length change): inside `extent` less `border` at both ends, a span too
    // long is cut to the room, a start outside it goes to the border, and a span then reaching
    // past the far end moves back.
    static void FitSpan(int& pos, int& length, int extent, int border);

    // The rectangle that is compiled and drawn: the stored one held inside the screen (its
    // sides bounded first), so no stored value reaches the writers out of range.
    static QRect Held(int x, int y, int width, int height, int screenWidth, int screenHeight);

    // The property grid's correction of an edited start or length: a negative start becomes 0
    // and a length of 0 or less the default 16; with a screen, the start then keeps the
    // length on the screen and the length stays within what is left after the start (at
    // least 1). The area is fitted afterwards.
    static void CorrectStart(int& pos, int length, bool hasScreen, int extent);
    static void CorrectLength(int& length, int pos, bool hasScreen, int extent);
    static constexpr int kDefaultLength = 16;

    // The design surface's drag within [low, high): a moved span of `length` whose start
    // reaches low or whose end reaches high is put against that limit (the far one wins);
    // a resized span [first, last) is cut to the room there is and shifted inside.
    static int MoveWithin(int start, int length, int low, int high);
    static void CutWithin(int& first, int& last, int low, int high);
};

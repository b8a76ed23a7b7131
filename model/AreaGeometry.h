#pragma once

#include <QRect>

// The limits of an area's rectangle, kept in one rule for every user: the area fitting its
// screen and the program's border, the rectangle that is compiled and drawn, the property grid's
// and the property page's correction of an edited value, and the design surface's drag. The rule
// works along one axis (x with the width, y with the height): the length first (0 or less becomes
// the default 16, more than the room becomes the room), then the start (held between the near
// limit and the last start that keeps the span inside). A span therefore never leaves the room
// at its near end, whatever its length.
class CAreaGeometry
{
public:
    // A screen side bounded to the largest card's, so no sum below can overflow whatever a
    // file held.
    static int BoundedWidth(int screenWidth);
    static int BoundedHeight(int screenHeight);

    // The rule inside a screen side of `extent` less `border` at both ends.
    static void ClampSpan(int& pos, int& length, int extent, int border);
    // The rule inside [low, high).
    static void HoldSpan(int& pos, int& length, int low, int high);
    static constexpr int kDefaultLength = 16;

    // Fitting an area to its screen and its program's border (pos and length change).
    static void FitSpan(int& pos, int& length, int extent, int border)
    {
        ClampSpan(pos, length, extent, border);
    }

    // The rectangle that is compiled and drawn: the stored one under the rule (the screen sides
    // bounded first), so no stored value reaches the writers out of range.
    static QRect Held(int x, int y, int width, int height, int screenWidth, int screenHeight, int border = 0);

    // The design surface's drag within [low, high): the start of a moved span of `length`, and a
    // resized span [first, last), both under the rule.
    static int MoveWithin(int start, int length, int low, int high);
    static void CutWithin(int& first, int& last, int low, int high);
};

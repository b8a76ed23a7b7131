/*
 * Pins red to the low byte and blue to the high one in packed colour values, and checks the
 * conversions to and from Qt.
 */
#include "platform/ColorRef.h"

#include <gtest/gtest.h>

TEST(ColorRef, RedIsTheLowByte)
{
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(RGB(0, 255, 255), 0xFFFF00u);
    EXPECT_EQ(GetRValue(0x123456), 0x56);
    EXPECT_EQ(GetGValue(0x123456), 0x34);
    EXPECT_EQ(GetBValue(0x123456), 0x12);
    EXPECT_EQ(ColorRefToRgb(0x0000FF), qRgb(255, 0, 0));
    EXPECT_EQ(ColorRefToQColor(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(RgbToColorRef(qRgb(255, 255, 0)), 0x00FFFFu);
    // Three different components, so swapping any two changes the result.
    EXPECT_EQ(QColorToColorRef(QColor(1, 2, 3)), 0x030201u);
}

#include "carddata/LedCardBuffer.h"
#include "common/CardDataTestUtil.h"

#include <gtest/gtest.h>

TEST(CardBuffer, WritesLittleEndianAndPatches)
{
    CLedCardBuffer buf;
    buf.PutU8(0x1AB);
    buf.PutU16(0x1234);
    buf.PutU32(0xA1B2C3D4);
    buf.PatchU16(1, 0xBEEF);
    buf.PatchU32(5, 0x100); // out of range: ignored
    EXPECT_EQ(HexOf(buf), "AB EF BE D4 C3 B2 A1");
    EXPECT_FALSE(buf.Failed());
}

TEST(CardBuffer, RefusesDataPastItsLimitWithStatus7AndKeepsTheFirstFailure)
{
    CLedCardBuffer buf(4);
    EXPECT_TRUE(buf.PutU16(1));
    EXPECT_TRUE(buf.PutU16(2)); // exactly at the limit
    EXPECT_FALSE(buf.PutU8(3));
    EXPECT_EQ(buf.Size(), 4);
    EXPECT_TRUE(buf.Failed());
    EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusDataTooLarge);
    buf.Fail(CLedCardBuffer::kStatusAreaTooSmall, "later");
    EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusDataTooLarge);
    // Nothing more is written once failed, even where room would be left.
    CLedCardBuffer other(100);
    other.Fail(CLedCardBuffer::kStatusAreaTooSmall, "area");
    EXPECT_EQ(other.Grow(1), nullptr);
    EXPECT_EQ(other.Size(), 0);
    // The limit never passes the payload size.
    EXPECT_EQ(CLedCardBuffer(qsizetype(1) << 40).Limit(), CLedCardBuffer::kPayloadSize);
}

// The writers from plain records, without content objects.
#include "carddata/BorderInfo.h"
#include "carddata/LedAreaCardWriter.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedProgramCardWriter.h"
#include "carddata/LedScreenCardWriter.h"
#include "common/CardDataTestUtil.h"

#include <gtest/gtest.h>

// The same run of fields appears in each series, 16-bit values low byte first: x 08 00, y 00 00,
// width 40 00, height 10 00, and after two more bytes the last frame width 40 00. Seven bytes
// precede it on series 0, one on series 1 and two on series 2. Series 1 and 2 end in four more
// bytes, where offset 2 comes out as 0 and 0x12 as 0x10.
TEST(WriterRecords, AreaHeaderBySeries)
{
    CLedAreaCardWriter::Header h;
    h.typeCode = AREA_TEXT;
    h.x = 8;
    h.width = 64;
    h.height = 16;
    h.lastFrameWidth = 0x40;
    struct Case
    {
        int series;
        uint32_t offset;
        const char* expected;
    } cases[] = {
        {0, 0, "00 00 00 00 00 00 00 08 00 00 00 40 00 10 00 08 08 40 00"},
        {1, 2, "00 08 00 00 00 40 00 10 00 08 08 40 00 00 00 00 00"},
        {2, 0x12, "00 00 08 00 00 00 40 00 10 00 08 08 40 00 10 00 00 00"},
    };
    for (const Case& c : cases) {
        h.series = c.series;
        h.contentOffset = c.offset;
        CLedCardBuffer buf;
        CLedAreaCardWriter::WriteHeader(buf, h);
        EXPECT_EQ(HexOf(buf), c.expected) << "series " << c.series;
    }
}

TEST(WriterRecords, ProgramAttributesAndBodyStart)
{
    CLedProgramCardWriter::Attributes a;
    a.index = 2;
    a.playMode = PLAY_MODE_LENGTH;
    a.playLength = 300;
    a.weekLimit = true;
    // Five set days fill the low five bits of the final byte: 1 + 2 + 4 + 8 + 16 = 0x1F. The
    // length 300 is 0x012C, seen as 2C 01.
    for (int d = 0; d < 7; ++d)
        a.weekdays[d] = d < 5; // Monday to Friday
    CLedCardBuffer buf;
    CLedProgramCardWriter::WriteAttributes(a, buf);
    EXPECT_EQ(HexOf(buf), "02 00 2C 01 00 00 01 FF FF FF FF FF FF FF FF FF FF FF FF 1F");

    tagBorderInfo noBorder;
    noBorder.m_bShow = 0;
    CLedCardBuffer body;
    EXPECT_TRUE(CLedProgramCardWriter::BeginBody(noBorder, body, 3, QStringLiteral("节目1"), 0, 0, 0));
    EXPECT_EQ(HexOf(body), "00 03");

    // The number after the border byte has one byte here, so 256 must fail and not wrap to 0.
    CLedCardBuffer refused;
    EXPECT_FALSE(CLedProgramCardWriter::BeginBody(noBorder, refused, 256, QStringLiteral("节目1"), 0, 0, 0));
    EXPECT_TRUE(refused.Failed());
}

TEST(WriterRecords, ScreenLimitsAndProgramCount)
{
    // Model 8 with its variant set keeps the memory size it reported.
    const CLedScreenCardWriter::Card reported{8, 1, 1000, 0};
    EXPECT_EQ(CLedScreenCardWriter::CardLimit(reported), 1000);
    EXPECT_EQ(CLedScreenCardWriter::ColorMode(12, 0), 1);
    EXPECT_EQ(CLedScreenCardWriter::ColorMode(0, 0), 0);

    CLedCardBuffer buf;
    EXPECT_TRUE(CLedScreenCardWriter::WriteProgramCount(buf, 2, QStringLiteral("屏1")));
    EXPECT_EQ(HexOf(buf), "02");
    // 300 would wrap to 44 in the one-byte count. The failed buffer is then paired with the good
    // one to show that one failure is enough for a nonzero combined status.
    CLedCardBuffer refused;
    EXPECT_FALSE(CLedScreenCardWriter::WriteProgramCount(refused, 300, QStringLiteral("屏1")));
    EXPECT_NE(CLedScreenCardWriter::Status(refused, buf), 0);
}

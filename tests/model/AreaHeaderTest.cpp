#include "ModelFixture.h"
#include "common/CardDataTestUtil.h"
#include "model/LedClockObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedTextObj.h"

#include <gtest/gtest.h>

namespace {

// A multi-line text area: its header carries the inner width, whatever the font.
CLedTextObj* Pages(ScreenFixture& f, int x, int y, int w, int h)
{
    auto* text = f.Add(new CLedTextObj(QStringLiteral("文本1"), f.screen->m_nCardSeries), x, y, w, h);
    text->m_bMultiLine = 1;
    return text;
}

QString Header(CLedAreaObj* area, uint32_t offset = 2)
{
    CLedCardBuffer buf;
    area->WriteAreaHeader(buf, offset, 16);
    return HexOf(buf);
}

} // namespace

TEST(AreaHeader, ByKindSeriesBorderAndWordPosition)
{
    struct Case
    {
        const char* name;
        QString header;
        const char* expected;
    };
    ScreenFixture m0(0), m0b(0), m0x(0), m0d(0), m12(12), m16(16), m16t(16), m40(40);

    CLedAreaObj* bordered = Pages(m0b, 10, 5, 40, 20);
    bordered->m_bBorder = 1;
    bordered->m_border.m_nKind = BORDER_SINGLE;
    bordered->m_border.m_nIndexSingle = 6; // thickness 3

    auto* dyn0 = m0d.Add(new CLedDymanicObj(QStringLiteral("动态1")), 0, 0, 64, 16);
    // The header carries the width the compile measures (an empty text: the whole width),
    // not what a preview window last stored.
    dyn0->m_nLastFrameWidth = 0x123;
    dyn0->m_strText.clear();
    auto* dyn12 = m12.Add(new CLedDymanicObj(QStringLiteral("动态1")), 0, 0, 64, 16);
    dyn12->m_nLastFrameWidth = 0x123;
    dyn12->m_strText.clear();

    CLedAreaObj* clock2 = m40.Add(new CLedClockObj(QStringLiteral("时钟1")), 0, 0, 32, 32);
    clock2->m_bBorder = 1; // row 0: thickness 1

    const Case cases[] = {
        {"text, series 0, x 8", Header(Pages(m0, 8, 0, 64, 16)),
         "00 00 00 00 00 00 00 08 00 00 00 40 00 10 00 08 08 40 00"},
        {"text, series 0, x 0", Header(Pages(m0x, 0, 0, 64, 16)),
         "00 00 00 00 00 00 00 00 00 00 00 40 00 10 00 10 10 40 00"},
        // a border off series 2 is kept in the area but not compiled
        {"bordered, series 0", Header(bordered), "00 00 00 00 00 00 00 0A 00 05 00 28 00 14 00 06 02 28 00"},
        {"dynamic on model 0", Header(dyn0), "00 00 00 00 00 00 00 00 00 00 00 40 00 10 00 10 10 40 00"},
        // model 12 keeps a 1024-wide buffer for a 480-wide screen: x + 544
        {"dynamic on model 12", Header(dyn12), "08 00 00 00 00 00 00 20 02 00 00 40 00 10 00 10 10 40 00"},
        {"clock, series 1", Header(m16.Add(new CLedClockObj(QStringLiteral("时钟1")), 0, 0, 32, 32)),
         "03 00 00 00 00 20 00 20 00 10 10 00 00 00 00"},
        {"clock, series 2, border", Header(clock2, 10), "03 01 01 00 01 00 1E 00 1E 00 0F 0F 08 00 00 00"},
        {"text, series 1, offset", Header(Pages(m16t, 16, 16, 64, 16), 0x102),
         "00 10 00 10 00 40 00 10 00 10 10 40 00 00 01 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.header.toStdString(), c.expected) << c.name;
}

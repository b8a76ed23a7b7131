#include "ModelFixture.h"
#include "carddata/LedProgramCardWriter.h"
#include "common/CardDataTestUtil.h"
#include "model/LedClockObj.h"
#include "model/LedPicObj.h"
#include "model/LedTextObj.h"

#include <gtest/gtest.h>

namespace {

QString Attributes(const CLedProgramObj& program)
{
    CLedCardBuffer buf;
    program.WriteProgramAttributes(buf);
    return HexOf(buf);
}

// A text area in character mode: its body does not depend on fonts.
CLedTextObj* CardText(ScreenFixture& f, const char* text, int x = 0)
{
    auto* area = f.Add(new CLedTextObj(QStringLiteral("文本1"), f.screen->m_nCardSeries), x, 0, 32, 16);
    area->m_bCardFont = 1;
    area->m_bMultiLine = 1;
    area->m_strText = QString::fromUtf8(text);
    area->m_nEffect = 1;
    return area;
}

} // namespace

TEST(ProgramRecords, AttributeRecords)
{
    ScreenFixture f(0);
    CLedProgramObj& p = *f.program;
    const QString unset = "FF FF FF FF FF FF FF FF FF FF FF FF FF";
    EXPECT_EQ(Attributes(p), "00 02 01 00 00 00 " + unset); // a new program: 19 bytes

    p.m_nPlayMode = PLAY_MODE_LENGTH;
    p.m_nPlayLength = 300;
    EXPECT_EQ(Attributes(p), "00 00 2C 01 00 00 00 " + unset);

    p.m_bDateLimit = 1;
    p.m_dtStartDate = COleDateTime(2013, 5, 1, 0, 0, 0);
    p.m_dtEndDate = COleDateTime(2013, 12, 31, 0, 0, 0);
    p.m_bTimeLimit = 1;
    p.m_dtStartTime = COleDateTime(1899, 12, 30, 8, 30, 0);
    p.m_dtEndTime = COleDateTime(1899, 12, 30, 22, 0, 0);
    p.m_bWeekLimit = 1;
    for (int d = 0; d < 7; ++d)
        p.m_bWeekdays[d] = d < 5; // Monday to Friday
    EXPECT_EQ(Attributes(p), "00 00 2C 01 01 01 01 0D 05 01 0D 0C 1F 08 1E 00 16 00 00 1F");

    for (int d = 0; d < 7; ++d)
        p.m_bWeekdays[d] = d == 6; // Sunday only
    p.m_dtEndDate = COleDateTime(0.0, COleDateTime::invalid);
    EXPECT_EQ(Attributes(p), "00 00 2C 01 01 01 01 0D 05 01 FF FF FF 08 1E 00 16 00 00 40");

    // The index is the program's place in the screen's list (new programs at the head).
    CLedProgramObj* newer = f.screen->AddNewProgram();
    EXPECT_EQ(Attributes(*newer).left(2), "00");
    EXPECT_EQ(Attributes(p).left(2), "01");
}

TEST(ProgramRecords, AreaOrderByModel)
{
    for (int model : {0, 12}) {
        ScreenFixture f(model);
        CLedAreaObj* clock = f.Add(new CLedClockObj(QStringLiteral("时钟1")), 0, 0, 32, 32);
        CLedAreaObj* text = f.Add(new CLedTextObj(QStringLiteral("文本1"), 0), 32, 0, 64, 16);
        CLedAreaObj* pic = f.Add(new CLedPicObj(QStringLiteral("图文1")), 96, 0, 64, 64);
        const QList<CLedAreaObj*> expected =
            model == 12 ? QList<CLedAreaObj*>{clock, text, pic} : QList<CLedAreaObj*>{text, pic, clock};
        EXPECT_EQ(f.program->AreaOrder(model), expected) << "model " << model;
    }
}

TEST(ProgramRecords, BodiesBySeries)
{
    // "AB" in a 32 x 16 area in character mode: one page of two cells.
    const QString body0 = "01 01 00 00 02 00 21 03 22 03";
    const QString body1 = "01 00 01 00 00 02 00 21 03 22 03";
    // Area header of a text area at x 0, 32 x 16 (last frame width: the inner width 32).
    const QString header0 = "00 00 00 00 00 00 00 00 00 00 00 20 00 10 00 10 10 20 00";
    {
        ScreenFixture f(0); // series 0: index, header, content in the first buffer
        CardText(f, "AB");
        CLedCardBuffer buf, buf2;
        buf2.PutU16(0xB801);
        f.program->BuildProgramData(buf, buf2, 0, 0, 0);
        EXPECT_EQ(HexOf(buf), "00 01 00 " + header0 + " " + body0);
        EXPECT_EQ(HexOf(buf2), "01 B8");
    }
    {
        ScreenFixture f(16); // series 1: contents one after another in the second buffer
        CardText(f, "AB", 0);
        CardText(f, "AB", 32);
        CLedCardBuffer buf, buf2;
        buf2.PutU16(0xB801);
        f.program->BuildProgramData(buf, buf2, 0, 0, 16);
        EXPECT_EQ(HexOf(buf), "00 02 "
                              "00 00 00 00 00 00 20 00 10 00 10 10 20 00 00 00 00 00 "
                              "01 00 20 00 00 00 20 00 10 00 10 10 20 00 0B 00 00 00");
        EXPECT_EQ(HexOf(buf2), "01 B8 " + body1 + " " + body1);
    }
    {
        ScreenFixture f(5); // model 5 with variant 1: each record carries its length (19 + 10)
        f.screen->m_nCardVariant = 1;
        CardText(f, "AB");
        CLedCardBuffer buf, buf2;
        f.program->BuildProgramData(buf, buf2, 0, 0, 5);
        EXPECT_EQ(HexOf(buf), "00 01 00 1D 00 00 00 " + header0 + " " + body0);
    }
    {
        ScreenFixture f(0); // no areas: the header and the count
        CLedCardBuffer buf, buf2;
        f.program->BuildProgramData(buf, buf2, 0, 0, 0);
        EXPECT_EQ(HexOf(buf), "00 00");
    }
}

TEST(ProgramRecords, ProgramBorderBlock)
{
    ScreenFixture f(40); // series 2
    f.program->m_border.m_bShow = 1;
    f.program->m_border.m_nKind = BORDER_SINGLE;
    f.program->m_border.m_nIndexSingle = 22; // 4027: solid, 8 thick
    f.program->m_border.m_crColor = 0x00FF00;
    f.program->m_border.m_nSpeed = 5;
    f.program->m_border.m_nMode = 2;
    f.program->m_border.m_nDirection = 1;
    CLedCardBuffer buf;
    f.program->WriteProgramHeader(buf, 0, 0, 16);
    QStringList strips;
    for (int s = 0; s < 4; ++s) {
        if (s % 2 == 0)
            strips << "20 08" << QStringList(32, "00").join(' '); // 32 x 8: 8 rows of 4 bytes
        else
            strips << "08 20" << QStringList(32, "00 FF").join(' '); // 8 x 32: 32 rows of 16 padded pixels
    }
    EXPECT_EQ(HexOf(buf), "01 01 05 02 01 " + strips.join(' '));
}

// Area records of the project file, one hand-made fixture per kind: the bytes are written
// field by field from the record tables of the file format (never by the writer under test),
// every field holds a value no other field holds, and loading must put each value into its
// own member, so two swapped fields cannot pass. Saving the loaded area gives the bytes back.
#include "ProjectBytes.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedPicObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/LedVideoObj.h"
#include "model/ModelClasses.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A font record of 96 bytes: LOGFONTW (five int32, eight bytes, 32 UTF-16 face units), then
// the trailing int32. `seed` makes every font of a fixture different.
QByteArray FontBytes(int seed, const QString& face)
{
    // Builds the record from the seed alone, so ExpectFont() can work out each value again. Seed 1
    // gives height -1, width 2, escapement 3, orientation 4, weight 401, the bytes 11 to 18 and
    // the trailing 0x7001. The bytes reach seed + 17, so a seed must stay below 239 to fit in a
    // u8.
    ProjectBytes b;
    b.i32(-seed).i32(seed + 1).i32(seed + 2).i32(seed + 3).i32(400 + seed);
    // In LOGFONTW order these eight run from lfItalic (seed + 10) over lfCharSet (seed + 13) to
    // lfPitchAndFamily (seed + 17).
    for (int i = 0; i < 8; ++i)
        b.u8(seed + 10 + i);
    // The face has no length prefix. It takes 32 units whatever its length, and zeros fill the
    // rest, which keeps the record at a fixed size.
    for (int i = 0; i < 32; ++i)
        b.u16(i < face.size() ? face.at(i).unicode() : 0);
    // A value far above the other numbers of the font, so a loader that stops after the LOGFONTW
    // part, or reads the trailing int from the wrong place, is noticed.
    b.i32(0x7000 + seed);
    // 5 * 4 + 8 + 32 * 2 + 4 = 96. EXPECT is used because gtest's ASSERT macros need a function
    // that returns void.
    EXPECT_EQ(b.bytes.size(), 96);
    return b.bytes;
}

// The counterpart of FontBytes(): same seed, same sums. Of the eight single bytes it looks at the
// first, the fourth and the last, which is enough to show a shift of the whole run.
void ExpectFont(const LogFontRecord& f, int seed, const QString& face)
{
    EXPECT_EQ(f.lf.lfHeight, -seed);
    EXPECT_EQ(f.lf.lfWidth, seed + 1);
    EXPECT_EQ(f.lf.lfEscapement, seed + 2);
    EXPECT_EQ(f.lf.lfOrientation, seed + 3);
    EXPECT_EQ(f.lf.lfWeight, 400 + seed);
    EXPECT_EQ(f.lf.lfItalic, seed + 10);
    EXPECT_EQ(f.lf.lfCharSet, seed + 13);
    EXPECT_EQ(f.lf.lfPitchAndFamily, seed + 17);
    EXPECT_EQ(f.lf.FaceName(), face);
    EXPECT_EQ(f.trailing, 0x7000 + seed);
}

// The 24 fields of the area base, in file order.
ProjectBytes BaseRecord()
{
    // Every area kind starts with this record, and each test appends the fields of its own kind to
    // it. Changing a value here means changing ExpectBase() as well.
    ProjectBytes b;
    // Two places invite mistakes: height (21) comes before width (37), and the border's reserved 2
    // (15) comes long before its reserved 1 (16). The two strings are of variable length, so a
    // field lost before or after them shifts all that follows.
    b.i32(-9)                                      // 1 reserved C
        .str(QStringLiteral("区域A"))              // 2 name
        .i32(3)                                    // 3 x
        .i32(4)                                    // 4 y
        .i32(21)                                   // 5 height
        .i32(37)                                   // 6 width
        .i32(7)                                    // 7 reserved A
        .i32(8)                                    // 8 reserved B
        .raw(FontBytes(1, QStringLiteral("宋体"))) // 9 font
        .u32(0x123456)                             // 10 design colour
        .i32(13)                                   // 11 border flag
        .i32(14)                                   // 12 border show
        .i32(15)                                   // 13 border reserved 2
        .u32(0x00FF00)                             // 14 border colour
        .i32(33)                                   // 15 tile length
        .i32(16)                                   // 16 border reserved 1
        .i32(2)                                    // 17 border kind
        .i32(40)                                   // 18 single row (outside its table: kept as stored)
        .i32(-3)                                   // 19 multi row
        .i32(17)                                   // 20 speed
        .i32(18)                                   // 21 mode
        .i32(19)                                   // 22 direction
        .str(QStringLiteral("/b/边框.png"))        // 23 picture
        .i32(5);                                   // 24 custom size (beyond what the pages offer: kept)
    return b;
}

void ExpectBase(const CLedAreaObj& a)
{
    // Reads the members in the order of BaseRecord(). Flags such as the border flag must come back
    // as 13 or 14, not turned into 1, or a saved area would differ from the loaded bytes.
    EXPECT_EQ(a.m_nReservedC, -9);
    EXPECT_EQ(a.m_strName, QStringLiteral("区域A"));
    EXPECT_EQ(a.m_nX, 3);
    EXPECT_EQ(a.m_nY, 4);
    EXPECT_EQ(a.m_nHeight, 21);
    EXPECT_EQ(a.m_nWidth, 37);
    EXPECT_EQ(a.m_nReservedA, 7);
    EXPECT_EQ(a.m_nReservedB, 8);
    ExpectFont(a.m_logFont, 1, QStringLiteral("宋体"));
    EXPECT_EQ(a.m_crDesign, 0x123456u);
    EXPECT_EQ(a.m_bBorder, 13);
    const tagBorderInfo& b = a.m_border;
    EXPECT_EQ(b.m_bShow, 14);
    EXPECT_EQ(b.m_nReserved2, 15);
    EXPECT_EQ(b.m_crColor, 0x00FF00u);
    EXPECT_EQ(b.m_nTileLength, 33);
    EXPECT_EQ(b.m_nReserved1, 16);
    EXPECT_EQ(b.m_nKind, 2);
    EXPECT_EQ(b.m_nIndexSingle, 40);
    EXPECT_EQ(b.m_nIndexMulti, -3);
    EXPECT_EQ(b.m_nSpeed, 17);
    EXPECT_EQ(b.m_nMode, 18);
    EXPECT_EQ(b.m_nDirection, 19);
    EXPECT_EQ(b.m_strPicture, QStringLiteral("/b/边框.png"));
    EXPECT_EQ(b.m_nCustomSize, 5);
    // 5 + 4 = 9. With border kind 2 the thickness comes from the custom size, so the odd row
    // numbers 40 and -3 stored beside it have no effect on the result.
    EXPECT_EQ(a.GetBorderThickness(), 9); // custom size + 4, as stored
}

// A play list of two items, in file order: count, then each item as an archived object.
ProjectBytes& PlayList(ProjectBytes& b)
{
    // The first object of a class is preceded by the class name. Later ones only refer back to the
    // class by its index in the archive. The index is 1 here because no object comes before the
    // list in these records.
    b.count(2).newClass("CLedFileItem");
    // Item fields in order: type, time as three u32, name, path, effect, speed, stay time,
    // vertical alignment. In the time, the second u32 is the low half and the third the high half.
    b.i32(1).u32(0x8000000A).u32(0x65432100).u32(0).str("p0").str("/f/a.bmp").i32(61).i32(62).i32(63).i32(64);
    b.objectOfClass(1); // the second object of class 1
    // The high half is 1 here, so the time is 77 + 2^32 = 4294967373. A loader that keeps only 32
    // bits would return 77 and fail.
    b.i32(4).u32(0x8000000A).u32(77).u32(1).str("p1").str("/f/b.rtf").i32(71).i32(72).i32(73).i32(74);
    return b;
}

void ExpectPlayList(const CLedFileManageList& list)
{
    // The items are read through pointers from GetAt(), so a wrong count has to stop the helper
    // first. ASSERT leaves this function only; the calling test goes on.
    ASSERT_EQ(list.GetCount(), 2);
    const CLedFileItem* a = list.GetAt(0);
    EXPECT_EQ(a->m_nFileType, 1);
    EXPECT_EQ(a->m_tmFile.GetTime(), 0x65432100);
    EXPECT_EQ(a->m_strName, "p0");
    EXPECT_EQ(a->m_strPath, "/f/a.bmp");
    EXPECT_EQ(a->m_nEffect, 61);
    EXPECT_EQ(a->m_nSpeed, 62);
    EXPECT_EQ(a->m_nStayTime, 63);
    EXPECT_EQ(a->m_nVAlign, 64);
    const CLedFileItem* b = list.GetAt(1);
    EXPECT_EQ(b->m_nFileType, 4);
    EXPECT_EQ(b->m_tmFile.GetTime(), 77 + (int64_t(1) << 32));
    EXPECT_EQ(b->m_strName, "p1");
    EXPECT_EQ(b->m_strPath, "/f/b.rtf");
    EXPECT_EQ(b->m_nEffect, 71);
    EXPECT_EQ(b->m_nSpeed, 72);
    EXPECT_EQ(b->m_nStayTime, 73);
    EXPECT_EQ(b->m_nVAlign, 74);
}

// Four int32 in file order: width, height, left, top.
ProjectBytes& Rect(ProjectBytes& b, int base)
{
    // Rect(b, 420) writes 420, 421, 422, 423. Callers move the base by 10 for the next rectangle,
    // so no two rectangles of a fixture share a number.
    return b.i32(base).i32(base + 1).i32(base + 2).i32(base + 3);
}

void ExpectRect(const tagPartRect& r, int base)
{
    // The size comes before the position. A loader that expects left and top first would put 420
    // into m_nLeft and fail here.
    EXPECT_EQ(r.m_nWidth, base);
    EXPECT_EQ(r.m_nHeight, base + 1);
    EXPECT_EQ(r.m_nLeft, base + 2);
    EXPECT_EQ(r.m_nTop, base + 3);
}

// Loads the fixture into the area, requires every byte to be read, and saves it again.
void LoadAndResave(CLedAreaObj& area, const QByteArray& fixture)
{
    // A play list names its item class in the bytes, and the archive has to make objects from that
    // name, so the model classes are registered before anything is read.
    RegisterModelClasses();
    // QBuffer works on a QByteArray it may change, while the fixture is const. The caller's bytes
    // also stay as they were for the later comparison with Save().
    QByteArray in = fixture;
    QBuffer inBuf(&in);
    inBuf.open(QIODevice::ReadOnly);
    {
        // The inner scope ends the archive before the position of the buffer is looked at.
        CArchive ar(&inBuf, CArchive::load);
        // A loader that asks for more than the record holds is expected to show up here as an
        // exception. ASSERT then leaves this helper, not the test that called it.
        ASSERT_NO_THROW(area.Serialize(ar));
    }
    // Catches the opposite error: a loader that skips a field at the end would set all earlier
    // members correctly and still leave bytes behind.
    EXPECT_TRUE(inBuf.atEnd()) << "unread bytes: " << (in.size() - inBuf.pos());
}

QByteArray Save(CLedAreaObj& area)
{
    // Starts from an empty array, so the result holds what Serialize() wrote and nothing from the
    // fixture.
    QByteArray out;
    QBuffer outBuf(&out);
    outBuf.open(QIODevice::WriteOnly);
    CArchive ar(&outBuf, CArchive::store);
    area.Serialize(ar);
    // The return value is made before the archive is destroyed, so whatever the archive still
    // holds has to be pushed into the buffer here, or the array could come back short.
    ar.Flush();
    return out;
}

} // namespace

// Own fields of a text area: the multi-line flag, the text, then seven ints from 102 to 108. As in
// the other tests, each kind has its own hundred, so a wrong value tells which field it was taken
// from.
TEST(AreaRecord, Text)
{
    ProjectBytes b = BaseRecord();
    b.i32(101).str(QStringLiteral("你好")).i32(102).i32(103).i32(104).i32(105).i32(106).i32(107).i32(108);
    CLedTextObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    EXPECT_EQ(a.m_bMultiLine, 101);
    EXPECT_EQ(a.m_strText, QStringLiteral("你好"));
    EXPECT_EQ(a.m_nColorIndex, 102);
    EXPECT_EQ(a.m_nEffect, 103);
    EXPECT_EQ(a.m_nSpeed, 104);
    EXPECT_EQ(a.m_nStayTime, 105);
    EXPECT_EQ(a.m_bCardFont, 106);
    EXPECT_EQ(a.m_nLastFrameWidth, 107);
    EXPECT_EQ(a.m_nLineSpacing, 108);
    // The type code is not among the bytes of the fixture. The area has to know it by itself, even
    // when it is made with the default constructor.
    EXPECT_EQ(a.m_nTypeCode, AREA_TEXT);
    // The flags 101 and 106 must be written back unchanged. Reducing them to 0 or 1 on load would
    // break this comparison.
    EXPECT_EQ(Save(a), b.bytes);
}

TEST(AreaRecord, Picture)
{
    ProjectBytes b = BaseRecord();
    // A picture area has no fields of its own between the base record and the play list.
    PlayList(b);
    CLedPicObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    ExpectPlayList(a.m_fileList);
    EXPECT_EQ(a.m_nTypeCode, AREA_PICTURE);
}

TEST(AreaRecord, Animation)
{
    ProjectBytes b = BaseRecord();
    // The animation file with its effect, speed and stay time stands before the play list, whose
    // items carry their own values for these three.
    b.str("/anim/x.gif").i32(201).i32(202).i32(203);
    PlayList(b);
    CLedVideoObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    EXPECT_EQ(a.m_strAnimFile, "/anim/x.gif");
    EXPECT_EQ(a.m_nAnimEffect, 201);
    EXPECT_EQ(a.m_nAnimSpeed, 202);
    EXPECT_EQ(a.m_nAnimStay, 203);
    // The frame counts are not in the record, so after loading they must be 0 and not some
    // neighbouring value.
    EXPECT_EQ(a.m_nTotalFrames, 0);
    EXPECT_EQ(a.m_nValidFrames, 0);
    ExpectPlayList(a.m_fileList);
    EXPECT_EQ(a.m_nTypeCode, AREA_VIDEO);
}

TEST(AreaRecord, Clock)
{
    ProjectBytes b = BaseRecord();
    // Fourteen ints: the hide flag, the dial radius, three point radii, three hand widths, three
    // point colours and three hand colours.
    for (int v = 301; v <= 314; ++v) // hide points ... second hand colour
        b.i32(v);
    // Kept apart from the loops because the order matters: hour before minute.
    b.i32(315).i32(316);             // hour hand fill, then minute hand fill
    for (int v = 317; v <= 325; ++v) // five shapes, a reserved int, three formats
        b.i32(v);
    // The flags go back text, date, lunar, week, but the colours in the next line go date, week,
    // lunar. Copying one order to the other would swap week and lunar.
    b.i32(326).i32(327).i32(328).i32(329);          // show back text, date, lunar, week
    b.i32(330).i32(331).i32(332).i32(333).i32(334); // date, week, lunar colour, reserved, back text colour
    b.str(QStringLiteral("北京"));
    // Seeds 20 to 24 with the faces F0 to F4 stand for back text, points, date, lunar and week,
    // again with lunar before week.
    for (int f = 0; f < 5; ++f)
        b.raw(FontBytes(20 + f, QStringLiteral("F%1").arg(f)));
    // 2 + 16 + 4 = 22 ints, so 335 + 21 = 356 is the last one.
    for (int v = 335; v <= 356; ++v) // text x, y, 16 measures, offset flag, sign, hours, minutes
        b.i32(v);
    CLedClockObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    // The members are listed in file order, so the expected value follows from the index: element
    // 8, the colour of the hour points, must be 301 + 8 = 309.
    const int first[] = {a.m_bHidePoints,         a.m_nDialRadius,        a.m_nHourPointRadius,
                         a.m_nQuarterPointRadius, a.m_nMinutePointRadius, a.m_nHourHandWidth,
                         a.m_nMinuteHandWidth,    a.m_nSecondHandWidth,   a.m_nHourPointColor,
                         a.m_nQuarterPointColor,  a.m_nMinutePointColor,  a.m_nHourHandColor,
                         a.m_nMinuteHandColor,    a.m_nSecondHandColor};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(first[i], 301 + i) << "field " << i;
    EXPECT_EQ(a.m_nHourHandFill, 315);
    EXPECT_EQ(a.m_nMinuteHandFill, 316);
    // Continues after the two fills. Element 5 is the reserved int (322), which separates the
    // shapes from the formats starting at 323.
    const int shapes[] = {a.m_nHourPointShape, a.m_nQuarterPointShape, a.m_nMinutePointShape,
                          a.m_nHourHandShape,  a.m_nMinuteHandShape,   a.m_nReservedShape,
                          a.m_nDateFormat,     a.m_nWeekFormat,        a.m_nLunarFormat};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(shapes[i], 317 + i) << "field " << i;
    EXPECT_EQ(a.m_bShowBackText, 326);
    EXPECT_EQ(a.m_bShowDate, 327);
    EXPECT_EQ(a.m_bShowLunar, 328);
    EXPECT_EQ(a.m_bShowWeek, 329);
    EXPECT_EQ(a.m_nDateColor, 330);
    EXPECT_EQ(a.m_nWeekColor, 331);
    EXPECT_EQ(a.m_nLunarColor, 332);
    EXPECT_EQ(a.m_nReservedColor, 333);
    EXPECT_EQ(a.m_nBackTextColor, 334);
    EXPECT_EQ(a.m_strBackText, QStringLiteral("北京"));
    ExpectFont(a.m_fontBackText, 20, "F0");
    ExpectFont(a.m_fontPoints, 21, "F1");
    ExpectFont(a.m_fontDate, 22, "F2");
    ExpectFont(a.m_fontLunar, 23, "F3");
    ExpectFont(a.m_fontWeek, 24, "F4");
    // Element 18 is the offset flag, 335 + 18 = 353. Sign, hours and minutes follow up to 356.
    const int last[] = {a.m_nTextX,       a.m_nTextY,        a.m_nBackTextWidth, a.m_nBackTextHeight,
                        a.m_nDateX,       a.m_nDateY,        a.m_nDateWidth,     a.m_nDateHeight,
                        a.m_nLunarX,      a.m_nLunarY,       a.m_nLunarWidth,    a.m_nLunarHeight,
                        a.m_nWeekX,       a.m_nWeekY,        a.m_nWeekWidth,     a.m_nWeekHeight,
                        a.m_nPointWidth,  a.m_nPointHeight,  a.m_bTimeOffset,    a.m_nOffsetSign,
                        a.m_nOffsetHours, a.m_nOffsetMinutes};
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(last[i], 335 + i) << "field " << i;
    EXPECT_EQ(a.m_nTypeCode, AREA_CLOCK);
    EXPECT_EQ(Save(a), b.bytes);
}

TEST(AreaRecord, DateAndTime)
{
    ProjectBytes b = BaseRecord();
    // The fixed text puts colour and font before its string. In the count-down record the string
    // comes before the colour.
    b.i32(401).i32(402).i32(403).raw(FontBytes(30, "Fixed")).str(QStringLiteral("今天"));
    // Date, week and time use the same pattern of show flag, colour, font and format, so only the
    // running numbers and the faces tell the three blocks apart.
    b.i32(404).i32(405).raw(FontBytes(31, "Date")).i32(406);
    b.i32(407).i32(408).raw(FontBytes(32, "Week")).i32(409);
    b.i32(410).i32(411).raw(FontBytes(33, "Time")).i32(412);
    b.i32(413).i32(414).i32(415).i32(416);
    // The four rectangles come together at the end, in the order fixed text, date, week, time, not
    // next to the parts they belong to.
    Rect(b, 420);
    Rect(b, 430);
    Rect(b, 440);
    Rect(b, 450);
    CLedDateObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    EXPECT_EQ(a.m_bMultiLine, 401);
    EXPECT_EQ(a.m_bFixedText, 402);
    EXPECT_EQ(a.m_nFixedTextColor, 403);
    ExpectFont(a.m_lfFixedText, 30, "Fixed");
    EXPECT_EQ(a.m_strFixedText, QStringLiteral("今天"));
    EXPECT_EQ(a.m_bShowDate, 404);
    EXPECT_EQ(a.m_nDateColor, 405);
    ExpectFont(a.m_lfDate, 31, "Date");
    EXPECT_EQ(a.m_nDateFormat, 406);
    EXPECT_EQ(a.m_bShowWeek, 407);
    EXPECT_EQ(a.m_nWeekColor, 408);
    ExpectFont(a.m_lfWeek, 32, "Week");
    EXPECT_EQ(a.m_nWeekFormat, 409);
    EXPECT_EQ(a.m_bShowTime, 410);
    EXPECT_EQ(a.m_nTimeColor, 411);
    ExpectFont(a.m_lfTime, 33, "Time");
    EXPECT_EQ(a.m_nTimeFormat, 412);
    EXPECT_EQ(a.m_bTimeDiff, 413);
    EXPECT_EQ(a.m_nTimeDiffSign, 414);
    EXPECT_EQ(a.m_nTimeDiffHours, 415);
    EXPECT_EQ(a.m_nTimeDiffMinutes, 416);
    ExpectRect(a.m_rcFixedText, 420);
    ExpectRect(a.m_rcDate, 430);
    ExpectRect(a.m_rcWeek, 440);
    ExpectRect(a.m_rcTime, 450);
    EXPECT_EQ(a.m_nTypeCode, AREA_DATE);
    EXPECT_EQ(Save(a), b.bytes);
}

TEST(AreaRecord, CountDown)
{
    ProjectBytes b = BaseRecord();
    // The four unit words come first. The target date is stored as an int status and then a double
    // in days, the reverse of the constructor arguments used below. The fraction .25 is a quarter
    // of a day, so a target cut to whole days would be found.
    b.str("D").str("H").str("M").str("S").i32(501).i32(1).f64(47000.25).raw(FontBytes(40, "Value"));
    b.i32(502).i32(503).i32(504).i32(505).i32(506).i32(507).str("Fix").i32(508).raw(FontBytes(41, "Fix"));
    Rect(b, 510);
    Rect(b, 520);
    CLedTimeObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    EXPECT_EQ(a.m_strDayUnit, "D");
    EXPECT_EQ(a.m_strHourUnit, "H");
    EXPECT_EQ(a.m_strMinuteUnit, "M");
    EXPECT_EQ(a.m_strSecondUnit, "S");
    EXPECT_EQ(a.m_bMultiLine, 501);
    // The status 1 has to be kept along with the date.
    EXPECT_EQ(a.m_dtTarget, COleDateTime(47000.25, 1));
    ExpectFont(a.m_lfValue, 40, "Value");
    EXPECT_EQ(a.m_nValueColor, 502);
    EXPECT_EQ(a.m_bShowDays, 503);
    EXPECT_EQ(a.m_bShowHours, 504);
    EXPECT_EQ(a.m_bShowMinutes, 505);
    EXPECT_EQ(a.m_bShowSeconds, 506);
    EXPECT_EQ(a.m_bFixedText, 507);
    EXPECT_EQ(a.m_strFixedText, "Fix");
    EXPECT_EQ(a.m_nFixedTextColor, 508);
    ExpectFont(a.m_lfFixedText, 41, "Fix");
    ExpectRect(a.m_rcFixedText, 510);
    ExpectRect(a.m_rcValue, 520);
    EXPECT_EQ(a.m_nTypeCode, AREA_TIME);
    EXPECT_EQ(Save(a), b.bytes);
}

TEST(AreaRecord, Temperature)
{
    ProjectBytes b = BaseRecord();
    // The channel comes before the multi-line flag. Humidity and noise have no channel, so their
    // records start with the flag.
    b.i32(601).i32(602).i32(603).i32(604).raw(FontBytes(50, "V")).i32(605).i32(606).str("T:").i32(607);
    b.raw(FontBytes(51, "F"));
    Rect(b, 610);
    Rect(b, 620);
    CLedTemperObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    EXPECT_EQ(a.m_nChannel, 601);
    EXPECT_EQ(a.m_bMultiLine, 602);
    EXPECT_EQ(a.m_nSensorModel, 603);
    EXPECT_EQ(a.m_nUnit, 604);
    ExpectFont(a.m_lfValue, 50, "V");
    EXPECT_EQ(a.m_nValueColor, 605);
    EXPECT_EQ(a.m_bFixedText, 606);
    EXPECT_EQ(a.m_strFixedText, "T:");
    EXPECT_EQ(a.m_nFixedTextColor, 607);
    ExpectFont(a.m_lfFixedText, 51, "F");
    ExpectRect(a.m_rcFixedText, 610);
    ExpectRect(a.m_rcValue, 620);
    EXPECT_EQ(a.m_nTypeCode, AREA_TEMPERATURE);
    EXPECT_EQ(Save(a), b.bytes);
}

TEST(AreaRecord, Humidity)
{
    ProjectBytes b = BaseRecord();
    // The temperature record without its channel: flag, sensor model, unit, then value and fixed
    // text.
    b.i32(701).i32(702).i32(703).raw(FontBytes(60, "V")).i32(704).i32(705).str("H:").i32(706);
    b.raw(FontBytes(61, "F"));
    Rect(b, 710);
    Rect(b, 720);
    CLedHumidityObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    EXPECT_EQ(a.m_bMultiLine, 701);
    EXPECT_EQ(a.m_nSensorModel, 702);
    EXPECT_EQ(a.m_nUnit, 703);
    ExpectFont(a.m_lfValue, 60, "V");
    EXPECT_EQ(a.m_nValueColor, 704);
    EXPECT_EQ(a.m_bFixedText, 705);
    EXPECT_EQ(a.m_strFixedText, "H:");
    EXPECT_EQ(a.m_nFixedTextColor, 706);
    ExpectFont(a.m_lfFixedText, 61, "F");
    ExpectRect(a.m_rcFixedText, 710);
    ExpectRect(a.m_rcValue, 720);
    EXPECT_EQ(a.m_nTypeCode, AREA_HUMIDITY);
    EXPECT_EQ(Save(a), b.bytes);
}

TEST(AreaRecord, Noise)
{
    ProjectBytes b = BaseRecord();
    // The shortest sensor record. With neither channel nor sensor model, the unit follows the flag
    // directly.
    b.i32(801).i32(802).raw(FontBytes(70, "V")).i32(803).i32(804).str("N:").i32(805).raw(FontBytes(71, "F"));
    Rect(b, 810);
    Rect(b, 820);
    CLedNoiseObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    EXPECT_EQ(a.m_bMultiLine, 801);
    EXPECT_EQ(a.m_nUnit, 802);
    ExpectFont(a.m_lfValue, 70, "V");
    EXPECT_EQ(a.m_nValueColor, 803);
    EXPECT_EQ(a.m_bFixedText, 804);
    EXPECT_EQ(a.m_strFixedText, "N:");
    EXPECT_EQ(a.m_nFixedTextColor, 805);
    ExpectFont(a.m_lfFixedText, 71, "F");
    ExpectRect(a.m_rcFixedText, 810);
    ExpectRect(a.m_rcValue, 820);
    EXPECT_EQ(a.m_nTypeCode, AREA_NOISE);
    EXPECT_EQ(Save(a), b.bytes);
}

TEST(AreaRecord, Dynamic)
{
    ProjectBytes b = BaseRecord();
    // The source file time has the same three-part form as in a play list item. 1700000000 fits in
    // the low half, so the high half is 0.
    b.i32(901).i32(902).str("/src/a.txt").u32(0x8000000A).u32(1700000000).u32(0).str(QStringLiteral("动态"));
    for (int v = 903; v <= 911;
         ++v) // colour index, effect, speed, stay, card font, auto, interval, mode, minutes
        b.i32(v);
    // The last frame width comes after the path of the failure picture, away from the other ints,
    // and the play list closes the record.
    b.str("/fail.bmp").i32(912);
    PlayList(b);
    CLedDymanicObj a;
    LoadAndResave(a, b.bytes);
    ExpectBase(a);
    EXPECT_EQ(a.m_nSourceKind, 901);
    EXPECT_EQ(a.m_bMultiLine, 902);
    EXPECT_EQ(a.m_strSourcePath, "/src/a.txt");
    EXPECT_EQ(a.m_tmFile.GetTime(), 1700000000);
    EXPECT_EQ(a.m_strText, QStringLiteral("动态"));
    EXPECT_EQ(a.m_nColorIndex, 903);
    EXPECT_EQ(a.m_nEffect, 904);
    EXPECT_EQ(a.m_nSpeed, 905);
    EXPECT_EQ(a.m_nStayTime, 906);
    EXPECT_EQ(a.m_bCardFont, 907);
    EXPECT_EQ(a.m_bAutoUpdate, 908);
    EXPECT_EQ(a.m_nCheckInterval, 909);
    EXPECT_EQ(a.m_nFailureMode, 910);
    EXPECT_EQ(a.m_nFailureMinutes, 911);
    EXPECT_EQ(a.m_strFailurePicture, "/fail.bmp");
    EXPECT_EQ(a.m_nLastFrameWidth, 912);
    ExpectPlayList(a.m_fileList);
    EXPECT_EQ(a.m_nTypeCode, AREA_DYNAMIC);
}

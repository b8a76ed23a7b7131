// Clock, date, count-down and sensor areas: persistence byte-exact against bytes written
// from the field tables, card data through the content objects, property grids and MoveText.
#include "ModelFixture.h"
#include "ProjectBytes.h"
#include "carddata/CardModel.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedTimeCardWriter.h"
#include "model/AreaPreviewWindow.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTimeObj.h"
#include "model/PropertyGrid.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray Store(CObject& obj)
{
    // Writes the whole object through its virtual Serialize(). The flush comes before the return
    // because the archive is destroyed only after the return value has been made.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    obj.Serialize(ar);
    ar.Flush();
    return bytes;
}

void Load(CObject& obj, const QByteArray& bytes)
{
    // The buffer needs an array it may change, and the expected bytes are used again after the
    // load.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    obj.Serialize(ar);
}

// The base record of an area, through the base's own (landed, separately tested) writer.
QByteArray BaseRecord(CLedAreaObj& area)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    // The qualified name switches off the virtual call. Only the base part is written, even though
    // the object is a clock or a sensor, and the test adds the fields of that kind by hand.
    area.CLedAreaObj::Serialize(ar);
    ar.Flush();
    return bytes;
}

// Gives every int member in the list a distinct value, so that a field out of order shows.
void Number(std::initializer_list<int*> members, int first = 101)
{
    // The numbers follow the list given by the caller, not the order of declaration: the first
    // member gets 101, the next 102. Nothing is written for members missing from the list, so they
    // keep their defaults.
    for (int* m : members)
        *m = first++;
}

LogFontRecord Font(int height, const char* face)
{
    LogFontRecord f;
    f.lf.lfHeight = height;
    f.lf.SetFaceName(QString::fromLatin1(face));
    // Height -12 gives a trailing value of -36, so the trailing int differs between the fonts of
    // one test and cannot pass for the height.
    f.trailing = height * 3;
    return f;
}

// Stands in for the preview window of an area. It only counts the calls to RefreshContent() and
// FitToContent(); everything else does nothing, so tests can see whether an area asked for a
// redraw without any real window.
class FakeWindow : public IAreaPreviewWindow
{
public:
    void DrawContent() override {}
    void RefreshContent() override { ++refreshes; }
    void StartPlay(int) override {}
    void StopPlay(int) override {}
    void FitToContent() override { ++fits; }
    void SetCurrentFile(CLedFileItem*) override {}
    void SyncAreaRect(bool) override {}
    void Invalidate() override {}
    QSize GetClientSize() const override { return {}; }
    void DetachArea() override {}
    int refreshes = 0;
    int fits = 0;
};

class ClockDateAreas : public ::testing::Test
{
protected:
    // The areas take default words from the string table. Resetting it before each test keeps the
    // expected Chinese texts independent of what ran earlier.
    void SetUp() override { StringTable::ResetToBuiltin(); }
};

} // namespace

TEST_F(ClockDateAreas, ClockPersistenceOrder)
{
    CLedClockObj c(QStringLiteral("时钟1"));
    // Gives 56 members the values 101 to 156. The list differs from the record order in places,
    // for example in the show flags, so most expected ints below are written by member name. Only
    // the last 22 must stay in record order.
    Number({&c.m_bHidePoints,
            &c.m_nDialRadius,
            &c.m_nHourPointRadius,
            &c.m_nQuarterPointRadius,
            &c.m_nMinutePointRadius,
            &c.m_nHourHandWidth,
            &c.m_nMinuteHandWidth,
            &c.m_nSecondHandWidth,
            &c.m_nHourPointColor,
            &c.m_nQuarterPointColor,
            &c.m_nMinutePointColor,
            &c.m_nHourHandColor,
            &c.m_nMinuteHandColor,
            &c.m_nSecondHandColor,
            &c.m_nMinuteHandFill,
            &c.m_nHourHandFill,
            &c.m_nHourPointShape,
            &c.m_nQuarterPointShape,
            &c.m_nMinutePointShape,
            &c.m_nHourHandShape,
            &c.m_nMinuteHandShape,
            &c.m_nReservedShape,
            &c.m_nDateFormat,
            &c.m_nWeekFormat,
            &c.m_nLunarFormat,
            &c.m_bShowDate,
            &c.m_bShowLunar,
            &c.m_bShowWeek,
            &c.m_bShowBackText,
            &c.m_nDateColor,
            &c.m_nWeekColor,
            &c.m_nLunarColor,
            &c.m_nReservedColor,
            &c.m_nBackTextColor,
            &c.m_nTextX,
            &c.m_nTextY,
            &c.m_nBackTextWidth,
            &c.m_nBackTextHeight,
            &c.m_nDateX,
            &c.m_nDateY,
            &c.m_nDateWidth,
            &c.m_nDateHeight,
            &c.m_nLunarX,
            &c.m_nLunarY,
            &c.m_nLunarWidth,
            &c.m_nLunarHeight,
            &c.m_nWeekX,
            &c.m_nWeekY,
            &c.m_nWeekWidth,
            &c.m_nWeekHeight,
            &c.m_nPointWidth,
            &c.m_nPointHeight,
            &c.m_bTimeOffset,
            &c.m_nOffsetSign,
            &c.m_nOffsetHours,
            &c.m_nOffsetMinutes});
    // Replaces the numbers given above, so that the two fills can be written as plain 1 and 2 in
    // the record below.
    c.m_nHourHandFill = 1;
    c.m_nMinuteHandFill = 2;
    c.m_strBackText = QStringLiteral("上海");
    // Five heights and five faces, so two exchanged fonts cannot give the same bytes.
    c.m_fontBackText = Font(-12, "A");
    c.m_fontPoints = Font(-13, "B");
    c.m_fontDate = Font(-14, "C");
    c.m_fontLunar = Font(-15, "D");
    c.m_fontWeek = Font(-16, "E");

    ProjectBytes b;
    b.raw(BaseRecord(c));
    // The values are read from the members, and the order of this list is the expected order in
    // the record.
    for (int v : {c.m_bHidePoints, c.m_nDialRadius, c.m_nHourPointRadius, c.m_nQuarterPointRadius,
                  c.m_nMinutePointRadius, c.m_nHourHandWidth, c.m_nMinuteHandWidth, c.m_nSecondHandWidth,
                  c.m_nHourPointColor, c.m_nQuarterPointColor, c.m_nMinutePointColor, c.m_nHourHandColor,
                  c.m_nMinuteHandColor, c.m_nSecondHandColor})
        b.i32(v);
    b.i32(1).i32(2); // hour hand fill, then minute hand fill
    // Here the back text flag comes before date, lunar and week, while the list for Number() has
    // it last. The order of this list is the one that counts.
    for (int v : {c.m_nHourPointShape, c.m_nQuarterPointShape, c.m_nMinutePointShape, c.m_nHourHandShape,
                  c.m_nMinuteHandShape, c.m_nReservedShape, c.m_nDateFormat, c.m_nWeekFormat,
                  c.m_nLunarFormat, c.m_bShowBackText, c.m_bShowDate, c.m_bShowLunar, c.m_bShowWeek,
                  c.m_nDateColor, c.m_nWeekColor, c.m_nLunarColor, c.m_nReservedColor, c.m_nBackTextColor})
        b.i32(v);
    b.str(QStringLiteral("上海"));
    for (const auto& f : {c.m_fontBackText, c.m_fontPoints, c.m_fontDate, c.m_fontLunar, c.m_fontWeek})
        b.raw(LogFontToBytes(f));
    // Runs from 135 (m_nTextX) to 156 (m_nOffsetMinutes). Adding a member to the middle of the
    // Number() list or reordering its tail breaks this loop.
    for (int v = c.m_nTextX; v <= c.m_nOffsetMinutes; ++v) // the 22 ints were numbered in this order
        b.i32(v);
    // Compared as hex text so that a failure prints readable bytes.
    EXPECT_EQ(Store(c).toHex(' '), b.bytes.toHex(' '));

    // Starts from a default-made clock. If storing it again gives the same bytes, each field was
    // loaded into the member it is saved from.
    CLedClockObj loaded;
    Load(loaded, b.bytes);
    EXPECT_EQ(loaded.m_nHourHandFill, 1);
    EXPECT_EQ(loaded.m_nMinuteHandFill, 2);
    EXPECT_EQ(loaded.m_nTypeCode, AREA_CLOCK);
    EXPECT_EQ(Store(loaded), b.bytes);
    EXPECT_EQ(CLedClockObj(QStringLiteral("c")).m_nPageColor, 0); // read by the clock page, initialised
}

TEST_F(ClockDateAreas, DatePersistenceOrder)
{
    CLedDateObj d(QStringLiteral("日期1"));
    // Sixteen members get 101 to 116. The rectangles are set separately with 1 to 16, which keeps
    // the two groups apart.
    Number({&d.m_bMultiLine, &d.m_bFixedText, &d.m_nFixedTextColor, &d.m_bShowDate, &d.m_nDateColor,
            &d.m_nDateFormat, &d.m_bShowWeek, &d.m_nWeekColor, &d.m_nWeekFormat, &d.m_bShowTime,
            &d.m_nTimeColor, &d.m_nTimeFormat, &d.m_bTimeDiff, &d.m_nTimeDiffSign, &d.m_nTimeDiffHours,
            &d.m_nTimeDiffMinutes});
    d.m_rcFixedText = {1, 2, 3, 4};
    d.m_rcDate = {5, 6, 7, 8};
    d.m_rcWeek = {9, 10, 11, 12};
    d.m_rcTime = {13, 14, 15, 16};
    d.m_strFixedText = QStringLiteral("欢迎");
    d.m_lfFixedText = Font(-12, "A");
    d.m_lfDate = Font(-13, "B");
    d.m_lfWeek = Font(-14, "C");
    d.m_lfTime = Font(-15, "D");
    ProjectBytes b;
    b.raw(BaseRecord(d));
    // The string of the fixed text follows its font, in the next line, while the format of each of
    // the other parts follows theirs.
    b.i32(d.m_bMultiLine).i32(d.m_bFixedText).i32(d.m_nFixedTextColor).raw(LogFontToBytes(d.m_lfFixedText));
    b.str(d.m_strFixedText).i32(d.m_bShowDate).i32(d.m_nDateColor).raw(LogFontToBytes(d.m_lfDate));
    b.i32(d.m_nDateFormat).i32(d.m_bShowWeek).i32(d.m_nWeekColor).raw(LogFontToBytes(d.m_lfWeek));
    b.i32(d.m_nWeekFormat).i32(d.m_bShowTime).i32(d.m_nTimeColor).raw(LogFontToBytes(d.m_lfTime));
    b.i32(d.m_nTimeFormat).i32(d.m_bTimeDiff).i32(d.m_nTimeDiffSign).i32(d.m_nTimeDiffHours);
    b.i32(d.m_nTimeDiffMinutes);
    // The braces above fill each rectangle as width, height, left, top, and the rectangles are
    // numbered in the order of the record, so counting up gives all sixteen ints.
    for (int v = 1; v <= 16; ++v) // rectangles: width, height, left, top each
        b.i32(v);
    EXPECT_EQ(Store(d).toHex(' '), b.bytes.toHex(' '));
    CLedDateObj loaded;
    Load(loaded, b.bytes);
    // Checks the last rectangle directly; the others are covered by storing the loaded area again.
    EXPECT_EQ(loaded.m_rcTime, (tagPartRect{13, 14, 15, 16}));
    EXPECT_EQ(loaded.m_nTypeCode, AREA_DATE);
    EXPECT_EQ(Store(loaded), b.bytes);
}

TEST_F(ClockDateAreas, CountDownPersistenceOrder)
{
    CLedTimeObj t(QStringLiteral("倒计时1"));
    Number({&t.m_bMultiLine, &t.m_nValueColor, &t.m_bShowDays, &t.m_bShowHours, &t.m_bShowMinutes,
            &t.m_bShowSeconds, &t.m_bFixedText, &t.m_nFixedTextColor});
    // A target with all six parts different and not zero, so the time of day is stored along with
    // the date.
    t.m_dtTarget = COleDateTime(2030, 1, 2, 3, 4, 5);
    t.m_strFixedText = QStringLiteral("距离");
    t.m_lfValue = Font(-12, "A");
    t.m_lfFixedText = Font(-13, "B");
    t.m_rcFixedText = {1, 2, 3, 4};
    t.m_rcValue = {5, 6, 7, 8};
    ProjectBytes b;
    b.raw(BaseRecord(t));
    // The test never sets the unit words. They come from the constructor and the built-in string
    // table, and they open the record.
    b.str(QStringLiteral("天"))
        .str(QStringLiteral("小时"))
        .str(QStringLiteral("分"))
        .str(QStringLiteral("秒"));
    b.i32(t.m_bMultiLine).dt(t.m_dtTarget).raw(LogFontToBytes(t.m_lfValue)).i32(t.m_nValueColor);
    b.i32(t.m_bShowDays).i32(t.m_bShowHours).i32(t.m_bShowMinutes).i32(t.m_bShowSeconds).i32(t.m_bFixedText);
    // Here the string comes first, then colour and font.
    b.str(t.m_strFixedText).i32(t.m_nFixedTextColor).raw(LogFontToBytes(t.m_lfFixedText));
    for (int v = 1; v <= 8; ++v)
        b.i32(v);
    EXPECT_EQ(Store(t).toHex(' '), b.bytes.toHex(' '));
    CLedTimeObj loaded;
    Load(loaded, b.bytes);
    EXPECT_EQ(loaded.m_nTypeCode, AREA_TIME);
    EXPECT_EQ(Store(loaded), b.bytes);
}

TEST_F(ClockDateAreas, SensorPersistenceOrderPerKind)
{
    {
        CLedTemperObj a(QStringLiteral("温度1"));
        // The channel is sixth in this list and gets 106, but it is written first: the record
        // starts 106, 101, 102, 103. The list order has no meaning for the file.
        Number({&a.m_bMultiLine, &a.m_nSensorModel, &a.m_nUnit, &a.m_nValueColor, &a.m_nFixedTextColor,
                &a.m_nChannel, &a.m_bFixedText});
        a.m_strFixedText = QStringLiteral("温度");
        a.m_lfValue = Font(-12, "A");
        a.m_lfFixedText = Font(-13, "B");
        a.m_rcFixedText = {1, 2, 3, 4};
        a.m_rcValue = {5, 6, 7, 8};
        ProjectBytes b;
        // Channel, multi-line flag, sensor model and unit stand before the font of the value. The
        // two kinds below leave out part of this group.
        b.raw(BaseRecord(a)).i32(a.m_nChannel).i32(a.m_bMultiLine).i32(a.m_nSensorModel).i32(a.m_nUnit);
        b.raw(LogFontToBytes(a.m_lfValue)).i32(a.m_nValueColor).i32(a.m_bFixedText).str(a.m_strFixedText);
        b.i32(a.m_nFixedTextColor).raw(LogFontToBytes(a.m_lfFixedText));
        for (int v = 1; v <= 8; ++v)
            b.i32(v);
        EXPECT_EQ(Store(a).toHex(' '), b.bytes.toHex(' '));
        CLedTemperObj loaded;
        Load(loaded, b.bytes);
        EXPECT_EQ(loaded.m_nTypeCode, AREA_TEMPERATURE);
        EXPECT_EQ(Store(loaded), b.bytes);
    }
    {
        CLedHumidityObj a(QStringLiteral("湿度1"));
        Number({&a.m_bMultiLine, &a.m_nSensorModel, &a.m_nUnit, &a.m_nValueColor, &a.m_nFixedTextColor,
                &a.m_bFixedText});
        a.m_strFixedText = QStringLiteral("湿度");
        a.m_lfValue = Font(-12, "A");
        a.m_lfFixedText = Font(-13, "B");
        a.m_rcFixedText = {1, 2, 3, 4};
        a.m_rcValue = {5, 6, 7, 8};
        ProjectBytes b;
        // Same record as temperature but without the channel.
        b.raw(BaseRecord(a)).i32(a.m_bMultiLine).i32(a.m_nSensorModel).i32(a.m_nUnit);
        b.raw(LogFontToBytes(a.m_lfValue)).i32(a.m_nValueColor).i32(a.m_bFixedText).str(a.m_strFixedText);
        b.i32(a.m_nFixedTextColor).raw(LogFontToBytes(a.m_lfFixedText));
        for (int v = 1; v <= 8; ++v)
            b.i32(v);
        EXPECT_EQ(Store(a).toHex(' '), b.bytes.toHex(' '));
        CLedHumidityObj loaded;
        Load(loaded, b.bytes);
        EXPECT_EQ(loaded.m_nTypeCode, AREA_HUMIDITY);
        EXPECT_EQ(Store(loaded), b.bytes);
    }
    {
        CLedNoiseObj a(QStringLiteral("噪音1"));
        // Noise has neither channel nor sensor model, so only five members are numbered.
        Number({&a.m_bMultiLine, &a.m_nUnit, &a.m_nValueColor, &a.m_nFixedTextColor, &a.m_bFixedText});
        a.m_strFixedText = QStringLiteral("噪音");
        a.m_lfValue = Font(-12, "A");
        a.m_lfFixedText = Font(-13, "B");
        a.m_rcFixedText = {1, 2, 3, 4};
        a.m_rcValue = {5, 6, 7, 8};
        ProjectBytes b;
        b.raw(BaseRecord(a)).i32(a.m_bMultiLine).i32(a.m_nUnit).raw(LogFontToBytes(a.m_lfValue));
        b.i32(a.m_nValueColor).i32(a.m_bFixedText).str(a.m_strFixedText).i32(a.m_nFixedTextColor);
        b.raw(LogFontToBytes(a.m_lfFixedText));
        for (int v = 1; v <= 8; ++v)
            b.i32(v);
        EXPECT_EQ(Store(a).toHex(' '), b.bytes.toHex(' '));
        CLedNoiseObj loaded;
        Load(loaded, b.bytes);
        EXPECT_EQ(loaded.m_nTypeCode, AREA_NOISE);
        EXPECT_EQ(Store(loaded), b.bytes);
    }
}

TEST_F(ClockDateAreas, CompileNeverChangesTheStoredFonts)
{
    ScreenFixture f(16, 480, 64, 1);
    auto* clock = f.Add(new CLedClockObj(QStringLiteral("时钟1")), 0, 0, 32, 32);
    auto* date = f.Add(new CLedDateObj(QStringLiteral("日期1")), 32, 0, 148, 16);
    auto* temper = f.Add(new CLedTemperObj(QStringLiteral("温度1")), 200, 0, 64, 16);
    // The stored form covers fonts and all other saved fields, so comparing it before and after
    // finds any lasting change made by the compile.
    const QByteArray dateBefore = Store(*date);
    const QByteArray temperBefore = Store(*temper);
    // The three pointers have different types, so the list needs its element type spelled out.
    for (CLedAreaObj* area : std::initializer_list<CLedAreaObj*>{clock, date, temper}) {
        CLedCardBuffer buf;
        area->BuildCardData(buf, 1, 0, 16);
        EXPECT_FALSE(buf.Failed());
        EXPECT_GT(buf.Size(), 24);
    }
    EXPECT_EQ(Store(*date), dateBefore);
    EXPECT_EQ(Store(*temper), temperBefore);
    // The clock is compared by two fonts with a newly made clock and not by its whole record,
    // because its compile also works out measures such as the dial radius, which are stored
    // fields.
    const CLedClockObj fresh(QStringLiteral("时钟1"));
    EXPECT_EQ(LogFontToBytes(clock->m_fontBackText), LogFontToBytes(fresh.m_fontBackText));
    EXPECT_EQ(LogFontToBytes(clock->m_fontPoints), LogFontToBytes(fresh.m_fontPoints));
}

TEST_F(ClockDateAreas, ClockCompileMeasuresItsDial)
{
    ScreenFixture f(0, 480, 64, 0);
    auto* clock = f.Add(new CLedClockObj(QStringLiteral("时钟1")), 0, 0, 32, 32);
    ASSERT_EQ(clock->GetCardSeries(), 0);
    CLedCardBuffer buf;
    clock->BuildCardData(buf, 0, 0, 16);
    EXPECT_EQ(clock->m_nDialRadius, 14);
    // Read as little-endian 16-bit values these are 16, 16 and 14: half of each 32 pixel side,
    // then the radius checked above. The length 6 is given because the literal contains zero
    // bytes.
    EXPECT_EQ(buf.Data().left(6).toHex(' '), QByteArray("\x10\x00\x10\x00\x0e\x00", 6).toHex(' '));
}

TEST_F(ClockDateAreas, CountDownRefusesAnOutOfRangeTargetInTheGridAndTheCompile)
{
    ScreenFixture f(0, 480, 64, 0);
    auto* t = f.Add(new CLedTimeObj(QStringLiteral("倒计时1")), 0, 0, 148, 16);
    CPropertyGrid grid;
    t->FillPropertyGrid(&grid);
    CPropertyGridItem* target = grid.FindItem(4251);
    ASSERT_NE(target, nullptr);
    const COleDateTime accepted(2030, 1, 1, 0, 0, 0);
    // Setting the item changes only the grid. The area takes the value over, or refuses it, in
    // OnPropertyValueChanged(), so both calls are needed.
    target->SetDateTimeValue(accepted);
    t->OnPropertyValueChanged(target);
    EXPECT_EQ(t->m_dtTarget, accepted);
    target->SetDateTimeValue(COleDateTime(2100, 1, 1, 0, 0, 0)); // past the series-0 years
    t->OnPropertyValueChanged(target);
    // A refused date leaves the last accepted one in place instead of moving it to the nearest
    // limit.
    EXPECT_EQ(t->m_dtTarget, accepted);

    // Writing the member directly goes round the check in the grid, so the compile has to make its
    // own.
    t->m_dtTarget = COleDateTime(2100, 1, 1, 0, 0, 0); // as from a loaded project
    CLedCardBuffer buf;
    t->BuildCardData(buf, 0, 0, 16);
    EXPECT_TRUE(buf.Failed());
    EXPECT_EQ(buf.Status(), CLedTimeCardWriter::kStatusTargetOutOfRange);
    // The failure must leave no half-written area data in the buffer.
    EXPECT_EQ(buf.Size(), 0);
}

TEST_F(ClockDateAreas, UnitWordsStayInTheLanguageTheAreaWasMadeIn)
{
    // With the built-in string table the constructor fills in the Chinese words. The record keeps
    // these words themselves, as CountDownPersistenceOrder shows.
    CLedTimeObj t(QStringLiteral("倒计时1"));
    EXPECT_EQ(t.m_strDayUnit, QStringLiteral("天"));
    EXPECT_EQ(t.m_strHourUnit, QStringLiteral("小时"));
    EXPECT_EQ(t.m_strMinuteUnit, QStringLiteral("分"));
    EXPECT_EQ(t.m_strSecondUnit, QStringLiteral("秒"));
}

TEST_F(ClockDateAreas, ClockGridAndMoveText)
{
    ScreenFixture f(16, 480, 64, 0); // single colour
    auto* clock = f.Add(new CLedClockObj(QStringLiteral("时钟1")), 0, 0, 32, 32);
    // A colour index of 2 on a single-colour screen: building the grid must not adjust it to the
    // choices on offer.
    clock->m_nBackTextColor = 2;
    CPropertyGrid grid;
    clock->FillPropertyGrid(&grid);
    EXPECT_EQ(clock->m_nBackTextColor, 2); // filling the grid writes nothing
    CPropertyGridItem* hours = grid.FindItem(4210);
    ASSERT_NE(hours, nullptr);
    // 30 is more than a day has hours and is limited to 23, unlike the count-down target, which is
    // refused.
    hours->SetValue(QStringLiteral("30"));
    clock->OnPropertyValueChanged(hours);
    EXPECT_EQ(clock->m_nOffsetHours, 23);
    CPropertyGridItem* text = grid.FindItem(4206);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetInplaceButtons().size(), 2u);

    // Without a preview window nothing moves.
    clock->m_nTextY = 5;
    clock->OnPropertyInplaceButton(text, 120);
    EXPECT_EQ(clock->m_nTextY, 5);
    FakeWindow window;
    // From here on moves take effect and ask the window for a redraw.
    clock->m_pPreviewWnd = &window;
    // Button 120 moves up. From 2 it ends at 1, another move up stays at 1, and a move down adds 2
    // and gives 3.
    clock->m_nTextY = 2;
    clock->OnPropertyInplaceButton(text, 120);
    EXPECT_EQ(clock->m_nTextY, 1); // the upward stop
    clock->MoveText(true);
    EXPECT_EQ(clock->m_nTextY, 1);
    clock->MoveText(false);
    EXPECT_EQ(clock->m_nTextY, 3);
    // One button press and two MoveText() calls since the window was attached. The call that
    // stopped at 1 counts too, the press without a window does not.
    EXPECT_EQ(window.refreshes, 3);
    // The window is declared after the screen and so is destroyed before it. Clearing the pointer
    // keeps the clock from holding on to a dead window.
    clock->m_pPreviewWnd = nullptr;
}

TEST_F(ClockDateAreas, SensorGridsFollowTheirTable)
{
    ScreenFixture f(16, 480, 64, 1);
    auto* temper = f.Add(new CLedTemperObj(QStringLiteral("温度1")), 0, 0, 64, 16);
    auto* noise = f.Add(new CLedNoiseObj(QStringLiteral("噪音1")), 64, 0, 64, 16);
    CPropertyGrid g1, g2;
    temper->FillPropertyGrid(&g1);
    noise->FillPropertyGrid(&g2);
    // Temperature shows its sensor model as a read-only item.
    ASSERT_NE(g1.FindItem(4266), nullptr);
    EXPECT_TRUE(g1.FindItem(4266)->IsReadOnly());
    EXPECT_EQ(g2.FindItem(4266), nullptr); // noise has no sensor model
    ASSERT_NE(g1.FindItem(4256), nullptr);
    // Searches inside item 4256, which shows that 4262 is nested below it and not merely somewhere
    // in the grid.
    EXPECT_NE(g1.FindItem(4256)->FindItem(4262), nullptr);
    EXPECT_EQ(g1.FindItem(4265)->GetOptions().size(), 2u);
    EXPECT_EQ(g2.FindItem(4282)->GetOptions().size(), 1u);

    CPropertyGridItem* font = g1.FindItem(4261);
    ASSERT_NE(font, nullptr);
    // Starts from the current font and changes only the height, so the item carries a complete
    // record.
    LogFontRecord big = temper->m_lfValue;
    big.lf.lfHeight = -24;
    font->SetFontValue(big);
    temper->OnPropertyValueChanged(font);
    EXPECT_EQ(temper->m_lfValue.lf.lfHeight, -24);
}

TEST_F(ClockDateAreas, BorderBlockLeadsTheBodyOnSeries2Only)
{
    // Two models of different series. The checks below depend on the series the area reports, not
    // on the model number.
    for (int model : {41, 16}) {
        ScreenFixture f(model, 480, 64, 1);
        auto* temper = f.Add(new CLedTemperObj(QStringLiteral("温度1")), 0, 0, 64, 32);
        temper->m_bBorder = 1;
        CLedCardBuffer border;
        // The expected block is made by the border writer itself with the same arguments 1, 0, 16
        // as the compile below. The test is about where the block stands, not about its bytes.
        CLedAreaCardWriter::WriteBorderBlock(border, temper->m_border, 1, 0, 16, temper->GetCardSeries());
        CLedCardBuffer buf;
        temper->BuildCardData(buf, 1, 0, 16);
        ASSERT_FALSE(buf.Failed());
        if (temper->GetCardSeries() == 2) {
            ASSERT_GT(border.Size(), 0);
            EXPECT_EQ(buf.Data().left(border.Size()), border.Data());
            EXPECT_EQ(uint8_t(buf.Data().at(border.Size())), 0xFF); // then the fixed-text record
        } else {
            // The border is switched on here too, but off series 2 the body begins at once with
            // the fixed-text record. The cast is needed because at() returns a char, which may be
            // signed and would then compare as -1.
            EXPECT_EQ(uint8_t(buf.Data().at(0)), 0xFF);
        }
    }
}

// Card data of the date, count-down and sensor areas: part records, glyph sets and the
// bodies, against bytes written from the record tables with a fixed metric.
#include "FakeMetric.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedDateCardWriter.h"
#include "carddata/LedPartCardWriter.h"
#include "carddata/LedSensorCardWriter.h"
#include "carddata/LedTimeCardWriter.h"
#include "platform/StringTable.h"

#include <QSize>
#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

std::string Hex(const QByteArray& b)
{
    return b.toHex(' ').toStdString();
}

QByteArray U16(int v)
{
    return Bytes({v & 0xFF, (v >> 8) & 0xFF});
}

QByteArray U32(uint32_t v)
{
    return U16(int(v & 0xFFFF)) + U16(int(v >> 16));
}

// The record of a glyph drawn by the fake metric (8 pixels a character but W 20, i 5 and
// B 4, each drawn as a block one pixel narrower) at height h, width padded to 16, packed as
// one plane: a lit pixel is a 0 bit; series 1 and 2 swap the bytes of each pair.
QByteArray BlockGlyph(const QString& text, int h, int series)
{
    QList<bool> lit;
    for (const QChar c : text) {
        const int w = c == u'W' ? 20 : c == u'i' ? 5 : c == u'B' ? 4 : 8;
        for (int k = 0; k < w; ++k)
            lit.append(k < w - 1);
    }
    const int cx = int(lit.size());
    const int p = (cx + 15) / 16 * 16;
    QByteArray row(p / 8, char(0xFF));
    for (int x = 0; x < cx; ++x) {
        if (lit[x])
            row[x / 8] = char(uint8_t(row[x / 8]) & ~(0x80 >> (x % 8)));
    }
    if (series != 0) {
        for (int k = 0; k + 1 < row.size(); k += 2)
            std::swap(row[k], row[k + 1]);
    }
    QByteArray b = U16(cx) + U16(p) + U16(h);
    for (int r = 0; r < h; ++r)
        b += row;
    return b;
}

// A glyph set as the Part gives it: the offset table on series 1 and 2 (record position
// minus 2, the body starting at `bodyAt` behind two leading bytes), then the records.
QByteArray GlyphSet(const QStringList& texts, int h, int series, int bodyAt)
{
    QByteArray records;
    QByteArray table;
    const int tableSize = series == 0 ? 0 : 4 * int(texts.size());
    for (const QString& text : texts) {
        table += U32(uint32_t(bodyAt + tableSize + records.size() - 2));
        records += BlockGlyph(text, h, series);
    }
    return (series == 0 ? QByteArray() : table) + records;
}

QStringList Digits()
{
    QStringList d;
    for (char c = '0'; c <= '9'; ++c)
        d.append(QString(QLatin1Char(c)));
    return d;
}

class PartBody : public ::testing::Test
{
protected:
    void SetUp() override { StringTable::ResetToBuiltin(); }
    FakeMetric metric{2};
};

} // namespace

TEST_F(PartBody, PartRecordsClampAndAlign)
{
    struct Case
    {
        const char* what;
        tagPartRect rect;
        int cardX, areaY, maxW, maxH, align;
        QByteArray want;
    };
    auto rect = [](int w, int h, int l, int t) { return tagPartRect{w, h, l, t}; };
    const Case cases[] = {
        {"x 0: alignment bytes A and w mod A", rect(40, 16, 0, 0), 0, 0, 0, 0, 16,
         Bytes({3, 1, 0, 0, 0, 0, 40, 0, 16, 0, 16, 8})},
        {"right edge on a word gives A", rect(27, 16, 5, 0), 0, 0, 0, 0, 16,
         Bytes({3, 1, 5, 0, 0, 0, 27, 0, 16, 0, 11, 16})},
        {"left of card x 0 is sent at 0", rect(20, 8, -12, -3), 4, 2, 0, 0, 8,
         Bytes({3, 1, 0, 0, 0, 0, 20, 0, 8, 0, 8, 4})},
        {"wider than the area is limited", rect(200, 20, 0, 0), 0, 0, 148, 16, 16,
         Bytes({3, 1, 0, 0, 0, 0, 148, 0, 16, 0, 16, 4})},
        {"card x and area y are added", rect(10, 16, 3, 4), 100, 16, 0, 0, 16,
         Bytes({3, 1, 103, 0, 20, 0, 10, 0, 16, 0, 9, 1})},
    };
    for (const Case& c : cases) {
        CLedCardBuffer buf;
        EXPECT_TRUE(CLedPartCardWriter::WritePartRecord(buf, 3, 1, c.rect, c.cardX, c.areaY, c.maxW, c.maxH,
                                                        c.align));
        EXPECT_EQ(Hex(buf.Data()), Hex(c.want)) << c.what;
    }
}

TEST_F(PartBody, LayoutMeasuresEachShownPart)
{
    const FakeMetric tall(16);
    const QList<CLedPartCardWriter::PartText> parts = {
        {QStringLiteral("ab"), &metric, true},
        {QStringLiteral("xyz"), &tall, false},
        {QStringLiteral("W"), &tall, true},
    };
    auto line = CLedPartCardWriter::Layout(parts, false, 100, 20, 1);
    EXPECT_EQ(line[0], (tagPartRect{16, 2, 1, 9})); // centred in the inner height 18
    EXPECT_EQ(line[1], (tagPartRect{}));            // not shown
    EXPECT_EQ(line[2], (tagPartRect{20, 16, 17, 2}));
    // A centred line: T = 1 + 16 + 20 = 37 fits the inner width 98, so it starts at 1 + 49 - 18.
    auto centred = CLedPartCardWriter::Layout(parts, false, 100, 20, 1, true);
    EXPECT_EQ(centred[0], (tagPartRect{16, 2, 32, 9}));
    EXPECT_EQ(centred[2], (tagPartRect{20, 16, 48, 2}));
    // Too wide for the inner width: it starts at the border.
    auto wide = CLedPartCardWriter::Layout(parts, false, 30, 20, 1, true);
    EXPECT_EQ(wide[0].m_nLeft, 1);
    // Several lines: each centred in the inner width, spread by the gap (18 - 2 x 16) / 1 = -14
    // measured with the last part's height.
    auto lines = CLedPartCardWriter::Layout(parts, true, 100, 20, 1);
    EXPECT_EQ(lines[0], (tagPartRect{16, 2, 42, 1}));
    EXPECT_EQ(lines[2], (tagPartRect{20, 16, 40, 3}));
    // One shown part on several lines has no gap.
    const QList<CLedPartCardWriter::PartText> one = {{QStringLiteral("ab"), &metric, true}};
    EXPECT_EQ(CLedPartCardWriter::Layout(one, true, 40, 20, 2)[0], (tagPartRect{16, 2, 12, 2}));
    int w = 0, h = 0;
    CLedPartCardWriter::ContentSize(parts, false, &w, &h);
    EXPECT_EQ(QSize(w, h), QSize(36, 16));
    CLedPartCardWriter::ContentSize(parts, true, &w, &h);
    EXPECT_EQ(QSize(w, h), QSize(20, 18));
}

TEST_F(PartBody, GlyphSetCarriesOffsetsOnPacketSeries)
{
    const QList<CLedPartCardWriter::Glyph> glyphs = {
        {QStringLiteral("0"), &metric}, {QStringLiteral("星期"), &metric}, {QStringLiteral("Mon"), &metric}};
    for (int series : {0, 1, 2}) {
        CLedCardBuffer buf;
        buf.PutU16(0); // the two leading bytes of the second buffer
        ASSERT_TRUE(CLedPartCardWriter::WriteGlyphSet(buf, glyphs, 16, series));
        EXPECT_EQ(
            Hex(buf.Data().mid(2)),
            Hex(GlyphSet({QStringLiteral("0"), QStringLiteral("星期"), QStringLiteral("Mon")}, 2, series, 2)))
            << series;
    }
}

TEST_F(PartBody, DateBodyOnSeries0)
{
    CLedDateCardWriter::Params p;
    p.width = 148;
    p.height = 16;
    p.series = 0;
    p.sample = COleDateTime(2013, 5, 6, 7, 8, 9);
    const FakeMetric tall(16);
    CLedCardBuffer buf;
    ASSERT_TRUE(CLedDateCardWriter::WriteBody(buf, p, {&metric, &metric, &tall, &tall}));
    // "2013年05月06日" and the blank before the time (12 characters, 96 pixels), then "07时08分09秒"
    // (72 pixels): 168 pixels are wider than the area, so the line starts at the left edge.
    const QByteArray prefix = Bytes({0xFF, 0, 0,  0,   0, 0, 0,  0, 0,  0, 16, 16, // fixed text
                                     1,    0, 0,  0,   7, 0, 96, 0, 2,  0, 16, 16, // date, format 0
                                     0xFF, 0, 0,  0,   0, 0, 0,  0, 0,  0, 16, 16, // weekday
                                     1,    0, 96, 0,   0, 0, 72, 0, 16, 0, 16, 8,  // time, format 0
                                     0xFF, 0, 0,  0x24});
    EXPECT_EQ(Hex(buf.Data().left(52)), Hex(prefix));
    // Digits, four signs, 年 月 日, 星期, 周, 时 分 秒, 一 to 六, 日, Mon to Sun.
    const QStringList chars =
        Digits() + QString::fromUtf8("/ - : . 年 月 日 星期 周 时 分 秒 一 二 三 四 五 六 日 Mon Tue "
                                     "Wed Thu Fri Sat Sun")
                       .split(u' ');
    ASSERT_EQ(chars.size(), 36);
    EXPECT_EQ(Hex(buf.Data().mid(52)), Hex(GlyphSet(chars, 2, 0, 52)));
}

TEST_F(PartBody, DateBodyCodesFixedTextAndTableOnSeries1)
{
    CLedDateCardWriter::Params p;
    p.width = 64;
    p.height = 16;
    p.series = 1;
    p.fixedText = true;
    p.fixedTextStr = QStringLiteral("WiB");
    p.fixedTextColor = 2;
    p.showDate = false;
    p.showWeek = true;
    p.weekFormat = 1; // "Mon" is sent as 2
    p.weekColor = 1;
    p.timeFormat = 3; // "HH:mm" is sent as 4
    p.timeDiff = true;
    p.timeDiffSign = 1;
    p.timeDiffHours = 30;   // beyond the items' range: sent as 24
    p.timeDiffMinutes = 75; // sent as 60
    p.sample = COleDateTime(2013, 5, 6, 7, 8, 9);
    CLedCardBuffer buf;
    buf.PutU16(0);
    ASSERT_TRUE(CLedDateCardWriter::WriteBody(buf, p, {&metric, &metric, &metric, &metric}));
    const QByteArray& d = buf.Data();
    EXPECT_EQ(uint8_t(d[2]), 1);
    EXPECT_EQ(uint8_t(d[3]), 2);
    EXPECT_EQ(uint8_t(d[14]), 0xFF); // date hidden
    EXPECT_EQ(uint8_t(d[26]), 2);
    EXPECT_EQ(uint8_t(d[27]), 1);
    EXPECT_EQ(uint8_t(d[38]), 4);
    EXPECT_EQ(Hex(d.mid(50, 4)), Hex(Bytes({1, 24, 60, 0x25})));
    // 37 offsets, the first the position right after the table minus 2.
    EXPECT_EQ(Hex(d.mid(54, 4)), Hex(U32(54 + 4 * 37 - 2)));
    // The last glyph is the whole fixed text in its font: 20 + 5 + 4 = 29 pixels, padded to 32.
    const QByteArray last = U16(29) + U16(32) + U16(2);
    EXPECT_EQ(Hex(d.mid(d.size() - 4 * 2 - 6, 6)), Hex(last));
}

TEST_F(PartBody, CountDownUnitByte)
{
    CLedTimeCardWriter::Params p;
    p.now = COleDateTime(2013, 5, 6, 7, 8, 9);
    struct Case
    {
        const char* what;
        COleDateTime target;
        bool days, hours, minutes, seconds;
        int want;
    };
    const Case cases[] = {
        {"past", COleDateTime(2013, 5, 6, 7, 7, 9), true, true, true, true, 0x0F},
        {"equal", p.now, true, true, true, true, 0x0F},
        {"future", COleDateTime(2013, 5, 7, 7, 8, 9), true, true, true, true, 0x8F},
        {"future, days and seconds", COleDateTime(2013, 5, 7, 7, 8, 9), true, false, false, true, 0x89},
        {"invalid", COleDateTime(41400.0, COleDateTime::invalid), false, true, false, false, 0x84},
        {"null", COleDateTime(0.0, COleDateTime::null), false, false, false, false, 0x80},
    };
    for (const Case& c : cases) {
        p.target = c.target;
        p.showDays = c.days;
        p.showHours = c.hours;
        p.showMinutes = c.minutes;
        p.showSeconds = c.seconds;
        EXPECT_EQ(CLedTimeCardWriter::UnitByte(p), c.want) << c.what;
    }
}

TEST_F(PartBody, CountDownTargetInBcdBySeries)
{
    struct Case
    {
        int series;
        COleDateTime target;
        QByteArray wantTarget;
        QByteArray wantAfter; // count byte and what follows it before the glyphs
    };
    const Case cases[] = {
        {0, COleDateTime(2013, 12, 31, 23, 58, 59), Bytes({0x59, 0x58, 0x23, 0x31, 0x12, 0x13}), Bytes({15})},
        {1, COleDateTime(2013, 12, 31, 23, 58, 59), Bytes({0x59, 0x58, 0x23, 0x31, 0x12, 0x43}),
         Bytes({15, 0})},
        {2, COleDateTime(2069, 1, 2, 3, 4, 5), Bytes({5, 4, 3, 2, 1, 0x99}), Bytes({15, 0})},
        {1, COleDateTime(0.0, COleDateTime::invalid), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         Bytes({15, 0})},
    };
    for (const Case& c : cases) {
        CLedTimeCardWriter::Params p;
        p.series = c.series;
        p.target = c.target;
        p.now = COleDateTime(2014, 1, 1, 0, 0, 0);
        p.dayUnit = QStringLiteral("D");
        p.hourUnit = QStringLiteral("HH");
        p.minuteUnit = QStringLiteral("M");
        p.secondUnit = QStringLiteral("S");
        CLedCardBuffer buf;
        buf.PutU16(0);
        ASSERT_TRUE(CLedTimeCardWriter::WriteBody(buf, p, {&metric, &metric})) << c.series;
        const QByteArray& d = buf.Data();
        EXPECT_EQ(Hex(d.mid(26, 6)), Hex(c.wantTarget)) << c.series;
        EXPECT_EQ(Hex(d.mid(32, c.wantAfter.size())), Hex(c.wantAfter)) << c.series;
        const int bodyAt = 32 + int(c.wantAfter.size());
        const QStringList chars = Digits() + QStringList{"-", "D", "HH", "M", "S"};
        EXPECT_EQ(Hex(d.mid(bodyAt)), Hex(GlyphSet(chars, 2, c.series, bodyAt))) << c.series;
    }
}

TEST_F(PartBody, CountDownRefusesTargetsOutsideTheBcdYears)
{
    for (const auto& [series, year] :
         {std::pair{0, 2100}, std::pair{0, 1999}, std::pair{1, 2070}, std::pair{2, 1969}}) {
        CLedTimeCardWriter::Params p;
        p.name = QStringLiteral("倒计时1");
        p.series = series;
        p.target = COleDateTime(year, 1, 1, 0, 0, 0);
        CLedCardBuffer buf;
        EXPECT_FALSE(CLedTimeCardWriter::WriteBody(buf, p, {&metric, &metric}));
        EXPECT_EQ(buf.Status(), CLedTimeCardWriter::kStatusTargetOutOfRange);
        EXPECT_TRUE(buf.StatusText().contains(QStringLiteral("倒计时1")));
        EXPECT_EQ(buf.Size(), 0);
    }
}

TEST_F(PartBody, SensorKindsDifferByTheirTable)
{
    using K = CLedSensorCardWriter;
    struct Case
    {
        const char* what;
        K::Kind kind;
        int series, unit, model, channel;
        bool fixed;
        int unitCode, sensorByte;
        QStringList glyphs; // after the digits
    };
    const Case cases[] = {
        {"temperature", K::Temperature, 0, 0, 0, 0, false, 1, 1, QStringList{"-", "+", "℃", "℉", " "}},
        {"temperature, channel 2, series 0", K::Temperature, 0, 0, 0, 1, false, 1, 1,
         QStringList{"-", "+", "℃", "℉", " "}},
        {"temperature, channel 2, series 1", K::Temperature, 1, 0, 0, 1, false, 1, 0x11,
         QStringList{"-", "+", "℃", "℉", " "}},
        {"Fahrenheit, model II, fixed text", K::Temperature, 2, 1, 1, 0, true, 2, 2,
         QStringList{"-", "+", "℃", "℉", " ", "ab"}},
        {"humidity", K::Humidity, 0, 0, 0, 0, false, 1, 1, QStringList{"%RH", " "}},
        {"humidity, model II, fixed text", K::Humidity, 1, 0, 1, 0, true, 1, 2,
         QStringList{"%RH", " ", "ab"}},
        {"noise", K::Noise, 0, 0, 0, 0, false, 1, 1, QStringList{".", "dB"}},
        {"noise, fixed text", K::Noise, 2, 0, 0, 0, true, 1, 1, QStringList{".", "dB", "ab"}},
    };
    for (const Case& c : cases) {
        K::Params p;
        p.kind = c.kind;
        p.series = c.series;
        p.unit = c.unit;
        p.sensorModel = c.model;
        p.channel = c.channel;
        p.fixedText = c.fixed;
        p.fixedTextStr = QStringLiteral("ab");
        p.valueColor = 1;
        CLedCardBuffer buf;
        buf.PutU16(0);
        ASSERT_TRUE(K::WriteBody(buf, p, {&metric, &metric})) << c.what;
        const QByteArray& d = buf.Data();
        EXPECT_EQ(uint8_t(d[2]), c.fixed ? 1 : 0xFF) << c.what;
        EXPECT_EQ(uint8_t(d[14]), c.unitCode) << c.what;
        EXPECT_EQ(uint8_t(d[15]), 1) << c.what;
        EXPECT_EQ(uint8_t(d[26]), c.sensorByte) << c.what;
        EXPECT_EQ(uint8_t(d[27]), 10 + c.glyphs.size()) << c.what;
        EXPECT_EQ(Hex(d.mid(28)), Hex(GlyphSet(Digits() + c.glyphs, 2, c.series, 28))) << c.what;
    }
    EXPECT_EQ(K::ValueGlyphTexts(K::Temperature).mid(10),
              (QList<QString>{QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("℃"),
                              QStringLiteral("℉"), QStringLiteral(" ")}));
    EXPECT_EQ(K::ValueGlyphTexts(K::Humidity).mid(10),
              (QList<QString>{QStringLiteral("%RH"), QStringLiteral(" ")}));
    EXPECT_EQ(K::ValueGlyphTexts(K::Noise).mid(10),
              (QList<QString>{QStringLiteral("."), QStringLiteral("dB")}));
}

// The texts the previews draw in the value parts: the count with every unit in two digits at
// least, and the fixed sensor samples (the layout keeps room for the card's own readings).
TEST_F(PartBody, PreviewTextsOfTheCountAndTheSensors)
{
    struct Count
    {
        qint64 seconds; // target less now
        bool days, hours;
        const char16_t* want;
    };
    const Count counts[] = {
        {93784, true, true, u"01天02小时03分04秒"},
        {93784, false, false, u"1563分04秒"},
        {-90, false, false, u"01分30秒"},
        {3, true, true, u"00天00小时00分03秒"},
    };
    for (const Count& c : counts) {
        CLedTimeCardWriter::Params p;
        p.now = COleDateTime(2013, 5, 6, 7, 8, 9);
        p.target = COleDateTime::FromQDateTime(p.now.ToQDateTime().addSecs(c.seconds));
        p.showDays = c.days;
        p.showHours = c.hours;
        p.dayUnit = QStringLiteral("天");
        p.hourUnit = QStringLiteral("小时");
        p.minuteUnit = QStringLiteral("分");
        p.secondUnit = QStringLiteral("秒");
        EXPECT_EQ(CLedTimeCardWriter::ValueText(p), QString::fromUtf16(c.want)) << c.seconds;
    }

    using K = CLedSensorCardWriter;
    struct Sample
    {
        K::Kind kind;
        int unit;
        const char16_t* want;
    };
    const Sample samples[] = {
        {K::Temperature, 0, u" 20℃"},
        {K::Temperature, 1, u" 20℉"},
        {K::Humidity, 0, u"%RH  "},
        {K::Noise, 0, u"60.0dB"},
    };
    for (const Sample& c : samples) {
        K::Params p;
        p.kind = c.kind;
        p.unit = c.unit;
        EXPECT_EQ(K::SampleText(p), QString::fromUtf16(c.want)) << c.kind << " " << c.unit;
        // Every sign of the sample has its glyph, so the card could draw it too.
        QString rest = K::SampleText(p);
        const QList<QString> glyphs = K::ValueGlyphTexts(c.kind);
        while (!rest.isEmpty()) {
            qsizetype longest = 0;
            for (const QString& g : glyphs)
                if (rest.startsWith(g))
                    longest = std::max(longest, g.size());
            ASSERT_GT(longest, 0) << rest.toStdString();
            rest.remove(0, longest);
        }
    }
}

TEST_F(PartBody, GlyphWordsFollowTheCurrentLanguage)
{
    CLedDateCardWriter::Params p;
    const auto glyphs = CLedDateCardWriter::Glyphs(p, {&metric, &metric, &metric, &metric});
    ASSERT_EQ(glyphs.size(), 36);
    EXPECT_EQ(glyphs[14].text, QStringLiteral("年"));
    EXPECT_EQ(glyphs[17].text, QStringLiteral("星期"));
    EXPECT_EQ(glyphs[28].text, QStringLiteral("日"));
    EXPECT_EQ(glyphs[35].text, QStringLiteral("Sun"));
}

namespace {

// A metric of huge characters that counts what it is asked to draw.
class HugeMetric : public CLedTextMetric
{
public:
    HugeMetric(int width, int height) : m_width(width), m_height(height) {}
    int CharWidth(char32_t) const override { return m_width; }
    int Height() const override { return m_height; }
    void Draw(QPainter&, int, int, const QString&) const override { ++draws; }
    mutable int draws = 0;

private:
    int m_width, m_height;
};

} // namespace

TEST_F(PartBody, GlyphSetsThatCannotFitAreRefusedBeforeAnyGlyphIsDrawn)
{
    // A fixed text of 20 "W" in a 4096-pixel font: 1.3 GB of glyph image to draw, refused
    // from its measured size; a glyph wider than its 16-bit field is refused too, however
    // small its bit plane.
    struct Case
    {
        const char* name;
        int width, height;
        qsizetype limit;
    };
    const Case cases[] = {
        {"huge font", 3800, 4096, CLedCardBuffer::kPayloadSize},
        {"wider than 16 bits", 4000, 1, CLedCardBuffer::kPayloadSize},
        {"one byte short", 8, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HugeMetric huge(c.width, c.height);
        const QList<CLedPartCardWriter::Glyph> glyphs = {{QStringLiteral("0"), &metric},
                                                         {QString(20, u'W'), &huge}};
        for (const int series : {0, 1}) {
            CLedCardBuffer buf(c.limit);
            if (c.limit == 0) {
                // Exactly the set's size fits; one byte less does not.
                const qint64 need = CLedPartCardWriter::GlyphSetSize(glyphs, 16, series);
                ASSERT_GT(need, 0);
                CLedCardBuffer fits(need);
                EXPECT_TRUE(CLedPartCardWriter::WriteGlyphSet(fits, glyphs, 16, series));
                EXPECT_EQ(fits.Size(), need);
                buf.SetLimit(need - 1);
                huge.draws = 0;
            }
            EXPECT_FALSE(CLedPartCardWriter::WriteGlyphSet(buf, glyphs, 16, series));
            EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusDataTooLarge);
            EXPECT_EQ(buf.Size(), 0);
            EXPECT_EQ(huge.draws, 0);
        }
    }

    // Through a whole date body: the part records are written, the glyphs never drawn.
    const HugeMetric huge(3800, 4096);
    CLedDateCardWriter::Params p;
    p.fixedText = true;
    p.fixedTextStr = QString(20, u'W');
    p.width = 64;
    p.height = 16;
    CLedCardBuffer buf;
    EXPECT_FALSE(CLedDateCardWriter::WriteBody(buf, p, {&huge, &metric, &metric, &metric}));
    EXPECT_EQ(buf.Status(), CLedCardBuffer::kStatusDataTooLarge);
    EXPECT_EQ(huge.draws, 0);
}

// Every area kind's design view against its compiled card data read back as a card reads it: the
// preview shows what the card will show, on series 0 and 2, with and without a border, and in the
// LED colours of one-colour, two-colour and colour-swapped screens.
#include "CardDecode.h"
#include "carddata/LedCardBuffer.h"
#include "carddata/LedDateCardWriter.h"
#include "carddata/LedFontMetric.h"
#include "carddata/LedPixelPacker.h"
#include "carddata/LedSensorCardWriter.h"
#include "carddata/LedTimeCardWriter.h"
#include "designer/LedAreaScreen.h"
#include "designer/LedClockLikeScreen.h"
#include "designer/LedClockScreen.h"
#include "designer/LedScreen.h"
#include "model/LedAviFileObj.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedPicObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "model/LedVideoObj.h"
#include "model/SensorAreaSupport.h"
#include "platform/ColorIndex.h"
#include "tables/GridCtrl.h"

#include <QFile>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kColorMode = 1; // double colour: red, green and yellow survive the packing
// The same alignment goes into the compile and into the unpacking, so the padding at the end of a
// pixel row is skipped as it was written. A row of 8 one-colour pixels, for example, takes 16
// bits, or two bytes.
constexpr int kAlign = 16;

// A 480 x 64 screen of the series showing one program with one area.
struct OneArea
{
    // Members are destroyed in reverse order, so the view goes before the program and the screen
    // it shows. Keep the screen and the program declared ahead of the view.
    CLedScreenObj screen{QStringLiteral("s"), 480, 64};
    std::unique_ptr<CLedProgramObj> program = std::make_unique<CLedProgramObj>(QStringLiteral("p"));
    QScrollArea view;
    // The scroll area takes ownership through setWidget in the constructor, so the surface is not
    // deleted here.
    CLedScreen* surface = new CLedScreen;
    CLedAreaObj* area = nullptr;
    int colorMode = kColorMode; // how the compile packs (the screen's colour type)
    int colorSwap = 0;

    // The area arrives as a raw pointer from new and is put into the program's list. Nothing in
    // the tests deletes it, and a fresh one is made for each OneArea.
    OneArea(int series, CLedAreaObj* a, int x, int y, int w, int h, bool border)
    {
        // The series follows from a card model: 5 for series 0 and 40 for any other argument, so 1
        // and 2 give the same screen. Series() reads back what the model produced, and the readers
        // go by that value.
        screen.SetCardModel(series == 0 ? 5 : 40);
        // Red and green is the starting point. Tests for other screens overwrite it after
        // construction and before Show().
        screen.m_nColorType = 1;
        program->SetScreen(&screen);
        view.setWidget(surface);
        surface->SetScreenSize(480, 64);
        area = a;
        a->m_nX = x;
        a->m_nY = y;
        a->m_nWidth = w;
        a->m_nHeight = h;
        // The border's kind and index are set in both cases; this flag alone switches it on or
        // off.
        a->m_bBorder = border ? 1 : 0;
        a->m_border.m_nKind = BORDER_SINGLE;
        a->m_border.m_nIndexSingle = 6; // three pixels thick
        program->m_areas.AddHead(a);
        a->SetProgram(program.get());
    }
    // Takes the program off the surface while both still exist; the members are destroyed after
    // this body has run.
    ~OneArea() { surface->SetProgram(nullptr); }

    // Showing is a step of its own, so a test can still change the screen and the area after
    // construction. What changes after this call, such as a new play-list entry, needs
    // RefreshContent() on the returned window before pictures are compared.
    CLedAreaScreen* Show()
    {
        surface->SetProgram(program.get());
        return surface->WindowOf(area);
    }
    int Series() const { return screen.m_nCardSeries; }
    int Border() const { return area->ContentBorder(); }
    // Describes the packing with the same colour mode, alignment, series and swap that Compile()
    // hands to BuildCardData. If the two drift apart, the pixels are read back wrongly although
    // the card data is right.
    PackedLayout Layout() const
    {
        PackedLayout l;
        l.colorMode = colorMode;
        l.align = kAlign;
        l.series = Series();
        l.colorSwap = colorSwap != 0;
        return l;
    }
    // The body as the compile builds it, read from its start.
    CardReader Compile() const
    {
        CLedCardBuffer buf;
        area->BuildCardData(buf, colorMode, colorSwap, kAlign);
        // A failed compile is reported but does not stop here, because a function with a return
        // value cannot use the ASSERT macros. The body readers then run on whatever data there is.
        EXPECT_FALSE(buf.Failed()) << buf.StatusText().toStdString();
        return CardReader{buf.Data()};
    }
    // What the card shows: black, then the border strips when the card receives them.
    QImage Expected(CardReader& r) const
    {
        QImage out(area->m_nWidth, area->m_nHeight, QImage::Format_RGB32);
        out.fill(Qt::black);
        // On series 0 the strips are not read from the body, so the band stays black in the
        // expected picture and Compare() leaves it out.
        if (Series() == 2 && area->m_bBorder) {
            // This moves the reader, so Expected() has to run right after Compile() and before the
            // content is read. Otherwise the content readers would take the border block for a
            // frame count or a part record.
            r.at += 4; // colour, speed, mode, direction
            out = ReadBorderBlock(r, area->m_nWidth, area->m_nHeight, area->m_border.GetTileLength(),
                                  area->m_border.GetThickness(), Layout());
        }
        return out;
    }
    // The part of the area left to the content, in area coordinates. With a border of 3 pixels, a
    // 96 x 32 area leaves 90 x 26 pixels starting at (3, 3).
    QRect Inner() const
    {
        const int b = Border();
        return QRect(b, b, area->m_nWidth - 2 * b, area->m_nHeight - 2 * b);
    }
};

// The design view (without its dotted frame) against the expected picture: the inner area always,
// the border band too where the card receives the border.
void Compare(OneArea& f, CLedAreaScreen* w, const QImage& expected)
{
    // A fatal assertion returns from this helper alone; the calling test goes on.
    ASSERT_NE(w, nullptr);
    const QImage shown = w->ContentPicture();
    // Equal sizes are a precondition of the pixel loops below, which index both pictures with the
    // same coordinates.
    ASSERT_EQ(shown.size(), expected.size());
    QString where;
    EXPECT_EQ(DifferingPixels(shown, expected, f.Inner(), &where), 0) << "inner:" << where.toStdString();
    // Two black pictures would match as well. Counting the lit pixels makes the test fail when
    // nothing was drawn, and also when a body reader gave up early and left the expected picture
    // black.
    int lit = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = f.Inner().top(); y <= f.Inner().bottom(); ++y)
        for (int x = f.Inner().left(); x <= f.Inner().right(); ++x)
            lit += LedCode(expected.pixel(x, y)) != 0;
    EXPECT_GT(lit, 0) << "the content shows something";
    if (f.Series() == 2 && f.area->m_bBorder) {
        where.clear();
        EXPECT_EQ(DifferingPixels(shown, expected, QRect(0, 0, expected.width(), expected.height()), &where),
                  0)
            << "border:" << where.toStdString();
    }
}

// Runs a check for series 0 and 2, with and without border.
void ForEachSetting(const std::function<void(int series, bool border)>& check)
{
    // Four runs: series 0 without and with a border, then series 2 likewise. An ASSERT inside the
    // check leaves that one run, and the remaining settings are still tested.
    for (int series : {0, 2}) {
        for (bool border : {false, true}) {
            // The trace lives until the end of the loop body, so it names the setting in every
            // failure the check reports, including those from the helpers it calls.
            SCOPED_TRACE(testing::Message()
                         << "series " << series << (border ? " with" : " without") << " border");
            check(series, border);
        }
    }
}

// The first frame of a frame body (play list or text frames): count, then frame header and pixels.
void ReadFirstFrame(OneArea& f, CardReader& r, QImage& expected)
{
    // The frame count takes one byte on series 0 and two bytes on the other series. Reading the
    // wrong width would shift everything behind it.
    const int count = f.Series() == 0 ? r.U8() : r.U16();
    ASSERT_GT(count, 0);
    // Steps over the four bytes of the frame header, which are not checked here.
    r.at += 4;
    const QRect inner = f.Inner();
    // The unpacking gets the x position on the card, which is the area's card x plus the border,
    // while the picture it returns starts at its own (0, 0).
    const QImage frame =
        UnpackPixels(r, f.area->GetCardX() + f.Border(), inner.width(), inner.height(), f.Layout());
    ASSERT_FALSE(r.failed);
    // The temporary painter ends with this statement, so the picture is free to be read or painted
    // again afterwards.
    QPainter(&expected).drawImage(inner.topLeft(), frame);
}

// One moment for the whole test run: the static is set at the first call and later calls return
// the same value. The view, the count-down target and the expected texts all use it, so a second
// passing between two steps cannot make them differ.
QDateTime Fixed()
{
    static const QDateTime t = QDateTime::currentDateTime();
    return t;
}

// Passes the function itself as the window's clock. Windows that show no time, and a null pointer,
// fail the cast and are left alone, so the call fits any kind of area.
void FixClock(CLedAreaScreen* w)
{
    if (auto* c = dynamic_cast<CLedClockLikeScreen*>(w))
        c->SetClock(Fixed);
}

// Writes a 40 x 20 picture with red at the top left, green at the bottom right and yellow over
// both in the middle; the other two corners stay black. Yellow is painted last and covers x 10 to
// 29 and y 5 to 14. The directory must outlive the use of the path, since QTemporaryDir removes
// its files when destroyed.
QString WritePicture(const QTemporaryDir& dir)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.fillRect(0, 0, 20, 10, Qt::red);
    p.fillRect(20, 10, 20, 10, Qt::green);
    p.fillRect(10, 5, 20, 10, Qt::yellow);
    // The painter has to finish before the picture is saved.
    p.end();
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    img.save(path);
    return path;
}

} // namespace

// Show, Compile, Expected, read the content, Compare: the other tests built on ForEachSetting keep
// this order too. The reader runs through the body once from front to back, so the border must be
// taken off before the content.
TEST(PreviewIsTheCard, TextAndDynamicText)
{
    ForEachSetting([](int series, bool border) {
        auto* text = new CLedTextObj(QStringLiteral("t"), series);
        text->m_strText = QStringLiteral("Korvelantis 0123");
        text->m_nColorIndex = 2;
        OneArea f(series, text, 8, 4, 96, 32, border);
        CLedAreaScreen* w = f.Show();
        CardReader r = f.Compile();
        QImage expected = f.Expected(r);
        ReadFirstFrame(f, r, expected);
        Compare(f, w, expected);
    });
    ForEachSetting([](int series, bool border) {
        auto* dyn = new CLedDymanicObj(QStringLiteral("d"));
        dyn->m_strText = QStringLiteral("Dynamic 42");
        dyn->m_nColorIndex = 1;
        OneArea f(series, dyn, 16, 0, 80, 32, border);
        CLedAreaScreen* w = f.Show();
        CardReader r = f.Compile();
        QImage expected = f.Expected(r);
        ReadFirstFrame(f, r, expected);
        Compare(f, w, expected);
    });
}

// No card data is involved here. The frame is drawn over ContentPicture() with the pen and
// rectangle given below, and Picture() must equal the result exactly, which ties the two pictures
// of the window together.
TEST(PreviewIsTheCard, DesignViewIsTheContentUnderItsDottedFrame)
{
    // The dotted frame two pixels wide lies over the lit content, in the area's design colour, at
    // sizes whose dots end differently on each edge.
    for (const QSize size : {QSize(96, 32), QSize(37, 19), QSize(8, 8)}) {
        auto* text = new CLedTextObj(QStringLiteral("t"), 1);
        text->m_strText = QStringLiteral("Korvelantis 0123");
        text->m_nColorIndex = 3;
        OneArea f(1, text, 8, 4, size.width(), size.height(), false);
        CLedAreaScreen* w = f.Show();
        ASSERT_NE(w, nullptr);
        QImage expected = w->ContentPicture();
        {
            // The inner scope ends the painter before the picture is compared.
            QPainter p(&expected);
            p.setPen(QPen(ColorRefToQColor(text->m_crDesign), 2, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(0, 0, size.width(), size.height()));
        }
        EXPECT_EQ(w->Picture(), expected) << size.width() << "x" << size.height();
    }
}

TEST(PreviewIsTheCard, PicturesAnimationsAndDynamicPictures)
{
    // Declared outside the lambdas, so the written picture is still there for all runs.
    QTemporaryDir dir;
    const QString png = WritePicture(dir);
    // The macro must expand to a string literal, as it is joined with the rest of the path at
    // compile time. The fixture is then found from any working directory.
    const QString gif = QStringLiteral(KORV_SOURCE_DIR "/tests/richtext/fixtures/frames.gif");
    ForEachSetting([&](int series, bool border) {
        auto* pic = new CLedPicObj(QStringLiteral("pic"));
        OneArea f(series, pic, 32, 0, 64, 48, border);
        CLedAreaScreen* w = f.Show();
        pic->AddFileItem(png, nullptr, 0);
        // The entry was added after the window appeared, so the window has to be told to rebuild
        // its content.
        w->RefreshContent();
        CardReader r = f.Compile();
        QImage expected = f.Expected(r);
        ReadFirstFrame(f, r, expected);
        Compare(f, w, expected);
    });
    ForEachSetting([&](int series, bool border) {
        auto* video = new CLedVideoObj(QStringLiteral("anim"));
        OneArea f(series, video, 0, 0, 48, 40, border);
        CLedAreaScreen* w = f.Show();
        video->AddFileItem(gif, nullptr, 0);
        w->RefreshContent();
        // Makes sure the GIF was loaded as several frames. The comparison below looks at the first
        // frame alone and would not notice a missing animation.
        ASSERT_GT(video->m_fileList.GetAt(0)->m_previewFrames.GetCount(), 1);
        CardReader r = f.Compile();
        QImage expected = f.Expected(r);
        ReadFirstFrame(f, r, expected);
        Compare(f, w, expected);
    });
    ForEachSetting([&](int series, bool border) {
        auto* dyn = new CLedDymanicObj(QStringLiteral("dp"));
        // With this source kind the case fills the file list and leaves the text unset. The entry
        // goes in before Show(), so no refresh is needed.
        dyn->m_nSourceKind = 1;
        OneArea f(series, dyn, 100, 8, 64, 48, border);
        auto* item = new CLedFileItem(png, nullptr, series, 0);
        dyn->m_fileList.AddHead(item);
        CLedAreaScreen* w = f.Show();
        CardReader r = f.Compile();
        QImage expected = f.Expected(r);
        ReadFirstFrame(f, r, expected);
        Compare(f, w, expected);
    });
}

TEST(PreviewIsTheCard, ClockDialAndHands)
{
    ForEachSetting([](int series, bool border) {
        auto* clock = new CLedClockObj(QStringLiteral("c"));
        clock->m_strBackText = QStringLiteral("KV");
        clock->m_nHourPointRadius = 2;
        clock->m_nHourPointColor = 1;
        clock->m_nMinutePointRadius = 1;
        clock->m_nMinuteHandColor = 2;
        // The offset makes the card's hands differ from its own clock, so the three difference
        // bytes in the body are tested as well.
        clock->m_bTimeOffset = 1;
        clock->m_nOffsetHours = 3;
        OneArea f(series, clock, 200, 0, 64, 64, border);
        CLedAreaScreen* w = f.Show();
        FixClock(w);
        CardReader r = f.Compile();
        QImage expected = f.Expected(r);
        const int b = f.Border();
        CLedClockScreen::Hands h;
        // The centre is stored in card coordinates. Subtracting the area's origin brings it into
        // the picture, which starts at (0, 0).
        h.cx = r.U16() - f.area->GetCardX();
        h.cy = r.U16() - f.area->m_nY;
        h.radius = r.U16();
        h.secondColor = r.U8();
        h.secondWidth = r.U8();
        h.minuteColor = r.U8();
        h.minuteWidth = r.U8();
        h.hourColor = r.U8();
        h.hourWidth = r.U8();
        // Declarators are evaluated from left to right, so the three bytes are read in this order.
        // As arguments of one function call their order would not be guaranteed.
        const int sign = r.U8(), hours = r.U8(), minutes = r.U8();
        // Series other than 0 carry one more byte before the dial's pixels.
        if (series != 0)
            r.U8();
        const QRect inner = f.Inner();
        const QImage dial =
            UnpackPixels(r, f.area->GetCardX() + b, inner.width(), inner.height(), f.Layout());
        ASSERT_FALSE(r.failed);
        QPainter(&expected).drawImage(inner.topLeft(), dial);
        // The card turns the hands from its own clock, shifted by the difference it received.
        const qint64 shift = (qint64(hours) * 60 + minutes) * 60;
        // A sign of 0xFF means no difference, 1 turns the clock back and any other value turns it
        // forward. Three hours and no minutes give (3 * 60 + 0) * 60 = 10800 seconds. Adding them
        // to the full date and time before taking the time of day lets the result pass midnight.
        const QTime shown = Fixed().addSecs(sign == 0xFF ? 0 : sign == 1 ? -shift : shift).time();
        // The hands are drawn after the dial, on top of it, and from the bytes just read instead
        // of the clock object. A wrong width, colour or centre in the body therefore shows up as a
        // difference.
        CLedClockScreen::DrawHands(expected, inner, h, shown);
        Compare(f, w, expected);
    });
}

namespace {

// A part body: the records, then (after `skip` bytes and the count) the glyph set, composed with
// the texts of the parts at the fixed time.
void ComposeParts(OneArea& f, CardReader& r, QImage& expected, int records, int skip, bool packetPad,
                  const QList<CLedPartCardWriter::Glyph>& glyphs, bool fixedGlyph,
                  const std::function<QString(const PartRecord&, int index)>& textOf)
{
    QList<PartRecord> parts;
    for (int i = 0; i < records; ++i)
        parts.append(ReadPartRecord(r));
    // The number of bytes between the records and the count depends on the kind of body: the
    // callers pass 3 for dates, 6 for count-downs and 1 for sensors.
    r.at += skip;
    const int count = r.U8();
    // Count-down bodies have one more byte after the count on series other than 0.
    if (packetPad && f.Series() != 0)
        r.U8();
    // The decoded glyphs are matched with their texts by index, taken from the writer's own list.
    // A different count would pair bitmaps with the wrong texts, so the composing stops here.
    ASSERT_EQ(count, glyphs.size());
    const QList<DecodedGlyph> decoded = ReadGlyphSet(r, count, kAlign, f.Series());
    ASSERT_FALSE(r.failed);
    QStringList texts;
    for (const auto& g : glyphs)
        texts.append(g.text);
    // The last glyph is the picture of the fixed text and is kept apart from the shared ones. With
    // 12 glyphs, common holds 0 to 10 and fixed holds 11; part 0 looks in fixed and the other
    // parts in common.
    QList<int> common, fixed;
    for (int i = 0; i < count; ++i)
        (fixedGlyph && i == count - 1 ? fixed : common).append(i);
    // The parts are composed on a picture of the full area size, because their positions count
    // from the area's origin and not from the inner rectangle.
    QImage content(expected.size(), QImage::Format_RGB32);
    content.fill(Qt::black);
    for (int i = 0; i < records; ++i) {
        // Code 0xFF marks a part that is not shown. Its record still takes up an index, so the
        // index handed to textOf keeps its meaning for the parts after it.
        if (parts[i].code == 0xFF)
            continue;
        ComposePart(content, parts[i], f.area->GetCardX(), f.area->m_nY, textOf(parts[i], i), decoded, texts,
                    i == 0 ? fixed : common);
    }
    // Source and target are the same rectangle, so nothing is scaled and the border band already
    // in the expected picture is kept.
    QPainter(&expected).drawImage(f.Inner(), content, f.Inner());
}

} // namespace

TEST(PreviewIsTheCard, DateAndTime)
{
    for (bool multiLine : {false, true}) {
        ForEachSetting([&](int series, bool border) {
            auto* date = new CLedDateObj(QStringLiteral("d"));
            date->m_bMultiLine = multiLine;
            date->m_bFixedText = 1;
            date->m_strFixedText = QStringLiteral("Now");
            date->m_nFixedTextColor = 2;
            date->m_bShowWeek = 1;
            date->m_nWeekFormat = 1;
            date->m_nWeekColor = 1;
            date->m_nTimeFormat = 2;
            date->m_bTimeDiff = 1;
            date->m_nTimeDiffHours = 5;
            OneArea f(series, date, 0, 0, 240, 64, border);
            CLedAreaScreen* w = f.Show();
            FixClock(w);
            CardReader r = f.Compile();
            QImage expected = f.Expected(r);
            CLedDateCardWriter::Params p = date->GetCardParams(kAlign);
            // The sample time must be the view's fixed time, and it has to be set before
            // ShownTime(p) below derives the displayed time from the parameters.
            p.sample = COleDateTime::FromQDateTime(Fixed());
            // The four fonts are passed by address in the order fixed text, date, week, time. They
            // must live until the glyph list has been built.
            const CLedFontMetric fixedText(date->m_lfFixedText.lf), font(date->m_lfDate.lf),
                week(date->m_lfWeek.lf), time(date->m_lfTime.lf);
            const COleDateTime t = CLedDateCardWriter::ShownTime(p);
            ComposeParts(f, r, expected, 4, 3, false,
                         CLedDateCardWriter::Glyphs(p, {&fixedText, &font, &week, &time}), true,
                         [&](const PartRecord& rec, int i) {
                             // The index tells which part it is, the record's code tells the
                             // format: the code is one higher than the format number, so code 3
                             // asks for format 2.
                             switch (i) {
                             case 0: return p.fixedTextStr;
                             case 1: return CLedDateCardWriter::DateText(rec.code - 1, t);
                             case 2: return CLedDateCardWriter::WeekText(rec.code - 1, t);
                             default: return CLedDateCardWriter::TimeText(rec.code - 1, t);
                             }
                         });
            Compare(f, w, expected);
        });
    }
}

TEST(PreviewIsTheCard, CountDown)
{
    for (bool multiLine : {false, true}) {
        ForEachSetting([&](int series, bool border) {
            auto* time = new CLedTimeObj(QStringLiteral("t"));
            time->m_bMultiLine = multiLine;
            time->m_bFixedText = 1;
            time->m_strFixedText = QStringLiteral("Left");
            time->m_nValueColor = 1;
            time->m_dtTarget = COleDateTime::FromQDateTime(Fixed().addSecs(93784)); // 1 d 2 h 3 min 4 s
            OneArea f(series, time, 100, 0, 200, 64, border);
            CLedAreaScreen* w = f.Show();
            FixClock(w);
            CardReader r = f.Compile();
            QImage expected = f.Expected(r);
            // The fixed time is passed in as the present, so the remaining time in the expected
            // text is the one the view shows.
            CLedTimeCardWriter::Params p = time->GetCardParams(kAlign, COleDateTime::FromQDateTime(Fixed()));
            const CLedFontMetric fixedText(time->m_lfFixedText.lf), value(time->m_lfValue.lf);
            // The card counts from its own clock to the target it received.
            ComposeParts(f, r, expected, 2, 6, true, CLedTimeCardWriter::Glyphs(p, {&fixedText, &value}),
                         true, [&](const PartRecord&, int i) {
                             return i == 0 ? p.fixedTextStr : CLedTimeCardWriter::ValueText(p);
                         });
            Compare(f, w, expected);
        });
    }
}

TEST(PreviewIsTheCard, Sensors)
{
    // Pairs the writer's kind with a function that makes the matching area. A function is needed
    // because each run hands a new object over to its own OneArea.
    struct Kind
    {
        CLedSensorCardWriter::Kind kind;
        std::function<CLedAreaObj*()> make;
    };
    const Kind kinds[] = {
        {CLedSensorCardWriter::Temperature, [] { return new CLedTemperObj(QStringLiteral("temp")); }},
        {CLedSensorCardWriter::Humidity, [] { return new CLedHumidityObj(QStringLiteral("hum")); }},
        {CLedSensorCardWriter::Noise, [] { return new CLedNoiseObj(QStringLiteral("noise")); }},
    };
    for (const Kind& k : kinds) {
        for (bool multiLine : {false, true}) {
            ForEachSetting([&](int series, bool border) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << k.kind << (multiLine ? " two lines" : " one line"));
                CLedAreaObj* area = k.make();
                OneArea f(series, area, 64, 0, 128, 64, border);
                CLedSensorCardWriter::Params p;
                // A generic lambda, since the three classes are reached through their own types
                // for the members of the same names. The casts below pick the type, and the
                // settings are made before Show() so the window starts with them.
                const auto setUp = [&](auto* a) {
                    a->m_bMultiLine = multiLine;
                    a->m_bFixedText = 1;
                    a->m_strFixedText = QStringLiteral("In");
                    a->m_nFixedTextColor = 2;
                    a->m_nValueColor = 1;
                };
                if (auto* t = dynamic_cast<CLedTemperObj*>(area))
                    setUp(t);
                else if (auto* h = dynamic_cast<CLedHumidityObj*>(area))
                    setUp(h);
                else if (auto* n = dynamic_cast<CLedNoiseObj*>(area))
                    setUp(n);
                CLedAreaScreen* w = f.Show();
                CardReader r = f.Compile();
                QImage expected = f.Expected(r);
                LogFontRecord fixedFont, valueFont;
                // A second pass over the concrete type collects the parameters and fonts the
                // writer needs for its glyph list. The variables it fills are declared outside,
                // where the composing can use them.
                const auto take = [&](auto* a) {
                    p = SensorArea::CardParams(*a, k.kind, kAlign);
                    fixedFont = a->m_lfFixedText;
                    valueFont = a->m_lfValue;
                };
                if (auto* t = dynamic_cast<CLedTemperObj*>(area))
                    take(t);
                else if (auto* h = dynamic_cast<CLedHumidityObj*>(area))
                    take(h);
                else if (auto* n = dynamic_cast<CLedNoiseObj*>(area))
                    take(n);
                const CLedFontMetric fixedText(fixedFont.lf), value(valueFont.lf);
                ComposeParts(f, r, expected, 2, 1, false,
                             CLedSensorCardWriter::Glyphs(p, {&fixedText, &value}), true,
                             [&](const PartRecord&, int i) {
                                 // The value is the writer's sample text, as no sensor delivers a
                                 // reading here.
                                 return i == 0 ? p.fixedTextStr : CLedSensorCardWriter::SampleText(p);
                             });
                Compare(f, w, expected);
            });
        }
    }
}

// On a single-colour screen a clock's green and yellow are compiled and previewed as red, its
// black as black: the hands' colour bytes are 0 and the dial lights the one plane there is.
TEST(PreviewIsTheCard, SingleColourScreenShowsItsClockInRed)
{
    auto* clock = new CLedClockObj(QStringLiteral("c"));
    clock->m_bShowBackText = 0;
    // A square quarter point larger than the dial covers it; the hour points are one pixel at
    // the centre (the dial radius is 0), the last of them drawn over the quarter points.
    clock->m_nQuarterPointRadius = 8;
    clock->m_nQuarterPointShape = 1;
    clock->m_nQuarterPointColor = COLORIDX_GREEN;
    clock->m_nHourPointRadius = 0;
    clock->m_nHourPointColor = COLORIDX_BLACK;
    clock->m_nMinutePointRadius = 0;
    clock->m_nSecondHandColor = COLORIDX_GREEN;
    clock->m_nMinuteHandColor = COLORIDX_YELLOW;
    clock->m_nHourHandColor = COLORIDX_GREEN;
    clock->m_nHourHandFill = COLORIDX_GREEN;
    clock->m_nMinuteHandFill = COLORIDX_YELLOW;
    clock->m_bShowDate = 1;
    clock->m_nDateColor = COLORIDX_GREEN;
    OneArea f(0, clock, 16, 8, 8, 8, false);
    // Overwrites the two-colour setting made by the constructor, before anything is built or
    // shown.
    f.screen.m_nColorType = 0;

    CLedCardBuffer buf;
    clock->BuildCardData(buf, COLOR_MODE_SINGLE, 0, kAlign);
    ASSERT_FALSE(buf.Failed());
    // The centre lies half of the 8 pixels into the area. Vertically it is the area's y of 8 plus
    // 4, the 12 in the bytes below.
    const int cx = clock->GetCardX() + 4;
    QByteArray want;
    // In order: centre x, centre y and radius as 16-bit values, low byte first; then colour and
    // width of the second, minute and hour hands; then 0xFF for no time difference with zero hours
    // and minutes. Series 0 has no further byte before the dial.
    for (int b : {cx & 0xFF, cx >> 8, 12, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0xFF, 0, 0})
        want.append(char(b));
    // Eight rows of eight pixels and eight of padding, a lit LED a 0 bit: all lit but the black
    // centre (4, 4).
    for (int y = 0; y < 8; ++y)
        want.append(QByteArray::fromHex(y == 4 ? "08ff" : "00ff"));
    // Compared as hex text so that a failure shows readable bytes.
    EXPECT_EQ(buf.Data().toHex(' ').toStdString(), want.toHex(' ').toStdString());

    // The design view shows the same colours: red and dark, nothing green.
    CLedAreaScreen* w = f.Show();
    ASSERT_NE(w, nullptr);
    FixClock(w);
    const QImage shown = w->ContentPicture();
    int red = 0, green = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // Yellow counts in both sums, so a green sum of 0 rules out yellow and white as well
            // as green.
            red += qRed(shown.pixel(x, y)) >= 128;
            green += qGreen(shown.pixel(x, y)) >= 128;
        }
    EXPECT_EQ(green, 0);
    EXPECT_GT(red, 0);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    // The same screen with two colours keeps them.
    f.screen.m_nColorType = 1;
    // The clock object still holds its green, and the new colour type reaches the picture with
    // this refresh. The same corner pixel that was red above must now be green.
    w->RefreshContent();
    EXPECT_EQ(w->ContentPicture().pixel(0, 0), qRgb(0, 255, 0));
}

namespace {

// A screen set-up of the preview-against-card table.
struct ScreenSetup
{
    const char* name;
    int series;
    int colorType; // 0 one colour (red), 1 red and green
    // Used twice by the test: as the screen's own setting for the view and as the compile's
    // argument.
    int colorSwap;
    bool border;
};

// A setup with a border has to use series 2. The test compares the whole area, and on series 0 the
// expected picture has a black border band.
const ScreenSetup kScreenSetups[] = {
    {"two-colour", 0, 1, 0, false},
    {"one-colour", 0, 0, 0, false},
    {"bordered", 2, 1, 0, true},
    {"colour-swapped series 0", 0, 1, 1, false},
};

// The body of a part area (date, count-down, sensor) composed as the card shows it.
void ReadPartBody(OneArea& f, CardReader& r, QImage& expected)
{
    // The area's class decides how the body is read. The record, skip and padding values must
    // agree with those in the tests of the single kinds above.
    if (auto* date = dynamic_cast<CLedDateObj*>(f.area)) {
        CLedDateCardWriter::Params p = date->GetCardParams(kAlign);
        p.sample = COleDateTime::FromQDateTime(Fixed());
        const CLedFontMetric fixedText(date->m_lfFixedText.lf), font(date->m_lfDate.lf),
            week(date->m_lfWeek.lf), time(date->m_lfTime.lf);
        const COleDateTime t = CLedDateCardWriter::ShownTime(p);
        ComposeParts(f, r, expected, 4, 3, false,
                     CLedDateCardWriter::Glyphs(p, {&fixedText, &font, &week, &time}), true,
                     [&](const PartRecord& rec, int i) {
                         switch (i) {
                         case 0: return p.fixedTextStr;
                         case 1: return CLedDateCardWriter::DateText(rec.code - 1, t);
                         case 2: return CLedDateCardWriter::WeekText(rec.code - 1, t);
                         default: return CLedDateCardWriter::TimeText(rec.code - 1, t);
                         }
                     });
        return;
    }
    if (auto* time = dynamic_cast<CLedTimeObj*>(f.area)) {
        const CLedTimeCardWriter::Params p =
            time->GetCardParams(kAlign, COleDateTime::FromQDateTime(Fixed()));
        const CLedFontMetric fixedText(time->m_lfFixedText.lf), value(time->m_lfValue.lf);
        ComposeParts(f, r, expected, 2, 6, true, CLedTimeCardWriter::Glyphs(p, {&fixedText, &value}), true,
                     [&](const PartRecord&, int i) {
                         return i == 0 ? p.fixedTextStr : CLedTimeCardWriter::ValueText(p);
                     });
        return;
    }
    CLedSensorCardWriter::Params p;
    LogFontRecord fixedFont, valueFont;
    // The kind comes along as an argument because the writer's parameters depend on it and the
    // template sees just the area's class.
    const auto take = [&](auto* a, CLedSensorCardWriter::Kind kind) {
        p = SensorArea::CardParams(*a, kind, kAlign);
        fixedFont = a->m_lfFixedText;
        valueFont = a->m_lfValue;
    };
    // An area of another class ends in FAIL, which returns from this helper with the expected
    // picture lacking its content; the caller's count of lit pixels then fails too.
    if (auto* t = dynamic_cast<CLedTemperObj*>(f.area))
        take(t, CLedSensorCardWriter::Temperature);
    else if (auto* h = dynamic_cast<CLedHumidityObj*>(f.area))
        take(h, CLedSensorCardWriter::Humidity);
    else if (auto* n = dynamic_cast<CLedNoiseObj*>(f.area))
        take(n, CLedSensorCardWriter::Noise);
    else
        FAIL() << "not a part area";
    const CLedFontMetric fixedText(fixedFont.lf), value(valueFont.lf);
    ComposeParts(f, r, expected, 2, 1, false, CLedSensorCardWriter::Glyphs(p, {&fixedText, &value}), true,
                 [&](const PartRecord&, int i) {
                     return i == 0 ? p.fixedTextStr : CLedSensorCardWriter::SampleText(p);
                 });
}

// The clock body: the dial as packed, the hands as the card turns them. `hands` receives the
// pixels the hands cover, which are left out of the comparison.
void ReadClockBody(OneArea& f, CardReader& r, QImage& expected, QImage& hands)
{
    CLedClockScreen::Hands h;
    h.cx = r.U16() - f.area->GetCardX();
    h.cy = r.U16() - f.area->m_nY;
    h.radius = r.U16();
    h.secondColor = r.U8();
    h.secondWidth = r.U8();
    h.minuteColor = r.U8();
    h.minuteWidth = r.U8();
    h.hourColor = r.U8();
    h.hourWidth = r.U8();
    // Steps over the sign, hours and minutes. A clock read by this function must not have a time
    // offset, or the mask below would lie at the wrong time.
    r.at += 3; // no time difference
    if (f.Series() != 0)
        r.U8();
    const QRect inner = f.Inner();
    const QImage dial =
        UnpackPixels(r, f.area->GetCardX() + f.Border(), inner.width(), inner.height(), f.Layout());
    ASSERT_FALSE(r.failed);
    QPainter(&expected).drawImage(inner.topLeft(), dial);
    hands = QImage(expected.size(), QImage::Format_RGB32);
    hands.fill(Qt::black);
    // The mask needs only the place of the hands, so the body's colours are replaced by red. A
    // hand drawn in black would leave no lit pixel and would not be skipped.
    h.secondColor = h.minuteColor = h.hourColor = COLORIDX_RED;
    CLedClockScreen::DrawHands(hands, inner, h, Fixed().time());
}

// What a one-colour screen shows of a picture of LED colours: its red plane.
void KeepRedPlane(QImage& image)
{
    // Bit 0 of the LED code decides: a pixel that has it becomes full red and the rest black.
    // Writing exactly these two values matters, as the comparison that follows is exact.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (LedCode(image.pixel(x, y)) & 1) ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
}

// Pixels of `shown` whose colour is not exactly the expected LED colour (outside `skip`'s lit
// pixels); the first few are listed in `where`.
int DifferingColours(const QImage& shown, const QImage& expected, const QImage& skip, QString* where)
{
    int bad = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // For kinds without hands the mask is a null image and every pixel is compared.
            if (!skip.isNull() && LedCode(skip.pixel(x, y)) != 0)
                continue;
            // Drops the alpha byte and compares the exact colour, so a half-lit shade counts as a
            // difference even if it would pass for the right LED colour.
            const QRgb a = shown.pixel(x, y) & 0xFFFFFF, b = expected.pixel(x, y) & 0xFFFFFF;
            // The counter goes up for differing pixels alone, since && stops at equal ones. After
            // the fifth, the listing ends but the counting goes on.
            if (a != b && ++bad <= 5)
                *where += QStringLiteral(" (%1,%2): %3 vs %4")
                              .arg(x)
                              .arg(y)
                              .arg(a, 6, 16, QLatin1Char('0'))
                              .arg(b, 6, 16, QLatin1Char('0'));
        }
    }
    return bad;
}

} // namespace

// Every kind's design view on every kind of screen against its compiled card data unpacked into
// the colours the LEDs show: equal pixel for pixel, in the LED colours only (no half-tones, no
// white, nothing but red on a one-colour screen), the border band too where the card receives it.
TEST(PreviewIsTheCard, EveryKindOnEveryScreenShowsTheLedsTheCardLights)
{
    QTemporaryDir dir;
    const QString png = WritePicture(dir); // red, green and yellow
    const QString gif = QStringLiteral(KORV_SOURCE_DIR "/tests/richtext/fixtures/frames.gif");
    // Rich text in the automatic colour (no colour of its own).
    const QString rtf = dir.filePath(QStringLiteral("auto.rtf"));
    {
        // The file is closed at the end of this scope, so the text is complete on disk before an
        // area loads it.
        QFile file(rtf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil WenQuanYi Zen Hei Sharp;}}\\f0\\fs24 KV 42\\par}");
    }
    // A table of white cells (the default background) under a green title.
    const QString grid = dir.filePath(QStringLiteral("table.grid"));
    {
        CGridCtrl table(2, 2);
        table.SetItemText(0, 0, QStringLiteral("1"));
        table.SetItemText(1, 1, QStringLiteral("2"));
        table.m_bShowTitle = 1;
        table.m_strTitle = QStringLiteral("T");
        // The title's colour differs from the white cells, so the table tests a coloured part
        // beside the default background.
        table.m_nTitleColor = COLORIDX_GREEN;
        ASSERT_EQ(table.SaveGridFile(grid), 1);
    }
    // Animated text, which the library draws with smoothed edges.
    CLedAviFileObj anim;
    // The path is set before SaveFile() and is used again below as the play-list entry.
    anim.SetFilePath(dir.filePath(QStringLiteral("anim.qvf")));
    anim.m_strText = QStringLiteral("KV");
    anim.m_strFaceName = QStringLiteral("DejaVu Sans");
    anim.m_strFontSize = QStringLiteral("20");
    anim.m_crText = 0x0000FFFF; // yellow
    ASSERT_EQ(anim.SaveFile(), 1);

    // Chooses the reader for the compiled body: frames, a dial with hands, or part records with
    // glyphs.
    enum Body
    {
        Frames,
        Clock,
        Parts
    };
    struct Kind
    {
        const char* name;
        Body body;
        QRect rect;
        // The series is passed in because the text object needs it in its constructor; the other
        // kinds ignore it.
        std::function<CLedAreaObj*(int series)> make;
        // Empty for areas that carry their content themselves, in which case no entry is added.
        QString entry; // a play-list entry added once the window shows
    };
    // Returns the pointer with its own type, so the settings can wrap the new expression and the
    // result still converts to the area's base class.
    const auto sensor = [](auto* a) {
        a->m_bFixedText = 1;
        a->m_strFixedText = QStringLiteral("In");
        a->m_nFixedTextColor = COLORIDX_YELLOW;
        a->m_nValueColor = COLORIDX_GREEN;
        return a;
    };
    const Kind kinds[] = {
        {"green text",
         Frames,
         {8, 4, 96, 32},
         [](int series) {
             // The check at the end of the test expects this green in every text object, so
             // changing the colour here means changing it there.
             auto* t = new CLedTextObj(QStringLiteral("t"), series);
             t->m_strText = QStringLiteral("Korvelantis 0123");
             t->m_nColorIndex = COLORIDX_GREEN;
             return t;
         },
         {}},
        {"yellow dynamic text",
         Frames,
         {16, 0, 80, 32},
         [](int) {
             auto* d = new CLedDymanicObj(QStringLiteral("d"));
             d->m_strText = QStringLiteral("Dynamic 42");
             d->m_nColorIndex = COLORIDX_YELLOW;
             return d;
         },
         {}},
        {"picture", Frames, {32, 0, 64, 48}, [](int) { return new CLedPicObj(QStringLiteral("pic")); }, png},
        {"rich text in the automatic colour",
         Frames,
         {32, 0, 64, 48},
         [](int) { return new CLedPicObj(QStringLiteral("rtf")); },
         rtf},
        {"table", Frames, {32, 0, 64, 48}, [](int) { return new CLedPicObj(QStringLiteral("grid")); }, grid},
        {"GIF animation",
         Frames,
         {0, 0, 48, 40},
         [](int) { return new CLedVideoObj(QStringLiteral("gif")); },
         gif},
        {"animated text",
         Frames,
         {0, 0, 64, 40},
         [](int) { return new CLedVideoObj(QStringLiteral("qvf")); },
         anim.m_strPath},
        {"clock",
         Clock,
         {200, 0, 64, 64},
         [](int) {
             // No time offset is set, which ReadClockBody() relies on when it steps over the
             // difference bytes.
             auto* c = new CLedClockObj(QStringLiteral("c"));
             c->m_strBackText = QStringLiteral("KV");
             c->m_nHourPointRadius = 2;
             c->m_nHourPointColor = COLORIDX_GREEN;
             c->m_nQuarterPointColor = COLORIDX_YELLOW;
             return c;
         },
         {}},
        {"date",
         Parts,
         {0, 0, 240, 64},
         [](int) {
             auto* d = new CLedDateObj(QStringLiteral("date"));
             d->m_bFixedText = 1;
             d->m_strFixedText = QStringLiteral("Now");
             d->m_nFixedTextColor = COLORIDX_YELLOW;
             d->m_bShowWeek = 1;
             d->m_nWeekColor = COLORIDX_GREEN;
             return d;
         },
         {}},
        {"count-down",
         Parts,
         {100, 0, 200, 64},
         [](int) {
             auto* t = new CLedTimeObj(QStringLiteral("cd"));
             t->m_bFixedText = 1;
             t->m_strFixedText = QStringLiteral("Left");
             t->m_nValueColor = COLORIDX_GREEN;
             t->m_dtTarget = COleDateTime::FromQDateTime(Fixed().addSecs(93784));
             return t;
         },
         {}},
        {"temperature",
         Parts,
         {64, 0, 128, 64},
         [&](int) { return sensor(new CLedTemperObj(QStringLiteral("temp"))); },
         {}},
        {"humidity",
         Parts,
         {64, 0, 128, 64},
         [&](int) { return sensor(new CLedHumidityObj(QStringLiteral("hum"))); },
         {}},
        {"noise",
         Parts,
         {64, 0, 128, 64},
         [&](int) { return sensor(new CLedNoiseObj(QStringLiteral("noise"))); },
         {}},
    };

    // Thirteen kinds on four screens make 52 runs, each with its own area, program and window. An
    // ASSERT written directly in this loop ends the whole test, unlike one inside a ForEachSetting
    // check.
    for (const ScreenSetup& s : kScreenSetups) {
        for (const Kind& k : kinds) {
            SCOPED_TRACE(testing::Message() << k.name << " on a " << s.name << " screen");
            OneArea f(s.series, k.make(s.series), k.rect.x(), k.rect.y(), k.rect.width(), k.rect.height(),
                      s.border);
            // Colour type and swap are set before Show(), so the window is built for this screen.
            // The colour mode and swap given to the compile follow from the same setup, which
            // keeps both sides on the same terms.
            f.screen.m_nColorType = s.colorType;
            f.screen.m_bColorSwap = s.colorSwap;
            f.colorMode = s.colorType == 0 ? COLOR_MODE_SINGLE : COLOR_MODE_DOUBLE;
            f.colorSwap = s.colorSwap;
            CLedAreaScreen* w = f.Show();
            ASSERT_NE(w, nullptr);
            FixClock(w);
            if (!k.entry.isEmpty()) {
                f.area->AddFileItem(k.entry, nullptr, 0);
                w->RefreshContent();
            }
            CardReader r = f.Compile();
            QImage expected = f.Expected(r);
            QImage hands;
            switch (k.body) {
            case Frames: ReadFirstFrame(f, r, expected); break;
            case Clock: ReadClockBody(f, r, expected, hands); break;
            case Parts: ReadPartBody(f, r, expected); break;
            }
            // Runs after the body and the border have been read, so content and band are both
            // reduced to red.
            if (s.colorType == 0)
                KeepRedPlane(expected);
            const QImage shown = w->ContentPicture();
            ASSERT_EQ(shown.size(), expected.size());
            // Counts inside the inner rectangle, so a lit border alone cannot hide empty content.
            int lit = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    lit += f.Inner().contains(x, y) && LedCode(expected.pixel(x, y)) != 0;
            EXPECT_GT(lit, 0) << "the card lights the content";
            QString where;
            EXPECT_EQ(DifferingColours(shown, expected, hands, &where), 0) << where.toStdString();
            // Showing and compiling on a one-colour screen turn green into red for the output, but
            // must not write that back into the object.
            if (auto* text = dynamic_cast<CLedTextObj*>(f.area))
                EXPECT_EQ(text->m_nColorIndex, COLORIDX_GREEN) << "the stored colour stays";
        }
    }
}

// The pages of the part areas (sensor, count-down, date, clock, dynamic): each control writes
// its own member only, stored values outside the lists are shown and kept, the style checks
// write only their style into the fonts they serve, the refit of the count-down and sensor
// windows, the refused target year, and a dynamic area reloaded while its page is open.
#include "PageFixture.h"

#include "carddata/LedCardBuffer.h"
#include "model/LedClockObj.h"
#include "model/LedDateObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedHumidityObj.h"
#include "model/LedNoiseObj.h"
#include "model/LedTemperObj.h"
#include "model/LedTimeObj.h"
#include "pages/LedObjPropertyText.h"
#include "platform/Archive.h"
#include "platform/LogFont.h"
#include "platform/TextIds.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// A preview window that also records the refits.
struct FittingPreview : RecordingPreview
{
    // The base recorder leaves this call empty, so the tests that check for a refit use this type;
    // the others need only the calls the base already records.
    void FitToContent() override { calls << "fit"; }
};

// Returns the texts in list order, so a comparison with a QStringList checks the order and the
// number of entries as well as the wording.
QStringList Items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Every field of a font, comparable.
std::vector<int> Font(const LogFontRecord& f)
{
    // The order is height, weight, italic, underline, face; the edits below write into it by
    // index, for example [1] for the weight. The face enters as its length only, which is why
    // SensorSnapshot keeps the names themselves in faces.
    return {f.lf.lfHeight, f.lf.lfWeight, f.lf.lfItalic, f.lf.lfUnderline, int(f.lf.FaceName().size())};
}

} // namespace

// Shared helpers for the tests of the area pages. A test adds an area, sets its stored values,
// shows it through the host and then drives the controls; Combo and Choose look on the page that
// is current at that moment, so ShowObject has to come first.
class KindPage : public PageFixture
{
protected:
    // Links the area both ways, into the program's list and back through m_pProgram, and sets the
    // size directly without fitting it. The area must be on the heap; the tests keep using the
    // returned pointer but never delete it.
    template <class T>
    T* Add(T* area, int w = 64, int h = 16)
    {
        program->m_areas.AddHead(area);
        area->m_pProgram = program;
        area->m_nWidth = w;
        area->m_nHeight = h;
        return area;
    }
    // Gives null when the current page has no combo of that name, which SensorPagesDifferByKind
    // uses to test whether a control exists.
    QComboBox* Combo(const char* name) const { return Control<QComboBox>(name); }
    // Picks an entry by its text, so a test does not depend on its position. The ASSERT macros
    // need a void function, and on failure they leave only Choose, while the calling test goes on.
    // Picking the entry that is already current changes no index and so signals no index change.
    void Choose(const char* combo, const QString& text) const
    {
        QComboBox* c = Combo(combo);
        ASSERT_NE(c, nullptr) << combo;
        const int at = c->findText(text);
        ASSERT_GE(at, 0) << combo << " " << text.toStdString();
        c->setCurrentIndex(at);
    }
};

// One edit of a page and the one member it may change.
template <class Snapshot>
struct Edit
{
    // Names the step in the failure output through SCOPED_TRACE, since all the edits of a table
    // run in one loop.
    const char* what;
    // Works the control. The edits of a table run in order on the same page and object, so each
    // starts from what the earlier ones left behind.
    std::function<void()> act;
    // Makes the one allowed change in a snapshot taken before act ran. Whatever else act alters
    // then shows up as a difference.
    std::function<void(Snapshot&)> expect;
};

struct SensorSnapshot
{
    // The edits address ints by position: 0 multi-line, 1 sensor model, 2 unit, 3 channel, 4 value
    // colour, 5 fixed text on, 6 fixed text colour, 7 width, 8 height. A new entry belongs at the
    // end, or the indexes in the edits shift.
    explicit SensorSnapshot(const CLedTemperObj& t)
        : ints{t.m_bMultiLine, t.m_nSensorModel,    t.m_nUnit,  t.m_nChannel, t.m_nValueColor,
               t.m_bFixedText, t.m_nFixedTextColor, t.m_nWidth, t.m_nHeight},
          value(Font(t.m_lfValue)), fixed(Font(t.m_lfFixedText)),
          text(t.m_strFixedText), faces{t.m_lfValue.lf.FaceName(), t.m_lfFixedText.lf.FaceName()}
    {}
    // The defaulted comparison takes in every data member, so one added later is compared without
    // further code.
    bool operator==(const SensorSnapshot&) const = default;
    std::vector<int> ints, value, fixed;
    QString text;
    QStringList faces;
};

// Stores values the lists lack, checks how the page shows them, then runs a table of edits and
// compares the whole object after each one.
TEST_F(KindPage, SensorControlsWriteTheirOwnMember)
{
    auto* t = Add(new CLedTemperObj("T"));
    FittingPreview preview;
    t->m_pPreviewWnd = &preview;
    // Stored values the lists do not hold.
    t->m_nUnit = 7;
    t->m_nValueColor = 5;
    // The size list shows 11 for this height. The check after the edits that it is still -15
    // proves that the shown figure is not written back.
    t->m_lfValue.lf.lfHeight = -15; // between two points
    t->m_lfValue.lf.SetFaceName("NoSuchFaceAnywhere");
    // Only the fixed text's font is made italic, so the two fonts differ and a later edit that
    // copied the style into the reading's font would be noticed.
    t->m_lfFixedText.lf.lfItalic = 1;
    host->ShowObject(t);
    ASSERT_EQ(host->CurrentPage(), host->Page(LedPageKind::Temperature));
    EXPECT_EQ(Combo("unit")->currentText(), "7");
    EXPECT_EQ(Combo("valueColor")->currentText(), "5");
    EXPECT_EQ(Combo("valueSize")->currentText(), "11");
    EXPECT_EQ(Combo("valueFace")->currentText(), "NoSuchFaceAnywhere");
    EXPECT_EQ(Items(Combo("channel")), QStringList({LoadStr(71), LoadStr(72)}));
    EXPECT_TRUE(Control<QCheckBox>("italic")->isChecked()); // shown from the fixed text's font

    using E = Edit<SensorSnapshot>;
    // The order matters. The text edit and the style checks are disabled until the fixed text is
    // switched on, and simulated keys and clicks do not reach a disabled widget, so "fixed text"
    // comes before "text" and "bold". The colour can be set earlier because setCurrentIndex also
    // works on a disabled combo.
    const E edits[] = {
        {"unit", [&] { Choose("unit", "(℉)"); }, [](SensorSnapshot& s) { s.ints[2] = 1; }},
        {"sensor type", [&] { Choose("sensorModel", "II"); }, [](SensorSnapshot& s) { s.ints[1] = 1; }},
        {"channel", [&] { Combo("channel")->setCurrentIndex(1); }, [](SensorSnapshot& s) { s.ints[3] = 1; }},
        {"text colour", [&] { Combo("textColor")->setCurrentIndex(1); },
         [](SensorSnapshot& s) { s.ints[6] = 1; }},
        {"fixed text", [&] { QTest::mouseClick(Control<QCheckBox>("fixedText"), Qt::LeftButton); },
         [](SensorSnapshot& s) { s.ints[5] = 1; }},
        {"text", [&] { QTest::keyClicks(Control<QLineEdit>("text"), "ab"); },
         [](SensorSnapshot& s) { s.text = "ab"; }},
        {"text size", [&] { Choose("textSize", "20"); },
         [](SensorSnapshot& s) { s.fixed[0] = PointsToFontHeight(20); }},
        {"multi-line", [&] { QTest::mouseClick(Control<QRadioButton>("multiLine"), Qt::LeftButton); },
         [](SensorSnapshot& s) { s.ints[0] = 1; }},
        // Bold goes into both fonts; the fixed text's italic and the reading's size stay.
        {"bold", [&] { QTest::mouseClick(Control<QCheckBox>("bold"), Qt::LeftButton); },
         [](SensorSnapshot& s) {
             s.value[1] = 700;
             s.fixed[1] = 700;
         }},
    };
    for (const E& e : edits) {
        SCOPED_TRACE(e.what);
        // Taken anew in each round, so the expected state is the result of the previous edits plus
        // this one. FittingPreview records a refit without resizing, hence width and height have
        // to stay the same too.
        SensorSnapshot expected(*t);
        // Cleared before each edit, so the two call checks below cannot be met by an earlier one.
        preview.calls.clear();
        e.act();
        e.expect(expected);
        EXPECT_EQ(SensorSnapshot(*t), expected);
        // Each change refits the window and renders it again.
        EXPECT_TRUE(preview.calls.contains("fit"));
        EXPECT_TRUE(preview.calls.contains("refresh"));
    }
    // These three had no edit of their own and must have outlived the whole table. The unit is not
    // checked here because the first edit replaced its 7 with 1.
    EXPECT_EQ(t->m_nValueColor, 5);
    EXPECT_EQ(t->m_lfValue.lf.lfHeight, -15);
    EXPECT_EQ(t->m_lfValue.lf.FaceName(), "NoSuchFaceAnywhere");
    EXPECT_TRUE(messages.isEmpty());
    // The preview is a local that ends with the test body, while the area and the host live on
    // until TearDown. Without this the area would keep a pointer to a destroyed window.
    t->m_pPreviewWnd = nullptr;
}

TEST_F(KindPage, SensorPagesDifferByKind)
{
    struct Case
    {
        CLedAreaObj* area;
        LedPageKind page;
        QStringList units;
        bool model, channel;
    };
    // All three areas join the same program before the loop starts, so the loop also switches the
    // host from one kind of page to the next.
    const Case cases[] = {
        {Add(new CLedTemperObj("T")), LedPageKind::Temperature, {"(℃)", "(℉)"}, true, true},
        {Add(new CLedHumidityObj("H")), LedPageKind::Humidity, {"(%RH)"}, true, false},
        {Add(new CLedNoiseObj("N")), LedPageKind::Noise, {"(dB)"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.page));
        host->ShowObject(c.area);
        ASSERT_EQ(host->CurrentPage(), host->Page(c.page));
        EXPECT_EQ(Items(Combo("unit")), c.units);
        // A control the page does not have is found as null, so this compares its presence with
        // the table. The noise page has neither a sensor type nor a channel.
        EXPECT_EQ(Combo("sensorModel") != nullptr, c.model);
        if (c.model) // the page edits the sensor type (the property grid only shows it)
            EXPECT_TRUE(Combo("sensorModel")->isEnabled());
        EXPECT_EQ(Combo("channel") != nullptr, c.channel);
        // Without the fixed text its controls and the style checks are off.
        EXPECT_FALSE(Control<QLineEdit>("text")->isEnabled());
        EXPECT_FALSE(Control<QCheckBox>("bold")->isEnabled());
    }
}

struct TimeSnapshot
{
    // Positions used by the edits: ints holds multi-line, the four show flags from days to seconds
    // at 1 to 4, the value colour at 5, then the fixed text flag and colour. In units, 0 to 3 are
    // the day, hour, minute and second units and 4 is the fixed text.
    explicit TimeSnapshot(const CLedTimeObj& t)
        : ints{t.m_bMultiLine,   t.m_bShowDays,   t.m_bShowHours, t.m_bShowMinutes,
               t.m_bShowSeconds, t.m_nValueColor, t.m_bFixedText, t.m_nFixedTextColor},
          units{t.m_strDayUnit, t.m_strHourUnit, t.m_strMinuteUnit, t.m_strSecondUnit, t.m_strFixedText},
          value(Font(t.m_lfValue)), fixed(Font(t.m_lfFixedText)), target(t.m_dtTarget.m_dt)
    {}
    bool operator==(const TimeSnapshot&) const = default;
    std::vector<int> ints;
    QStringList units;
    std::vector<int> value, fixed;
    // Compared exactly, without a tolerance, so an expected target has to be a COleDateTime value
    // such as fifth and not a rounded number.
    double target;
};

// Runs the edits as the sensor test does, then tries a target that is refused and checks that
// neither the object nor the picker keeps it.
TEST_F(KindPage, CountDownEditsUnitsAndTarget)
{
    auto* t = Add(new CLedTimeObj("C"));
    t->m_dtTarget = COleDateTime::FromQDateTime(QDateTime(QDate(2030, 6, 1), QTime(12, 0, 0)));
    t->m_strHourUnit = "小时";
    FittingPreview preview;
    t->m_pPreviewWnd = &preview;
    host->ShowObject(t);
    ASSERT_EQ(host->CurrentPage(), host->Page(LedPageKind::CountDown));
    EXPECT_EQ(Control<QLineEdit>("hoursUnit")->text(), "小时");

    using E = Edit<TimeSnapshot>;
    // Month, day, hour, minute and second all have one digit, so the text check below shows which
    // parts are padded: "2013-1-5 08:03:09".
    const COleDateTime fifth = COleDateTime::FromQDateTime(QDateTime(QDate(2013, 1, 5), QTime(8, 3, 9)));
    // Hours go off first, which disables the unit's edit. The next step then uses setText, which
    // works on a disabled edit where typed keys would not arrive.
    const E edits[] = {
        {"hours off", [&] { QTest::mouseClick(Control<QCheckBox>("showHours"), Qt::LeftButton); },
         [](TimeSnapshot& s) { s.ints[2] = 0; }},
        // The edit of a unit that is off is disabled; its text is still stored with an edit.
        {"hours unit", [&] { Control<QLineEdit>("hoursUnit")->setText("h"); },
         [](TimeSnapshot& s) { s.units[1] = "h"; }},
        {"empty seconds unit", [&] { Control<QLineEdit>("secondsUnit")->setText(""); },
         [](TimeSnapshot& s) { s.units[3] = ""; }},
        {"target", [&] { Control<QDateTimeEdit>("target")->setDateTime(fifth.ToQDateTime()); },
         [&](TimeSnapshot& s) { s.target = fifth.m_dt; }},
        {"value colour", [&] { Combo("valueColor")->setCurrentIndex(2); },
         [](TimeSnapshot& s) { s.ints[5] = 2; }},
    };
    for (const E& e : edits) {
        SCOPED_TRACE(e.what);
        TimeSnapshot expected(*t);
        e.act();
        e.expect(expected);
        EXPECT_EQ(TimeSnapshot(*t), expected);
    }
    EXPECT_FALSE(Control<QLineEdit>("hoursUnit")->isEnabled());
    EXPECT_EQ(Control<QDateTimeEdit>("target")->text(), "2013-1-5 08:03:09");
    // The calls are not cleared between these edits, so this asks for at least one refit over the
    // whole table, not one for each edit.
    EXPECT_TRUE(preview.calls.contains("fit"));

    // A year the card cannot carry is refused and the picker shows the stored target again.
    const TimeSnapshot before(*t);
    Control<QDateTimeEdit>("target")->setDateTime(QDateTime(QDate(2150, 1, 1), QTime(0, 0)));
    EXPECT_EQ(TimeSnapshot(*t), before);
    // Exactly one message also means that none of the accepted edits above raised one. It has to
    // name the area, here "C".
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("C"));
    EXPECT_EQ(Control<QDateTimeEdit>("target")->text(), "2013-1-5 08:03:09");
    t->m_pPreviewWnd = nullptr;
}

TEST_F(KindPage, DateStylesStayWhereTheGridPutThem)
{
    // The width is given explicitly so that the last check can tell whether an edit has resized
    // the area.
    auto* d = Add(new CLedDateObj("D"), 148, 16);
    RecordingPreview preview;
    d->m_pPreviewWnd = &preview;
    d->m_bFixedText = 1;
    d->m_lfFixedText.lf.lfItalic = 1; // made italic in the grid
    d->m_nTimeDiffHours = 24;         // the model allows 24
    d->m_nDateFormat = 9;
    host->ShowObject(d);
    ASSERT_EQ(host->CurrentPage(), host->Page(LedPageKind::Date));
    EXPECT_EQ(Combo("offsetHours")->currentText(), "24");
    EXPECT_EQ(Combo("formatDate")->currentText(), "9");

    // An edit that has nothing to do with styles. The two fonts disagree on italic, and neither
    // may take over the other's value, nor may the stored 24 and 9 be replaced.
    Combo("colorDate")->setCurrentIndex(1);
    EXPECT_EQ(d->m_nDateColor, 1);
    EXPECT_EQ(d->m_lfFixedText.lf.lfItalic, 1);
    EXPECT_EQ(d->m_lfDate.lf.lfItalic, 0);
    EXPECT_EQ(d->m_nTimeDiffHours, 24);
    EXPECT_EQ(d->m_nDateFormat, 9);

    // Bold sets the weight to 700 in both fonts, while their italic flags stay different at 1 and
    // 0.
    QTest::mouseClick(Control<QCheckBox>("bold"), Qt::LeftButton);
    EXPECT_EQ(d->m_lfFixedText.lf.lfWeight, 700);
    EXPECT_EQ(d->m_lfDate.lf.lfWeight, 700);
    EXPECT_EQ(d->m_lfFixedText.lf.lfItalic, 1);
    EXPECT_EQ(d->m_lfDate.lf.lfItalic, 0);

    // A pick is what finally replaces the stored 9; this format is kept as 3.
    Choose("formatDate", "YYYY/MM/DD");
    EXPECT_EQ(d->m_nDateFormat, 3);
    QTest::mouseClick(Control<QCheckBox>("showWeek"), Qt::LeftButton);
    EXPECT_EQ(d->m_bShowWeek, 1);
    EXPECT_TRUE(Combo("formatTime")->isEnabled()); // the part checks leave their lists on
    // The offset lists follow "时差" and keep their values.
    EXPECT_FALSE(Combo("offsetHours")->isEnabled());
    // The offset lists are clicked on only now, yet they showed 24 while disabled. After the sign
    // and minutes are picked the hours must still be 24, so the neighbouring lists do not write
    // each other's values.
    QTest::mouseClick(Control<QCheckBox>("offset"), Qt::LeftButton);
    EXPECT_TRUE(Combo("offsetHours")->isEnabled());
    Choose("offsetSign", "(-)");
    Choose("offsetMinutes", "30");
    EXPECT_EQ(d->m_bTimeDiff, 1);
    EXPECT_EQ(d->m_nTimeDiffSign, 1);
    EXPECT_EQ(d->m_nTimeDiffHours, 24);
    EXPECT_EQ(d->m_nTimeDiffMinutes, 30);
    // The date window renders again and keeps its size.
    EXPECT_TRUE(preview.calls.contains("refresh"));
    EXPECT_EQ(d->m_nWidth, 148);
    d->m_pPreviewWnd = nullptr;
}

TEST_F(KindPage, SingleColourScreensOfferRedAndKeepStoredColours)
{
    // The fixture made the pages while the type was 1, so the lists checked below must follow a
    // change made after that, before the object is shown.
    screen->m_nColorType = 0;
    auto* c = Add(new CLedClockObj("K"), 64, 64);
    c->m_nHourPointColor = 2;
    c->m_nMinuteHandColor = 1;
    host->ShowObject(c);
    ASSERT_EQ(host->CurrentPage(), host->Page(LedPageKind::Clock));
    EXPECT_EQ(Combo("hourPointColor")->currentText(), LoadStr(TextId::kPickerYellow));
    // This hand keeps its default colour, so its list has just the one entry, while the hour
    // points' list must also show their stored yellow.
    EXPECT_EQ(Items(Combo("secondHandColor")), QStringList{LoadStr(TextId::kPickerRed)});
    Choose("hourPointSize", "5");
    EXPECT_EQ(c->m_nHourPointRadius, 5);
    EXPECT_EQ(c->m_nHourPointColor, 2);
    EXPECT_EQ(c->m_nMinuteHandColor, 1);
    // Picks by the item's data, not by its position, since the extra stored colour may stand
    // anywhere in the list. Red has the code 0.
    Combo("hourPointColor")->setCurrentIndex(Combo("hourPointColor")->findData(0));
    EXPECT_EQ(c->m_nHourPointColor, 0);
    EXPECT_EQ(c->m_nMinuteHandColor, 1);
}

// Covers a radius outside the list, lists whose position is the stored value, the style checks of
// the fixed text and the buttons that move it.
TEST_F(KindPage, ClockEditsItsDialAndMovesItsText)
{
    auto* c = Add(new CLedClockObj("K"), 64, 64);
    RecordingPreview preview;
    c->m_pPreviewWnd = &preview;
    c->m_nMinutePointRadius = 40; // past the list
    c->m_fontDate.lf.lfItalic = 1;
    c->m_fontWeek.lf.lfUnderline = 1;
    c->m_bShowBackText = 1;
    c->m_nTextY = 10;
    host->ShowObject(c);
    EXPECT_EQ(Combo("secondPointSize")->currentText(), "40");
    EXPECT_EQ(Items(Combo("hourPointShape")),
              QStringList({LoadStr(TextId::kShapeRound), LoadStr(TextId::kShapeSquare),
                           LoadStr(TextId::kShapeNumeral)}));

    // For these lists the position and the stored value are the same, so one index serves as both
    // the pick and the expected result. The controls named for seconds write the members named for
    // minutes.
    struct Case
    {
        const char* combo;
        int index;
        int CLedClockObj::*member;
    } const cases[] = {
        {"quarterPointShape", 2, &CLedClockObj::m_nQuarterPointShape},
        {"secondPointShape", 1, &CLedClockObj::m_nMinutePointShape},
        {"hourHandSize", 7, &CLedClockObj::m_nHourHandWidth},
        {"secondHandColor", 2, &CLedClockObj::m_nSecondHandColor},
        {"textColor", 1, &CLedClockObj::m_nBackTextColor},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.combo);
        Combo(k.combo)->setCurrentIndex(k.index);
        EXPECT_EQ(c->*k.member, k.index);
    }
    QTest::mouseClick(Control<QCheckBox>("italic"), Qt::LeftButton);
    EXPECT_EQ(c->m_fontBackText.lf.lfItalic, 1);
    EXPECT_EQ(c->m_nMinutePointRadius, 40);
    EXPECT_EQ(c->m_fontDate.lf.lfItalic, 1); // the hidden lines keep their styles
    EXPECT_EQ(c->m_fontWeek.lf.lfUnderline, 1);

    // Kept to show that the move buttons write only the position. One press moves the text by 2,
    // so it goes from 10 up to 8 and back to 10.
    const int radius = c->m_nHourPointRadius;
    QTest::mouseClick(Control<QToolButton>("textUp"), Qt::LeftButton);
    EXPECT_EQ(c->m_nTextY, 8);
    QTest::mouseClick(Control<QToolButton>("textDown"), Qt::LeftButton);
    EXPECT_EQ(c->m_nTextY, 10);
    EXPECT_EQ(c->m_nHourPointRadius, radius);
    c->m_pPreviewWnd = nullptr;
}

// The fills and the date and weekday lines: each control writes its one member and the
// preview renders again; "粗体" writes the weight alone, so the lines' italic and underline
// set in the grid survive every edit of the page.
TEST_F(KindPage, ClockEditsFillsAndTheDateAndWeekdayLines)
{
    auto* c = Add(new CLedClockObj("K"), 64, 64);
    RecordingPreview preview;
    c->m_pPreviewWnd = &preview;
    // One line is off and the other on, so the enabled checks below show that each line's controls
    // follow that line's own flag.
    c->m_bShowDate = 0;
    c->m_bShowWeek = 1;
    c->m_fontDate.lf.lfItalic = 1;
    c->m_fontWeek.lf.lfUnderline = 1;
    c->m_fontWeek.lf.lfItalic = 1;
    host->ShowObject(c);
    ASSERT_EQ(host->CurrentPage(), host->Page(LedPageKind::Clock));
    EXPECT_FALSE(Combo("dateFace")->isEnabled());
    EXPECT_TRUE(Combo("weekFace")->isEnabled());
    // The fills also offer black.
    const auto codes = [](const QComboBox* combo) {
        QList<int> out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemData(i).toInt();
        return out;
    };
    EXPECT_EQ(codes(Combo("hourHandFill")), QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(codes(Combo("dateColor")), QList<int>({0, 1, 2}));

    // Takes both lines' fonts together, so the loop can show that a colour or fill edit touches
    // neither.
    const auto fonts = [c] { return std::vector{Font(c->m_fontDate), Font(c->m_fontWeek)}; };
    // Besides its own check, this click enables the date line's controls, which the later click on
    // "dateBold" needs to have any effect.
    QTest::mouseClick(Control<QCheckBox>("date"), Qt::LeftButton);
    EXPECT_EQ(c->m_bShowDate, 1);
    EXPECT_TRUE(Combo("dateFace")->isEnabled());
    // Unlike the table in the previous test, these picks go by item data, because a code need not
    // equal the position in its list.
    struct Case
    {
        const char* combo;
        int data;
        int CLedClockObj::*member;
    } const cases[] = {
        {"hourHandFill", 1, &CLedClockObj::m_nHourHandFill},
        {"minuteHandFill", 2, &CLedClockObj::m_nMinuteHandFill},
        {"dateColor", 1, &CLedClockObj::m_nDateColor},
        {"weekColor", 2, &CLedClockObj::m_nWeekColor},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.combo);
        const auto before = fonts();
        preview.calls.clear();
        Combo(k.combo)->setCurrentIndex(Combo(k.combo)->findData(k.data));
        EXPECT_EQ(c->*k.member, k.data);
        EXPECT_TRUE(preview.calls.contains("refresh"));
        EXPECT_EQ(fonts(), before);
    }
    preview.calls.clear();
    Choose("dateSize", "20");
    EXPECT_EQ(c->m_fontDate.lf.lfHeight, PointsToFontHeight(20));
    EXPECT_TRUE(preview.calls.contains("refresh"));
    Choose("weekSize", "9");
    EXPECT_EQ(c->m_fontWeek.lf.lfHeight, PointsToFontHeight(9));
    // Guards against both size lists writing one font: 20 and 9 points have to end up as two
    // different heights.
    EXPECT_NE(c->m_fontDate.lf.lfHeight, c->m_fontWeek.lf.lfHeight);

    // The lines are made bold one after the other, so the weekday's weight of 400 in between
    // proves that the first check reached the date line alone.
    QTest::mouseClick(Control<QCheckBox>("dateBold"), Qt::LeftButton);
    EXPECT_EQ(c->m_fontDate.lf.lfWeight, 700);
    EXPECT_EQ(c->m_fontWeek.lf.lfWeight, 400);
    QTest::mouseClick(Control<QCheckBox>("weekBold"), Qt::LeftButton);
    EXPECT_EQ(c->m_fontWeek.lf.lfWeight, 700);
    // The fixed text's own styles do not reach the lines.
    QTest::mouseClick(Control<QCheckBox>("italic"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>("italic"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>("underline"), Qt::LeftButton);
    EXPECT_EQ(c->m_fontDate.lf.lfItalic, 1);
    EXPECT_EQ(c->m_fontDate.lf.lfUnderline, 0);
    EXPECT_EQ(c->m_fontWeek.lf.lfItalic, 1);
    EXPECT_EQ(c->m_fontWeek.lf.lfUnderline, 1);

    // A reload shows the stored values again.
    c->m_fontDate.lf.lfWeight = 400;
    // The weight was written straight into the object, which the open page does not see by itself.
    // This notification makes it read the values again, and the check box has to follow.
    NotifyObjectChanged(c, ObjectChange::Values);
    EXPECT_FALSE(Control<QCheckBox>("dateBold")->isChecked());
    EXPECT_EQ(Combo("hourHandFill")->currentData().toInt(), 1);
    c->m_pPreviewWnd = nullptr;
}

// On a single-colour screen the fills offer red and black and show a stored green, which only a
// pick replaces.
TEST_F(KindPage, SingleColourClockFillsOfferRedAndBlack)
{
    screen->m_nColorType = 0;
    auto* c = Add(new CLedClockObj("K"), 64, 64);
    c->m_nMinuteHandFill = 1;
    host->ShowObject(c);
    EXPECT_EQ(Combo("hourHandFill")->count(), 2);
    // Black is second in the short list but keeps its code 3, so the page must store the item's
    // data; storing the position would give 1, the code for green.
    EXPECT_EQ(Combo("hourHandFill")->itemData(1).toInt(), 3);
    EXPECT_EQ(Combo("minuteHandFill")->currentData().toInt(), 1);
    Combo("hourHandFill")->setCurrentIndex(0);
    EXPECT_EQ(c->m_nHourHandFill, 0);
    EXPECT_EQ(c->m_nMinuteHandFill, 1);
}

// Stands in for the watcher by changing the object behind the open page, then checks that edits of
// the font, interval, stay time and start button leave the new text alone.
TEST_F(KindPage, DynamicPageNeverWritesTheReloadedText)
{
    auto* d = Add(new CLedDymanicObj("Y"));
    RecordingPreview preview;
    d->m_pPreviewWnd = &preview;
    d->m_strText = "old";
    d->m_nCheckInterval = 5;
    host->ShowObject(d);
    ASSERT_EQ(host->CurrentPage(), host->Page(LedPageKind::Dynamic));
    EXPECT_EQ(Control<QPushButton>("startStop")->text(), LoadStr(TextId::kDynamicStart));

    // The watcher reloads the source while the page is open, then the font changes.
    d->m_strText = "new content";
    // Sent after the direct write, as a reload would do. The size pick that follows must not put
    // the "old" text from when the page was opened back into the object.
    NotifyObjectChanged(d, ObjectChange::Values);
    Choose("size", "20");
    EXPECT_EQ(d->m_strText, "new content");
    EXPECT_EQ(d->m_logFont.lf.lfHeight, PointsToFontHeight(20));
    EXPECT_TRUE(preview.calls.contains("refresh"));

    // The interval keeps the watcher's 2 to 65535 seconds.
    Control<QSpinBox>("interval")->setValue(0);
    EXPECT_EQ(d->m_nCheckInterval, 2);
    Control<QSpinBox>("interval")->setValue(300);
    EXPECT_EQ(d->m_nCheckInterval, 300);

    // A stay time outside 0-255 is refused alone.
    const int effect = d->m_nEffect;
    // One past the upper limit. The stored time stays 0, the message gives the limit, and the
    // effect shows that the other play settings are not touched by the refusal.
    Control<QLineEdit>("stay")->setText("256");
    EXPECT_EQ(d->m_nStayTime, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("255"));
    EXPECT_EQ(d->m_nEffect, effect);

    // Start and stop relabel the button and change nothing else.
    const int height = d->m_logFont.lf.lfHeight;
    QTest::mouseClick(Control<QPushButton>("startStop"), Qt::LeftButton);
    EXPECT_EQ(d->m_bAutoUpdate, 1);
    EXPECT_EQ(Control<QPushButton>("startStop")->text(), LoadStr(TextId::kDynamicStop));
    QTest::mouseClick(Control<QPushButton>("startStop"), Qt::LeftButton);
    EXPECT_EQ(d->m_bAutoUpdate, 0);
    EXPECT_EQ(Control<QPushButton>("startStop")->text(), LoadStr(TextId::kDynamicStart));
    EXPECT_EQ(d->m_logFont.lf.lfHeight, height);
    EXPECT_EQ(d->m_strText, "new content");
    d->m_pPreviewWnd = nullptr;
}

namespace {

// Serializes an object into memory, so that two objects can be compared by their saved bytes.
QByteArray Store(CObject& obj)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    obj.Serialize(ar);
    // Needed before the return: the archive may still hold data, and its destructor runs only
    // after the result has been formed.
    ar.Flush();
    return bytes;
}

// The bytes come by value because QBuffer needs an array it may modify. The caller's array stays
// as it was and can be compared again afterwards.
void Load(CObject& obj, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    obj.Serialize(ar);
}

} // namespace

// Edits each kind on its page, saves it, loads the bytes into a new object and checks that the
// copy saves and compiles to the same result.
TEST_F(KindPage, EditedAreasSaveLoadAndCompileAlike)
{
    struct Case
    {
        CLedAreaObj* area;
        const char* size; // the size list edited on the page
        // Makes an empty object of the same class to load into, so that whatever matches
        // afterwards came from the saved bytes or the class defaults.
        std::function<CLedAreaObj*()> fresh;
        bool sameCardBytes; // a count-down's body carries the time of the compile
    };
    const Case cases[] = {
        {Add(new CLedTemperObj("T")), "valueSize", [] { return new CLedTemperObj; }, true},
        {Add(new CLedTimeObj("C")), "valueSize", [] { return new CLedTimeObj; }, false},
        {Add(new CLedDateObj("D"), 148, 16), "partsSize", [] { return new CLedDateObj; }, true},
        {Add(new CLedClockObj("K"), 64, 64), "textSize", [] { return new CLedClockObj; }, true},
        {Add(new CLedDymanicObj("Y")), "size", [] { return new CLedDymanicObj; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        host->ShowObject(c.area);
        Choose(c.size, "9");
        QTest::mouseClick(Control<QCheckBox>("bold"), Qt::LeftButton);
        const QByteArray saved = Store(*c.area);
        std::unique_ptr<CLedAreaObj> loaded(c.fresh());
        Load(*loaded, saved);
        // Saving the loaded copy must reproduce the bytes exactly, which covers what Serialize
        // writes without listing members.
        EXPECT_EQ(Store(*loaded), saved);
        CLedCardBuffer before, after;
        c.area->BuildCardData(before, 1, 0, 16);
        // The copy is lent the program for the compile but never joins its list of areas; the
        // unique_ptr stays its only owner, and the link is cleared again before the copy is
        // deleted.
        loaded->m_pProgram = program;
        loaded->BuildCardData(after, 1, 0, 16);
        loaded->m_pProgram = nullptr;
        EXPECT_FALSE(before.Failed());
        // Rules out a comparison of two nearly empty buffers, which would match without proving
        // anything.
        EXPECT_GT(before.Size(), 24);
        // Compared as hex text so that a failure prints readable bytes. For the count-down only
        // the saved bytes are compared, along with the success and size of its first compile.
        if (c.sameCardBytes)
            EXPECT_EQ(after.Data().toHex().toStdString(), before.Data().toHex().toStdString());
    }
}

// The one data exchange: every control kind in both directions, the checks, values a control
// cannot show, and the exchange of one control; and the dialog base around it.
#include "forms/DataExchange.h"
#include "common/TestMessages.h"
#include "forms/LedDialog.h"
#include "forms/LedWidgetText.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// A window with one control of each kind and a member for each; change handlers count.
struct Form
{
    // The window comes first because members are initialised in declaration order and each control
    // below takes it as parent. The parent also deletes the controls, so the form has no deletes
    // of its own.
    QWidget window;
    QLineEdit* intEdit = new QLineEdit(&window);
    QLineEdit* rangeEdit = new QLineEdit(&window);
    QSpinBox* spin = new QSpinBox(&window);
    QLineEdit* text = new QLineEdit(&window);
    QPlainTextEdit* multi = new QPlainTextEdit(&window);
    QComboBox* combo = new QComboBox(&window);
    QComboBox* dataCombo = new QComboBox(&window);
    QCheckBox* check = new QCheckBox(&window);
    QCheckBox* checkInt = new QCheckBox(&window);
    QRadioButton* radio0 = new QRadioButton(&window);
    QRadioButton* radio1 = new QRadioButton(&window);
    QButtonGroup* group = new QButtonGroup(&window);
    QDateTimeEdit* dateTime = new QDateTimeEdit(&window);
    QTimeEdit* time = new QTimeEdit(&window);

    int nInt = 0, nRange = 0, nSpin = 0, nIndex = 0, nData = 0, nCheckInt = 0, nRadio = 0;
    bool bCheck = false;
    QString strText, strMulti;
    COleDateTime dtDateTime, dtTime;
    int handlerCalls = 0;
    CTestMessages user;
    // A second name for the list inside user, so user has to be declared before it.
    QStringList& messages = user.told;

    // Ranges, items and buttons are set up before any signal is connected. Filling an empty combo
    // already moves its current index from -1 to 0, which would otherwise count as a handler call
    // before a test has begun.
    Form()
    {
        spin->setRange(0, 100);
        combo->addItems({"a", "b", "c"});
        dataCombo->addItem("ten", 10);
        dataCombo->addItem("twenty", 20);
        // The ids given here are the numbers nRadio holds: 0 for radio0 and 1 for radio1.
        group->addButton(radio0, 0);
        group->addButton(radio1, 1);
        dateTime->setDisplayFormat("yyyy-MM-dd HH:mm:ss");
        time->setDisplayFormat("HH:mm:ss");
        // One counter serves all the signals, and a single radio change can raise it several
        // times, through both buttons and through the group. The total is therefore only good for
        // telling none from some.
        auto count = [this] { ++handlerCalls; };
        for (QLineEdit* e : {intEdit, rangeEdit, text})
            QObject::connect(e, &QLineEdit::textChanged, count);
        QObject::connect(multi, &QPlainTextEdit::textChanged, count);
        QObject::connect(spin, &QSpinBox::valueChanged, count);
        for (QComboBox* c : {combo, dataCombo})
            QObject::connect(c, &QComboBox::currentIndexChanged, count);
        // The casts give the braced list a single element type; with check boxes and radio buttons
        // mixed, the loop could not deduce one.
        for (QAbstractButton* b :
             {static_cast<QAbstractButton*>(check), static_cast<QAbstractButton*>(checkInt),
              static_cast<QAbstractButton*>(radio0), static_cast<QAbstractButton*>(radio1)})
            QObject::connect(b, &QAbstractButton::toggled, count);
        QObject::connect(group, &QButtonGroup::idToggled, count);
        for (QDateTimeEdit* d : {dateTime, static_cast<QDateTimeEdit*>(time)})
            QObject::connect(d, &QDateTimeEdit::dateTimeChanged, count);
    }

    // Runs one list of controls in both directions: save false copies members to controls, save
    // true copies controls to members. A null only takes them all. The order of the list matters,
    // as a failed check ends a save there: the int edit is read before the 1-99 edit, and that one
    // before the spin.
    bool Exchange(bool save, QWidget* only = nullptr)
    {
        return CDataExchange::Run(&window, save, only, [this](CDataExchange& dx) {
            dx.Int(intEdit, nInt);
            dx.Int(rangeEdit, nRange, 1, 99);
            dx.Int(spin, nSpin, 0, 100);
            dx.Text(text, strText, 5);
            dx.Text(multi, strMulti);
            dx.ComboIndex(combo, nIndex);
            dx.ComboData(dataCombo, nData);
            dx.Check(check, bCheck);
            dx.Check(checkInt, nCheckInt);
            dx.Radio(group, nRadio);
            dx.DateTime(dateTime, dtDateTime);
            dx.DateTime(time, dtTime);
        });
    }
};

} // namespace

// The members are chosen so that each control has to change to show its own, such as the combo
// going from index 0 to 2 and the spin from 0 to 55. A handler left able to fire would therefore
// raise the count above 0.
TEST(DataExchange, LoadShowsEveryMemberAndFiresNoHandler)
{
    Form f;
    f.nInt = -7, f.nRange = 42, f.nSpin = 55, f.strText = "abc", f.strMulti = "a\nb", f.nIndex = 2;
    f.nData = 20, f.bCheck = true, f.nCheckInt = 1, f.nRadio = 1;
    f.dtDateTime = COleDateTime(2024, 2, 29, 13, 14, 15);
    f.dtTime = COleDateTime(2001, 5, 6, 7, 8, 9);
    ASSERT_TRUE(f.Exchange(false));
    EXPECT_EQ(f.handlerCalls, 0);
    EXPECT_EQ(f.intEdit->text(), "-7");
    EXPECT_EQ(f.rangeEdit->text(), "42");
    EXPECT_EQ(f.spin->value(), 55);
    EXPECT_EQ(f.text->text(), "abc");
    EXPECT_EQ(f.multi->toPlainText(), "a\nb");
    EXPECT_EQ(f.combo->currentIndex(), 2);
    EXPECT_EQ(f.dataCombo->currentIndex(), 1);
    EXPECT_TRUE(f.check->isChecked());
    EXPECT_TRUE(f.checkInt->isChecked());
    EXPECT_TRUE(f.radio1->isChecked());
    EXPECT_EQ(f.dateTime->dateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15)));
    EXPECT_EQ(f.time->time(), QTime(7, 8, 9));
}

TEST(DataExchange, SaveReadsEveryControl)
{
    Form f;
    // The member gets a full date although the control shows only a time, so that the last check
    // can tell whether the save kept that date.
    f.dtTime = COleDateTime(2001, 5, 6, 7, 8, 9);
    ASSERT_TRUE(f.Exchange(false));
    // Blanks around a number are accepted, so this reads as 12. The 99 and the 100 below are the
    // upper ends of their ranges and belong to them.
    f.intEdit->setText(" 12 ");
    f.rangeEdit->setText("99");
    f.spin->setValue(100);
    f.text->setText("hello");
    f.multi->setPlainText("x\ny");
    f.combo->setCurrentIndex(1);
    // The first item carries the number 10, and the save stores that number, not the index 0.
    f.dataCombo->setCurrentIndex(0);
    f.check->setChecked(true);
    f.checkInt->setChecked(true);
    f.radio1->setChecked(true);
    f.dateTime->setDateTime(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
    f.time->setTime(QTime(22, 23, 24));
    ASSERT_TRUE(f.Exchange(true));
    EXPECT_TRUE(f.messages.isEmpty());
    EXPECT_EQ(f.nInt, 12);
    EXPECT_EQ(f.nRange, 99);
    EXPECT_EQ(f.nSpin, 100);
    EXPECT_EQ(f.strText, "hello");
    EXPECT_EQ(f.strMulti, "x\ny");
    EXPECT_EQ(f.nIndex, 1);
    EXPECT_EQ(f.nData, 10);
    EXPECT_TRUE(f.bCheck);
    EXPECT_EQ(f.nCheckInt, 1);
    EXPECT_EQ(f.nRadio, 1);
    EXPECT_EQ(f.dtDateTime.ToQDateTime(), QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
    // A time edit changes the time of day only; the stored date stays.
    EXPECT_EQ(f.dtTime.ToQDateTime(), QDateTime(QDate(2001, 5, 6), QTime(22, 23, 24)));
}

// A save is not all or nothing. With "5" and "abc" the int edit is stored as 5, then the second
// edit fails: nRange keeps 2, and the 7 in the spin is not read.
TEST(DataExchange, AFailedCheckShowsTheStandardTextFocusesAndStops)
{
    // The cases word the checks' texts in English: the English interface's.
    StringTable::InstallTexts(
        {{TextId::kEnterInteger, QStringLiteral("Enter an integer.")},
         {TextId::kEnterIntegerBetween, QStringLiteral("Enter an integer between %1 and %2.")}});
    // Its destructor puts the built-in texts back when the test ends, also when an ASSERT returns
    // early, so the English texts do not reach later tests.
    struct Builtin
    {
        ~Builtin() { StringTable::ResetToBuiltin(); }
    } builtinAfterwards;
    const struct
    {
        const char* intText;   // typed into the unranged edit
        const char* rangeText; // typed into the 1-99 edit
        int spinValue;         // the spin's range is 0-100, the check's 0-100
        QString message;       // empty: the save passes
        // A row whose save passes has -1 here, which sends the loop to the branch that expects all
        // three numbers stored.
        int failedAt;          // 0 int edit, 1 range edit
    } cases[] = {
        {"5", "50", 7, QString(), -1},
        {"x5", "50", 7, QStringLiteral("Enter an integer."), 0},
        {"", "50", 7, QStringLiteral("Enter an integer."), 0},
        {"5", "abc", 7, QStringLiteral("Enter an integer."), 1},
        {"5", "0", 7, QStringLiteral("Enter an integer between 1 and 99."), 1},
        {"5", "100", 7, QStringLiteral("Enter an integer between 1 and 99."), 1},
        {"5", "-3", 7, QStringLiteral("Enter an integer between 1 and 99."), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.intText) + "/" + c.rangeText);
        Form f;
        // These differ from the 5, 50 and 7 of the passing row, so a member that was kept can be
        // told from one that was written.
        f.nInt = 1, f.nRange = 2, f.nSpin = 3;
        ASSERT_TRUE(f.Exchange(false));
        f.intEdit->setText(c.intText);
        f.rangeEdit->setText(c.rangeText);
        f.spin->setValue(c.spinValue);
        const bool ok = f.Exchange(true);
        EXPECT_EQ(ok, c.message.isEmpty());
        EXPECT_EQ(f.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.failedAt < 0) {
            EXPECT_EQ(f.nInt, 5);
            EXPECT_EQ(f.nRange, 50);
            EXPECT_EQ(f.nSpin, 7);
            continue;
        }
        QLineEdit* failed = c.failedAt == 0 ? f.intEdit : f.rangeEdit;
        // focusWidget gives the child that last asked for the focus, so this works although the
        // window is not shown.
        EXPECT_EQ(f.window.focusWidget(), failed);
        EXPECT_EQ(f.nInt, c.failedAt == 0 ? 1 : 5); // read before the failing control
        EXPECT_EQ(f.nRange, 2);                     // unchanged
        EXPECT_EQ(f.nSpin, 3);                      // not reached
    }
    // A spin's value outside the check's range.
    Form f;
    // The form's own limit of 100 would turn 500 into 100 before the check saw it, so the control
    // has to allow more than the check does.
    f.spin->setRange(0, 1000);
    f.nSpin = 3;
    CDataExchange::Run(&f.window, false, nullptr,
                       [&](CDataExchange& dx) { dx.Int(f.spin, f.nSpin, 0, 100); });
    f.spin->setValue(500);
    // The spin is exchanged alone. The form's full list would fail earlier, at the int edit, which
    // was not loaded here and is empty.
    EXPECT_FALSE(CDataExchange::Run(&f.window, true, nullptr,
                                    [&](CDataExchange& dx) { dx.Int(f.spin, f.nSpin, 0, 100); }));
    EXPECT_EQ(f.messages, QStringList{"Enter an integer between 0 and 100."});
    EXPECT_EQ(f.nSpin, 3);
}

TEST(DataExchange, AValueTheControlCannotShowIsKeptUntilTheUserChangesIt)
{
    Form f;
    // Lies inside 1-99, so the ranged edit has a number that passes its check and the saves below
    // depend on the other controls.
    f.nRange = 50;
    f.nSpin = 500;          // past the spin's 0-100
    f.strText = "abcdefgh"; // longer than the 5 the edit takes
    f.nIndex = 7;           // past the three items
    f.nData = 99;           // no item carries it
    f.nCheckInt = 2;        // neither 0 nor 1
    f.nRadio = 5;           // no such button
    f.dtDateTime = COleDateTime(0.0, COleDateTime::invalid);
    f.dtTime = COleDateTime(0.0, COleDateTime::invalid);
    ASSERT_TRUE(f.Exchange(false));
    EXPECT_EQ(f.spin->value(), 100);
    EXPECT_EQ(f.text->text(), "abcde");
    EXPECT_EQ(f.combo->currentIndex(), -1);
    EXPECT_EQ(f.dataCombo->currentIndex(), -1);
    // A check box has no third state here, so the 2 shows as checked, just as a 1 would.
    EXPECT_TRUE(f.checkInt->isChecked());
    // QButtonGroup reports -1 when no button is checked; storing that would lose the 5.
    EXPECT_EQ(f.group->checkedId(), -1);

    // Saved untouched: every stored value stays, never -1, a clamp or a default.
    ASSERT_TRUE(f.Exchange(true));
    // The save passes although 500 lies outside the 0-100 that the exchange gives for the spin.
    EXPECT_EQ(f.nSpin, 500);
    EXPECT_EQ(f.strText, "abcdefgh");
    EXPECT_EQ(f.nIndex, 7);
    EXPECT_EQ(f.nData, 99);
    EXPECT_EQ(f.nCheckInt, 2);
    EXPECT_EQ(f.nRadio, 5);
    EXPECT_EQ(f.dtDateTime.m_status, COleDateTime::invalid);
    EXPECT_EQ(f.dtTime.m_status, COleDateTime::invalid);

    // Changed by the user: written.
    f.spin->setValue(40);
    f.text->setText("xy");
    f.combo->setCurrentIndex(0);
    f.dataCombo->setCurrentIndex(1);
    f.checkInt->setChecked(false);
    f.radio0->setChecked(true);
    f.dateTime->setDateTime(QDateTime(QDate(2020, 6, 1), QTime(8, 0, 0)));
    f.time->setTime(QTime(9, 30, 0));
    ASSERT_TRUE(f.Exchange(true));
    EXPECT_EQ(f.nSpin, 40);
    EXPECT_EQ(f.strText, "xy");
    EXPECT_EQ(f.nIndex, 0);
    EXPECT_EQ(f.nData, 20);
    EXPECT_EQ(f.nCheckInt, 0);
    EXPECT_EQ(f.nRadio, 0);
    EXPECT_EQ(f.dtDateTime.ToQDateTime(), QDateTime(QDate(2020, 6, 1), QTime(8, 0, 0)));
    // The stored time was invalid and held no date worth keeping, so only the time of day is
    // compared.
    EXPECT_EQ(f.dtTime.ToQDateTime().time(), QTime(9, 30, 0));
}

// A named control limits both directions. Saving rangeEdit alone stores 22, while the typed 11 and
// the checked radio1 stay in their controls and nInt and nRadio keep 1 and 0.
TEST(DataExchange, OnlyTheNamedControlIsExchanged)
{
    Form f;
    f.nInt = 1, f.nRange = 2, f.nRadio = 0;
    ASSERT_TRUE(f.Exchange(false));
    f.intEdit->setText("11");
    f.rangeEdit->setText("22");
    f.radio1->setChecked(true);
    ASSERT_TRUE(f.Exchange(true, f.rangeEdit));
    EXPECT_EQ(f.nInt, 1);
    EXPECT_EQ(f.nRange, 22);
    EXPECT_EQ(f.nRadio, 0);
    ASSERT_TRUE(f.Exchange(true, f.radio1)); // any button of a group names the group
    EXPECT_EQ(f.nRadio, 1);
    EXPECT_EQ(f.nInt, 1);
    // A failing control elsewhere does not stop the one named.
    f.intEdit->setText("bad");
    // In a full save "bad" would fail first, since the int edit heads the list, and the 33 would
    // not be read.
    f.rangeEdit->setText("33");
    EXPECT_TRUE(f.Exchange(true, f.rangeEdit));
    EXPECT_EQ(f.nRange, 33);
    // Loading one control leaves the others as they are.
    f.nInt = 5;
    f.nRange = 6;
    ASSERT_TRUE(f.Exchange(false, f.intEdit));
    EXPECT_EQ(f.intEdit->text(), "5");
    // The member is 6 by now, so after a partial load a control and its member may differ.
    EXPECT_EQ(f.rangeEdit->text(), "33");
}

namespace {

// The smallest dialog with something to check: one edit for a number from 1 to 10. The same
// DoDataExchange serves the loading at the start and the reading on OK.
class TestDialog : public CLedDialog
{
public:
    int initCalls = 0;
    int value = 5;
    QLineEdit* edit = new QLineEdit(this);

protected:
    bool OnInitDialog() override
    {
        ++initCalls;
        // An override has to call the base, which fills the controls from the members.
        return CLedDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange& dx) override { dx.Int(edit, value, 1, 10); }
};

} // namespace

TEST(LedDialog, InitialisesOnceBeforeShowingAndOkClosesOnlyWhenTheChecksPass)
{
    CTestMessages user;
    QStringList& messages = user.told;
    TestDialog dlg;
    EXPECT_EQ(dlg.initCalls, 0);
    dlg.show();
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_EQ(dlg.edit->text(), "5"); // loaded by the base OnInitDialog
    // Hiding and showing again does not initialise a second time, so the dialog is not set up
    // afresh on each show.
    dlg.hide();
    dlg.show();
    EXPECT_EQ(dlg.initCalls, 1);

    // One past the upper end of 10. The refused OK gives one message and leaves value at 5; the 7
    // that follows passes and closes the dialog.
    dlg.edit->setText("11");
    dlg.accept(); // OnOK: the check fails, the dialog stays
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(dlg.value, 5);
    dlg.edit->setText("7");
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.value, 7);

    dlg.show();
    dlg.edit->setText("9");
    dlg.reject(); // OnCancel: nothing is read
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.value, 7);
}

TEST(LedDialog, CaptionAndTextsByIdFollowTheLanguage)
{
    QWidget parent;
    auto* dlg = new TestDialog;
    // The flag keeps the dialog a window of its own although it now has a parent. That parent
    // deletes it, hence the plain new above.
    dlg->setParent(&parent, Qt::Dialog);
    dlg->SetCaptionId(TextId::kName);
    auto* combo = new QComboBox(dlg);
    // Ids go to items by position, so item 1 takes the second id.
    SetItemTextIds(combo, {TextId::kSingleColor, TextId::kDualColor});
    // Compared with the looked-up text and not a literal, so this holds for whatever the built-in
    // language says.
    EXPECT_EQ(dlg->windowTitle(), LoadStr(TextId::kName));
    EXPECT_EQ(combo->itemText(1), LoadStr(TextId::kDualColor));
    EXPECT_EQ(TextIdOf(dlg), TextId::kName);

    StringTable::InstallTexts({{TextId::kName, "Name"}, {TextId::kDualColor, "Two colours"}});
    // Called on the parent only; the dialog's caption and the combo inside it are reached through
    // their parents.
    ApplyTexts(&parent);
    EXPECT_EQ(dlg->windowTitle(), "Name");
    EXPECT_EQ(combo->itemText(1), "Two colours");
    // The text table is shared by the whole process, so later tests need it reset. The checks
    // above are EXPECTs, which do not return early and skip this.
    StringTable::ResetToBuiltin();
}

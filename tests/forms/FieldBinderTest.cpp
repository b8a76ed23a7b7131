// The field binder, one row per control kind: a load fires no handler; a change of one control
// writes its value and nothing else, even when other values changed behind the window; a stored
// value the control cannot show is shown as it is and kept; a typed value outside its range is
// refused with the exchange's message; without an object nothing loads or writes.
#include "forms/FieldBinder.h"
#include "forms/DataExchange.h"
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
#include <gtest/gtest.h>

namespace {

// The object the window edits.
struct Model
{
    QString text = "abc";
    QString multi = "a\nb";
    int number = 7;
    int ranged = 5;
    int spin = 10;
    int check = 0;
    bool flag = false;
    int radio = 0;
    int data = 20;
    QString face = "Beta";
    COleDateTime when = COleDateTime(2024, 2, 29, 13, 14, 15);
    unsigned colour = 0x0000FF;
    int bold = 400; // a getter and setter: checked is 700
    int held = 5;

    bool operator==(const Model&) const = default;
};

// Every value changed behind the window, as the property grid would.
void ChangeElsewhere(Model& m)
{
    m.text = "grid", m.multi = "grid", m.number = -1, m.ranged = -1, m.spin = -1, m.check = 3, m.flag = true;
    m.radio = 9, m.data = -1, m.face = "grid", m.when = COleDateTime(1999, 1, 1, 0, 0, 0), m.colour = 1;
    m.bold = 1, m.held = -1;
}

struct Form
{
    QWidget window;
    QLineEdit* text = new QLineEdit(&window);
    QPlainTextEdit* multi = new QPlainTextEdit(&window);
    QLineEdit* number = new QLineEdit(&window);
    QLineEdit* ranged = new QLineEdit(&window);
    QSpinBox* spin = new QSpinBox(&window);
    QCheckBox* check = new QCheckBox(&window);
    QCheckBox* flag = new QCheckBox(&window);
    QRadioButton* radio0 = new QRadioButton(&window);
    QRadioButton* radio1 = new QRadioButton(&window);
    QButtonGroup* group = new QButtonGroup(&window);
    QComboBox* data = new QComboBox(&window);
    QComboBox* face = new QComboBox(&window);
    QDateTimeEdit* when = new QDateTimeEdit(&window);
    QComboBox* colour = new QComboBox(&window);
    QCheckBox* bold = new QCheckBox(&window);
    QLineEdit* held = new QLineEdit(&window);

    Model model;
    bool present = true;
    CFieldBinder binder{&window};
    std::vector<int> written;
    QStringList messages;
    int fills = 0;
    int thens = 0;

    Form()
    {
        spin->setRange(0, 100);
        group->addButton(radio0, 0);
        group->addButton(radio1, 1);
        data->addItem("ten", 10);
        data->addItem("twenty", 20);
        face->addItem("Alpha", "Alpha");
        face->addItem("Beta", "Beta");
        colour->addItem("red", 0x0000FF);
        colour->addItem("green", 0x00FF00);
        when->setDisplayFormat("yyyy-MM-dd HH:mm:ss");
        auto m = [this](auto member) {
            return FieldMember([this, member] { return present ? &(model.*member) : nullptr; });
        };
        binder.Text(text, m(&Model::text)).Tag(1);
        binder.Text(multi, m(&Model::multi)).Tag(2);
        binder.Int(number, m(&Model::number)).Tag(3);
        binder.Int(ranged, m(&Model::ranged), 1, 99).Tag(4);
        binder.Int(spin, m(&Model::spin), 0, 100).Tag(5);
        binder.Check(check, m(&Model::check)).Tag(6);
        binder.Check(flag, m(&Model::flag)).Tag(7);
        binder.Radio(group, m(&Model::radio)).Tag(8);
        binder.Combo(data, m(&Model::data), {[](const int& v) { return QStringLiteral("<%1>").arg(v); }})
            .Tag(9);
        binder.Combo(face, m(&Model::face)).Tag(10).BeforeLoad([this] { ++fills; });
        binder.DateTime(when, m(&Model::when)).Tag(11);
        binder.Combo(colour, FieldAs<int>(m(&Model::colour))).Tag(12).Then([this] { ++thens; });
        binder
            .Check(bold, FieldValue<int>{[this]() -> std::optional<int> {
                                             if (!present)
                                                 return std::nullopt;
                                             return model.bold == 700 ? 1 : 0;
                                         },
                                         [this](const int& on) { model.bold = on ? 700 : 400; }})
            .Tag(13);
        binder.Int(held, m(&Model::held), 0, 255, CFieldBinder::OutOfRange::Hold).Tag(14);
        binder.SetWritten([this](int tag) { written.push_back(tag); });
        CDataExchange::SetMessageSink([this](QWidget*, const QString& t) { messages << t; });
    }
    ~Form() { CDataExchange::SetMessageSink(nullptr); }
};

// One control kind: how the user changes it and what that writes.
struct Kind
{
    const char* name;
    int tag;
    std::function<void(Form&)> edit;
    std::function<void(Model&)> wrote;
};

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"line edit", 1, [](Form& f) { f.text->setText("typed"); }, [](Model& m) { m.text = "typed"; }},
        {"text edit", 2, [](Form& f) { f.multi->setPlainText("x\ny"); }, [](Model& m) { m.multi = "x\ny"; }},
        {"integer", 3, [](Form& f) { f.number->setText(" -12 "); }, [](Model& m) { m.number = -12; }},
        {"ranged integer", 4, [](Form& f) { f.ranged->setText("99"); }, [](Model& m) { m.ranged = 99; }},
        {"spin", 5, [](Form& f) { f.spin->setValue(42); }, [](Model& m) { m.spin = 42; }},
        {"check as number", 6, [](Form& f) { f.check->click(); }, [](Model& m) { m.check = 1; }},
        {"check as flag", 7, [](Form& f) { f.flag->click(); }, [](Model& m) { m.flag = true; }},
        {"radio", 8, [](Form& f) { f.radio1->click(); }, [](Model& m) { m.radio = 1; }},
        {"list of numbers", 9, [](Form& f) { f.data->setCurrentIndex(0); }, [](Model& m) { m.data = 10; }},
        {"list of names", 10, [](Form& f) { f.face->setCurrentIndex(0); },
         [](Model& m) { m.face = "Alpha"; }},
        {"date and time", 11,
         [](Form& f) { f.when->setDateTime(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5))); },
         [](Model& m) { m.when = COleDateTime(2030, 1, 2, 3, 4, 5); }},
        {"list as another type", 12, [](Form& f) { f.colour->setCurrentIndex(1); },
         [](Model& m) { m.colour = 0x00FF00; }},
        {"getter and setter", 13, [](Form& f) { f.bold->click(); }, [](Model& m) { m.bold = 700; }},
        {"held integer", 14, [](Form& f) { f.held->setText("77"); }, [](Model& m) { m.held = 77; }},
    };
    return kinds;
}

} // namespace

TEST(FieldBinder, ALoadFiresNoHandlerAndAChangeWritesOnlyItsField)
{
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        Form f;
        f.binder.Load();
        EXPECT_TRUE(f.written.empty());
        EXPECT_EQ(f.fills, 1);
        EXPECT_EQ(f.text->text(), "abc");
        EXPECT_EQ(f.spin->value(), 10);
        EXPECT_EQ(f.face->currentText(), "Beta");
        EXPECT_TRUE(f.radio0->isChecked());
        // The values change behind the window; the one control the user changes writes its
        // value, and every other value stays as it was changed.
        ChangeElsewhere(f.model);
        Model expected = f.model;
        k.wrote(expected);
        k.edit(f);
        EXPECT_EQ(f.model, expected);
        EXPECT_EQ(f.written, std::vector<int>{k.tag});
        EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    }
}

TEST(FieldBinder, WithoutAnObjectNothingLoadsOrIsWritten)
{
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        Form f;
        f.present = false;
        f.binder.Load();
        EXPECT_EQ(f.text->text(), "");
        const Model before = f.model;
        k.edit(f);
        EXPECT_TRUE(f.binder.Store());
        EXPECT_EQ(f.model, before);
        EXPECT_TRUE(f.written.empty());
    }
}

// A stored value the control cannot show: shown as it is (or as near as the control can), kept
// through a store of every field, and replaced once the user changes that control.
TEST(FieldBinder, AStoredValueTheControlCannotShowIsKept)
{
    struct Case
    {
        const char* name;
        std::function<void(Model&)> store;
        std::function<void(Form&)> shows;
        std::function<void(Form&)> edit;
        std::function<void(Model&)> wrote;
    };
    const Case cases[] = {
        {"number outside the list", [](Model& m) { m.data = 7; },
         [](Form& f) { EXPECT_EQ(f.data->currentText(), "<7>"); },
         [](Form& f) { f.data->setCurrentIndex(1); }, [](Model& m) { m.data = 20; }},
        {"name outside the list", [](Model& m) { m.face = "No Such Face"; },
         [](Form& f) { EXPECT_EQ(f.face->currentText(), "No Such Face"); },
         [](Form& f) { f.face->setCurrentIndex(0); }, [](Model& m) { m.face = "Alpha"; }},
        {"number beyond the spin", [](Model& m) { m.spin = 500; },
         [](Form& f) { EXPECT_EQ(f.spin->value(), 100); }, [](Form& f) { f.spin->setValue(99); },
         [](Model& m) { m.spin = 99; }},
        {"check of another number", [](Model& m) { m.check = 2; },
         [](Form& f) { EXPECT_TRUE(f.check->isChecked()); }, [](Form& f) { f.check->click(); },
         [](Model& m) { m.check = 0; }},
        {"radio of no button", [](Model& m) { m.radio = 5; },
         [](Form& f) { EXPECT_FALSE(f.radio0->isChecked() || f.radio1->isChecked()); },
         [](Form& f) { f.radio0->click(); }, [](Model& m) { m.radio = 0; }},
        {"text longer than the edit", [](Model& m) { m.text = QString(40000, 'x'); },
         [](Form& f) { EXPECT_LT(f.text->text().size(), 40000); }, [](Form& f) { f.text->setText("short"); },
         [](Model& m) { m.text = "short"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form f;
        c.store(f.model);
        const Model stored = f.model;
        f.binder.Load();
        c.shows(f);
        // Another control changes and every field is stored: the value stays as stored.
        f.multi->setPlainText("other");
        EXPECT_TRUE(f.binder.Store());
        Model expected = stored;
        expected.multi = "other";
        EXPECT_EQ(f.model, expected);
        f.binder.Load();
        c.shows(f);
        // The user's own choice is written.
        c.edit(f);
        c.wrote(expected);
        EXPECT_EQ(f.model, expected);
    }
}

// A typed value that is no number or out of its range is refused with the message, writes
// nothing and calls no handler; a store of every field with one refused writes no field at all.
TEST(FieldBinder, AValueOutOfItsRangeIsRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(Form&)> edit;
        QString message;
    };
    const QString range = LoadStr(TextId::kEnterIntegerBetween).replace("%1", "1").replace("%2", "99");
    const Case cases[] = {
        {"above", [](Form& f) { f.ranged->setText("300"); }, range},
        {"below", [](Form& f) { f.ranged->setText("0"); }, range},
        {"no number", [](Form& f) { f.ranged->setText("x"); }, LoadStr(TextId::kEnterInteger)},
        {"no number where any is taken", [](Form& f) { f.number->setText("1.5"); },
         LoadStr(TextId::kEnterInteger)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form f;
        f.binder.Load();
        const Model before = f.model;
        c.edit(f);
        EXPECT_EQ(f.model, before);
        EXPECT_TRUE(f.written.empty());
        EXPECT_EQ(f.messages, QStringList{c.message});
        // Store of every field: the earlier fields are not written either.
        f.messages.clear();
        {
            const QSignalBlocker quiet(f.text);
            f.text->setText("not written");
        }
        EXPECT_FALSE(f.binder.Store());
        EXPECT_EQ(f.model, before);
        EXPECT_EQ(f.messages, QStringList{c.message});
        EXPECT_EQ(f.thens, 0);
    }
    // Back in range, the store writes every field and runs the fields' steps.
    Form f;
    f.binder.Load();
    f.ranged->setText("300");
    {
        const QSignalBlocker quiet(f.ranged);
        f.ranged->setText("64");
    }
    EXPECT_TRUE(f.binder.Store());
    EXPECT_EQ(f.model.ranged, 64);
    EXPECT_EQ(f.thens, 1);
}

// A held integer is written and shown at the nearer end of its range, an empty edit counts as 0
// and stays empty, and what is no number writes nothing; none of them shows a message.
TEST(FieldBinder, AHeldValueIsHeldInItsRange)
{
    struct Case
    {
        const char* typed;
        int stored;
        const char* shown;
    };
    const Case cases[] = {{"300", 255, "255"}, {"99999999999", 255, "255"},
                          {"-4", 0, "0"},      {"", 0, ""},
                          {"x", 5, "x"},       {"12", 12, "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Form f;
        f.binder.Load();
        f.held->setText(c.typed);
        EXPECT_EQ(f.model.held, c.stored);
        EXPECT_EQ(f.held->text(), c.shown);
        EXPECT_TRUE(f.messages.isEmpty());
    }
}

// A field's edit step runs for a change of its control and not for a store of every field; a
// field that may not write still shows its value.
TEST(FieldBinder, EditStepsAndFieldsThatMayNotWrite)
{
    Form f;
    int edits = 0;
    bool writable = false;
    QLineEdit edit(&f.window);
    QString value = "stored";
    f.binder.Text(&edit, FieldMember([&value] { return &value; }))
        .OnEdit([&edits] { ++edits; })
        .WritesWhen([&writable] { return writable; });
    f.binder.Load();
    EXPECT_EQ(edit.text(), "stored");
    edit.setText("typed");
    EXPECT_EQ(value, "stored");
    EXPECT_EQ(edits, 0);
    EXPECT_TRUE(f.binder.Store());
    EXPECT_EQ(value, "stored");
    writable = true;
    EXPECT_TRUE(f.binder.Store());
    EXPECT_EQ(value, "typed");
    EXPECT_EQ(edits, 0);
    edit.setText("again");
    EXPECT_EQ(value, "again");
    EXPECT_EQ(edits, 1);
}

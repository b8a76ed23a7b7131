// When a bound line edit writes (at each change, when its editing finishes, or only when the
// window stores its fields), and the INI values a window's fields edit: read with their
// defaults, saved together in the order declared, each text through its rule, and nothing
// else of the file touched.
#include "forms/DataExchange.h"
#include "forms/FieldBinder.h"
#include "forms/IniValues.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Form
{
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    CFieldBinder binder{&window};
    int value = 5;
    QStringList messages;

    explicit Form(CFieldBinder::Field::Writes writes)
    {
        binder.Int(edit, FieldMember([this] { return &value; }), 1, 99).WritesOn(writes);
        binder.Load();
        CDataExchange::SetMessageSink([this](QWidget*, const QString& t) { messages << t; });
    }
    ~Form() { CDataExchange::SetMessageSink(nullptr); }
};

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FieldWrites, ALineEditWritesAtEachChangeWhenFinishedOrWhenStored)
{
    using Writes = CFieldBinder::Field::Writes;
    struct Case
    {
        Writes writes;
        int afterTyping, afterFinish;
        int halfTypedMessages; // an empty edit while the number is retyped
    };
    const Case cases[] = {
        {Writes::OnChange, 42, 42, 1}, {Writes::OnFinish, 5, 42, 0}, {Writes::OnStore, 5, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.writes));
        Form f(c.writes);
        EXPECT_EQ(f.edit->text(), "5");
        f.edit->clear();
        EXPECT_EQ(f.messages.size(), c.halfTypedMessages);
        f.messages.clear();
        f.edit->setText("42");
        EXPECT_EQ(f.value, c.afterTyping);
        emit f.edit->editingFinished();
        EXPECT_EQ(f.value, c.afterFinish);
        // Storing the window's fields writes every one, through its check.
        f.edit->setText("100");
        emit f.edit->editingFinished();
        f.messages.clear();
        EXPECT_FALSE(f.binder.Store());
        EXPECT_EQ(f.messages.size(), 1);
        EXPECT_EQ(f.value, c.afterFinish); // nothing written
        f.edit->setText("7");
        EXPECT_TRUE(f.binder.Store());
        EXPECT_EQ(f.value, 7);
    }
}

TEST(FieldWrites, NumberedItemsHoldTheirPositions)
{
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->addItems({"a", "b", "c"});
    CFieldBinder::NumberItems(combo);
    int chosen = 2;
    CFieldBinder binder(&window);
    binder.Combo(combo, FieldMember([&] { return &chosen; }));
    binder.Load();
    EXPECT_EQ(combo->currentIndex(), 2);
    combo->setCurrentIndex(0);
    EXPECT_EQ(chosen, 0);
}

TEST(IniValues, ReadDefaultsAndSaveOnlyTheDeclaredKeysInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; kept\n[Other]\nx=1\n[S]\nB=old\nC=3\nZ=untouched\n");
    }
    CIniValues values(path);
    const FieldValue<QString> a = values.Text("S", "A", "first");
    const FieldValue<QString> b = values.Text("S", "B", "second");
    const FieldValue<int> c = values.Int("s", "c", 9);
    // Only two hexadecimal digits go into the file, upper case; anything else leaves the file's.
    const FieldValue<QString> d = values.Text("S", "D", "", [](const QString& v) -> std::optional<QString> {
        bool ok = false;
        const int n = v.toInt(&ok, 16);
        if (!ok || v.size() != 2)
            return std::nullopt;
        return QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0')).toUpper();
    });
    values.Read();
    EXPECT_EQ(*a.get(), "first"); // the file lacks it
    EXPECT_EQ(*b.get(), "old");
    EXPECT_EQ(*c.get(), 3); // sections and keys in any case
    EXPECT_EQ(values.GetInt("S", "C"), 3);

    // Nothing is written until Save.
    a.set("typed");
    d.set("x");
    EXPECT_EQ(GetPrivateProfileString("S", "A", "absent", path), "absent");
    ASSERT_TRUE(values.Save());
    EXPECT_EQ(GetPrivateProfileString("S", "A", "", path), "typed");
    EXPECT_EQ(GetPrivateProfileString("S", "D", "absent", path), "absent"); // refused by its rule
    d.set("ab");
    // What the file holds beside the declared keys stays, whatever changed it meanwhile.
    WritePrivateProfileString("S", "Z", "changed", path);
    ASSERT_TRUE(values.Save());
    EXPECT_EQ(Read(path), "; kept\n[Other]\nx=1\n[S]\nB=old\nC=3\nZ=changed\nA=typed\nD=AB\n");
}

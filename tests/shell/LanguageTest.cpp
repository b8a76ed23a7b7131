// Language records, the language files shipped with the program, loading a language, and the
// pure rules of the small dialogs.
#include "common/TempHome.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/AboutDlg.h"
#include "shell/CloseOption.h"
#include "shell/LanguageRecord.h"
#include "shell/LanguageSwitch.h"
#include "shell/LedSetTips.h"
#include "shell/LedSplashWnd.h"
#include "shell/TipOfTheDayDlg.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
struct Entry
{
    int id;
    const char16_t* text;
};
const Entry kBuiltin[] = {
#include "platform/BuiltinStrings.inc"
};

const QString kLanguageDir = QStringLiteral(KORV_LANGUAGE_DIR);

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The placeholders of a text in order: printf conversions and %1-style numbers.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("%%|%[-+ #0-9.]*[lhL]*[sdiuxXc]|%[0-9]"));
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QString p = it.next().captured();
        if (p != QLatin1String("%%"))
            out.append(p);
    }
    return out;
}
} // namespace

TEST(LanguageRecords, TheFourLanguagesAndTheStartUpChoiceByLowByte)
{
    const QList<LanguageRecord>& r = LanguageRecords();
    ASSERT_EQ(r.size(), 4);
    const struct
    {
        int command, langId;
        const char* file;
        bool builtin;
    } expected[] = {{32771, 2052, "China", true},
                    {32772, 1028, "Traditional", false},
                    {32773, 1033, "English", false},
                    {32952, 1041, "Japanese", false}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i].command, expected[i].command);
        EXPECT_EQ(r[i].langId, expected[i].langId);
        EXPECT_STREQ(r[i].fileBase, expected[i].file);
        EXPECT_EQ(r[i].builtin, expected[i].builtin);
        EXPECT_FALSE(r[i].rightToLeft);
        EXPECT_EQ(FindLanguage(r[i].langId), &r[i]);
    }
    EXPECT_EQ(FindLanguage(1031), nullptr);

    const struct
    {
        int stored, langId;
    } cases[] = {
        {2052, 2052}, {3076, 1028}, {1028, 1028}, {4100, 1028}, // low byte 4: only 2052 is Simplified
        {1033, 1033}, {2057, 1033}, {1041, 1041},               // 9 English, 0x11 Japanese
        {1031, 2052}, {0, 2052},    {-1, 2052},   {0x7FFFFF11, 1041},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageForStoredId(c.stored).langId, c.langId) << c.stored;
}

// Every built-in text id has a text in each shipped language file, with the same placeholders
// in the same order (values are filled in by position), and the files hold no stale ids.
TEST(LanguageFiles, EveryBuiltinIdIsTranslatedWithTheSamePlaceholders)
{
    QHash<int, QString> builtin;
    for (const Entry& e : kBuiltin)
        builtin.insert(e.id, QString::fromUtf16(e.text));
    for (const char* name : {"English", "Traditional", "Japanese"}) {
        QHash<int, QString> texts;
        const QString path = kLanguageDir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".xml");
        ASSERT_TRUE(StringTable::ReadLanguageFile(path, &texts)) << path.toStdString();
        for (auto it = builtin.constBegin(); it != builtin.constEnd(); ++it) {
            ASSERT_TRUE(texts.contains(it.key())) << name << " lacks id " << it.key();
            const QString& text = texts.value(it.key());
            EXPECT_EQ(text.isEmpty(), it.value().isEmpty()) << name << ' ' << it.key();
            EXPECT_EQ(placeholders(text), placeholders(it.value())) << name << ' ' << it.key();
            EXPECT_EQ(text.count(QLatin1Char('\n')), it.value().count(QLatin1Char('\n')))
                << name << ' ' << it.key();
        }
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            EXPECT_TRUE(builtin.contains(it.key())) << name << " has the unknown id " << it.key();
    }
}

TEST(LanguageFiles, EnglishTextsOfTheInterfaceHoldNoChineseCharacters)
{
    QHash<int, QString> en;
    ASSERT_TRUE(StringTable::ReadLanguageFile(kLanguageDir + QStringLiteral("/English.xml"), &en));
    // Drawn on the card as the date and count-down glyphs, or a font's name: kept as they are.
    // The count-down's unit captions (hours, minutes, seconds) are the grid's, not the card's.
    auto cardText = [](int id) {
        const bool unitCaption = id >= TextId::kHours && id <= TextId::kSeconds;
        return ((id >= 4194 && id <= 4221) && !unitCaption) || (id >= 4237 && id <= 4243) ||
               (id >= 4700 && id <= 4714) || id == TextId::kTableFontFace;
    };
    for (auto it = en.constBegin(); it != en.constEnd(); ++it) {
        if (!cardText(it.key())) {
            EXPECT_FALSE(CLanguageSwitch::HasCjk(it.value())) << it.key() << ' ' << it.value().toStdString();
        }
    }
}

// A text kept from before a switch (a screen's last status) in the new language.
TEST(LanguageSwitch, AKeptTextTakesTheNewTextOfTheIdWhoseOldTextItIsOrBegins)
{
    const QHash<int, QString> before = {
        {1, QString::fromUtf16(u"空闲")}, {2, QString::fromUtf16(u"发送数据成功")},
        {3, QString::fromUtf16(u"发送")}, {4, QString::fromUtf16(u"分")},
        {5, QString::fromUtf16(u"空闲")}, {6, QString::fromUtf16(u"无")}};
    const QHash<int, QString> after = {{1, "Idle"}, {2, "Data sent"}, {3, "Send"}, {4, "min"}, {5, "Free"}};
    const struct
    {
        const char16_t* kept;
        const char* expected; // null: no id's text fits
    } cases[] = {
        {u"空闲", "Idle"},                                // a whole text; of two ids, the lower
        {u"发送数据成功 12 KByte", "Data sent 12 KByte"}, // the longest beginning
        {u"发送 Gate", "Send Gate"},                      // a shorter one where only it fits
        {u"分", "min"},                                   // one character only as a whole text
        {u"分钟", nullptr},                               // not as a beginning
        {u"无", nullptr},                                 // the id has no new text
        {u"Made by hand", nullptr},
        {u"", nullptr},
    };
    for (const auto& c : cases) {
        const QString kept = QString::fromUtf16(c.kept);
        const QString got = CLanguageSwitch::TranslateKeptText(kept, before, after);
        if (c.expected) {
            EXPECT_EQ(got, QString::fromUtf8(c.expected)) << kept.toStdString();
        } else {
            EXPECT_TRUE(got.isNull()) << kept.toStdString() << " gave " << got.toStdString();
        }
    }
}

// The Chinese interfaces speak Chinese: no built-in or Traditional text is an English sentence
// (the number checks and the file dialogs' titles were).
TEST(LanguageFiles, TheChineseTextsHoldNoEnglishSentences)
{
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,} +[A-Za-z]{2,}"));
    QHash<int, QString> traditional;
    ASSERT_TRUE(
        StringTable::ReadLanguageFile(kLanguageDir + QStringLiteral("/Traditional.xml"), &traditional));
    QHash<int, QString> builtin;
    for (const Entry& e : kBuiltin)
        builtin.insert(e.id, QString::fromUtf16(e.text));
    for (const QHash<int, QString>* texts : {&builtin, &traditional}) {
        for (auto it = texts->constBegin(); it != texts->constEnd(); ++it) {
            if (it.key() == 130) // the rich-text file type's name, which no window shows
                continue;
            EXPECT_FALSE(!CLanguageSwitch::HasCjk(it.value()) && it.value().contains(words))
                << it.key() << ' ' << it.value().toStdString();
        }
    }
    EXPECT_EQ(builtin.value(TextId::kEnterIntegerBetween),
              QString::fromUtf16(u"请输入 %1 到 %2 之间的整数。"));
    EXPECT_EQ(builtin.value(TextId::kFileOpenTitle), QString::fromUtf16(u"打开"));
}

TEST(LanguageSwitch, LoadsAFileAndRefusesMissingOrMalformedOnesWithoutChangingAnything)
{
    TempHome home;
    const QString dir = home.filePath("Language");
    ASSERT_TRUE(QDir().mkpath(dir));
    StringTable::ResetToBuiltin();
    CLanguageSwitch::SetCurrentLanguageForTest(0);
    const LanguageRecord& zh = *FindLanguage(2052);
    const LanguageRecord& tw = *FindLanguage(1028);
    const LanguageRecord& en = *FindLanguage(1033);
    const LanguageRecord& ja = *FindLanguage(1041);

    const QLocale processLocale;
    // Missing English file: refused, nothing changes.
    EXPECT_FALSE(CLanguageSwitch::SetLanguage(en, dir));
    EXPECT_EQ(CLanguageSwitch::CurrentLanguage(), 0);
    EXPECT_EQ(LoadStr(TextId::kIdle), QString::fromUtf16(u"空闲"));

    writeFile(dir + "/English.xml", "<?xml version=\"1.0\"?><strings language=\"English\">"
                                    "<s id=\"4310\">Idle</s><s id=\"4057\">Program</s></strings>");
    ASSERT_TRUE(CLanguageSwitch::SetLanguage(en, dir));
    EXPECT_EQ(CLanguageSwitch::CurrentLanguage(), 1033);
    EXPECT_EQ(LoadStr(TextId::kIdle), QStringLiteral("Idle"));
    EXPECT_EQ(CLanguageSwitch::CurrentLocale().language(), QLocale::English);
    EXPECT_EQ(QLocale(), processLocale); // the process-wide locale stays

    // Malformed files of every kind: refused, English stays.
    const QByteArray bad[] = {"", "<strings><s id=\"4310\">x</s>", "<strings><s id=\"x\">y</s></strings>",
                              "<strings><s id=\"4310\">a<b/></s></strings>", "\xff\xfe<strings/>"};
    for (const QByteArray& b : bad) {
        writeFile(dir + "/Japanese.xml", b);
        EXPECT_FALSE(CLanguageSwitch::SetLanguage(ja, dir)) << b.constData();
        EXPECT_EQ(CLanguageSwitch::CurrentLanguage(), 1033);
        EXPECT_EQ(LoadStr(TextId::kIdle), QStringLiteral("Idle"));
        EXPECT_EQ(CLanguageSwitch::CurrentLocale().language(), QLocale::English);
    }
    EXPECT_FALSE(CLanguageSwitch::SetLanguage(tw, dir)); // absent
    EXPECT_EQ(LoadStr(TextId::kIdle), QStringLiteral("Idle"));

    // Simplified Chinese is built in: without its file the built-in texts come back; a
    // malformed one is refused like any other.
    writeFile(dir + "/China.xml", "<strings>");
    EXPECT_FALSE(CLanguageSwitch::SetLanguage(zh, dir));
    EXPECT_EQ(LoadStr(TextId::kIdle), QStringLiteral("Idle"));
    QFile::remove(dir + "/China.xml");
    ASSERT_TRUE(CLanguageSwitch::SetLanguage(zh, dir));
    EXPECT_EQ(CLanguageSwitch::CurrentLanguage(), 2052);
    EXPECT_EQ(LoadStr(TextId::kIdle), QString::fromUtf16(u"空闲"));

    // A copy from an older version lacks newer ids: they come from the shipped file; a
    // malformed shipped file adds nothing and refuses nothing.
    const QString shipped = home.filePath("shipped");
    ASSERT_TRUE(QDir().mkpath(shipped));
    writeFile(shipped + "/English.xml",
              "<strings><s id=\"4310\">Shipped idle</s><s id=\"4308\">None</s></strings>");
    CLanguageSwitch::SetShippedFolder(shipped);
    ASSERT_TRUE(CLanguageSwitch::SetLanguage(en, dir));
    EXPECT_EQ(LoadStr(TextId::kIdle), QStringLiteral("Idle")); // the user's copy wins
    EXPECT_EQ(LoadStr(TextId::kNone), QStringLiteral("None"));
    writeFile(shipped + "/English.xml", "<strings><s id=\"4308\">None");
    ASSERT_TRUE(CLanguageSwitch::SetLanguage(en, dir));
    EXPECT_EQ(LoadStr(TextId::kNone), QString::fromUtf16(u"无"));
    QFile::remove(dir + "/English.xml");
    EXPECT_FALSE(CLanguageSwitch::SetLanguage(en, dir)); // the user's copy is the language file
    CLanguageSwitch::SetShippedFolder(QString());

    // The shipped files load.
    for (const LanguageRecord* r : {&tw, &en, &ja}) {
        ASSERT_TRUE(CLanguageSwitch::SetLanguage(*r, kLanguageDir)) << r->fileBase;
        EXPECT_EQ(CLanguageSwitch::CurrentLanguage(), r->langId);
    }
    EXPECT_EQ(LoadStr(TextId::kIdle), QString::fromUtf16(u"待機中"));
    StringTable::ResetToBuiltin();
    CLanguageSwitch::SetCurrentLanguageForTest(0);
}

TEST(LanguageSwitch, CjkDetection)
{
    const struct
    {
        const char16_t* text;
        bool cjk;
    } cases[] = {{u"Idle", false},  {u"&New\tCtrl+N", false}, {u"Rotate 90°", false}, {u"空闲", true},
                 {u"待機中", true}, {u"ヒント", true},        {u"x，y", true},        {u"「", true}};
    for (const auto& c : cases)
        EXPECT_EQ(CLanguageSwitch::HasCjk(QString::fromUtf16(c.text)), c.cjk);
}

TEST(SmallDialogs, CloseOptionValuesReadAndWrittenWithTheirDefaults)
{
    TempHome home;
    const QString profile = home.filePath("Profile.ini");
    CloseOptionValues v = ReadCloseOption(profile);
    EXPECT_EQ(v.startUp, 0);
    EXPECT_EQ(v.closeMode, 1);
    ASSERT_TRUE(WriteCloseOption(profile, {1, 0}));
    v = ReadCloseOption(profile);
    EXPECT_EQ(v.startUp, 1);
    EXPECT_EQ(v.closeMode, 0);
    // What the stored values then make of the close box: hidden without asking.
    EXPECT_EQ(DecideClose(v.startUp, v.closeMode, true), CloseAction::Hide);
}

TEST(SmallDialogs, TipTextVersionTextsSplashAndTips)
{
    EXPECT_EQ(CLedSetTips::StorableTip(QStringLiteral("one")), QStringLiteral("one"));
    EXPECT_EQ(CLedSetTips::StorableTip(QStringLiteral("a\nb")), QStringLiteral("a b"));
    EXPECT_EQ(CLedSetTips::StorableTip(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a b c "));
    EXPECT_EQ(CLedSetTips::StorableTip(QString(QStringLiteral("x")) + QChar(0) + QStringLiteral("y")),
              QStringLiteral("xy"));
    EXPECT_TRUE(CIniFile::IsWritable("Tip", "TipsInfo", CLedSetTips::StorableTip("a\r\n\nb")));

    const auto shown = CAboutDlg::ShownVersion(QString(), QString());
    EXPECT_EQ(shown.fileVersion, QStringLiteral("2, 1, 10, 15"));
    EXPECT_EQ(shown.releaseDate, QStringLiteral("2, 1 Beta"));
    const auto build = CAboutDlg::BuildVersion();
    EXPECT_FALSE(build.fileVersion.isEmpty());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(build.releaseDate).hasMatch())
        << build.releaseDate.toStdString();

    EXPECT_TRUE(CLedSplashWnd::ShouldShow(false, false));
    EXPECT_FALSE(CLedSplashWnd::ShouldShow(true, false));
    EXPECT_FALSE(CLedSplashWnd::ShouldShow(false, true));

    TempHome home;
    EXPECT_TRUE(CTipOfTheDayDlg::ShowAtStartup(home.filePath("Profile.ini")));
}

// The tip of the day in each interface language: the shipped tips of the language; the
// Simplified Chinese ones where the language's file is missing; the built-in ones where
// the Simplified Chinese file is missing too, or holds only an earlier version's placeholder.
TEST(SmallDialogs, TipsOfTheDayComeInEveryLanguage)
{
    EXPECT_EQ(CTipOfTheDayDlg::ParseTips(QStringLiteral("a\n\n  b \r\n")), QStringList({"a", "b"}));
    auto shipped = [](const QString& name) {
        QFile f(QStringLiteral(KORV_TIPS_DIR "/") + name);
        return f.open(QIODevice::ReadOnly) ? CTipOfTheDayDlg::ParseTips(QString::fromUtf8(f.readAll()))
                                           : QStringList();
    };
    const QStringList chinese = shipped("tips.txt");
    ASSERT_GE(chinese.size(), 10);
    ASSERT_LE(chinese.size(), 15);
    EXPECT_EQ(CTipOfTheDayDlg::ParseTips(QString::fromUtf8(CTipOfTheDayDlg::BuiltinTips())), chinese);

    TempHome home;
    const QString path = home.filePath("tips.txt");
    QDir().mkpath(home.filePath("Language"));
    for (const LanguageRecord& r : LanguageRecords()) {
        if (r.builtin)
            continue;
        const QString base = QString::fromLatin1(r.fileBase);
        const QStringList own = shipped(base + ".txt");
        EXPECT_EQ(own.size(), chinese.size()) << r.fileBase; // every tip translated
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORV_TIPS_DIR "/") + base + ".txt",
                                home.filePath("Language/" + base + ".tips.txt")));
    }
    // No tips file in the data folder yet: the built-in tips are written.
    CTipOfTheDayDlg::EnsureTipsFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), CTipOfTheDayDlg::BuiltinTips());
    f.close();
    for (const LanguageRecord& r : LanguageRecords()) {
        const QStringList tips = CTipOfTheDayDlg::TipsFor(r, path);
        EXPECT_EQ(tips, r.builtin ? chinese : shipped(QString::fromLatin1(r.fileBase) + ".txt"))
            << r.fileBase;
        for (const QString& tip : tips)
            EXPECT_EQ(CLanguageSwitch::HasCjk(tip), r.langId != 1033)
                << r.fileBase << ' ' << tip.toStdString();
    }
    const LanguageRecord& english = *FindLanguage(1033);
    QFile::remove(home.filePath("Language/English.tips.txt"));
    EXPECT_EQ(CTipOfTheDayDlg::TipsFor(english, path), chinese);

    // The placeholder an earlier version wrote is replaced; the user's own tips are kept.
    writeFile(path, "No Txt Tips File!\n");
    EXPECT_EQ(CTipOfTheDayDlg::TipsFor(english, path), chinese);
    CTipOfTheDayDlg::EnsureTipsFile(path);
    EXPECT_EQ(CTipOfTheDayDlg::TipsFor(LanguageRecords().first(), path), chinese);
    writeFile(path, "mine\n");
    CTipOfTheDayDlg::EnsureTipsFile(path);
    EXPECT_EQ(CTipOfTheDayDlg::TipsFor(english, path), QStringList{"mine"});
    writeFile(path, "");
    CTipOfTheDayDlg::EnsureTipsFile(path); // an emptied file is the user's too
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().isEmpty());
    f.close();
    EXPECT_EQ(CTipOfTheDayDlg::TipsFor(english, path), chinese);
    const QString folder = home.filePath("tipsdir");
    QDir().mkpath(folder);
    CTipOfTheDayDlg::EnsureTipsFile(folder); // a folder of that name is left alone
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(CTipOfTheDayDlg::TipsFor(english, folder), chinese);
}

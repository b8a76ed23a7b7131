/*
 * Checks the lookup of interface texts by id: the built-in list first, then a language file laid
 * over it, then files that must be refused. LoadStr reads state shared by the whole process, which
 * loading a language changes and ResetToBuiltin restores. A refused file must leave that state as
 * it was. The last test uses ReadLanguageFile, which fills a map passed by the caller.
 */
#include "common/TempHome.h"

#include "platform/StringTable.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
struct Entry
{
    int id;
    const char16_t* text;
};
// The included list is pasted in as initialisers, so each of its items must fit Entry: an id, then
// a UTF-16 text.
const Entry kEntries[] = {
#include "platform/BuiltinStrings.inc"
};

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
} // namespace

TEST(StringTable, BuiltinIdsHaveOneText)
{
    QHash<int, QString> seen;
    for (const Entry& e : kEntries) {
        const QString text = QString::fromUtf16(e.text);
        auto it = seen.constFind(e.id);
        // An id may occur more than once in the list as long as its text is the same; different
        // texts would make the result of LoadStr depend on which entry wins.
        if (it != seen.constEnd()) {
            EXPECT_EQ(it.value(), text) << "string " << e.id << " has two texts";
        }
        seen.insert(e.id, text);
        EXPECT_EQ(LoadStr(e.id), seen.value(e.id));
    }
    EXPECT_EQ(LoadStr(4057), QStringLiteral("节目"));
    // An unknown id gives an empty string, not an error.
    EXPECT_EQ(LoadStr(-5), QString());
}

TEST(StringTable, LanguageFileOverridesAndIsChecked)
{
    TempHome home;
    const QString good = home.filePath("en.xml");
    writeFile(good, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<strings language=\"English\">\n  <s id=\"4057\">Program &amp; more</s>\n"
                    "  <s id=\"99999\">Extra</s>\n</strings>\n");
    ASSERT_TRUE(StringTable::LoadLanguageFile(good));
    EXPECT_EQ(LoadStr(4057), QStringLiteral("Program & more"));
    EXPECT_EQ(LoadStr(99999), QStringLiteral("Extra"));
    EXPECT_EQ(LoadStr(4060), QStringLiteral("动画")); // missing from the file: the built-in text

    // In order: no XML, a wrong root, an id that is no number, a missing id, markup inside a text,
    // an unknown element, an unclosed root and a second root. The last two look valid until the
    // end of the file, so nothing may be applied before the whole file is read.
    const QByteArray bad[] = {
        "not xml",
        "<other><s id=\"1\">x</s></other>",
        "<strings><s id=\"abc\">x</s></strings>",
        "<strings><s>x</s></strings>",
        "<strings><s id=\"1\"><b>x</b></s></strings>",
        "<strings><t id=\"1\">x</t></strings>",
        "<strings><s id=\"1\">x</s>",
        "<strings/><strings/>",
    };
    for (const QByteArray& b : bad) {
        writeFile(home.filePath("bad.xml"), b);
        EXPECT_FALSE(StringTable::LoadLanguageFile(home.filePath("bad.xml"))) << b.constData();
        EXPECT_EQ(LoadStr(4057), QStringLiteral("Program & more")); // the loaded language stays
    }
    EXPECT_FALSE(StringTable::LoadLanguageFile(home.filePath("absent.xml")));
    // A FIFO in a language file's place is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.filePath("fifo.xml")).constData(), 0600), 0);
    EXPECT_FALSE(StringTable::LoadLanguageFile(home.filePath("fifo.xml")));
    EXPECT_EQ(LoadStr(4057), QStringLiteral("Program & more"));
    // Without this reset the English texts would stay loaded for later tests in the same process.
    StringTable::ResetToBuiltin();
    EXPECT_EQ(LoadStr(4057), QStringLiteral("节目"));
    EXPECT_EQ(LoadStr(99999), QString());
}

// A document type declaration is refused before any entity is expanded: an internal entity
// of 4000 characters referenced 100,000 times (a 400 KB file) would become one text of
// 400 million characters. Texts longer than any interface text are refused too.
TEST(StringTable, HostileLanguageFilesAreRefused)
{
    TempHome home;
    const QString path = home.filePath("hostile.xml");
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE strings [<!ENTITY a \"" + QByteArray(4000, 'x') +
                        "\">]>\n<strings><s id=\"4057\">";
    for (int i = 0; i < 100000; ++i)
        laughs += "&a;";
    laughs += "</s></strings>\n";
    // Besides the large expansion, these cover a bare document type, a single small entity, an
    // entity without a declaration, and a text one character over the limit.
    const QByteArray cases[] = {
        laughs,
        "<!DOCTYPE strings>\n<strings><s id=\"4057\">x</s></strings>",
        "<!DOCTYPE strings [<!ENTITY e \"y\">]><strings><s id=\"4057\">&e;</s></strings>",
        "<strings><s id=\"4057\">&undeclared;</s></strings>",
        "<strings><s id=\"4057\">" + QByteArray(4097, 'z') + "</s></strings>",
    };
    QHash<int, QString> texts;
    for (const QByteArray& c : cases) {
        writeFile(path, c);
        // Only the first 80 bytes are printed on failure, as the first case is about 400 KB long.
        EXPECT_FALSE(StringTable::ReadLanguageFile(path, &texts)) << c.left(80).constData();
        EXPECT_TRUE(texts.isEmpty());
    }
    // 4096 characters is the longest text accepted. This success also shows that the refusals
    // above are not simply a reader that rejects everything.
    writeFile(path, "<strings><s id=\"4057\">" + QByteArray(4096, 'z') + "</s></strings>");
    ASSERT_TRUE(StringTable::ReadLanguageFile(path, &texts));
    EXPECT_EQ(texts.value(4057).size(), 4096);
}

/*
 * Tests the conversion of word-processor documents through an external program, mostly with a
 * shell script that plays that program. The fixture writes the script, points WordDocConverter at
 * it and steers it through environment variables. Tests then render a document or call the
 * converter directly, and read the script's log to see how it was started. Program and time-out
 * are static settings of the converter, so every test that changes them has to put them back. One
 * last test uses the installed office suite and is skipped where there is none.
 */
#include "RichTextTestSupport.h"

#include "richtext/WordDocConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// A stand-in for the office suite: records its arguments, then converts, fails or hangs
// as STANDIN_MODE says. Converting writes a small RTF into --outdir and a file into the
// profile folder.
const char kStandIn[] = R"(#!/bin/sh
printf '%s\n' "$@" > "$STANDIN_LOG"
case "$STANDIN_MODE" in
fail) exit 3 ;;
hang) sleep 60 & echo $! > "$STANDIN_LOG.child"; wait; exit 0 ;;
esac
outdir=""; profile=""; prev=""; last=""
for a in "$@"; do
  [ "$prev" = "--outdir" ] && outdir="$a"
  case "$a" in -env:UserInstallation=file://*) profile="${a#-env:UserInstallation=file://}" ;; esac
  prev="$a"; last="$a"
done
touch "$profile/registrymodifications.xcu"
name=$(basename "$last"); name="${name%.*}"
printf '{\\rtf1\\ansi converted text\\par}' > "$outdir/$name.rtf"
)";

// Gives each test its own temporary folder with the script, its log and an input document, all
// removed with the folder.
class WordDoc : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loadTestFont(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_standIn = m_dir.filePath("fake-office");
        QFile script(m_standIn);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kStandIn);
        // Closing flushes the script and releases the write handle. Linux refuses to execute a
        // file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_log = m_dir.filePath("arguments.log");
        // The script finds its log file and its mode in the environment it inherits, so these must
        // be set before the converter starts it.
        qputenv("STANDIN_LOG", m_log.toUtf8());
        qputenv("STANDIN_MODE", "convert");
        WordDocConverter::setProgram(m_standIn);
        WordDocConverter::setTimeoutMs(20000);

        // The leading dash would make a bare file name look like an option on the command line.
        // The script does not read the contents, so any text will do.
        m_document = m_dir.filePath("-report.doc");
        QFile doc(m_document);
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
        doc.write("not really a word-processor document");
    }

    void TearDown() override
    {
        // These settings outlive the fixture, and the temporary program path would otherwise stay
        // configured after its folder is gone.
        WordDocConverter::setProgram(QString());
        WordDocConverter::setTimeoutMs(0);
        qunsetenv("STANDIN_LOG");
        qunsetenv("STANDIN_MODE");
    }

    // Renders through the public call and returns its result. The page count starts at -7, and a
    // failing call must not change it.
    int render(const QString& path, int32_t* count = nullptr)
    {
        const std::u16string p = path.toStdU16String();
        tagRtfSource source{RTF_SRC_WORDDOC, (void*)p.c_str(), 0, 0};
        const tagRtfSize size{200, 20};
        RTF_HBITMAP* pages = nullptr;
        int32_t n = -7;
        const int result = RtfToBitmaps(&source, &size, nullptr, &pages, &n, 0);
        if (result >= 0)
            takePages(pages, n);
        else
            EXPECT_EQ(n, -7);
        if (count)
            *count = n;
        return result;
    }

    // The script writes one argument per line, so an argument with a line break would count as two
    // and an empty one is dropped. No log gives an empty list, which tests read as "never
    // started".
    QStringList loggedArguments() const
    {
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_standIn;
    QString m_log;
    QString m_document;
};

TEST_F(WordDoc, ConvertsWithAnArgumentListAndLeavesNothingBehind)
{
    int32_t count = 0;
    EXPECT_EQ(render(m_document, &count), 1);
    EXPECT_EQ(count, 1);

    const QStringList args = loggedArguments();
    ASSERT_EQ(args.size(), 11);
    ASSERT_TRUE(args[0].startsWith("-env:UserInstallation=file:///"));
    EXPECT_TRUE(args.contains("--headless"));
    // The value of an option is the argument right after it, hence the index. A missing option
    // gives -1, which must be caught before adding 1.
    const int convert = int(args.indexOf("--convert-to"));
    ASSERT_GE(convert, 0);
    EXPECT_EQ(args[convert + 1], "rtf");
    const int outdir = int(args.indexOf("--outdir"));
    ASSERT_GE(outdir, 0);
    // The document goes last, as an absolute path, even when its name starts with '-'.
    EXPECT_EQ(args.last(), QFileInfo(m_document).absoluteFilePath());

    // The profile and the output folder were private and are gone.
    const QString profile = QUrl(args[0].mid(int(strlen("-env:UserInstallation=")))).toLocalFile();
    // Cutting the option name off the first argument leaves a file URL, which is then turned into
    // a local path.
    EXPECT_FALSE(profile.isEmpty());
    // The script created a file in the profile and the RTF in the output folder, so both had
    // contents and plain removal of an empty folder would not be enough.
    EXPECT_FALSE(QFileInfo::exists(profile));
    EXPECT_FALSE(QFileInfo::exists(args[outdir + 1]));
    EXPECT_NE(QFileInfo(profile).absolutePath(), QFileInfo(m_standIn).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(m_document));
}

TEST_F(WordDoc, FailuresGiveTheSourceError)
{
    qputenv("STANDIN_MODE", "fail");
    EXPECT_EQ(render(m_document), RTF_ERR_SOURCE);

    // A missing document does not start the converter.
    qputenv("STANDIN_MODE", "convert");
    // The failing run above has already written a log. Without this removal its arguments would be
    // taken for a start of the converter.
    QFile::remove(m_log);
    EXPECT_EQ(render(m_dir.filePath("missing.doc")), RTF_ERR_SOURCE);
    EXPECT_TRUE(loggedArguments().isEmpty());

    // No converter installed.
    WordDocConverter::setProgram(m_dir.filePath("no-such-program"));
    EXPECT_EQ(render(m_document), RTF_ERR_SOURCE);
    QByteArray rtf;
    // The direct call tells a missing converter apart by its own code, while rendering reports the
    // general source error.
    EXPECT_EQ(WordDocConverter::ConvertWordDocToRtf(m_document, &rtf), RTF_E_NOCONVERTER);
}

// In this mode the script starts a 60 second sleep in the background and waits for it. Ending just
// the shell would leave the sleep running, so the test follows that second process too.
TEST_F(WordDoc, AConverterThatHangsIsStoppedAtTheTimeOut)
{
    qputenv("STANDIN_MODE", "hang");
    WordDocConverter::setTimeoutMs(500);
    QByteArray rtf;
    EXPECT_EQ(WordDocConverter::ConvertWordDocToRtf(m_document, &rtf), RTF_E_TIMEOUT);
    EXPECT_TRUE(rtf.isEmpty());

    // What the converter started went with it.
    QFile childFile(m_log + ".child");
    ASSERT_TRUE(childFile.open(QIODevice::ReadOnly));
    // The script stores the process id of the sleep here, and the trimming removes the line end so
    // that it fits into a /proc path.
    const QByteArray child = childFile.readAll().trimmed();
    ASSERT_FALSE(child.isEmpty());
    // A killed process needs a moment to die: it is gone once it is a zombie or reaped.
    const QString statPath = "/proc/" + QString::fromLatin1(child) + "/stat";
    auto childState = [&statPath]() -> QByteArray {
        QFile stat(statPath);
        if (!stat.open(QIODevice::ReadOnly))
            return "gone";
        const QByteArray fields = stat.readAll();
        // The state letter follows the program name, which stands in parentheses and may itself
        // contain some, so the search is for the last one. In "123 (sleep) S 1" two characters
        // past it is "S".
        return fields.mid(fields.lastIndexOf(')') + 2, 1);
    };
    QByteArray state = childState();
    // Waits at most 500 * 10 ms = 5 seconds, far less than the sleep's 60, so a sleep that ends by
    // itself cannot pass for one that was stopped.
    for (int i = 0; i < 500 && state != "Z" && state != "gone"; ++i) {
        QThread::msleep(10);
        state = childState();
    }
    EXPECT_TRUE(state == "Z" || state == "gone")
        << "the converter's child is still running: " << state.constData();

    const QStringList args = loggedArguments();
    ASSERT_FALSE(args.isEmpty());
    // The output folder must also be removed when the conversion is cut short.
    EXPECT_FALSE(QFileInfo::exists(args[args.indexOf("--outdir") + 1]));
}

TEST(WordDocReal, ConvertsWithTheInstalledOfficeSuite)
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "no office suite installed";
    loadTestFont();
    WordDocConverter::setProgram(QStringLiteral("soffice"));
    QTemporaryDir dir;
    const QString path = dir.filePath("letter.doc");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has the .doc extension but contains RTF, so the suite has to recognise the format
    // from the contents.
    file.write("{\\rtf1\\ansi Dear reader,\\par this is a letter.\\par}");
    file.close();
    const std::u16string p = path.toStdU16String();
    tagRtfSource source{RTF_SRC_WORDDOC, (void*)p.c_str(), 0, 0};
    const tagRtfSize size{200, 40};
    RTF_HBITMAP* pages = nullptr;
    int32_t count = 0;
    const int result = RtfToBitmaps(&source, &size, nullptr, &pages, &count, 0);
    // Reset before the assertion, because a failed one leaves the test at once and this test has
    // no fixture to restore the setting.
    WordDocConverter::setProgram(QString());
    ASSERT_GE(result, 1);
    takePages(pages, count);
}

} // namespace

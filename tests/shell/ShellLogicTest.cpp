// Pure tables of the application's rules: closing, card capabilities, status texts,
// placeholder substitution, the send log, pop-up placement, the file toolbar, the screen
// tree's menus, the online marking and the file-dialog filters.
#include "common/TempHome.h"
#include "forms/StatusCodeText.h"
#include "forms/TextFormat.h"
#include "model/LedScreenObj.h"
#include "platform/StringTable.h"
#include "shell/AreaContentEditors.h"
#include "shell/CardCapabilities.h"
#include "shell/CloseOption.h"
#include "shell/FileBarRules.h"
#include "shell/OnlineMarking.h"
#include "shell/ScreenTreeMenu.h"
#include "shell/SendLog.h"
#include "shell/ToastPlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(CloseOption, TheCloseFollowsTheOption)
{
    // The three values are asked in turn. With startUp 0 the user is asked whatever the rest says.
    // Otherwise any closeMode but 0 exits, as the row with 7 shows, and only closeMode 0 looks at
    // the tray: hide if there is one, minimise if not.
    struct Case
    {
        int startUp, closeMode;
        bool tray;
        CloseAction expected;
    } cases[] = {
        {0, 1, true, CloseAction::Ask},  {0, 0, false, CloseAction::Ask},
        {1, 1, true, CloseAction::Exit}, {1, 7, false, CloseAction::Exit},
        {1, 0, true, CloseAction::Hide}, {1, 0, false, CloseAction::Minimise},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideClose(c.startUp, c.closeMode, c.tray), c.expected)
            << c.startUp << ' ' << c.closeMode << ' ' << c.tray;
}

TEST(CardCapabilities, ByModelAndSeries)
{
    // Without a screen everything but dynamic is offered. The two rows for model 4 differ only in
    // the series and show that series 1 brings the clock but not the countdown. Sensors do not
    // imply dynamic: model 11 has the first without the second.
    struct Case
    {
        bool hasScreen;
        int model, series;
        bool dynamic, countDown, clock, sensors;
    } cases[] = {
        {false, 0, 0, false, true, true, true},
        {true, 1, 3, false, true, false, false},
        {true, 3, 0, false, true, false, false},
        {true, 15, 1, false, true, true, false}, // series 1 shows the clock
        {true, 17, 2, false, true, true, false},
        {true, 4, 3, false, false, false, false},
        {true, 4, 1, false, false, true, false},
        {true, 11, 3, false, true, true, true},
        {true, 12, 3, true, true, true, true},
        {true, 13, 0, true, true, true, true},
        {true, 16, 3, false, true, true, false},
    };
    for (const Case& c : cases) {
        const CardCapabilities r = CardCapabilities::For(c.hasScreen, c.model, c.series);
        EXPECT_EQ(r.dynamic, c.dynamic) << c.model << '/' << c.series;
        EXPECT_EQ(r.countDown, c.countDown) << c.model << '/' << c.series;
        EXPECT_EQ(r.clock, c.clock) << c.model << '/' << c.series;
        EXPECT_EQ(r.sensors, c.sensors) << c.model << '/' << c.series;
    }
}

TEST(TextFormat, PlaceholdersAreFilledByOurOwnRulesWhateverTheCount)
{
    // Values are used up in order, whatever letter the placeholder has. In \"[%5d]\" the width
    // pads 42 with three spaces on the left, while \"%-3d\" puts in 7 without padding. \"%%\"
    // becomes one percent sign, and a lone one at the end stays as text.
    struct Case
    {
        const char16_t* text;
        QStringList values;
        const char16_t* expected;
    } cases[] = {
        {u"显示屏最大支持%d个节目!", {"8"}, u"显示屏最大支持8个节目!"},
        {u" 节目只能添加%d个%s区域!", {"1", "字幕"}, u" 节目只能添加1个字幕区域!"},
        {u"%s%s%s%n%p", {"a"}, u"a%n%p"},                   // missing values are empty; %n %p are text
        {u"no placeholder", {"x", "y"}, u"no placeholder"}, // extra values ignored
        {u"100%% done %", {}, u"100% done %"},
        {u"[%5d]", {"42"}, u"[   42]"},
        {u"%ls and %-3d.", {"w", "7"}, u"w and 7."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf16(c.text), c.values), QString::fromUtf16(c.expected));
}

TEST(StatusCodeText, CodesToTexts)
{
    // The string table is shared by the whole process, so a language loaded elsewhere would change
    // the expected texts.
    StringTable::ResetToBuiltin();
    EXPECT_EQ(StatusCodeText(0, true, "A", 0, 0), QString::fromUtf16(u"A打开串口失败!"));
    EXPECT_EQ(StatusCodeText(0, false, {}, 0, 0), QString::fromUtf16(u"打开串口失败!"));
    // A card that does not answer: the serial cable on a serial link, the network otherwise.
    EXPECT_EQ(StatusCodeText(21, true, "A", 0, 0),
              QString::fromUtf16(u"未检测到控制卡接入,请检查串口线是否正确!"));
    // Only the last argument differs from the call before: true means a network link, and the
    // advice changes from the serial cable to the connection.
    EXPECT_EQ(StatusCodeText(21, true, "A", 0, 0, true), LoadStr(TextId::kNetConnectFailed));
    EXPECT_EQ(StatusCodeText(3, false, {}, 0, 1), QString::fromUtf16(u"   当前系统处于集群发送模式!"));
    EXPECT_EQ(StatusCodeText(3, false, {}, 0, 0), QString::fromUtf16(u"   当前系统处于单屏发送模式!"));
    EXPECT_EQ(StatusCodeText(4, true, "S", 8, 0), QString::fromUtf16(u"显示屏最大支持8个节目!"));
    // Without a screen there is no limit to name, so the number is left empty although 8 was
    // passed. Code 7 behaves differently in that case: its %s stays in the text.
    EXPECT_EQ(StatusCodeText(4, false, {}, 8, 0), QString::fromUtf16(u"显示屏最大支持个节目!"));
    EXPECT_EQ(StatusCodeText(7, true, "S1", 0, 0), QString::fromUtf16(u" S1的数据量超过卡的存储容量!"));
    EXPECT_EQ(StatusCodeText(7, false, {}, 0, 0), QString::fromUtf16(u" %s的数据量超过卡的存储容量!"));
    EXPECT_EQ(StatusCodeText(16, true, "T", 0, 0), QString::fromUtf16(u"终端 T上线!"));
    EXPECT_EQ(StatusCodeText(8, true, "T", 0, 0), QString::fromUtf16(u"请选择节目或新建节目!"));
    // Codes without a text of their own, negative ones included, fall back to the unknown error
    // and do not fail.
    for (int code : {26, 100, -1})
        EXPECT_EQ(StatusCodeText(code, true, "S", 0, 0), QString::fromUtf16(u"未知错误!")) << code;
}

TEST(StatusCodeText, LanguageTextWithBadPlaceholdersNeverReachesPrintf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings language=\"x\">\n"
            "<s id=\"4476\">%s%s%s%n%n over %d</s>\n<s id=\"4069\">max %s %s %d</s>\n</strings>\n");
    f.close();
    if (!StringTable::LoadLanguageFile(path))
        GTEST_SKIP() << "language file format differs";
    // Text 4476 belongs to code 7 and gets one value. S fills the first %s, the other two and the
    // %d become empty, and both %n stay as plain text.
    EXPECT_EQ(StatusCodeText(7, true, "S", 0, 0), QStringLiteral("S%n%n over "));
    // The single value 8 goes to the first placeholder although that is a %s. The other two become
    // empty, which leaves the two spaces at the end.
    EXPECT_EQ(StatusCodeText(4, true, "S", 8, 0), QStringLiteral("max 8  "));
    // Puts the built-in texts back for the tests that run later in the same process.
    StringTable::ResetToBuiltin();
}

TEST(SendLog, LineFormat)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The number is set right in five places, so 1 gets four leading spaces and 40001 fills the
    // field. An empty name and result leave their separating spaces in the line.
    EXPECT_EQ(CSendLog::FormatLine(1, when, "Scr", "OK"),
              QStringLiteral("    1     2026-03-04 05:06:07         Scr      OK"));
    EXPECT_EQ(CSendLog::FormatLine(40001, when, "", ""),
              QStringLiteral("40001     2026-03-04 05:06:07               "));
}

TEST(SendLog, DailyFilesNumberedLinesAndRotationPastTheLimit)
{
    QTemporaryDir dir;
    QDateTime now(QDate(2026, 12, 17), QTime(8, 0, 0));
    // The clock is passed in and reads now by reference, so moving now by a day moves the log to
    // the next file. The last argument is the line limit.
    CSendLog log(
        dir.path(), [&] { return now; }, 3);
    auto read = [&](const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    // The limit is checked before writing. The 4th entry still finds 3 lines, which is not more
    // than 3, so it joins the same file.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(log.Write("S", QStringLiteral("r%1").arg(i)));
    QList<QByteArray> lines = read("2026-12-17.txt").split('\n');
    ASSERT_EQ(lines.size(), 5); // 4 lines and the empty rest
    // Splitting at the line feed leaves the carriage return on each line, since the log ends its
    // lines with both.
    EXPECT_EQ(lines[3], QByteArray("    4     2026-12-17 08:00:00         S      r3\r"));
    // The 5th entry finds 4 lines (> 3): the file moves aside and starts again at 1.
    ASSERT_TRUE(log.Write("S", "r4"));
    EXPECT_EQ(read("2026-12-17.txt"), QByteArray("    1     2026-12-17 08:00:00         S      r4\r\n"));
    EXPECT_EQ(read("2026-12-17.txt.1").count('\n'), 4);
    // Another day, another file.
    now = now.addDays(1);
    ASSERT_TRUE(log.Write(QString::fromUtf16(u"屏"), "x"));
    EXPECT_EQ(read("2026-12-18.txt"),
              QString::fromUtf16(u"    1     2026-12-18 08:00:00         屏      x\r\n").toUtf8());
    EXPECT_EQ(log.TodayPath(), dir.filePath("2026-12-18.txt"));
}

// A full disk, played by the file size limit in a child process: an entry that does not fit
// is taken back whole (no cut line, no entry glued onto it), the failure is reported once,
// and the log goes on once there is room again.
TEST(SendLog, EntriesAreWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QDateTime now(QDate(2026, 12, 17), QTime(8, 0, 0));
    const QString path = dir.filePath("2026-12-17.txt");
    // The log takes its next number from the lines already in the file, so with this one present
    // the next entry is number 2.
    const QByteArray first = "    1     2026-12-17 08:00:00         S      ok\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(first);
    }
    // The file size limit holds for a whole process, so it is set in a child and the other tests
    // keep writing freely.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so no destructor runs in it. A normal return would let its
    // copy of QTemporaryDir delete the directory that the parent still reads.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the process
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard limit stays, which allows the child to raise
        // the soft one again later without special rights.
        limit.rlim_cur = rlim_t(first.size() + 20); // room for 20 more bytes only
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CSendLog log(dir.path(), [&] { return now; });
        // Each check has its own bit, so the exit status tells which ones failed. Eight bits, from
        // 1 to 128, are just what an exit status can carry.
        int bad = 0;
        // 200 characters of three UTF-8 bytes each make 600 bytes, far more than the 20 left, so
        // the write stops in the middle of the line. The size check after it proves that the part
        // already written was taken back.
        bad |= log.Write("S", QString(200, QChar(0x5C4F))) ? 1 : 0; // a long line of Chinese text
        bad |= QFileInfo(path).size() != first.size() ? 2 : 0;
        bad |= log.TakeFailureReport().isEmpty() ? 4 : 0;  // reported the first time
        bad |= log.Write("S", "x") ? 8 : 0;                // a short line fails too
        bad |= log.TakeFailureReport().isEmpty() ? 0 : 16; // and is not reported again
        bad |= QFileInfo(path).size() != first.size() ? 32 : 0;
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bad |= log.Write("S", "again") ? 0 : 64;
        bad |= log.TakeFailureReport().isEmpty() ? 0 : 128;
        ::_exit(bad);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so this is checked before the bits
    // are.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The refused entries used up no number: the first one written after them is 2.
    EXPECT_EQ(f.readAll(), first + "    2     2026-12-17 08:00:00         S      again\r\n");
}

TEST(SendLog, ALineCutBeforeIsEndedFirst)
{
    QTemporaryDir dir;
    const QDateTime now(QDate(2026, 12, 17), QTime(8, 0, 0));
    const QString path = dir.filePath("2026-12-17.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("    1     2026-12-17 07:00:00         S      cut of");
    }
    CSendLog log(dir.path(), [&] { return now; });
    ASSERT_TRUE(log.Write("S", "next"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("    1     2026-12-17 07:00:00         S      cut of\r\n"
                                      "    2     2026-12-17 08:00:00         S      next\r\n"));
}

TEST(ToastPlacement, StacksUpwardWithoutOverlap)
{
    const QSize size(220, 80);
    QList<QRect> open;
    const QPoint anchor(1000, 700);
    for (int i = 0; i < 3; ++i) {
        const QPoint p = PlaceToast(anchor, size, open);
        // The returned point is the lower right corner of the pop-up. With a height of 80, the
        // three land at 700, 620 and 540, each resting on the top edge of the one before.
        EXPECT_EQ(p, QPoint(1000, 700 - 80 * i)) << i;
        const QRect r(QPoint(p.x() - 220, p.y() - 80), size);
        for (const QRect& o : open)
            EXPECT_FALSE(o.intersects(r));
        open.append(r);
    }
    // A pop-up that overlaps only partly still pushes the new one above it.
    EXPECT_EQ(PlaceToast(QPoint(500, 500), size, {QRect(400, 450, 220, 80)}), QPoint(500, 450));
    // At (100, 100) the new pop-up would span y 20 to 99 and lie left of x 100, clear of the open
    // one, so the anchor is kept.
    EXPECT_EQ(PlaceToast(QPoint(100, 100), size, {QRect(400, 450, 220, 80)}), QPoint(100, 100));
}

TEST(FileBarRules, EnableRules)
{
    EXPECT_TRUE(FileBarRules::EditEnabled(false));
    EXPECT_FALSE(FileBarRules::EditEnabled(true));
    // Previewing switches the action off in any case. Otherwise a selected item decides: 4163
    // enables and 4011 disables, whatever the state was. With no item the current state is kept.
    struct Case
    {
        bool previewing, hasItem;
        int id;
        bool current, expected;
    } cases[] = {
        {true, true, 4163, true, false}, {false, true, 4163, false, true}, {false, true, 4011, true, false},
        {false, false, 0, true, true},   {false, false, 0, false, false},  {true, false, 0, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileBarRules::FileEnabled(c.previewing, c.hasItem, c.id, c.current), c.expected)
            << c.previewing << c.hasItem << c.id << c.current;
}

TEST(ScreenTreeMenu, MenusByDepthAndTheirCommands)
{
    // Reduces the entries to their command ids, so one comparison covers both the selection and
    // the order of a menu. Depth 0 is a screen, 1 a program and 2 an area; deeper levels have no
    // menu.
    const auto commands = [](int depth) {
        std::vector<int> ids;
        for (const ScreenTreeMenu::Entry& e : ScreenTreeMenu::Entries(depth))
            ids.push_back(e.command);
        return ids;
    };
    EXPECT_EQ(commands(0), (std::vector<int>{57634, 57637, 32779, 32924}));
    EXPECT_EQ(commands(1), (std::vector<int>{57635, 57634, 57637, 32808, 32780, 32781, 32782, 32783, 32784,
                                             32805, 32786, 32787, 32788, 32806}));
    EXPECT_EQ(commands(2), (std::vector<int>{57635, 57634, 57637, 32808}));
    EXPECT_TRUE(commands(3).empty());
    EXPECT_EQ(LoadStr(ScreenTreeMenu::Entries(0)[0].textId), QString::fromUtf16(u"复制节目\tCtrl+C"));
    EXPECT_EQ(LoadStr(ScreenTreeMenu::Entries(2)[3].textId), QString::fromUtf16(u"删除\tDelete"));
    // The add commands by the area type code they make (the noise and dynamic codes cross over).
    const int adds[][2] = {{32780, 0}, {32781, 1}, {32782, 2}, {32783, 3}, {32784, 4},  {32805, 5},
                           {32786, 6}, {32787, 7}, {32806, 8}, {32788, 9}, {32808, -1}, {57634, -1}};
    // Commands that add nothing, such as delete and copy, give -1. Area type 0 is a valid kind, so
    // 0 could not serve as that answer.
    for (const auto& a : adds)
        EXPECT_EQ(ScreenTreeMenu::AreaTypeOf(a[0]), a[1]) << a[0];
}

TEST(OnlineMarking, WholeIdsAndEmptyIdsCountAsOffline)
{
    // The second id has spaces around it and must still match, so ids are compared trimmed but
    // whole.
    const QStringList online{QStringLiteral("QV-GP000123"), QStringLiteral(" QV-GP000777 ")};
    struct Case
    {
        int mode;
        const char* id;
        bool offline;
    } const cases[] = {
        {COMM_MODE_GPRS_TERMINAL, "QV-GP000123", false},
        {COMM_MODE_GPRS_TERMINAL, "QV-GP000777", false},
        {COMM_MODE_GPRS_TERMINAL, "QV-GP0001", true},    // a part of an online id is not online
        {COMM_MODE_GPRS_TERMINAL, "QV-GP0001234", true}, // nor is a longer id
        {COMM_MODE_GPRS_TERMINAL, "", true},
        {COMM_MODE_GPRS_TERMINAL, "  ", true},
        {COMM_MODE_GPRS_TERMINAL, "QV-GP000999", true},
        {COMM_MODE_SERIAL, "", false},
        {COMM_MODE_NETWORK, "QV-GP000999", false},
        {COMM_MODE_GPRS_MAPPING, "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnlineMarking::IsOffline(c.mode, QString::fromUtf8(c.id), online), c.offline)
            << c.mode << " '" << c.id << "'";
    // With nobody online, even an id that matched above is offline.
    EXPECT_TRUE(OnlineMarking::IsOffline(COMM_MODE_GPRS_TERMINAL, QStringLiteral("QV-GP000123"), {}));
}

TEST(AreaContentEditors, FiltersForTheFileDialog)
{
    // Each input is a row of text and pattern pairs split by bars; the output is Qt's form, with
    // patterns in brackets separated by spaces and pairs joined by two semicolons. Closing bars
    // and semicolons disappear. Text without a bar passes unchanged, and the patterns themselves
    // are not corrected: *jpg stays as it is.
    const char* const cases[][2] = {
        {"(*.txt)", "(*.txt)"},
        {"(*.bmp,*.png,*.jpg,*.gif)|*.bmp;*jpg;*.png;*.gif;",
         "(*.bmp,*.png,*.jpg,*.gif) (*.bmp *jpg *.png *.gif)"},
        {"(*.swf,*.avi,*.gif |*.swf;*.avi;*.gif||", "(*.swf,*.avi,*.gif (*.swf *.avi *.gif)"},
        {"A|*.a|B|*.b;*.c||", "A (*.a);;B (*.b *.c)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAreaContentEditors::DialogFilter(QString::fromUtf8(c[0])), QString::fromUtf8(c[1]))
            << c[0];
}

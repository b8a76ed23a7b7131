#include "common/TempHome.h"

#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList folderEntries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Runs `body` in a child process whose files cannot grow beyond `limit` bytes, as on a full
// disk: writes past it fail with EFBIG. Returns the child's exit code (`body`'s result), or
// 100 and more when it did not end normally.
int runUnderSizeLimit(rlim_t limit, const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        std::signal(SIGXFSZ, SIG_IGN);
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// 0 when the save reported success, 1 when it reported failure.
int saveUnderSizeLimit(rlim_t limit, const std::function<bool()>& save)
{
    return runUnderSizeLimit(limit, [&] { return save() ? 0 : 1; });
}

// Writes `chunks` pieces of `chunk` bytes and commits.
bool atomicSave(const QString& path, qint64 chunk, int chunks)
{
    CAtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray piece(chunk, 'n');
    for (int i = 0; i < chunks; ++i)
        file.write(piece); // results unchecked on purpose: commit must know
    return file.commit();
}
} // namespace

TEST(AtomicFile, ReplacesInFullAndKeepsMode)
{
    TempHome home;
    const QString path = home.filePath("project.kvp");
    writeFile(path, "old contents");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    CAtomicFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write("new "), 4);
    EXPECT_EQ(readFile(path), QByteArray("old contents")); // nothing shows before the commit
    EXPECT_EQ(file.write("contents"), 8);
    EXPECT_TRUE(file.commit()) << file.errorString().toStdString();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readFile(path), QByteArray("new contents"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folderEntries(home.path()), QStringList{"project.kvp"});

    // A new file gets 0666 less the umask.
    const mode_t oldMask = ::umask(027);
    const QString fresh = home.filePath("fresh.ini");
    EXPECT_TRUE(atomicSave(fresh, 3, 1));
    ::umask(oldMask);
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A link stays a link; its target gets the new contents.
    ASSERT_TRUE(QFile::link(path, home.filePath("link.kvp")));
    EXPECT_TRUE(atomicSave(home.filePath("link.kvp"), 5, 1));
    EXPECT_TRUE(QFileInfo(home.filePath("link.kvp")).isSymLink());
    EXPECT_EQ(readFile(path), QByteArray("nnnnn"));
}

TEST(AtomicFile, UncommittedOrUnopenableLeavesTheOldFile)
{
    TempHome home;
    const QString path = home.filePath("SysConfig.ini");
    writeFile(path, "good");
    const struct
    {
        const char* name;
        std::function<void(CAtomicFile&)> end;
    } endings[] = {
        {"cancelWriting", [](CAtomicFile& f) { f.cancelWriting(); }},
        {"close", [](CAtomicFile& f) { f.close(); }},
        {"destruction", nullptr},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        {
            CAtomicFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("bad");
            if (e.end) {
                e.end(file);
                EXPECT_FALSE(file.isOpen());
            }
        }
        EXPECT_EQ(readFile(path), QByteArray("good"));
        EXPECT_EQ(folderEntries(home.path()), QStringList{"SysConfig.ini"});
    }

    CAtomicFile notOpen(path);
    EXPECT_FALSE(notOpen.commit());
    CAtomicFile reading(path);
    EXPECT_FALSE(reading.open(QIODevice::ReadWrite));
    CAtomicFile noFolder(home.filePath("missing/x.ini"));
    EXPECT_FALSE(noFolder.open(QIODevice::WriteOnly));
    EXPECT_FALSE(noFolder.errorString().isEmpty());
    CAtomicFile folder(home.path());
    EXPECT_FALSE(folder.open(QIODevice::WriteOnly));
}

// A full disk must never pass for a save: under a file-size limit every kind of save
// reports failure, and the good file it was to replace stays as it was.
TEST(AtomicFile, FullDiskFailsTheSaveAndKeepsTheOldFile)
{
    TempHome home;
    const QByteArray good("[Def_Font]\nName=good\n");
    const struct
    {
        const char* name;
        rlim_t limit;
        std::function<bool(const QString&)> save;
    } table[] = {
        {"one write past the limit", 100, [](const QString& p) { return atomicSave(p, 4096, 1); }},
        {"limit inside the last of many writes", 100, [](const QString& p) { return atomicSave(p, 30, 4); }},
        {"limit on a write boundary", 90, [](const QString& p) { return atomicSave(p, 30, 4); }},
        {"nothing may be written", 0, [](const QString& p) { return atomicSave(p, 1, 1); }},
        {"archive, as the project save", 1000,
         [](const QString& p) {
             CAtomicFile file(p);
             if (!file.open(QIODevice::WriteOnly))
                 return false;
             try {
                 CArchive ar(&file, CArchive::store);
                 for (int i = 0; i < 100000; ++i)
                     ar << int32_t(i);
                 ar.Flush();
             } catch (const CArchiveException&) {
                 file.cancelWriting();
                 return false;
             }
             return file.commit();
         }},
        {"settings file", 10,
         [](const QString& p) {
             CIniFile ini(p);
             return ini.SetString("Def_Font", "Name", QString(5000, QLatin1Char('x'))) && ini.Save();
         }},
        {"settings file, one-shot write", 10,
         [](const QString& p) {
             return WritePrivateProfileString("Def_Font", "Size", QString(5000, QLatin1Char('1')), p);
         }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const QString path = home.filePath("SysConfig.ini");
        writeFile(path, good);
        EXPECT_EQ(saveUnderSizeLimit(row.limit, [&] { return row.save(path); }), 1);
        EXPECT_EQ(readFile(path), good);
        EXPECT_EQ(folderEntries(home.path()), QStringList{"SysConfig.ini"});
    }
    // The same saves without the limit succeed.
    const QString path = home.filePath("SysConfig.ini");
    EXPECT_EQ(saveUnderSizeLimit(RLIM_INFINITY, [&] { return table[0].save(path); }), 0);
    EXPECT_EQ(readFile(path), QByteArray(4096, 'n'));
}

// A save killed before its commit leaves its hidden temporary; the clean-up at start removes
// it, and only it: not a temporary a save is writing now, not files of other names.
TEST(AtomicFile, StaleTemporariesOfKilledSavesAreRemoved)
{
    TempHome home;
    const QString path = home.filePath("t.grid");
    writeFile(path, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CAtomicFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("half of a new");
        ::_exit(0); // killed: no commit, no clean-up
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    QStringList left = folderEntries(home.path());
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    for (const char* other : {".bashrc", ".t.grid.zzzzzzzz", ".t.grid.A1", "t.grid.1a", ".t.grid."})
        writeFile(home.filePath(other), "keep");
    ASSERT_TRUE(QDir(home.path()).mkdir(".dir.12"));
    CAtomicFile writing(home.filePath("other.ini"));
    ASSERT_TRUE(writing.open(QIODevice::WriteOnly)); // a save under way: locked

    EXPECT_EQ(CAtomicFile::RemoveStaleTemporaries(home.path()), 1);
    EXPECT_EQ(readFile(path), QByteArray("old"));
    left = folderEntries(home.path());
    EXPECT_EQ(left.size(), 8) << left.join(' ').toStdString(); // all but the killed save's
    writing.write("x");
    EXPECT_TRUE(writing.commit());
    EXPECT_EQ(readFile(home.filePath("other.ini")), QByteArray("x"));
    EXPECT_EQ(CAtomicFile::RemoveStaleTemporaries(home.path()), 0);

    EXPECT_TRUE(CAtomicFile::IsTemporaryName(QStringLiteral(".t.grid.1z141z3"))); // 0xFFFFFFFF
    EXPECT_FALSE(CAtomicFile::IsTemporaryName(QStringLiteral(".t.grid.1z141z4")));
}

TEST(AtomicFile, WritesAfterAFailureFail)
{
    TempHome home;
    const QString path = home.filePath("a.bin");
    writeFile(path, "good");
    // The child returns the number of the first step that went wrong, 0 when none did.
    EXPECT_EQ(runUnderSizeLimit(50,
                                [&] {
                                    CAtomicFile file(path);
                                    if (!file.open(QIODevice::WriteOnly) ||
                                        file.write(QByteArray(40, 'a')) != 40)
                                        return 1;
                                    if (file.hasWriteError() || file.write(QByteArray(40, 'b')) != -1)
                                        return 2;
                                    if (!file.hasWriteError())
                                        return 3;
                                    // A small write would fit, but the file already misses bytes.
                                    if (file.write("c", 1) != -1)
                                        return 4;
                                    if (file.commit() || file.errorString().isEmpty())
                                        return 5;
                                    return 0;
                                }),
              0);
    EXPECT_EQ(readFile(path), QByteArray("good"));
    EXPECT_EQ(folderEntries(home.path()), QStringList{"a.bin"});
}

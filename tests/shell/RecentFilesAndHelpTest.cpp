// The recent-files list: kept across a restart in the profile, canonical, de-duplicated,
// most recent first, four at most; menu texts escape "&" and shorten long paths; the main
// window adds a file after it opened and drops one that failed to open. The manual of each
// interface language, and F1.
#include "common/FullDisk.h"
#include "common/TempHome.h"
#include "common/TestMessages.h"
#include "model/KorvelantisDoc.h"
#include "shell/HelpManual.h"
#include "shell/KorvelantisApp.h"
#include "shell/MainFrame.h"
#include "shell/ProfileFile.h"
#include "shell/RecentFileList.h"
#include "shell/ToastWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

TEST(RecentFiles, KeptCanonicalMostRecentFirstAndAcrossARestart)
{
    TempHome home;
    const QString profile = home.filePath("profile.ini");
    QDir().mkpath(home.filePath("p"));
    QStringList files;
    for (int i = 0; i < 5; ++i) {
        files << home.filePath(QStringLiteral("p/f%1.kvp").arg(i));
        QFile f(files.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        CRecentFileList list(profile);
        for (const QString& f : files)
            list.Add(f);
        // The same file by another spelling is the same entry.
        list.Add(home.filePath("p/../p/f2.kvp"));
        EXPECT_EQ(list.Entries().size(), CRecentFileList::kMaxEntries);
        EXPECT_EQ(list.Entries()[0], CRecentFileList::KeyPath(files[2]));
    }
    CRecentFileList again(profile);
    const QStringList expected = {CRecentFileList::KeyPath(files[2]), CRecentFileList::KeyPath(files[4]),
                                  CRecentFileList::KeyPath(files[3]), CRecentFileList::KeyPath(files[1])};
    EXPECT_EQ(again.Entries(), expected);
    again.Remove(files[4]);
    EXPECT_EQ(CRecentFileList(profile).Entries().size(), 3);
}

TEST(RecentFiles, MenuTextsEscapeAndShorten)
{
    EXPECT_EQ(CRecentFileList::MenuText(0, "/a/R&D.kvp"), "&1 /a/R&&D.kvp");
    const QString longPath = "/" + QString(100, 'x') + "/end.kvp";
    const QString text = CRecentFileList::MenuText(3, longPath, 40);
    EXPECT_TRUE(text.startsWith("&4 /xx"));
    EXPECT_TRUE(text.endsWith("/end.kvp"));
    EXPECT_TRUE(text.contains("..."));
    EXPECT_EQ(text.size(), 3 + 40);
}

TEST(RecentFiles, TheWindowAddsOpenedFilesAndDropsOnesThatFail)
{
    TempHome home;
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    CMainFrame frame(&doc, nullptr);
    const QString path = home.filePath("one.kvp");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    ASSERT_TRUE(frame.OpenProject(path));
    EXPECT_EQ(frame.RecentFiles(), QStringList{CRecentFileList::KeyPath(path)});
    // Deleted meanwhile: the open fails with a message naming it and the entry goes.
    QFile::remove(path);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->accept();
    });
    EXPECT_FALSE(frame.OpenProject(path));
    EXPECT_TRUE(frame.RecentFiles().isEmpty());
}

// The renames of the profile while `write` runs (each atomic save ends in one).
static int RenamesOf(const QString& file, const std::function<void()>& write)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return -1;
    inotify_add_watch(fd, QFile::encodeName(QFileInfo(file).absolutePath()).constData(), IN_MOVED_TO);
    write();
    int renames = 0;
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len > 0 && QFile::decodeName(e->name) == QFileInfo(file).fileName())
                ++renames;
            p += sizeof(inotify_event) + e->len;
        }
    }
    close(fd);
    return renames;
}

TEST(RecentFiles, TheListIsOneAtomicUpdateAndAFailedOneIsReported)
{
    TempHome home;
    FullDisk disk(home.path());
    const QString profile = home.filePath("Profile.ini");
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << home.filePath(QStringLiteral("f%1.kvp").arg(i));
        QFile f(files.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    const QString project = home.filePath("p.kvp");
    ASSERT_TRUE(doc.OnSaveDocument(project));
    CRecentFileList list(profile);
    // Four keys, one rewrite of the profile: a kill at any moment leaves one whole list.
    EXPECT_EQ(RenamesOf(profile, [&] { EXPECT_TRUE(list.Add(files[0])); }), 1);
    EXPECT_EQ(RenamesOf(profile, [&] { EXPECT_TRUE(list.Add(files[1])); }), 1);
    QFile before(profile);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    before.close();

    // Full: the failure is told, the list on disk is the old one, whole.
    disk.Fill();
    QString why;
    EXPECT_FALSE(list.Add(files[2], &why));
    EXPECT_FALSE(why.isEmpty());
    QFile after(profile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
    EXPECT_EQ(CRecentFileList(profile).Entries(),
              (QStringList{CRecentFileList::KeyPath(files[1]), CRecentFileList::KeyPath(files[0])}));

    // The main window tells it in a pop-up when a project opens.
    CMainFrame frame(&doc, nullptr);
    ASSERT_TRUE(frame.OpenProject(project));
    bool told = false;
    for (const CToastWidget* toast : frame.Toasts())
        told = told || toast->Text().contains(ProfilePath());
    EXPECT_TRUE(told);
}

TEST(HelpManual, EachLanguageHasItsManualWithEnglishAsFallback)
{
    TempHome home;
    const QString shipped = home.filePath("share");
    for (const char* folder : {"en", "zh_CN"}) {
        QDir().mkpath(shipped + "/help/" + folder);
        QFile f(shipped + "/help/" + folder + "/index.html");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(CHelpManual::ManualPath(shipped, "zh_CN").endsWith("help/zh_CN/index.html"));
    EXPECT_TRUE(CHelpManual::ManualPath(shipped, "en_US").endsWith("help/en/index.html"));
    EXPECT_TRUE(CHelpManual::ManualPath(shipped, "ja_JP").endsWith("help/en/index.html"));
    // The program ships one for every interface language.
    for (const char* locale : {"zh_CN", "zh_TW", "en_US", "ja_JP"})
        EXPECT_TRUE(QFile::exists(CHelpManual::ManualPath(KORV_HELP_DIR, locale))) << locale;
    EXPECT_TRUE(CHelpManual::ManualPath(KORV_HELP_DIR, "zh_TW").endsWith("help/zh_TW/index.html"));
}

TEST(HelpManual, F1OpensTheManualOrNamesTheMissingFile)
{
    TempHome home;
    CKorvelantisDoc doc;
    doc.OnNewDocument();
    CMainFrame frame(&doc, nullptr);
    CTestMessages user;
    QStringList opened;
    QStringList& messages = user.told;
    CHelpManual::SetOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    frame.OnCommand(MainCmd::HelpTopics);
    // The test program has no shipped folder beside it: the message names the path.
    const QString expected = CHelpManual::ManualPath(ShippedDataDir(), "zh_CN");
    if (QFile::exists(expected)) {
        EXPECT_EQ(opened, QStringList{expected});
    } else {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(expected)));
    }
    CHelpManual::SetOpener({});
}

// Starts the real program under Xvfb: it opens a project named on the command line, adds a
// program and a text area through its menu actions, saves, and a second start is refused.
#include "common/TempHome.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(ProgramUnderXvfb, OpensAddsSavesAndRefusesASecondCopy)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    TempHome home;
    QTemporaryDir projects;
    const QString project = projects.filePath("mine.kvp");
    {
        CKorvelantisDoc doc;
        doc.OnNewDocument();
        ASSERT_TRUE(doc.OnSaveDocument(project));
    }
    const QDateTime savedBefore = QFileInfo(project).lastModified();

    // Xvfb picks a free display and reports it.
    QProcess x;
    x.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(x.waitForStarted(10000));
    QByteArray display;
    QDeadlineTimer xready(20000);
    while (!display.contains('\n') && !xready.hasExpired() && x.state() == QProcess::Running) {
        x.waitForReadyRead(500); // slow starts under load: keep waiting until the deadline
        display += x.readAllStandardOutput();
    }
    ASSERT_TRUE(display.contains('\n')) << "Xvfb gave no display";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KORVELANTIS_HOME", home.path());

    QProcess first;
    QProcessEnvironment firstEnv = env;
    // The actions behind the menu items, triggered inside the program in order.
    firstEnv.insert("KORVELANTIS_TEST_ACTIONS", "addProgram,addArea0,fileSave,wait6000,appExit");
    first.setProcessEnvironment(firstEnv);
    first.start(KORV_PROGRAM, {project});
    ASSERT_TRUE(first.waitForStarted(10000));

    // Wait for the save (the file is replaced), then start a second copy while the first runs.
    QDeadlineTimer saved(30000);
    while (QFileInfo(project).lastModified() == savedBefore && !saved.hasExpired() &&
           first.state() == QProcess::Running)
        QThread::msleep(100);
    ASSERT_NE(QFileInfo(project).lastModified(), savedBefore) << first.readAllStandardError().toStdString();

    QProcess second;
    QProcessEnvironment secondEnv = env;
    secondEnv.insert("KORVELANTIS_TEST_ACTIONS", "wait0");
    second.setProcessEnvironment(secondEnv);
    second.start(KORV_PROGRAM, {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains(QString::fromUtf16(u"正在运行")));

    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
    x.terminate();
    x.waitForFinished(10000);

    CKorvelantisDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(project)) << doc.GetLastError().toStdString();
    ASSERT_EQ(doc.m_listScreens.GetCount(), 1);
    CLedScreenObj* s = doc.m_listScreens.GetHead();
    ASSERT_EQ(s->m_programs.GetCount(), 2);
    CLedProgramObj* added = s->m_programs.GetHead();
    EXPECT_EQ(added->m_strName, QString::fromUtf16(u"节目1"));
    ASSERT_EQ(added->m_areas.GetCount(), 1);
    EXPECT_EQ(added->m_areas.GetHead()->m_strName, QString::fromUtf16(u"字幕0"));
    // The named project was saved as itself; the default project file was not written.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Project/project.kvp")));
}

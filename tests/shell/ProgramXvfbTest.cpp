// Starts the real program under Xvfb: it opens a project named on the command line, adds a
// program and a text area through its menu actions, saves, and a second start is refused;
// the language menu; the installed program; a network send that is shown, stopped and fails.
#include "common/TempHome.h"
#include "model/AreaKindTable.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedDymanicObj.h"
#include "model/LedFileItem.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/LedTextObj.h"
#include "model/LedTimeObj.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "tables/GridCtrl.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

// Exit takes the close box's path, which asks the close question in a fresh data folder: the
// runs here have answered it before ("exit, do not ask again").
void AnsweredTheCloseQuestion(const TempHome& home)
{
    CIniFile profile(home.filePath("Profile.ini"));
    profile.SetInt("CLoseOption", "StartUp", 1);
    profile.SetInt("CLoseOption", "CloseMode", 1);
    ASSERT_TRUE(profile.Save());
}

} // namespace

TEST(ProgramUnderXvfb, OpensAddsSavesAndRefusesASecondCopy)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    TempHome home;
    AnsweredTheCloseQuestion(home);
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

namespace {

// One line of a window dump: kind, object name, text id, checked, text.
struct Shown
{
    QString kind, name;
    int textId;
    bool checked;
    QString text;
};

QList<Shown> readDump(const QString& path)
{
    QList<Shown> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList p = line.split('\t');
        if (p.size() == 5)
            out.append({p[0], p[1], p[2].toInt(), p[3] == "1", p[4]});
    }
    return out;
}

QStringList checkedLanguages(const QList<Shown>& dump)
{
    QStringList out;
    for (const Shown& s : dump) {
        if (s.name.startsWith("lang") && s.checked)
            out.append(s.name);
    }
    return out;
}

bool hasCjk(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Every item with a text id shows the text of `texts` (the first line: the rest is a tool-tip).
void expectTexts(const QList<Shown>& dump, const QHash<int, QString>& texts, const char* what)
{
    int checked = 0;
    for (const Shown& s : dump) {
        if (s.textId < 0 || s.kind == "status" || s.kind == "statustip")
            continue;
        QString expected = texts.value(s.textId).section('\n', 0, 0);
        expected.replace('\t', ' ');
        EXPECT_EQ(s.text, expected) << what << ' ' << s.kind.toStdString() << ' ' << s.name.toStdString()
                                    << " #" << s.textId;
        ++checked;
    }
    EXPECT_GT(checked, 30) << what;
}

class XvfbDisplay
{
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return false;
        m_x.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        if (!m_x.waitForStarted(10000))
            return false;
        QDeadlineTimer ready(20000);
        while (!m_display.contains('\n') && !ready.hasExpired() && m_x.state() == QProcess::Running) {
            m_x.waitForReadyRead(500);
            m_display += m_x.readAllStandardOutput();
        }
        return m_display.contains('\n');
    }
    ~XvfbDisplay()
    {
        m_x.terminate();
        m_x.waitForFinished(10000);
    }
    QString display() const { return ":" + QString::fromLatin1(m_display.trimmed()); }

private:
    QProcess m_x;
    QByteArray m_display;
};

} // namespace

// The language menu under Xvfb: each language shows its texts on every menu, toolbar, pane
// and status pane; the next start loads the last language; malformed files change nothing.
TEST(ProgramUnderXvfb, LanguagesSwitchAtRunTimeAndTheNextStartKeepsTheLast)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    XvfbDisplay x;
    ASSERT_TRUE(x.start()) << "Xvfb gave no display";
    TempHome home;
    AnsweredTheCloseQuestion(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KORVELANTIS_HOME", home.path());
    auto run = [&](const QString& actions) {
        QProcess p;
        QProcessEnvironment e = env;
        e.insert("KORVELANTIS_TEST_ACTIONS", actions);
        p.setProcessEnvironment(e);
        p.start(KORV_PROGRAM, {"--nosplash"});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    auto dump = [&](const char* name) { return readDump(home.filePath(QString("dump-%1.tsv").arg(name))); };
    auto file = [&](const char* name) {
        QHash<int, QString> texts;
        EXPECT_TRUE(
            StringTable::ReadLanguageFile(home.filePath(QString("Language/%1.xml").arg(name)), &texts));
        return texts;
    };
    QHash<int, QString> builtin;
    for (int id = 0; id < 70000; ++id) {
        const QString t = LoadStr(id);
        if (!t.isNull() && !t.isEmpty())
            builtin.insert(id, t);
    }

    run("dump-start,langEnglish,dump-en,langTraditional,dump-tw,langJapanese,dump-ja,langChinese,dump-zh,"
        "langEnglish,appExit");
    expectTexts(dump("start"), builtin, "start");
    EXPECT_EQ(checkedLanguages(dump("start")), QStringList{"langChinese"});
    const QList<Shown> en = dump("en");
    expectTexts(en, file("English"), "English");
    for (const Shown& s : en) {
        if (s.name == QLatin1String("pane4308"))
            continue; // the selected screen's name, as its user wrote it
        EXPECT_FALSE(hasCjk(s.text)) << s.kind.toStdString() << ' ' << s.name.toStdString() << ' '
                                     << s.text.toStdString();
    }
    EXPECT_EQ(checkedLanguages(en), QStringList{"langEnglish"});
    expectTexts(dump("tw"), file("Traditional"), "Traditional");
    EXPECT_EQ(checkedLanguages(dump("tw")), QStringList{"langTraditional"});
    expectTexts(dump("ja"), file("Japanese"), "Japanese");
    EXPECT_EQ(checkedLanguages(dump("ja")), QStringList{"langJapanese"});
    expectTexts(dump("zh"), builtin, "back to Simplified Chinese");
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Current Language", 0, home.filePath("Profile.ini")), 1033);

    // The next start comes up in English.
    run("dump-restart,appExit");
    const QList<Shown> restart = dump("restart");
    expectTexts(restart, file("English"), "restart");
    EXPECT_EQ(checkedLanguages(restart), QStringList{"langEnglish"});

    // Malformed files: start-up keeps the built-in texts, the menu changes nothing, and the
    // stored choice stays for when the file is mended.
    for (const char* name : {"English", "Traditional"}) {
        QFile f(home.filePath(QString("Language/%1.xml").arg(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(name) == "English" ? "<strings><s id=\"4310\">Idle" : "<strings><x/></strings>");
    }
    run("dump-bad1,langTraditional,langEnglish,dump-bad2,appExit");
    const QList<Shown> bad1 = dump("bad1"), bad2 = dump("bad2");
    expectTexts(bad1, builtin, "malformed at start-up");
    ASSERT_EQ(bad1.size(), bad2.size());
    for (int i = 0; i < bad1.size(); ++i) {
        EXPECT_EQ(bad2[i].text, bad1[i].text) << bad1[i].name.toStdString();
        EXPECT_EQ(bad2[i].checked, bad1[i].checked) << bad1[i].name.toStdString();
    }
    EXPECT_TRUE(checkedLanguages(bad2).isEmpty());
    EXPECT_EQ(GetPrivateProfileInt("Settings", "Current Language", 0, home.filePath("Profile.ini")), 1033);
}

namespace {

// Runs a program to its end; its exit code, or -1 when it did not finish.
int runToEnd(const QString& program, const QStringList& args, QString* output = nullptr,
             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// `cmake --install` of the build into `prefix`; the output when it fails.
bool installInto(const QString& prefix, QString* log)
{
    return runToEnd(KORV_CMAKE, {"--install", KORV_BINARY_DIR, "--prefix", prefix}, log) == 0;
}

} // namespace

// `cmake --install` into an empty prefix gives a program that starts: both libraries with
// their SONAME links, the relay, the shipped data beside the program, a run path relative to
// the program (the installed tree still starts after it is moved) and the desktop entry.
TEST(ProgramUnderXvfb, InstalledIntoAnEmptyPrefixStartsAndQuits)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString log;
    ASSERT_TRUE(installInto(root.filePath("first"), &log)) << log.toStdString();
    ASSERT_TRUE(QDir().rename(root.filePath("first"), root.filePath("moved")));
    const QDir prefix(root.filePath("moved"));

    auto findFile = [&](const QString& name) {
        QDirIterator it(prefix.path(), {name}, QDir::Files | QDir::System, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    };
    for (const char* lib : {"libscrivane.so.1", "libkinora.so.1"}) {
        const QFileInfo link(findFile(lib));
        EXPECT_TRUE(link.isSymLink()) << lib;
        EXPECT_TRUE(QFileInfo(link.symLinkTarget()).isFile()) << lib;
    }
    const QString program = prefix.filePath("bin/korvelantis");
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    // The run path is relative to the program, never the build tree's.
    const QString readelf = QStandardPaths::findExecutable("readelf");
    if (!readelf.isEmpty()) {
        QString dynamic;
        ASSERT_EQ(runToEnd(readelf, {"-d", program}, &dynamic), 0);
        EXPECT_TRUE(dynamic.contains("$ORIGIN/../")) << dynamic.toStdString();
        EXPECT_FALSE(dynamic.contains(KORV_BINARY_DIR)) << dynamic.toStdString();
    }
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    plain.remove("LD_LIBRARY_PATH");
    QString usage;
    EXPECT_EQ(runToEnd(prefix.filePath("bin/korvelantis-relay"), {"--no-such-option"}, &usage, plain), 2)
        << usage.toStdString();
    EXPECT_TRUE(usage.contains("usage: korvelantis-relay")) << usage.toStdString();

    // The data the program reads beside itself, and its desktop entry.
    const QString shipped = prefix.filePath("share/korvelantis");
    for (const char* name :
         {"tips.txt", "Language/English.xml", "Language/Traditional.xml", "Language/Japanese.xml",
          "Language/English.tips.txt", "Language/Traditional.tips.txt", "Language/Japanese.tips.txt"})
        EXPECT_TRUE(QFileInfo(shipped + "/" + name).isFile()) << name;
    const QString desktop = readText(prefix.filePath("share/applications/korvelantis.desktop"));
    const QRegularExpression categories("^Categories=(.*)$", QRegularExpression::MultilineOption);
    const QStringList main = {"AudioVideo", "Audio",    "Video",   "Development", "Education",
                              "Game",       "Graphics", "Network", "Office",      "Science",
                              "Settings",   "System",   "Utility"};
    int mainCategories = 0;
    for (const QString& c : categories.match(desktop).captured(1).split(';', Qt::SkipEmptyParts))
        mainCategories += main.contains(c);
    EXPECT_EQ(mainCategories, 1) << desktop.toStdString();
    EXPECT_TRUE(
        desktop.contains(QRegularExpression("^Name\\[zh_CN\\]=\\S", QRegularExpression::MultilineOption)));
    EXPECT_TRUE(
        desktop.contains(QRegularExpression("^Comment\\[zh_CN\\]=\\S", QRegularExpression::MultilineOption)));
    EXPECT_TRUE(QFileInfo(prefix.filePath("share/icons/hicolor/scalable/apps/korvelantis.svg")).isFile());

    // The installed program comes up (splash and tip of the day included) and quits cleanly.
    XvfbDisplay x;
    ASSERT_TRUE(x.start()) << "Xvfb gave no display";
    TempHome home;
    AnsweredTheCloseQuestion(home);
    QProcessEnvironment env = plain;
    env.insert("DISPLAY", x.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KORVELANTIS_HOME", home.path());
    env.insert("KORVELANTIS_TEST_ACTIONS", "wait3500,dump-installed,appExit");
    QString output;
    EXPECT_EQ(runToEnd(program, {}, &output, env), 0) << output.toStdString();
    EXPECT_GT(readDump(home.filePath("dump-installed.tsv")).size(), 30);
    // The shipped data reached the data folder.
    EXPECT_EQ(readText(home.filePath("tips.txt")), readText(shipped + "/tips.txt"));
    EXPECT_FALSE(readText(home.filePath("tips.txt")).contains("No Txt Tips File!"));
    for (const char* name : {"Language/English.xml", "Language/Japanese.tips.txt"})
        EXPECT_TRUE(QFileInfo(home.filePath(name)).isFile()) << name;
}

namespace {

// A project whose 480 x 64 screen shows one area of every kind; the picture area plays a PNG, an RTF
// file, a table and a GIF; the dynamic area reads `text` and checks it every 2 seconds.
void MakePreviewProject(const QString& project, const QDir& files, const QString& text)
{
    QImage png(64, 64, QImage::Format_RGB32);
    png.fill(Qt::black);
    QPainter(&png).fillRect(8, 8, 48, 48, Qt::green);
    png.save(files.filePath("picture.png"));
    QFile rtf(files.filePath("words.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue0;}\\cf1\\fs24 RTF page one\\par RTF two}");
    rtf.close();
    CGridCtrl grid;
    grid.SetRowCount(3);
    grid.SetColumnCount(2);
    grid.SetItemText(0, 0, QStringLiteral("A1"));
    grid.SetItemText(1, 1, QStringLiteral("B2"));
    ASSERT_GT(grid.SaveGridFile(files.filePath("table.grid")), 0);
    QFile txt(text);
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("first text");
    txt.close();

    CKorvelantisDoc doc;
    doc.OnNewDocument();
    CLedScreenObj* screen = doc.m_listScreens.GetHead();
    screen->SetCardModel(40);
    CLedProgramObj* program = screen->m_programs.GetHead();
    struct Place
    {
        int type, x, y, w, h;
    } const places[] = {
        {AREA_TEXT, 0, 0, 96, 16},     {AREA_DYNAMIC, 0, 16, 96, 48},       {AREA_PICTURE, 96, 0, 64, 64},
        {AREA_VIDEO, 160, 0, 48, 48},  {AREA_CLOCK, 208, 0, 64, 64},        {AREA_DATE, 272, 0, 208, 16},
        {AREA_TIME, 272, 16, 208, 16}, {AREA_TEMPERATURE, 272, 32, 64, 16}, {AREA_HUMIDITY, 336, 32, 64, 16},
        {AREA_NOISE, 400, 32, 80, 16},
    };
    for (const Place& p : places) {
        CLedAreaObj* a = MakeArea(p.type, AreaKindWord(p.type) + "1", screen->m_nCardSeries);
        ASSERT_NE(a, nullptr);
        a->m_nX = p.x;
        a->m_nY = p.y;
        a->m_nWidth = p.w;
        a->m_nHeight = p.h;
        program->m_areas.AddHead(a);
        a->SetProgram(program);
        if (p.type == AREA_PICTURE) {
            for (const char* f : {"picture.png", "words.rtf", "table.grid"})
                a->AddFileItem(files.filePath(f), nullptr, 0)->m_nStayTime = 2;
            a->AddFileItem(KORV_SOURCE_DIR "/tests/richtext/fixtures/frames.gif", nullptr, 0)->m_nEffect = 11;
        } else if (p.type == AREA_VIDEO) {
            a->AddFileItem(KORV_SOURCE_DIR "/tests/richtext/fixtures/frames.gif", nullptr, 0)->m_nSpeed = 40;
        } else if (p.type == AREA_DYNAMIC) {
            auto* d = static_cast<CLedDymanicObj*>(a);
            ASSERT_TRUE(d->LoadTextFile(text));
            d->m_strSourcePath = text;
            d->m_bAutoUpdate = 1;
            d->m_nCheckInterval = 2;
            d->m_nColorIndex = 2;
            d->m_nStayTime = 1;
        } else if (p.type == AREA_TIME) {
            static_cast<CLedTimeObj*>(a)->m_dtTarget =
                COleDateTime::FromQDateTime(QDateTime::currentDateTime().addDays(3));
        }
    }
    ASSERT_TRUE(doc.OnSaveDocument(project));
}

} // namespace

namespace {

// What one area window showed at a surface dump: playing, whole-second redraws, frames started, a
// checksum of its picture and of a dynamic text area's first page.
struct AreaShown
{
    bool playing = false;
    int seconds = 0;
    int frames = 0;
    QString picture;
    QString page;
};

QHash<QString, AreaShown> readSurface(const QString& path)
{
    QHash<QString, AreaShown> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split('\t');
        if (c.size() >= 6)
            out.insert(c[0], {c[1] == "1", c[2].toInt(), c[3].toInt(), c[4], c[5]});
    }
    return out;
}

} // namespace

// Every kind previews in the real program and Stop returns to design view. The program writes what
// each area window shows at five moments: before Preview, twice a little over a second apart while
// previewing, after the dynamic area's text file was edited and a check interval has passed, and after
// Stop. With KORV_XVFB_SHOTS naming a folder, screenshots are also taken there (to look at them).
TEST(ProgramUnderXvfb, PreviewsEveryAreaKind)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    TempHome home;
    AnsweredTheCloseQuestion(home);
    QTemporaryDir files;
    const QString project = files.filePath("previews.kvp");
    const QString text = files.filePath("dynamic.txt");
    MakePreviewProject(project, QDir(files.path()), text);
    if (HasFatalFailure())
        return;
    XvfbDisplay x;
    ASSERT_TRUE(x.start()) << "Xvfb gave no display";
    const QString shots = qEnvironmentVariable("KORV_XVFB_SHOTS");
    const QString importer = QStandardPaths::findExecutable("import");
    const bool looking = !shots.isEmpty() && !importer.isEmpty();
    const int lookMs = looking ? 8000 : 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KORVELANTIS_HOME", home.path());
    env.insert(
        "KORVELANTIS_TEST_ACTIONS",
        QStringLiteral("wait2500,surface-design,previewStart,wait1500,surface-a,wait1300,surface-b,"
                       "wait4500,surface-c,wait%1,previewStop,wait1000,surface-stopped,wait1500,appExit")
            .arg(lookMs));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(KORV_PROGRAM, {"--nosplash", project}); // no tip of the day over the surface
    ASSERT_TRUE(program.waitForStarted(10000));
    const auto surface = [&](const char* name) {
        return home.filePath(QStringLiteral("surface-%1.tsv").arg(QLatin1String(name)));
    };
    QElapsedTimer clock;
    clock.start();
    bool edited = false;
    int shot = 0;
    qint64 nextShot = 2000;
    while (program.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        // The dynamic area's file is edited once the second dump is written.
        if (!edited && QFileInfo::exists(surface("b"))) {
            QFile txt(text);
            if (txt.open(QIODevice::WriteOnly))
                txt.write("EDITED 123");
            edited = true;
        }
        if (looking && clock.elapsed() >= nextShot && !QFileInfo::exists(surface("stopped"))) {
            QDir().mkpath(shots);
            QProcess::execute(importer,
                              {"-display", x.display(), "-window", "root",
                               shots + QStringLiteral("/%1.png").arg(shot++, 2, 10, QLatin1Char('0'))});
            nextShot += 700;
        }
        program.waitForFinished(20);
    }
    if (program.state() != QProcess::NotRunning)
        ASSERT_TRUE(program.waitForFinished(10000));
    const QString output = QString::fromUtf8(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains("no action")) << output.toStdString();

    const QHash<QString, AreaShown> design = readSurface(surface("design"));
    const QHash<QString, AreaShown> a = readSurface(surface("a"));
    const QHash<QString, AreaShown> b = readSurface(surface("b"));
    const QHash<QString, AreaShown> c = readSurface(surface("c"));
    const QHash<QString, AreaShown> stopped = readSurface(surface("stopped"));
    const auto nameOf = [](int type) { return AreaKindWord(type) + "1"; };
    for (int type : {AREA_TEXT, AREA_DYNAMIC, AREA_PICTURE, AREA_VIDEO, AREA_CLOCK, AREA_DATE, AREA_TIME,
                     AREA_TEMPERATURE, AREA_HUMIDITY, AREA_NOISE}) {
        const QString name = nameOf(type);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(design.contains(name) && a.contains(name) && b.contains(name) && c.contains(name) &&
                    stopped.contains(name));
        EXPECT_FALSE(design[name].playing);
        EXPECT_TRUE(a[name].playing);
        EXPECT_FALSE(stopped[name].playing);
    }
    // The clock-like windows redraw at every whole second: six or seven times in the 6.2 s from the first
    // dump while previewing to the third (a little slack for a loaded machine).
    for (int type : {AREA_CLOCK, AREA_DATE, AREA_TIME, AREA_TEMPERATURE}) {
        const QString name = nameOf(type);
        const int ticks = c[name].seconds - a[name].seconds;
        EXPECT_GE(ticks, 5) << name.toStdString();
        EXPECT_LE(ticks, 8) << name.toStdString();
    }
    // The clock's second hand moves and the count-down counts.
    EXPECT_NE(a[nameOf(AREA_CLOCK)].picture, b[nameOf(AREA_CLOCK)].picture);
    EXPECT_NE(a[nameOf(AREA_TIME)].picture, b[nameOf(AREA_TIME)].picture);
    // The picture area goes on through its entries; the animation holds each frame 200 ms.
    const QString picture = nameOf(AREA_PICTURE), video = nameOf(AREA_VIDEO);
    EXPECT_GT(c[picture].frames, b[picture].frames);
    EXPECT_GE(c[video].frames - a[video].frames, 15) << "frames of 200 ms in about 6.2 s";
    EXPECT_LE(c[video].frames - a[video].frames, 40);
    // The edited text is on the dynamic area's pages within the check interval (2 s).
    const QString dynamic = nameOf(AREA_DYNAMIC);
    EXPECT_NE(c[dynamic].page, "0");
    EXPECT_NE(c[dynamic].page, b[dynamic].page);
    // Stop shows design view again: the play-list kinds show their first frame as before Preview.
    for (const QString& name : {picture, video, nameOf(AREA_TEXT)})
        EXPECT_EQ(stopped[name].picture, design[name].picture) << name.toStdString();
}

// The installed program sends to a network card whose port is closed: the progress bar is
// busy and the status pane counts the seconds while the card is sought; Stop ends the send
// within a second; a send left to run says that the network connection failed.
TEST(ProgramUnderXvfb, ANetworkSendShowsProgressStopsAndSaysTheNetworkFailed)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString log;
    ASSERT_TRUE(installInto(root.path(), &log)) << log.toStdString();
    const QString installed = QDir(root.path()).filePath("bin/korvelantis");
    TempHome home;
    AnsweredTheCloseQuestion(home);
    quint16 closedPort = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        closedPort = probe.localPort(); // nobody listens there once it is gone
    }
    const QString project = home.filePath("net.kvp");
    {
        CKorvelantisDoc doc;
        doc.OnNewDocument();
        CLedScreenObj* s = doc.m_listScreens.GetHead();
        s->m_nCommMode = COMM_MODE_NETWORK;
        s->m_strIpAddress = QStringLiteral("127.0.0.1");
        s->m_nPort = closedPort;
        auto* text = new CLedTextObj(QStringLiteral("字幕0"), 1);
        text->m_strText = QStringLiteral("A");
        text->m_nWidth = 32;
        text->m_nHeight = 16;
        s->m_programs.GetHead()->m_areas.AddHead(text);
        ASSERT_TRUE(doc.OnSaveDocument(project));
    }
    XvfbDisplay x;
    ASSERT_TRUE(x.start()) << "Xvfb gave no display";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LD_LIBRARY_PATH");
    env.insert("DISPLAY", x.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("KORVELANTIS_HOME", home.path());
    env.insert("KORVELANTIS_TEST_ACTIONS",
               "wait500,sendData,wait2500,dump-sending,stopCommand,wait1000,dump-stopped,"
               "sendData,wait22000,dump-failed,appExit");
    QString output;
    ASSERT_EQ(runToEnd(installed, {"--nosplash", project}, &output, env), 0) << output.toStdString();

    auto find = [](const QList<Shown>& dump, const QString& kind, const QString& name) {
        QStringList texts;
        for (const Shown& s : dump) {
            if (s.kind == kind && s.name == name)
                texts << s.text;
        }
        return texts;
    };
    const QList<Shown> sending = readDump(home.filePath("dump-sending.tsv"));
    ASSERT_FALSE(sending.isEmpty());
    EXPECT_EQ(find(sending, "progress", "sendProgress"), QStringList{"0/0"}); // busy
    EXPECT_EQ(find(sending, "commands", "running"), QStringList{"1"});
    const QString status = find(sending, "status", "pane4310").value(0);
    EXPECT_TRUE(status.startsWith(LoadStr(TextId::kConnectingCard))) << status.toStdString();
    EXPECT_TRUE(status.contains(QString::fromUtf16(u"秒)"))) << status.toStdString();

    const QList<Shown> stopped = readDump(home.filePath("dump-stopped.tsv"));
    EXPECT_EQ(find(stopped, "commands", "running"), QStringList{"0"});
    // A stopped send says it was stopped, not that it failed.
    EXPECT_EQ(find(stopped, "status", "pane4310"), QStringList{LoadStr(TextId::kSendStopped)});
    EXPECT_EQ(find(stopped, "progress", "sendProgress"), QStringList{"0/1"});

    const QList<Shown> failed = readDump(home.filePath("dump-failed.tsv"));
    EXPECT_EQ(find(failed, "commands", "running"), QStringList{"0"});
    const QStringList toasts = find(failed, "toast", "toast");
    EXPECT_TRUE(toasts.contains(LoadStr(TextId::kNetConnectFailed))) << toasts.join('|').toStdString();
    for (const QString& t : toasts)
        EXPECT_FALSE(t.contains(QString::fromUtf16(u"串口"))) << t.toStdString();
}

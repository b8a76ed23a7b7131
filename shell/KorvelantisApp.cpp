#include "shell/KorvelantisApp.h"

#include "comm/commands/LedCommSetup.h"
#include "comm/gprs/LedGprsServer.h"
#include "comm/gprs/LedGprsSettings.h"
#include "comm/protocol/LedStatusCodes.h"
#include "designer/LedAreaScreen.h"
#include "designer/LedClockLikeScreen.h"
#include "designer/LedDymanicScreen.h"
#include "designer/LedPlayListScreen.h"
#include "designer/LedScreen.h"
#include "model/LedAreaObj.h"
#include "model/LedAviFileObj.h"
#include "model/LedScreenObj.h"
#include "shell/LedScreenPane.h"

#include "cardsettings/LedScreenGprsSettingDlg.h"
#include "forms/TextFormat.h"
#include "model/KorvelantisDoc.h"
#include "model/ModelClasses.h"
#include "model/ModelGlobals.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/LogFont.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/GuiNotifier.h"
#include "shell/LanguageRecord.h"
#include "shell/LanguageSwitch.h"
#include "shell/LedSplashWnd.h"
#include "shell/MainFrame.h"
#include "shell/ProfileFile.h"
#include "shell/TipOfTheDayDlg.h"
#include "shell/ToastWidget.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <ctime>

namespace {

// Processor time of the whole process so far, in milliseconds (the start-up benchmark).
double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

} // namespace

CKorvelantisApp::CKorvelantisApp() = default;

CKorvelantisApp::~CKorvelantisApp()
{
    CLedScreenGprsSettingDlg::SetServerStarter({});
    SetNotifier(nullptr);
    m_pMainFrame.reset();
    m_pDoc.reset();
}

CKorvelantisApp::Options CKorvelantisApp::ParseCommandLine(const QStringList& arguments)
{
    Options o;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvelantis: programs for LED sign screens"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption noSplash(
        QStringList{QStringLiteral("nosplash"), QStringLiteral("embedding"), QStringLiteral("automation")},
        QStringLiteral("Start without the splash window."));
    parser.addOption(noSplash);
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The project file (.kvp) to open."));
    if (!parser.parse(arguments)) {
        o.error = true;
        o.message = parser.errorText();
        return o;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        o.error = true;
        o.message = parser.helpText();
        return o;
    }
    o.noSplash = parser.isSet(noSplash);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        o.error = true;
        o.message = QStringLiteral("only one project file can be opened");
    } else if (positional.size() == 1) {
        o.projectFile = QFileInfo(positional.first()).absoluteFilePath();
    }
    return o;
}

QString CKorvelantisApp::LockFilePath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The data folder is per user too; tests give each run its own (KORVELANTIS_HOME).
    if (dir.isEmpty() || !qEnvironmentVariableIsEmpty("KORVELANTIS_HOME"))
        dir = DataFolder();
    return QDir(dir).filePath(QStringLiteral("korvelantis.lock"));
}

void CKorvelantisApp::LoadDefaultFonts()
{
    LogFontRecord font = DefaultTextFont();
    // Kept whole up to the font record's 31 characters: the default face's own name is longer
    // than 19, and a cut name is a face that does not exist.
    const QString face =
        GetPrivateProfileString(QStringLiteral("Def_Font"), QStringLiteral("Name"), DefaultFaceName(),
                                DataPath(QStringLiteral("SysConfig.ini")));
    font.lf.lfHeight = -16;
    font.lf.lfQuality = 0;
    font.lf.SetFaceName(face);
    SetDefaultTextFont(font);
    // The face of new animated texts; kept whole for the same reason.
    CLedAviFileObj::SetDefaultFaceName(GetPrivateProfileString(QStringLiteral("Property"),
                                                               QStringLiteral("DefFont"), DefaultFaceName(),
                                                               DataPath(QStringLiteral("aviconfig.ini")))
                                           .left(31));
}

void CKorvelantisApp::StartGprsServer()
{
    // The modems the server admits are those of the project's GPRS-terminal screens; the
    // screen tree's online marking asks every second, which also follows edits of the ids.
    auto projectIds = [doc = m_pDoc.get()] {
        QStringList ids;
        for (const CLedScreenObj* screen : doc->m_listScreens) {
            if (screen->m_nCommMode == COMM_MODE_GPRS_TERMINAL &&
                !screen->m_strTerminalId.trimmed().isEmpty())
                ids << screen->m_strTerminalId.trimmed();
        }
        return ids;
    };
    m_gprsServer = std::make_unique<CLedGprsServer>();
    if (!m_gprsServer->Load())
        return; // disabled: nothing is online
    auto allowed = std::make_shared<QStringList>(projectIds());
    m_gprsServer->SetAllowedTerminals(*allowed);
    m_gprsServer->StartFromConfig();
    if (!m_gprsServer->IsRunning()) {
        // Said in the window, not only on the terminal: the address it could not listen on.
        m_pMainFrame->SetStatusPane(
            QStringLiteral("%1 %2:%3")
                .arg(LoadStr(TextId::kGprsServerFailed), CLedGprsSettings::ServerAddress())
                .arg(CLedGprsSettings::ServerPort()));
        m_pMainFrame->OnStatusCode(0, LEDMSG_GPRS_SERVER_FAILED);
    }
    // The GPRS server dialog's "启动服务器" starts this server from [GPRS] unless it runs.
    CLedScreenGprsSettingDlg::SetServerStarter([server = m_gprsServer.get()] { server->StartFromConfig(); });
    m_pMainFrame->ScreenPane()->SetOnlineIdSource([server = m_gprsServer.get(), projectIds, allowed] {
        QStringList ids = projectIds();
        if (ids != *allowed) {
            *allowed = ids;
            server->SetAllowedTerminals(ids);
        }
        return server->OnlineTerminalIdList();
    });
}

bool CKorvelantisApp::InitInstance(const QStringList& arguments, int* exitCode)
{
    *exitCode = 0;
    const Options options = ParseCommandLine(arguments);
    if (options.error) {
        QTextStream(stderr) << options.message << '\n';
        *exitCode = options.message.startsWith(QStringLiteral("Usage")) ? 0 : 2;
        return false;
    }

    m_lock = std::make_unique<QLockFile>(LockFilePath());
    m_lock->setStaleLockTime(0); // a lock left by a crashed copy is taken over (its process is gone)
    if (!m_lock->tryLock(0)) {
        // Said in the interface language the running copy keeps in the profile.
        CLanguageSwitch::SetShippedFolder(ShippedDataDir() + QStringLiteral("/Language"));
        CLanguageSwitch::SetLanguage(LanguageForStoredId(GetPrivateProfileInt(
            QStringLiteral("Settings"), QStringLiteral("Current Language"), 2052, ProfilePath())));
        const QString alreadyRunning = LoadStr(TextId::kAlreadyRunning);
        QTextStream(stderr) << alreadyRunning << '\n';
        if (qEnvironmentVariableIsEmpty("KORVELANTIS_TEST_ACTIONS"))
            QMessageBox::warning(nullptr, QStringLiteral("Korvelantis 2013"), alreadyRunning);
        *exitCode = 1;
        return false;
    }

    // Saves killed before their commit left hidden temporaries in the folders the program
    // writes; with this copy holding the lock, none of them is still being written.
    for (const QString& folder : {DataFolder(), DataPath(QStringLiteral("Project")),
                                  DataPath(QStringLiteral("Document")), DataPath(QStringLiteral("Language"))})
        CAtomicFile::RemoveStaleTemporaries(folder);
    // The shipped language files and defaults are copied into the data folder where missing.
    EnsureDataDefaults(ShippedDataDir());
    CLanguageSwitch::SetShippedFolder(ShippedDataDir() + QStringLiteral("/Language"));
    CLedSplashWnd* splash = nullptr;
    if (CLedSplashWnd::ShouldShow(options.noSplash, false)) {
        splash = new CLedSplashWnd;
        splash->ShowFor(CLedSplashWnd::kShowMsec);
    }

    RegisterModelClasses();
    InstallLedComm();
    LoadDefaultFonts();

    m_notifier = std::make_unique<CGuiNotifier>();
    SetNotifier(m_notifier.get());
    m_pDoc = std::make_unique<CKorvelantisDoc>();
    m_pMainFrame = std::make_unique<CMainFrame>(m_pDoc.get(), m_notifier.get());
    m_pMainFrame->CreateLanguageMenu();

    // The interface language of the last run; a missing or malformed file keeps the built-in one.
    const int language = GetPrivateProfileInt(QStringLiteral("Settings"), QStringLiteral("Current Language"),
                                              2052, ProfilePath());
    if (!m_pMainFrame->SwitchLanguage(LanguageForStoredId(language).langId)) {
        QTextStream(stderr) << "language " << language << " could not be loaded\n";
        m_pMainFrame->RefreshLanguage(); // the window's texts all from the built-in table
    }

    // The window comes first; the project opens once it has been shown (or, should the
    // window system never show it, after a while all the same).
    m_options = options;
    m_splash = splash;
    QObject::connect(
        m_pMainFrame.get(), &CMainFrame::firstShown, m_pMainFrame.get(), [this] { AfterShown(); },
        Qt::QueuedConnection);
    QTimer::singleShot(kShowWaitMsec, m_pMainFrame.get(), [this] { AfterShown(); });
    m_pMainFrame->resize(1024, 700);
    m_pMainFrame->showMaximized();
    return true;
}

void CKorvelantisApp::AfterShown()
{
    if (m_bStarted)
        return;
    m_bStarted = true;
    // Benchmarks time start-up to the shown window, and optionally to the opened project:
    // the program says so on its standard output and ends.
    const QString quitWhenShown = qEnvironmentVariable("KORVELANTIS_QUIT_WHEN_SHOWN");
    if (!quitWhenShown.isEmpty()) {
        QTextStream(stdout) << "shown cpu_ms=" << ProcessCpuMs() << Qt::endl;
        if (quitWhenShown != QLatin1String("project")) {
            QCoreApplication::exit(0);
            return;
        }
    }
    OpenStartProject(m_options.projectFile);
    if (!quitWhenShown.isEmpty()) {
        QTextStream(stdout) << "project cpu_ms=" << ProcessCpuMs() << Qt::endl;
        QCoreApplication::exit(0);
        return;
    }
    StartGprsServer();
    ShowTipAtStartup(m_options.noSplash, m_splash.data());
    RunTestActions();
}

void CKorvelantisApp::OpenStartProject(const QString& named)
{
    // A project named on the command line is opened (and later saved) as itself; otherwise
    // the project opened or saved last, else the default project file, else a new project
    // (which is saved, when changed, under a name no other project holds).
    if (!named.isEmpty()) {
        if (QFileInfo::exists(named)) {
            m_pMainFrame->OpenProject(named);
        } else {
            m_pDoc->OnNewDocument();
            m_pDoc->SetPathName(named);
        }
        return;
    }
    for (const QString& path : {CMainFrame::LastProjectPath(), ProjectFilePath()}) {
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            m_pMainFrame->OpenProject(path);
            return;
        }
    }
    m_pDoc->OnNewDocument();
}

void CKorvelantisApp::ShowTipAtStartup(bool noSplash, QWidget* splash)
{
    if (noSplash || !CTipOfTheDayDlg::ShowAtStartup(ProfilePath()))
        return;
    // Not a nested loop: the window runs behind it. While the splash is up the tip waits for
    // it to close, so it never opens under the splash.
    auto open = [frame = m_pMainFrame.get()] {
        const QString tips = DataPath(QStringLiteral("tips.txt"));
        CTipOfTheDayDlg::EnsureTipsFile(tips);
        auto* dlg = new CTipOfTheDayDlg(tips, ProfilePath(), frame);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->open();
    };
    if (splash)
        QObject::connect(splash, &QObject::destroyed, m_pMainFrame.get(), open);
    else
        QTimer::singleShot(0, m_pMainFrame.get(), open);
}

void CKorvelantisApp::ExitInstance()
{
    // 0: no language was loaded in this run; what was stored stays.
    // No window is left to show a failure: it goes to the log.
    QString why;
    if (const int language = CLanguageSwitch::CurrentLanguage())
        if (!WritePrivateProfileString(QStringLiteral("Settings"), QStringLiteral("Current Language"),
                                       QString::number(language), ProfilePath(), &why))
            qWarning().noquote() << FormatText(LoadStr(TextId::kSettingsSaveFailed), {ProfilePath(), why});
}

// Test-only: writes what the window's actions, menus, toolbars, panes and status panes show to
// dump-<name>.tsv in the data folder, one line each: kind, object name, text id, checked, text.
void CKorvelantisApp::DumpWindowTexts(const QString& name)
{
    QFile f(DataPath(QStringLiteral("dump-%1.tsv").arg(SafeFileName(name))));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    for (const CLanguageSwitch::WindowText& t : CLanguageSwitch::WindowTexts(m_pMainFrame.get())) {
        QString text = t.text;
        text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out << t.kind << '\t' << t.name << '\t' << t.textId << '\t' << int(t.checked) << '\t' << text << '\n';
    }
    // What the user sees of a send: the progress bar (maximum 0: busy), whether a command of
    // the current screen runs, the open pop-up messages.
    const QProgressBar* bar = m_pMainFrame->ProgressBar();
    out << "progress\tsendProgress\t-1\t0\t" << bar->value() << '/' << bar->maximum() << '\n';
    const CLedScreenObj* current = m_pMainFrame->GetCurrentScreen();
    out << "commands\trunning\t-1\t0\t"
        << int(current && m_pMainFrame->IsCommandRunning(current->GetScreenId())) << '\n';
    for (const CToastWidget* toast : m_pMainFrame->Toasts()) {
        QString text = toast->Text();
        text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out << "toast\ttoast\t-1\t0\t" << text << '\n';
    }
}

// Test-only: writes what every area window of the design surface shows to surface-<name>.tsv in the
// data folder, one line each: area name, playing, whole-second redraws, frames started, a checksum
// of the picture shown, a checksum of a dynamic text area's first page (else 0).
void CKorvelantisApp::DumpSurface(const QString& name)
{
    const CLedScreen* surface = m_pMainFrame->findChild<CLedScreen*>();
    QFile f(DataPath(QStringLiteral("surface-%1.tsv").arg(SafeFileName(name))));
    if (!surface || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    for (CLedAreaScreen* w : surface->AreaWindows()) {
        const CLedAreaObj* area = w->GetAreaObj();
        const auto* clockLike = qobject_cast<const CLedClockLikeScreen*>(w);
        const auto* playList = qobject_cast<const CLedPlayListScreen*>(w);
        const QImage& picture = w->Picture();
        const size_t sum = qHashBits(picture.constBits(), size_t(picture.sizeInBytes()));
        // The first page a dynamic text area plays (it changes when its file was read again).
        size_t page = 0;
        if (const auto* dynamic = qobject_cast<const CLedDymanicScreen*>(w);
            dynamic && !dynamic->Pages().empty())
            page = qHashBits(dynamic->Pages().front().constBits(),
                             size_t(dynamic->Pages().front().sizeInBytes()));
        out << (area ? area->m_strName : QString()) << '\t' << int(w->IsPlaying()) << '\t'
            << (clockLike ? clockLike->SecondTicks() : 0) << '\t' << (playList ? playList->FramesPlayed() : 0)
            << '\t' << sum << '\t' << page << '\n';
    }
}

// Test-only: KORVELANTIS_TEST_ACTIONS lists main-window actions by object name (comma
// separated) that are triggered in order once the window is up, as the menus would.
void CKorvelantisApp::RunTestActions()
{
    const QString list = qEnvironmentVariable("KORVELANTIS_TEST_ACTIONS");
    if (list.isEmpty())
        return;
    const QStringList names = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    int delay = 300;
    for (const QString& name : names) {
        // Precise timers keep the steps in order: past 2 s a default single shot is coarse and
        // may fire up to 5 % early or late, so a later step could overtake an earlier one.
        QTimer::singleShot(delay, Qt::PreciseTimer, m_pMainFrame.get(), [this, name] {
            if (QAction* a = m_pMainFrame->findChild<QAction*>(name.trimmed()))
                a->trigger();
            else if (name.trimmed().startsWith(QStringLiteral("dump-")))
                DumpWindowTexts(name.trimmed().mid(5));
            else if (name.trimmed().startsWith(QStringLiteral("surface-")))
                DumpSurface(name.trimmed().mid(8));
            else if (name.trimmed().startsWith(QStringLiteral("wait")))
                ; // a pause step
            else
                QTextStream(stderr) << "no action " << name << '\n';
        });
        delay += name.trimmed().startsWith(QStringLiteral("wait")) ? name.trimmed().mid(4).toInt() : 200;
    }
}

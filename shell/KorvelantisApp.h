#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class CGuiNotifier;
class CLedGprsServer;
class CKorvelantisDoc;
class CMainFrame;
class QLockFile;

// The application: admits one running copy, sets up the data folder and the profile,
// opens the project, shows the main window and runs until it closes.
class CKorvelantisApp
{
public:
    CKorvelantisApp();
    ~CKorvelantisApp();

    // What the command line asked for.
    struct Options
    {
        QString projectFile; // empty: the default project file
        bool noSplash = false;
        bool error = false;
        QString message; // help, version or the error
    };
    static Options ParseCommandLine(const QStringList& arguments);
    // The single-instance lock file (in the runtime folder, else the data folder).
    static QString LockFilePath();

    // Start-up; false to end at once (`exitCode` says how).
    bool InitInstance(const QStringList& arguments, int* exitCode);
    // After the main loop: keeps the interface language for the next start.
    void ExitInstance();
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CKorvelantisDoc* Document() const { return m_pDoc.get(); }

private:
    // Starts the GPRS server when it is enabled and hands its online terminals to the screen tree.
    void StartGprsServer();
    void LoadDefaultFonts();
    void RunTestActions();
    void DumpWindowTexts(const QString& name);
    void DumpSurface(const QString& name);
    // Once the window has been shown: the project, the GPRS server, the tip of the day.
    void AfterShown();
    static constexpr int kShowWaitMsec = 5000;
    // After the splash (when one is up); not at all with the splash switched off.
    void ShowTipAtStartup(bool noSplash, QWidget* splash);
    // The project of the command line, else the last opened or saved, else the default one.
    void OpenStartProject(const QString& named);

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<CGuiNotifier> m_notifier;
    // Lives longer than the main window, whose screen tree asks it which terminals are online.
    std::unique_ptr<CLedGprsServer> m_gprsServer;
    std::unique_ptr<CKorvelantisDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    Options m_options;
    QPointer<QWidget> m_splash;
    bool m_bStarted = false;
};

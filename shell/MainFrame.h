#pragma once

#include "model/MainFrame.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QSystemTrayIcon>
#include <memory>

class CKorvelantisDoc;
class CLedProgramObj;
class CLedPropertyGrid;
class CLedScreenObj;
class CLedScreenPane;
class CGuiNotifier;
class CLedScreen;
class CSendLog;
class CToastWidget;
class QAction;
class QDockWidget;
class QLabel;
class QProgressBar;

// The main window: menus and toolbars of actions, the screen-list, property and
// cluster-send panes as dock widgets, the status bar with its panes and progress bar,
// the tray icon, the pop-up messages and the send log. It is the model's IMainFrame.
class CMainFrame : public QMainWindow, public IMainFrame
{
    Q_OBJECT
public:
    CMainFrame(CKorvelantisDoc* doc, CGuiNotifier* notifier, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // IMainFrame
    void ClearCommands() override {}
    void StopSendThread() override {}
    void SetScreenList(CLedScreenObjList* list) override;
    CKorvelantisDoc* GetActiveDocument() override { return m_pDoc; }
    CPropertyGrid* GetPropertyGrid() override;
    void ShowFileToolBar(int show) override;

    // An action by its object name ("fileSave", "addProgram", "addArea0", ...), or null.
    QAction* Action(const QString& name) const { return m_actions.value(name); }
    CLedScreenPane* ScreenPane() const { return m_wndScreenPane; }
    CLedPropertyGrid* PropertyPane() const { return m_wndPropertyPane; }
    CLedScreen* Surface() const { return m_wndScreen; }
    QList<CToastWidget*> Toasts() const { return m_listToasts; }

    // The screen commands act on (single mode: the tree's).
    CLedScreenObj* GetCurrentScreen() const;
    void ShowScreenStatus(CLedScreenObj* screen);
    void SetStatusPane(const QString& text);
    QString StatusPaneText() const;
    void SetProgress(CLedScreenObj* screen);
    void ShowToast(const QString& text);
    void UpdateCardCapabilities(CLedScreenObj* screen);
    // Ends the program whatever the close option says (the Exit items).
    void ExitApplication();
    // Opens a project file (the menu, a drop, the command line); reports failures.
    bool OpenProject(const QString& path);
    bool SaveProject();

    // Notifier messages, by screen id (0: none); ids of screens that no longer exist are dropped.
    void OnCmdStatus(int screenId, const QString& text);
    void OnProgress(int screenId, int count, int total);
    void OnStatusCode(int screenId, int code);
    void OnSendLog(int screenId, const QString& text);

    // Language switch: loads the language of `langId` and re-titles the window; false when
    // its file is missing or malformed (nothing changes then).
    bool SwitchLanguage(int langId);
    // Resets the texts of the menus, toolbars, panes, status panes and tray to the loaded language.
    void RefreshLanguage();
    // Adds the language menu.
    void CreateLanguageMenu();
    // Opens the shell's small dialogs from their commands: the about box, the close option,
    // the tip of the day, the options dialog (Ctrl+Alt+Shift+C) and the tip setting (a click on
    // the tip pane). Commands that another part of the window already provides are left alone.
    void ConnectShellDialogs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QAction* AddAction(const QString& name, const QString& text, const QIcon& icon = QIcon(),
                       const QKeySequence& key = QKeySequence());
    void CreateActions();
    void CreateMenusAndToolBars();
    void CreatePanes();
    void CreateStatusBar();
    void CreateTrayIcon();
    void UpdateTitle();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSaveAs();
    void OnEditDelete();
    void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
    // Runs the close-option question; false when cancelled.
    bool AskCloseOption();

    CKorvelantisDoc* m_pDoc;
    CGuiNotifier* m_pNotifier;
    QHash<QString, QAction*> m_actions;
    CLedScreenPane* m_wndScreenPane = nullptr;
    CLedPropertyGrid* m_wndPropertyPane = nullptr;
    CLedScreen* m_wndScreen = nullptr; // the design surface
    QDockWidget* m_dockScreen = nullptr;
    QDockWidget* m_dockProperty = nullptr;
    QDockWidget* m_dockCluster = nullptr;
    QHash<int, QLabel*> m_statusPanes;
    QProgressBar* m_progress = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    bool m_bInTray = false;
    bool m_bExitRequested = false;
    int m_nSendMode = 0;
    QList<CToastWidget*> m_listToasts;
    QPoint m_ptToastAnchor{-1, -1};
    std::unique_ptr<CSendLog> m_sendLog;
};

#pragma once

#include "comm/commands/LedCmdObjList.h"
#include "forms/LedDialogFactory.h"
#include "model/IMainFrame.h"
#include "shell/MainCommands.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class CKorvelantisDoc;
class CLedAreaObj;
class CLedProgramObj;
class CLedPropertyGrid;
class CLedScreenObj;
class CLedScreenPane;
class CGuiNotifier;
class CLedScreen;
class CLedScreenMultiSendPane;
class CLedSingleCardSearch;
class CRecentFileList;
class CSendLog;
class CToastWidget;
class CToolbarCustomizer;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;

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
    void ClearCommands() override;
    void StopSendThread() override;
    void SetScreenList(CLedScreenObjList* list) override;
    CKorvelantisDoc* GetActiveDocument() override { return m_pDoc; }
    CPropertyGrid* GetPropertyGrid() override;
    void ShowFileToolBar(int show) override;

    // An action by its object name ("fileSave", "addProgram", "addArea0", ...), or null.
    QAction* Action(const QString& name) const { return m_actions.value(name); }
    CLedScreenPane* ScreenPane() const { return m_wndScreenPane; }
    CLedPropertyGrid* PropertyPane() const { return m_wndPropertyPane; }
    CLedScreen* Surface() const { return m_wndScreen; }
    CLedScreenMultiSendPane* MultiSendPane() const { return m_wndMultiSendPane; }
    QComboBox* SendModeCombo() const { return m_sendModeCombo; }
    QToolBar* ToolBar(const QString& objectName) const;
    // The toolbar button of an action (its own action that runs the menu's), or null.
    QAction* Button(const QString& actionName) const { return m_buttons.value(actionName); }
    // The dialogs other parts of the program build are registered here (see LedDialogFactory.h).
    CLedDialogFactory& DialogFactory() { return m_factory; }
    const CLedCmdObjList& Commands() const { return m_listCmd; }
    int SendMode() const { return m_nSendMode; }
    void SetSendMode(int mode);

    // Runs a command of the main window by its id (menu, toolbar, key).
    void OnCommand(int id);
    // Re-titles menus, actions, toolbars, panes and status panes from their text ids
    // (each carries its text id, forms/LedWidgetText.h) after a language switch.
    void RefreshLanguage();
    // Shows or hides the toolbars and buttons of the reduced system ("SysConfig.ini" [SysType]).
    void ApplySysType();

    // Test hooks: questions (OK/Cancel) and the access-code prompt.
    using ConfirmFn = std::function<bool(const QString& text)>;
    using AccessPromptFn =
        std::function<bool(int captionId, const QString& code1, const QString& code2, bool* second)>;
    void SetConfirm(ConfirmFn fn) { m_confirm = std::move(fn); }
    void SetAccessPrompt(AccessPromptFn fn) { m_accessPrompt = std::move(fn); }
    // Test hooks: the save question before New and Open (Save, Discard or Cancel, as
    // QMessageBox::StandardButton) and the file dialogs (empty: cancelled).
    using SaveQuestionFn = std::function<int(const QString& text)>;
    using PathChooserFn = std::function<QString(bool save)>;
    void SetSaveQuestion(SaveQuestionFn fn) { m_saveQuestion = std::move(fn); }
    void SetPathChooser(PathChooserFn fn) { m_pathChooser = std::move(fn); }
    // Test hook: opens a local file with the desktop's opener; false when there is none.
    void SetFileOpener(std::function<bool(const QString& path)> fn) { m_fileOpener = std::move(fn); }
    CLedSingleCardSearch* CardSearch() const { return m_search; }
    QList<CToastWidget*> Toasts() const { return m_listToasts; }

    // The screen commands act on (single mode: the tree's).
    CLedScreenObj* GetCurrentScreen() const;
    void ShowScreenStatus(CLedScreenObj* screen);
    void SetStatusPane(const QString& text);
    QString StatusPaneText() const;
    void SetProgress(CLedScreenObj* screen);
    void ShowToast(const QString& text);
    void UpdateCardCapabilities(CLedScreenObj* screen);
    // The Exit items of the File menu and the tray menu: posts the close the window's close box
    // makes, which follows the close option (asks, exits, or hides in the tray).
    void ExitApplication();
    // Opens a project file (the menu, a drop, the command line); reports failures. The project
    // opened or saved last is the one the next start opens (LastProjectPath).
    bool OpenProject(const QString& path);
    // Saves to the project's path; a project without one asks where (false when cancelled).
    bool SaveProject();
    bool SaveProjectAs();
    // Before New and Open: a modified project asks Save, Discard or Cancel; false to cancel.
    bool AskSaveModified();
    // The project the next start opens: the last opened or saved one (empty: none yet).
    static QString LastProjectPath();
    static void SetLastProjectPath(const QString& path);
    // The card commands of the current screen that run; the Stop command ends them.
    bool IsCommandRunning(int screenId) const;
    // A command of the screen runs, or a pass over the ticked screens may reach it.
    bool IsScreenBusy(const CLedScreenObj& screen) const;
    void StopCommands();
    QProgressBar* ProgressBar() const { return m_progress; }

    // Notifier messages, by screen id (0: none); ids of screens that no longer exist are dropped.
    void OnCmdStatus(int screenId, const QString& text);
    void OnProgress(int screenId, int count, int total);
    void OnStatusCode(int screenId, int code);
    void OnSendLog(int screenId, const QString& text);

    // Language switch: loads the language of `langId` and re-titles the window; false when
    // its file is missing or malformed (nothing changes then).
    bool SwitchLanguage(int langId);
    // Adds the language menu.
    void CreateLanguageMenu();
    // The recent project files, most recent first.
    QStringList RecentFiles() const;
    // Puts a project that opened (or was saved) first in the recent list, or takes one that
    // failed to open out of it; a profile that cannot be written is told in a pop-up.
    void RememberRecent(const QString& path, bool opened);
    // The toolbars' context menu, with the customise command at its end.
    QMenu* createPopupMenu() override;
    CToolbarCustomizer* ToolbarCustomizer() const { return m_toolbarCustomizer.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

signals:
    // The send mode changed (0 single screen, 1 cluster).
    void sendModeChanged(int mode);
    // The window was shown and painted for the first time (start-up opens the project after it).
    void firstShown();

private:
    QAction* AddAction(const QString& name, int textId, const QIcon& icon = QIcon(),
                       const QList<QKeySequence>& keys = {});
    QAction* AddButton(QToolBar* bar, const QString& actionName);
    QMenu* AddMenu(QMenu* parent, const char* name, int textId);
    QToolBar* AddToolBar(const char* name, int textId);
    void RunRoute(const CommandRoute& route);
    void RunCardCommand(int code, int param);
    // After a language switch: the screens' kept statuses in the new language.
    void RetitleStatuses();
    // The pane sizes the user left, kept in the profile at exit and applied at the first show.
    void SavePaneLengths();
    void RestorePaneLengths();
    // Widens the left panes for a property page that needs `pageWidth` pixels.
    void GiveRoomToPage(int pageWidth);
    // Once a second while commands run: elapsed time, finished commands, the progress bar.
    void OnCommandTick();
    void UpdateProgressBar();
    // A double click on an area: the editor its grid offers for its content.
    void OnEditArea(CLedAreaObj* area);
    void OnOpenSendLog();
    void OnSendData();
    void OnUsbExport();
    void OnSingleSearch();
    void OnCardFound(int screenId, const LedFoundCard& found);
    void OnCardNotFound(int screenId);
    // Opens a dialog through the factory, behind its access-code prompt; the factory's result.
    int OpenDialog(LedDialogKind kind, CommandRoute::Guard guard, CLedScreenObj* screen);
    bool AskAccessCode(CommandRoute::Guard guard, bool* second);
    // After the dialogs that change the screen list: no program shown, both panes reloaded.
    void ReloadScreenLists();
    void UpdateCommandStates();
    void ShowMessage(const QString& text);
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
    QHash<QString, QAction*> m_buttons;
    CLedScreenPane* m_wndScreenPane = nullptr;
    CLedPropertyGrid* m_wndPropertyPane = nullptr;
    CLedScreen* m_wndScreen = nullptr; // the design surface
    QDockWidget* m_dockScreen = nullptr;
    QDockWidget* m_dockProperty = nullptr;
    QDockWidget* m_dockCluster = nullptr;
    CLedScreenMultiSendPane* m_wndMultiSendPane = nullptr;
    QComboBox* m_sendModeCombo = nullptr;
    CLedSingleCardSearch* m_search = nullptr;
    CLedDialogFactory m_factory;
    CLedCmdObjList m_listCmd;
    ConfirmFn m_confirm;
    AccessPromptFn m_accessPrompt;
    SaveQuestionFn m_saveQuestion;
    PathChooserFn m_pathChooser;
    std::function<bool(const QString&)> m_fileOpener;
    // Commands started from this window that still run, with their start; the last progress
    // and status text per screen id.
    QHash<const CLedCmdObj*, QElapsedTimer> m_running;
    QHash<int, std::pair<int, int>> m_progressOf;
    QHash<int, QString> m_statusOf;
    QHash<int, QString> m_textsShown; // the interface texts of the language the window shows
    QTimer* m_commandTimer = nullptr;
    bool m_bPainted = false;
    bool m_bSysTypeReduced = false;
    QHash<int, QLabel*> m_statusPanes;
    QProgressBar* m_progress = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    bool m_bInTray = false;
    int m_nSendMode = 0;
    QList<CToastWidget*> m_listToasts;
    QPoint m_ptToastAnchor{-1, -1};
    std::unique_ptr<CSendLog> m_sendLog;
    // Recent files: kept in the profile, shown in the file menu before its last separator.
    std::unique_ptr<CRecentFileList> m_recent;
    std::unique_ptr<CToolbarCustomizer> m_toolbarCustomizer;
    QList<QAction*> m_recentActions;
    void FillRecentFiles(QMenu* file, QAction* before);
};

#include "shell/MainFrame.h"

#include "cardsettings/LedAccessCodes.h"
#include "cardsettings/LedLoginDlg.h"
#include "cardsettings/LedScreenFirewareUpdateDlg.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedSerialPortList.h"
#include "designer/LedScreen.h"
#include "designer/LedSurfaceLayout.h"
#include "forms/FileDialogs.h"
#include "forms/LedWidgetText.h"
#include "forms/StatusCodeText.h"
#include "forms/TextFormat.h"
#include "model/AreaKindTable.h"
#include "model/DocumentModified.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedAreaPropertyGrid.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "model/PropertyGrid.h"
#include "model/PropertyGridItem.h"
#include "model/PropertyPage.h"
#include "pages/LedObjPropertyDlg.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "shell/AboutDlg.h"
#include "shell/CardCapabilities.h"
#include "shell/CloseOption.h"
#include "shell/GuiNotifier.h"
#include "shell/HelpManual.h"
#include "shell/LanguageSwitch.h"
#include "shell/LedCloseOptionDlg.h"
#include "shell/LedDialogRegistry.h"
#include "shell/LedOptConfigDlg.h"
#include "shell/LedPropertyGrid.h"
#include "shell/LedScreenMultiSendPane.h"
#include "shell/LedScreenPane.h"
#include "shell/LedSetTips.h"
#include "shell/LedSingleCardSearch.h"
#include "shell/ProfileFile.h"
#include "shell/RecentFileList.h"
#include "shell/SendLog.h"
#include "shell/ShellIcons.h"
#include "shell/TipOfTheDayDlg.h"
#include "shell/ToastPlacement.h"
#include "shell/ToastWidget.h"
#include "shell/ToolbarCustomizeDlg.h"

#include "platform/TextIds.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QWindow>
#include <utility>

namespace {

// Where the pane sizes the user left are kept in the profile: the left panes' width, the screen
// pane's height above the property pane, the property grid's length beside and above the pages.
const QString kLayoutSection = QStringLiteral("Layout");
const QString kScreenPaneWidth = QStringLiteral("ScreenPaneWidth");
const QString kScreenPaneHeight = QStringLiteral("ScreenPaneHeight");
const QString kGridWidth = QStringLiteral("PropertyGridWidth");
const QString kGridHeight = QStringLiteral("PropertyGridHeight");

// Status bar panes, left to right.
enum
{
    PANE_SCREEN_CAPTION = TextId::kCurrentScreen,
    PANE_SCREEN_NAME = TextId::kNone,
    PANE_STATUS_CAPTION = TextId::kSystemStatus,
    PANE_STATUS = TextId::kIdle,
    PANE_PROGRESS = TextId::kSendProgress,
    PANE_TIP_CAPTION = TextId::kTip,
    PANE_TIP = TextId::kWelcome,
};

constexpr int kStrScreenPane = TextId::kScreenListPane;
constexpr int kStrPropertyPane = TextId::kPropertyPane;
constexpr int kStrClusterPane = TextId::kClusterPane;
constexpr int kStrTrayBalloon = TextId::kTrayBalloon;
constexpr int kStrTrayTitle = TextId::kTrayTitle;
constexpr int kStrTrayTip = TextId::kTrayTip;
constexpr int kStrViewSendLog = TextId::kViewSendLog;
constexpr int kStrSetTip = TextId::kClickToSetTip;

} // namespace

CMainFrame::CMainFrame(CKorvelantisDoc* doc, CGuiNotifier* notifier, QWidget* parent)
    : QMainWindow(parent), m_pDoc(doc), m_pNotifier(notifier),
      m_sendLog(std::make_unique<CSendLog>(DataFolder())),
      m_recent(std::make_unique<CRecentFileList>(ProfilePath()))
{
    m_textsShown = StringTable::CurrentTexts();
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(ShellIcons::App());
    setAcceptDrops(true);
    setDockNestingEnabled(true);
    m_confirm = [this](const QString& text) {
        return QMessageBox::question(this, QStringLiteral("Korvelantis"), text,
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    m_accessPrompt = [this](int captionId, const QString& code1, const QString& code2, bool* second) {
        CLedLoginDlg dlg(this);
        dlg.m_strCaption = LoadStr(captionId);
        dlg.m_strAccessCode = code1;
        dlg.m_strAccessCode2 = code2;
        if (dlg.exec() != QDialog::Accepted)
            return false;
        *second = dlg.m_bSecondCode;
        return true;
    };
    m_saveQuestion = [this](const QString& text) {
        return int(QMessageBox::question(this, QStringLiteral("Korvelantis"), text,
                                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                         QMessageBox::Save));
    };
    m_pathChooser = [this](bool save) {
        const QString filter = QStringLiteral("Korvelantis Files (*.kvp)");
        // The dialogs start in the project folder; the open dialog with no name typed.
        const QString folder = FileDialogs::StartFolder(QFileInfo(ProjectFilePath()).absolutePath());
        if (!save)
            return FileDialogs::OpenFileName(this, QString(), folder, filter);
        // A project without a path is offered the first free name of the project folder.
        const QString suggested =
            m_pDoc->GetPathName().isEmpty() ? CKorvelantisDoc::NewProjectPath() : m_pDoc->GetPathName();
        return QFileDialog::getSaveFileName(this, QString(), suggested, filter);
    };
    m_fileOpener = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    m_commandTimer = new QTimer(this);
    m_commandTimer->setInterval(1000);
    connect(m_commandTimer, &QTimer::timeout, this, &CMainFrame::OnCommandTick);
    RegisterDialogs(m_factory);
    m_factory.SetCurrentScreenProvider(
        [this] { return m_wndScreenPane && m_wndMultiSendPane ? GetCurrentScreen() : nullptr; });
    CreateActions();
    CreatePanes();
    CreateMenusAndToolBars();
    // The commands each toolbar shows, as the user chose them (command 35001).
    m_toolbarCustomizer = std::make_unique<CToolbarCustomizer>(ProfilePath());
    m_toolbarCustomizer->SetToolBars(findChildren<QToolBar*>(Qt::FindDirectChildrenOnly));
    m_toolbarCustomizer->Restore();
    connect(AddAction(QStringLiteral("customizeToolbars"), TextId::kCustomizeCommand), &QAction::triggered,
            this, [this] { CToolbarCustomizeDlg(*m_toolbarCustomizer, this).exec(); });
    CreateStatusBar();
    CreateTrayIcon();
    // The left panes as wide as the user left them, at first wide enough for the property grid's
    // names and values side by side, and for a property page below the grid.
    const int paneWidth = GetPrivateProfileInt(kLayoutSection, kScreenPaneWidth, 0, ProfilePath());
    resizeDocks({m_dockScreen},
                {paneWidth > 0 ? paneWidth : qMax(460, fontMetrics().averageCharWidth() * 42)},
                Qt::Horizontal);
    UpdateCardCapabilities(nullptr);

    if (m_pNotifier) {
        // Queued: workers emit from their own threads; handlers run here on the UI thread.
        connect(m_pNotifier, &CGuiNotifier::cmdStatus, this, &CMainFrame::OnCmdStatus, Qt::QueuedConnection);
        connect(m_pNotifier, &CGuiNotifier::progress, this, &CMainFrame::OnProgress, Qt::QueuedConnection);
        connect(m_pNotifier, &CGuiNotifier::statusCode, this, &CMainFrame::OnStatusCode,
                Qt::QueuedConnection);
        connect(m_pNotifier, &CGuiNotifier::sendLog, this, &CMainFrame::OnSendLog, Qt::QueuedConnection);
    }
    SetMainFrame(this);
    UpdateTitle();
}

CMainFrame::~CMainFrame()
{
    if (GetMainFrame() == this)
        SetMainFrame(nullptr);
    m_search->Stop();
    m_wndMultiSendPane->StopSendThread();
    m_running.clear();
    m_listCmd.DeleteAll();
    // The document still lives: its areas are detached from their windows before these go.
    m_wndScreen->SetProgram(nullptr);
    qDeleteAll(m_listToasts);
}

QAction* CMainFrame::AddAction(const QString& name, int textId, const QIcon& icon,
                               const QList<QKeySequence>& keys)
{
    auto* a = new QAction(icon, LoadStr(textId), this);
    a->setObjectName(name);
    SetTextId(a, textId);
    if (!keys.isEmpty())
        a->setShortcuts(keys);
    m_actions.insert(name, a);
    return a;
}

QMenu* CMainFrame::AddMenu(QMenu* parent, const char* name, int textId)
{
    QMenu* menu = parent ? parent->addMenu(LoadStr(textId)) : menuBar()->addMenu(LoadStr(textId));
    menu->setObjectName(QString::fromLatin1(name));
    SetTextId(menu, textId);
    return menu;
}

QToolBar* CMainFrame::AddToolBar(const char* name, int textId)
{
    QToolBar* bar = addToolBar(LoadStr(textId));
    bar->setObjectName(QString::fromLatin1(name));
    SetTextId(bar, textId);
    return bar;
}

QAction* CMainFrame::AddButton(QToolBar* bar, const QString& actionName)
{
    QAction* main = Action(actionName);
    auto* b = new QAction(main->icon(), main->text(), bar);
    b->setObjectName(actionName + QStringLiteral("Button"));
    if (const int id = TextIdOf(main); id >= 0)
        SetTextId(b, id);
    b->setEnabled(main->isEnabled());
    connect(b, &QAction::triggered, main, &QAction::trigger);
    // A button the selected screen's card does not offer stays in place, disabled
    // ("cardLacks", set by UpdateCardCapabilities).
    connect(main, &QAction::changed, b, [main, b] {
        b->setEnabled(main->isEnabled() && !b->property("cardLacks").toBool());
        b->setText(main->text());
    });
    bar->addAction(b);
    m_buttons.insert(actionName, b);
    return b;
}

QToolBar* CMainFrame::ToolBar(const QString& objectName) const
{
    return findChild<QToolBar*>(objectName, Qt::FindDirectChildrenOnly);
}

void CMainFrame::CreateActions()
{
    for (const MainCommandInfo& c : MainCommands()) {
        QAction* a = AddAction(QString::fromLatin1(c.name), c.textId, ShellIcons::Command(c.id), c.keys);
        a->setProperty("commandId", c.id);
        // Keys of the design surface and of the editing targets are attached where they
        // belong (CreatePanes); the others work anywhere in the window.
        if (c.scope != KeyScope::Window)
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        else if (!c.keys.isEmpty())
            addAction(a);
        a->setVisible(IsMainCommandVisible(c.id));
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    for (int type = 0; type <= 9; ++type) {
        const AreaKind* kind = FindAreaKind(type);
        QAction* a =
            AddAction(QStringLiteral("addArea%1").arg(type), kind->wordId, ShellIcons::Node(kind->icon));
        connect(a, &QAction::triggered, this, [this, type] { m_wndScreenPane->AddItem(type); });
    }
    Action(QStringLiteral("extendLock"))->setCheckable(true);
    for (const char* n : {"langChinese", "langTraditional", "langEnglish", "langJapanese"})
        Action(QString::fromLatin1(n))->setCheckable(true);
    UpdateCommandStates();
}

void CMainFrame::CreateMenusAndToolBars()
{
    setIconSize(QSize(16, 16)); // our icons are drawn on a 16-pixel grid: crisp at 16 and at scale 2
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    SetTextId(menuBar(), TextId::kMenuBar);
    QMenu* file = AddMenu(nullptr, "menuFile", TextId::kMenuFile);
    for (const char* n : {"fileNew", "fileOpen", "fileSave", "fileSaveAs"})
        file->addAction(Action(QString::fromLatin1(n)));
    QAction* recentEnd = file->addSeparator();
    file->addAction(Action(QStringLiteral("appExit")));
    connect(file, &QMenu::aboutToShow, this, [this, file, recentEnd] { FillRecentFiles(file, recentEnd); });

    QMenu* edit = AddMenu(nullptr, "menuEdit", TextId::kMenuEdit);
    for (const char* n : {"editCut", "editCopy", "editPaste", "editDelete"})
        edit->addAction(Action(QString::fromLatin1(n)));
    edit->addSeparator();
    QMenu* add = AddMenu(edit, "menuAdd", TextId::kMenuAdd);
    add->addAction(Action(QStringLiteral("addProgram")));
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 9, 8})
        add->addAction(Action(QStringLiteral("addArea%1").arg(type)));
    edit->addSeparator();
    edit->addAction(Action(QStringLiteral("previewStart")));
    edit->addAction(Action(QStringLiteral("previewStop")));
    edit->addSeparator();
    for (const char* n : {"alignUp", "alignDown", "alignLeft", "alignRight"})
        edit->addAction(Action(QString::fromLatin1(n)));

    QMenu* settings = AddMenu(nullptr, "menuSettings", TextId::kMenuSettings);
    for (const char* n : {"setScreenPara", "resetPara", "systemReset"})
        settings->addAction(Action(QString::fromLatin1(n)));
    settings->addSeparator();
    for (const char* n : {"timing", "brightness", "powerTiming", "powerOn", "powerOff", "sendData",
                          "stopCommand", "voice", "searchCard"})
        settings->addAction(Action(QString::fromLatin1(n)));
    settings->addSeparator();
    for (const char* n : {"networkConfig", "screenTest", "usbExport", "serverSearch", "firmware", "commPara",
                          "loadFont", "modifyLocalIp"})
        settings->addAction(Action(QString::fromLatin1(n)));

    QMenu* language = AddMenu(nullptr, "menuLanguage", TextId::kMenuLanguage);
    for (const char* n : {"langChinese", "langTraditional", "langEnglish", "langJapanese"})
        language->addAction(Action(QString::fromLatin1(n)));

    QMenu* help = AddMenu(nullptr, "menuHelp", TextId::kMenuHelp);
    for (const char* n : {"helpTopics", "tipOfDay", "closeOption"})
        help->addAction(Action(QString::fromLatin1(n)));
    help->addSeparator();
    help->addAction(Action(QStringLiteral("openSendLog")));
    help->addAction(Action(QStringLiteral("appAbout")));

    QToolBar* common = AddToolBar("toolbarCommon", TextId::kCommonToolBar);
    for (const char* n : {"fileOpen", "fileSave"})
        common->addAction(Action(QString::fromLatin1(n)));
    QToolBar* editBar = AddToolBar("toolbarEdit", TextId::kEditToolBar);
    for (const char* n : {"editCut", "editCopy", "editPaste"})
        editBar->addAction(Action(QString::fromLatin1(n)));
    editBar->hide();
    // The buttons of these two toolbars show and hide by card and system type without
    // touching the menu items: each is a button of its own that runs the menu's action.
    QToolBar* program = AddToolBar("toolbarProgram", TextId::kProgramToolBar);
    AddButton(program, QStringLiteral("addProgram"));
    // The noise button stays off the toolbar whatever the card; its menu item stays.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        AddButton(program, QStringLiteral("addArea%1").arg(type));
    AddButton(program, QStringLiteral("editDelete"));
    QToolBar* align = AddToolBar("toolbarAlign", TextId::kAlignAreasToolBar);
    for (const char* n : {"alignUp", "alignDown", "alignLeft", "alignRight"})
        align->addAction(Action(QString::fromLatin1(n)));
    QToolBar* previewBar = AddToolBar("toolbarPreview", TextId::kPreview);
    previewBar->addAction(Action(QStringLiteral("previewStart")));
    previewBar->addAction(Action(QStringLiteral("previewStop")));
    QToolBar* extend = AddToolBar("toolbarExtend", TextId::kExtendToolBar);
    extend->addAction(Action(QStringLiteral("extendLock")));
    extend->setVisible(
        GetPrivateProfileInt(QStringLiteral("Extend"), QStringLiteral("Visible"), 0, ProfilePath()) != 0);
    QToolBar* send = AddToolBar("toolbarSend", TextId::kSendCommandsToolBar);
    for (const char* n : {"timing", "brightness", "powerOn", "powerOff", "powerTiming", "usbExport",
                          "searchCard", "sendData", "stopCommand"})
        AddButton(send, QString::fromLatin1(n));
    // The voice button is always hidden: it is left off the toolbar.

    QToolBar* mode = AddToolBar("toolbarSendMode", TextId::kSendModeToolBar);
    m_sendModeCombo = new QComboBox(mode);
    m_sendModeCombo->setObjectName(QStringLiteral("sendModeCombo"));
    m_sendModeCombo->addItem(LoadStr(TextId::kSingleSendItem));
    m_sendModeCombo->addItem(LoadStr(TextId::kClusterSendItem));
    m_sendModeCombo->setToolTip(LoadStr(TextId::kSendModeTip));
    m_sendModeCombo->setCurrentIndex(m_nSendMode);
    // Its width follows the texts of the language shown, never cutting them.
    m_sendModeCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    mode->addWidget(m_sendModeCombo);
    connect(m_sendModeCombo, &QComboBox::activated, this, &CMainFrame::SetSendMode);
    ApplySysType();
}

void CMainFrame::CreatePanes()
{
    // The design surface sits in a scroll area as a child widget of the window.
    m_wndScreen = new CLedScreen;
    m_wndScreen->SetZoom(2);
    auto* surfaceScroll = new QScrollArea(this);
    surfaceScroll->setObjectName(QStringLiteral("designSurface"));
    surfaceScroll->setAlignment(Qt::AlignCenter);
    surfaceScroll->setWidget(m_wndScreen);
    setCentralWidget(surfaceScroll);
    // Arrow keys align on the design surface only; Delete and the clipboard keys work on the
    // surface and in the screen tree, never inside text fields.
    for (const MainCommandInfo& c : MainCommands()) {
        if (c.scope == KeyScope::Surface || c.scope == KeyScope::EditTarget)
            surfaceScroll->addAction(Action(QString::fromLatin1(c.name)));
    }

    m_wndScreenPane = new CLedScreenPane(this);
    m_wndScreenPane->SetDocument(m_pDoc);
    for (const MainCommandInfo& c : MainCommands()) {
        if (c.scope == KeyScope::EditTarget)
            m_wndScreenPane->Tree()->addAction(Action(QString::fromLatin1(c.name)));
    }
    m_dockScreen = new QDockWidget(LoadStr(kStrScreenPane), this);
    SetTextId(m_dockScreen, kStrScreenPane);
    m_dockScreen->setObjectName(QStringLiteral("paneScreens"));
    m_dockScreen->setFeatures(QDockWidget::DockWidgetMovable);
    m_dockScreen->setWidget(m_wndScreenPane);
    addDockWidget(Qt::LeftDockWidgetArea, m_dockScreen);

    m_wndPropertyPane = new CLedPropertyGrid(this);
    m_wndPropertyPane->SetDocument(m_pDoc);
    m_wndPropertyPane->SetDialogFactory(&m_factory);
    m_dockProperty = new QDockWidget(LoadStr(kStrPropertyPane), this);
    m_dockProperty->setObjectName(QStringLiteral("paneProperties"));
    SetTextId(m_dockProperty, kStrPropertyPane);
    m_dockProperty->setFeatures(QDockWidget::DockWidgetMovable);
    m_dockProperty->setWidget(m_wndPropertyPane);
    addDockWidget(Qt::LeftDockWidgetArea, m_dockProperty);
    splitDockWidget(m_dockScreen, m_dockProperty, Qt::Vertical);
    connect(m_wndPropertyPane, &CLedPropertyGrid::pageNeedsWidth, this, &CMainFrame::GiveRoomToPage);

    m_dockCluster = new QDockWidget(LoadStr(kStrClusterPane), this);
    m_dockCluster->setObjectName(QStringLiteral("paneCluster"));
    SetTextId(m_dockCluster, kStrClusterPane);
    m_dockCluster->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_wndMultiSendPane = new CLedScreenMultiSendPane(m_dockCluster);
    m_dockCluster->setWidget(m_wndMultiSendPane);
    addDockWidget(Qt::LeftDockWidgetArea, m_dockCluster);
    m_dockCluster->hide();
    connect(m_wndMultiSendPane, &CLedScreenMultiSendPane::statusCode, this, &CMainFrame::OnStatusCode,
            Qt::QueuedConnection);
    // Refusals of the data send are raised here, on the interface thread, without blocking the pass.
    connect(m_wndMultiSendPane, &CLedScreenMultiSendPane::message, this, &CMainFrame::ShowMessage,
            Qt::QueuedConnection);
    // A screen never takes two sends at once: a pass leaves out a screen whose own command
    // runs, and Stop follows the pass.
    m_wndMultiSendPane->SetBusyCheck([this](int screenId) { return IsCommandRunning(screenId); });
    connect(m_wndMultiSendPane->Sender(), &CLedMultiSendThread::passFinished, this,
            &CMainFrame::UpdateCommandStates);
    connect(m_wndMultiSendPane, &CLedScreenMultiSendPane::screenSelected, this,
            [this](CLedScreenObj* screen) {
                if (m_nSendMode != 1)
                    return;
                ShowScreenStatus(screen);
                SetProgress(screen);
                UpdateCommandStates();
            });

    m_search = new CLedSingleCardSearch(this);
    connect(m_search, &CLedSingleCardSearch::cardFound, this, &CMainFrame::OnCardFound);
    connect(m_search, &CLedSingleCardSearch::notFound, this, &CMainFrame::OnCardNotFound);

    connect(m_wndScreenPane, &CLedScreenPane::statusCode, this, &CMainFrame::OnStatusCode,
            Qt::QueuedConnection);
    connect(m_wndScreenPane, &CLedScreenPane::toast, this, &CMainFrame::ShowToast);
    connect(m_wndScreenPane, &CLedScreenPane::currentProgramChanged, this, [this](CLedProgramObj* program) {
        if (program && program->m_pScreen)
            m_wndScreen->SetScreenSize(program->m_pScreen->m_nWidth, program->m_pScreen->m_nHeight);
        m_wndScreen->SetProgram(program);
    });
    connect(m_wndScreenPane, &CLedScreenPane::currentScreenChanged, this, [this](CLedScreenObj* screen) {
        ShowScreenStatus(screen);
        UpdateCardCapabilities(screen);
        UpdateCommandStates();
    });
    // The surface first, then the property pane: a page reads what the area's window rendered (the
    // page count of a new text area), so the window is made before the page takes the area.
    connect(m_wndScreenPane, &CLedScreenPane::currentObjectChanged, this, [this](CObjHolder* obj) {
        // Areas added or deleted in the tree: the shown program gets its windows anew.
        CLedProgramObj* shown = m_wndScreen->Program();
        if (shown && m_wndScreen->AreaWindows().size() != shown->m_areas.GetCount()) {
            m_wndScreen->SetProgram(nullptr);
            m_wndScreen->SetProgram(shown);
        }
        if (auto* area = dynamic_cast<CLedAreaObj*>(obj)) {
            if (area->m_pProgram != m_wndScreen->Program())
                m_wndScreen->SetProgram(area->m_pProgram);
            m_wndScreen->SelectArea(area);
        } else {
            // Handles on an area the tree does not hold would tell the user that Delete and the
            // pane act on that area.
            m_wndScreen->ClearSelection();
        }
    });
    connect(m_wndScreenPane, &CLedScreenPane::currentObjectChanged, m_wndPropertyPane,
            &CLedPropertyGrid::ShowObject);
    // The surface selects what it shows: an area picked there selects its node, so the
    // property pane and Delete act on it; a click on empty surface selects the program.
    connect(m_wndScreen, &CLedScreen::areaSelected, m_wndScreenPane,
            [this](CLedAreaObj* area) { m_wndScreenPane->SelectObject(area); });
    connect(m_wndScreen, &CLedScreen::programClicked, m_wndScreenPane,
            [this](CLedProgramObj* program) { m_wndScreenPane->SelectObject(program); });
    connect(m_wndScreen, &CLedScreen::editRequested, this, &CMainFrame::OnEditArea);
    // A move or resize on the surface shows at once in the pane's coordinates.
    connect(m_wndScreen, &CLedScreen::areaGeometryChanged, this, [this](CLedAreaObj* area) {
        MarkDocumentModified();
        if (area && m_wndPropertyPane->CurrentObject() == area)
            CLedAreaPropertyGrid::UpdateGeometryItems(*area, m_wndPropertyPane->Grid());
    });
    // The tree's program menu offers the area kinds whose toolbar buttons the card offers.
    m_wndScreenPane->SetAreaKindFilter([this](int type) {
        const QAction* b = Button(QStringLiteral("addArea%1").arg(type));
        return b && b->isVisible() && b->isEnabled();
    });
    // After every change of a content object (page, grid, import, source reload, surface drag):
    // its node shows its name, the surface follows an area's rectangle and border, and a
    // program's border change builds the area windows again.
    connect(m_wndPropertyPane, &CLedPropertyGrid::objectChanged, this,
            [this](CObjHolder* obj, ObjectChange change) {
                if (auto* node = static_cast<QTreeWidgetItem*>(obj->m_hTreeItem))
                    node->setText(0, obj->m_strName);
                if (auto* area = dynamic_cast<CLedAreaObj*>(obj)) {
                    if (area == m_wndScreenPane->GetSelectedObject() &&
                        area->m_pProgram == m_wndScreen->Program())
                        m_wndScreen->SelectArea(area);
                } else if (change == ObjectChange::ProgramBorder && obj == m_wndScreen->Program()) {
                    m_wndScreen->UpdateProgramBorder(true);
                }
            });
}

void CMainFrame::CreateStatusBar()
{
    auto pane = [this](int id, const QString& text, const QString& tip, const QColor& color, int stretch) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("pane%1").arg(id));
        label->setToolTip(tip);
        label->setContentsMargins(8, 0, 8, 0);
        if (color.isValid())
            label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
        statusBar()->addWidget(label, stretch);
        m_statusPanes.insert(id, label);
        return label;
    };
    auto caption = [](QLabel* label, int textId) { SetTextId(label, textId); };
    caption(pane(PANE_SCREEN_CAPTION, LoadStr(TextId::kCurrentScreen), LoadStr(TextId::kCurrentScreen),
                 QColor(), 0),
            TextId::kCurrentScreen);
    pane(PANE_SCREEN_NAME, LoadStr(TextId::kNone), LoadStr(TextId::kNone), QColor(0, 0, 255), 0);
    caption(pane(PANE_STATUS_CAPTION, LoadStr(TextId::kSystemStatus), LoadStr(TextId::kSystemStatus),
                 QColor(), 0),
            TextId::kSystemStatus);
    QLabel* status =
        pane(PANE_STATUS, LoadStr(TextId::kIdle), LoadStr(kStrViewSendLog), QColor(255, 12, 128), 1);
    status->setCursor(Qt::PointingHandCursor);
    SetStatusPane(LoadStr(TextId::kIdle));
    connect(status, &QLabel::linkActivated, Action(QStringLiteral("openSendLog")), &QAction::trigger);
    caption(pane(PANE_PROGRESS, LoadStr(TextId::kSendProgress), LoadStr(TextId::kSendProgress),
                 QColor(255, 12, 128), 0),
            TextId::kSendProgress);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("sendProgress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(14);
    statusBar()->addWidget(m_progress, 1);
    caption(pane(PANE_TIP_CAPTION, LoadStr(TextId::kTip), LoadStr(TextId::kTip), QColor(), 0), TextId::kTip);
    const QString tip = GetPrivateProfileString(QStringLiteral("Tip"), QStringLiteral("TipsInfo"),
                                                LoadStr(TextId::kWelcome), ProfilePath());
    QLabel* tipPane = pane(PANE_TIP, tip, LoadStr(kStrSetTip), QColor(200, 0, 200), 1);
    tipPane->setCursor(Qt::PointingHandCursor);
    tipPane->installEventFilter(this);
}

void CMainFrame::CreateTrayIcon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(ShellIcons::App(), this);
    m_tray->setToolTip(LoadStr(kStrTrayTip));
    auto* menu = new QMenu(this);
    menu->addAction(Action(QStringLiteral("appExit")));
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, &CMainFrame::OnTrayActivated);
    m_tray->show();
}

void CMainFrame::OnTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick && m_bInTray) {
        showMaximized();
        raise();
        activateWindow();
        m_bInTray = false;
    }
}

void CMainFrame::SetScreenList(CLedScreenObjList* list)
{
    m_wndScreen->SetProgram(nullptr, true); // New and Open have already deleted the old program
    m_wndPropertyPane->ShowObject(nullptr);
    m_wndScreenPane->SetScreenList(list);
    m_wndMultiSendPane->SetScreenList(list);
    UpdateTitle();
    UpdateCommandStates();
}

void CMainFrame::ClearCommands()
{
    m_running.clear();
    m_progressOf.clear();
    m_statusOf.clear();
    m_listCmd.DeleteAll(); // deleting a running command stops it
    if (m_wndPropertyPane)
        m_wndPropertyPane->StopCommands();
    // Nothing runs now, so the bar is idle; the tree may still name screens the document has
    // already deleted, so the current screen is not asked for here.
    if (m_progress) {
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
    }
}

void CMainFrame::StopSendThread()
{
    m_wndMultiSendPane->StopSendThread();
}

void CMainFrame::SetSendMode(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    if (m_sendModeCombo->currentIndex() != mode)
        m_sendModeCombo->setCurrentIndex(mode);
    if (mode == m_nSendMode)
        return; // the mode already chosen: nothing changes, nothing is said
    m_nSendMode = mode;
    QDockWidget* from = mode == 1 ? m_dockScreen : m_dockCluster;
    QDockWidget* to = mode == 1 ? m_dockCluster : m_dockScreen;
    from->hide();
    to->show();
    to->raise();
    to->widget()->setFocus();
    CLedScreenObj* current = GetCurrentScreen();
    ShowScreenStatus(current);
    UpdateCommandStates();
    QMetaObject::invokeMethod(
        this, [this] { OnStatusCode(0, LEDMSG_CLUSTER_MODE); }, Qt::QueuedConnection);
    emit sendModeChanged(mode);
}

void CMainFrame::ShowMessage(const QString& text)
{
    m_factory.ShowMessage(this, text);
}

void CMainFrame::ReloadScreenLists()
{
    const QTreeWidgetItem* lastNode = m_wndScreenPane->Tree()->currentItem();
    CObjHolder* last = lastNode ? CLedScreenPane::ObjectOf(lastNode) : nullptr;
    m_wndScreen->SetProgram(nullptr);
    m_wndPropertyPane->ShowObject(nullptr);
    m_wndScreenPane->SetScreenList(&m_pDoc->m_listScreens);
    m_wndMultiSendPane->SetScreenList(&m_pDoc->m_listScreens);
    ApplySysType();
    // The tree selects again the node it had selected, when that object is still there.
    if (last) {
        CObjHolder* found = nullptr;
        for (CLedScreenObj* screen : m_pDoc->m_listScreens) {
            if (screen == last)
                found = screen;
            for (CLedProgramObj* program : screen->m_programs) {
                if (program == last)
                    found = program;
                for (CLedAreaObj* area : program->m_areas) {
                    if (area == last)
                        found = area;
                }
            }
        }
        m_wndScreenPane->SelectObject(found);
    }
    UpdateCommandStates();
}

bool CMainFrame::AskAccessCode(CommandRoute::Guard guard, bool* second)
{
    *second = false;
    const QString profile = ProfilePath();
    switch (guard) {
    case CommandRoute::NoGuard: return true;
    case CommandRoute::GuardScreenPara:
        return m_accessPrompt(TextId::kScreenParaLogin,
                              CLedAccessCodes::Code(CLedAccessCodes::ScreenPara, profile),
                              CLedAccessCodes::Code(CLedAccessCodes::Advanced, profile), second);
    case CommandRoute::GuardAdvanced: {
        const QString code = CLedAccessCodes::Code(CLedAccessCodes::Advanced, profile);
        return m_accessPrompt(TextId::kAdvancedLogin, code, code, second);
    }
    case CommandRoute::GuardCommPara: {
        const QString code = CLedAccessCodes::Code(CLedAccessCodes::CommPara, profile);
        return m_accessPrompt(TextId::kCommParaLogin, code, code, second);
    }
    }
    return false;
}

int CMainFrame::OpenDialog(LedDialogKind kind, CommandRoute::Guard guard, CLedScreenObj* screen)
{
    LedDialogRequest request;
    request.parent = this;
    request.doc = m_pDoc;
    request.screens = &m_pDoc->m_listScreens;
    request.screen = screen;
    // A dialog that is not there says so before any access code is asked for.
    if (!m_factory.IsAvailable(kind))
        return m_factory.Open(kind, request);
    bool second = false;
    if (!AskAccessCode(guard, &second))
        return CLedDialogFactory::kCancel;
    request.advanced = second;
    return m_factory.Open(kind, request);
}

void CMainFrame::OnCommand(int id)
{
    switch (id) {
    case MainCmd::FileNew: OnFileNew(); return;
    case MainCmd::FileOpen: OnFileOpen(); return;
    case MainCmd::FileSave: SaveProject(); return;
    case MainCmd::FileSaveAs: OnFileSaveAs(); return;
    case MainCmd::AppExit: ExitApplication(); return;
    case MainCmd::EditDelete: OnEditDelete(); return;
    case MainCmd::EditCut:
        m_wndScreenPane->CutSelected();
        MarkDocumentModified();
        return;
    case MainCmd::EditCopy: m_wndScreenPane->CopySelected(); return;
    case MainCmd::EditPaste: m_wndScreenPane->Paste(); return;
    case MainCmd::AddProgram: m_wndScreenPane->AddItem(CLedScreenPane::ADD_PROGRAM); return;
    case MainCmd::AlignUp: m_wndScreen->AlignArea(CLedSurfaceLayout::ALIGN_UP); return;
    case MainCmd::AlignDown: m_wndScreen->AlignArea(CLedSurfaceLayout::ALIGN_DOWN); return;
    case MainCmd::AlignLeft: m_wndScreen->AlignArea(CLedSurfaceLayout::ALIGN_LEFT); return;
    case MainCmd::AlignRight: m_wndScreen->AlignArea(CLedSurfaceLayout::ALIGN_RIGHT); return;
    case MainCmd::PreviewStart:
    case MainCmd::PreviewStop:
        m_wndScreen->SetPreviewing(id == MainCmd::PreviewStart);
        UpdateCommandStates();
        return;
    case MainCmd::ExtendLock:
        m_wndScreen->SetLayoutLocked(Action(QStringLiteral("extendLock"))->isChecked());
        return;
    case MainCmd::OpenSendLog: OnOpenSendLog(); return;
    case MainCmd::StopCommand: StopCommands(); return;
    case MainCmd::HelpTopics: CHelpManual::Open(this); return;
    case MainCmd::LangChinese:
    case MainCmd::LangTraditional:
    case MainCmd::LangEnglish:
    case MainCmd::LangJapanese: return; // the language switch connects to these actions itself
    case MainCmd::ResetPara:
        if (!m_confirm(LoadStr(TextId::kResetParaConfirm)))
            return;
        break;
    case MainCmd::UsbExport: OnUsbExport(); return;
    case MainCmd::NetworkConfig:
    case MainCmd::ScreenTest:
    case MainCmd::ServerSearch:
    case MainCmd::LoadFont: return; // never enabled
    default: break;
    }
    RunRoute(RouteMainCommand(id, m_nSendMode));
}

void CMainFrame::RunRoute(const CommandRoute& route)
{
    switch (route.kind) {
    case CommandRoute::Local: return;
    case CommandRoute::CardCommand: RunCardCommand(route.code, route.param); return;
    case CommandRoute::ClusterSend:
        m_wndMultiSendPane->SendCommand(route.code, route.param);
        UpdateCommandStates();
        return;
    case CommandRoute::SendData: OnSendData(); return;
    case CommandRoute::SingleSearch: OnSingleSearch(); return;
    case CommandRoute::Dialog: break;
    }
    // Card search in cluster mode: the focused row's screen is the target.
    CLedScreenObj* screen = GetCurrentScreen();
    const int result = OpenDialog(route.dialog, route.guard, screen);
    if (result == CLedDialogFactory::kNotAvailable)
        return;
    switch (route.dialog) {
    case LedDialogKind::ScreenPara:
    case LedDialogKind::CardSearch:
        // The dialog may have added, deleted or changed screens.
        ReloadScreenLists();
        break;
    case LedDialogKind::CommPara:
        // The card's baud rate or the found card's parameters went into the screen.
        if (result == CLedDialogFactory::kOk) {
            MarkDocumentModified();
            ReloadScreenLists();
        }
        break;
    case LedDialogKind::TipSetting:
        if (result == CLedDialogFactory::kOk) {
            const QString tip = GetPrivateProfileString(QStringLiteral("Tip"), QStringLiteral("TipsInfo"),
                                                        LoadStr(TextId::kWelcome), ProfilePath());
            m_statusPanes[PANE_TIP]->setText(tip);
        }
        break;
    default: break;
    }
}

void CMainFrame::RunCardCommand(int code, int param)
{
    CLedScreenObj* screen = GetCurrentScreen();
    if (!screen)
        return;
    // One command at a time per screen: a second one would interleave with the first on
    // the same card.
    if (IsScreenBusy(*screen)) {
        OnStatusCode(screen->GetScreenId(), LEDMSG_BUSY);
        return;
    }
    std::unique_ptr<CLedCmdObj> cmd = MakeCardCommand(screen, code, param);
    if (!cmd)
        return;
    CLedCmdObj* c = cmd.release();
    m_listCmd.AddHead(c);
    m_progressOf.remove(screen->GetScreenId());
    m_statusOf.remove(screen->GetScreenId());
    m_running[c].start();
    c->Start();
    m_commandTimer->start();
    OnCommandTick();
}

void CMainFrame::OnSendData()
{
    setFocus();
    CLedScreenObj* screen = GetCurrentScreen();
    if (!screen)
        return;
    if (IsScreenBusy(*screen)) {
        OnStatusCode(screen->GetScreenId(), LEDMSG_BUSY);
        return;
    }
    const QString refusal = SendDataRefusal(*screen);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    RunCardCommand(CMD_DATA, 0);
}

void CMainFrame::OnUsbExport()
{
    CLedScreenObj* screen = GetCurrentScreen();
    if (!screen)
        return;
    if (UsbNeedsCardTypeDialog(screen->m_nCardModel, screen->m_nCardSeries) &&
        OpenDialog(LedDialogKind::UsbCardType, CommandRoute::NoGuard, screen) != CLedDialogFactory::kOk)
        return;
    ReloadScreenLists();
    OpenDialog(LedDialogKind::UsbSaveData, CommandRoute::NoGuard, GetCurrentScreen());
}

void CMainFrame::OnSingleSearch()
{
    CLedScreenObj* screen = GetCurrentScreen();
    if (!screen)
        return;
    if (!m_factory.CardTypeSearch()) {
        ShowMessage(CLedDialogFactory::NotAvailableText(LedDialogKind::CardSearch));
        return;
    }
    m_search->Start(screen->GetScreenId(), m_factory.CardTypeSearch());
}

void CMainFrame::OnCardFound(int screenId, const LedFoundCard& found)
{
    CLedScreenObj* screen = m_pDoc->FindScreenById(screenId);
    if (!screen)
        return; // the screen the search was for has gone
    ApplyFoundCard(found, CLedSerialPortList::Ports(), *screen);
    MarkDocumentModified();
    LedDialogRequest request;
    request.parent = this;
    request.doc = m_pDoc;
    request.screens = &m_pDoc->m_listScreens;
    request.screen = screen;
    if (m_factory.IsAvailable(LedDialogKind::ScreenPara))
        m_factory.Open(LedDialogKind::ScreenPara, request);
    ReloadScreenLists();
}

void CMainFrame::OnCardNotFound(int screenId)
{
    Q_UNUSED(screenId);
    ShowMessage(LoadStr(TextId::kNoCardFound));
}

void CMainFrame::RefreshLanguage()
{
    setLocale(CLanguageSwitch::CurrentLocale()); // dates and numbers of the window and its dialogs
    // Actions, menus, toolbars, panes and labels by their text ids.
    CLanguageSwitch::RetranslateWidgets(this);
    m_wndMultiSendPane->RefreshColumnTitles();
    m_sendModeCombo->setItemText(0, LoadStr(TextId::kSingleSendItem));
    m_sendModeCombo->setItemText(1, LoadStr(TextId::kClusterSendItem));
    m_sendModeCombo->setToolTip(LoadStr(TextId::kSendModeTip));
    if (m_tray) {
        m_tray->setToolTip(LoadStr(kStrTrayTip));
        if (QMenu* menu = m_tray->contextMenu())
            CLanguageSwitch::RetranslateWidgets(menu);
    }
    // Status panes: captions with their own texts; the screen and status panes show the
    // current screen and its status, in the new language.
    RetitleStatuses();
    for (int id : {PANE_SCREEN_CAPTION, PANE_STATUS_CAPTION, PANE_PROGRESS, PANE_TIP_CAPTION}) {
        m_statusPanes[id]->setText(LoadStr(id));
        m_statusPanes[id]->setToolTip(LoadStr(id));
    }
    ShowScreenStatus(m_wndScreenPane && m_wndMultiSendPane ? GetCurrentScreen() : nullptr);
    m_statusPanes[PANE_STATUS]->setToolTip(LoadStr(kStrViewSendLog));
    // The tip the user set stays; without one, the welcome text of the new language.
    m_statusPanes[PANE_TIP]->setText(GetPrivateProfileString(
        QStringLiteral("Tip"), QStringLiteral("TipsInfo"), LoadStr(TextId::kWelcome), ProfilePath()));
    m_statusPanes[PANE_TIP]->setToolTip(LoadStr(kStrSetTip));
    // The property pages are made again and the grid fills its items in the new language.
    m_wndPropertyPane->RecreatePages();
    m_wndPropertyPane->ShowObject(m_wndScreenPane->GetSelectedObject());
    CLanguageSwitch::UpdateLanguageChecks(this);
    UpdateTitle();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bPainted && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        m_bPainted = true;
        windowHandle()->removeEventFilter(this);
        RestorePaneLengths(); // the window has its size now
        QMetaObject::invokeMethod(this, &CMainFrame::firstShown, Qt::QueuedConnection);
    }
    if (watched == m_statusPanes.value(PANE_TIP) && event->type() == QEvent::MouseButtonRelease) {
        OnCommand(MainCmd::TipSetting);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

CPropertyGrid* CMainFrame::GetPropertyGrid()
{
    return m_wndPropertyPane->Grid();
}

void CMainFrame::ShowFileToolBar(int show)
{
    m_wndPropertyPane->ShowFileToolBar(show != 0);
}

void CMainFrame::UpdateTitle()
{
    const QString path = m_pDoc ? m_pDoc->GetPathName() : QString();
    const QString title =
        path.isEmpty() ? (m_pDoc ? m_pDoc->GetTitle() : QString()) : QFileInfo(path).fileName();
    setWindowTitle(QStringLiteral("%1 - Korvelantis").arg(title));
}

CLedScreenObj* CMainFrame::GetCurrentScreen() const
{
    if (m_nSendMode == 1)
        return m_wndMultiSendPane->GetSelectedScreen();
    return m_wndScreenPane->GetSelectedScreen();
}

void CMainFrame::ShowScreenStatus(CLedScreenObj* screen)
{
    m_statusPanes[PANE_SCREEN_NAME]->setText(screen ? screen->m_strName : LoadStr(TextId::kNone));
    m_statusPanes[PANE_SCREEN_NAME]->setToolTip(screen ? screen->m_strName : LoadStr(TextId::kNone));
    SetStatusPane(screen ? screen->GetStatus() : LoadStr(TextId::kIdle));
}

void CMainFrame::SetStatusPane(const QString& text)
{
    m_statusPanes[PANE_STATUS]->setText(
        QStringLiteral("<a href=\"log\" style=\"color: rgb(255,12,128); text-decoration: none\">%1</a>")
            .arg(text.toHtmlEscaped()));
}

QString CMainFrame::StatusPaneText() const
{
    return QTextDocumentFragment::fromHtml(m_statusPanes[PANE_STATUS]->text()).toPlainText();
}

void CMainFrame::SetProgress(CLedScreenObj* screen)
{
    if (!screen) {
        m_progress->setValue(0);
        return;
    }
    m_progress->setRange(0, qMax(1, screen->m_nProgressTotal.load()));
    m_progress->setValue(qBound(0, screen->m_nProgressCount.load(), m_progress->maximum()));
}

void CMainFrame::UpdateCardCapabilities(CLedScreenObj* screen)
{
    const CardCapabilities c = CardCapabilities::For(screen != nullptr, screen ? screen->m_nCardModel : 0,
                                                     screen ? screen->m_nCardSeries : 0);
    // What the card lacks is disabled, not hidden, so that nothing moves when the selection
    // changes; only the system type (ApplySysType) hides buttons. The "add" menu items:
    Action(QStringLiteral("addArea3"))->setEnabled(c.clock);
    Action(QStringLiteral("addArea5"))->setEnabled(c.countDown);
    Action(QStringLiteral("addArea6"))->setEnabled(c.sensors);
    Action(QStringLiteral("addArea7"))->setEnabled(c.sensors);
    // The toolbar buttons (those of menu commands keep their menu items enabled).
    auto offer = [this](const char* name, bool offered) {
        QAction* b = Button(QString::fromLatin1(name));
        b->setProperty("cardLacks", !offered);
        b->setEnabled(offered && Action(QString::fromLatin1(name))->isEnabled());
    };
    offer("addArea3", c.clock);
    offer("addArea5", c.countDown);
    offer("addArea6", c.sensors);
    offer("addArea7", c.sensors);
    offer("addArea8", c.dynamic);
    for (const char* n : {"brightness", "powerOn", "powerOff", "powerTiming"})
        offer(n, c.sensors);
}

void CMainFrame::ApplySysType()
{
    const int type = GetPrivateProfileInt(QStringLiteral("SysType"), QStringLiteral("Type"), 0,
                                          DataPath(QStringLiteral("SysConfig.ini")));
    const bool enhanced = type != 0;
    m_bSysTypeReduced = !enhanced;
    ToolBar(QStringLiteral("toolbarAlign"))->setVisible(enhanced);
    ToolBar(QStringLiteral("toolbarSendMode"))->setVisible(enhanced);
    for (const char* n : {"timing", "addArea2", "addArea8", "addArea4", "addArea5"})
        Button(QString::fromLatin1(n))->setVisible(enhanced);
}

void CMainFrame::UpdateCommandStates()
{
    MainCommandState state;
    state.previewing = m_wndScreen && m_wndScreen->IsPreviewing();
    const CLedScreenObj* current = m_wndScreenPane && m_wndMultiSendPane ? GetCurrentScreen() : nullptr;
    state.hasCurrentScreen = current != nullptr;
    // Stop: the current screen's command, or in cluster mode the passes under way.
    state.commandRunning =
        (current && IsCommandRunning(current->GetScreenId())) ||
        (m_nSendMode == 1 && m_wndMultiSendPane && m_wndMultiSendPane->Sender()->IsRunning());
    for (const MainCommandInfo& c : MainCommands()) {
        if (QAction* a = Action(QString::fromLatin1(c.name)))
            a->setEnabled(IsMainCommandEnabled(c.id, state));
    }
}

void CMainFrame::OnCmdStatus(int screenId, const QString& text)
{
    CLedScreenObj* screen = m_pDoc ? m_pDoc->FindScreenById(screenId) : nullptr;
    if (!screen)
        return; // the screen went away
    // The text travels with the message; the worker's objects are never read here.
    m_statusOf.insert(screenId, text);
    if (screen == GetCurrentScreen()) {
        m_statusPanes[PANE_SCREEN_NAME]->setText(screen->m_strName);
        SetStatusPane(text);
        OnCommandTick(); // with the time a running command has taken
    }
    m_wndMultiSendPane->UpdateScreenRow(screen, text);
}

void CMainFrame::OnProgress(int screenId, int count, int total)
{
    // A report without a screen ends the block transfer under way.
    if (screenId == 0)
        m_progressOf.clear();
    else if (m_pDoc && m_pDoc->FindScreenById(screenId))
        m_progressOf.insert(screenId, {count, total});
    UpdateProgressBar();
}

void CMainFrame::UpdateProgressBar()
{
    const CLedScreenObj* current = GetCurrentScreen();
    const int id = current ? current->GetScreenId() : 0;
    const auto it = m_progressOf.constFind(id);
    if (current && it != m_progressOf.constEnd() && it->second > 0) {
        m_progress->setRange(0, it->second);
        m_progress->setValue(qBound(0, it->first, m_progress->maximum()));
    } else if (current && IsCommandRunning(id)) {
        m_progress->setRange(0, 0); // busy: connecting, or waiting for the card
    } else {
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
    }
}

bool CMainFrame::IsCommandRunning(int screenId) const
{
    for (auto it = m_running.constBegin(); it != m_running.constEnd(); ++it) {
        if (it.key()->GetScreenId() == screenId && !it.key()->IsDone())
            return true;
    }
    return false;
}

bool CMainFrame::IsScreenBusy(const CLedScreenObj& screen) const
{
    // A pass under way may reach any ticked screen.
    return IsCommandRunning(screen.GetScreenId()) ||
           (m_wndMultiSendPane->IsSending() && screen.m_bClusterSend != 0);
}

void CMainFrame::StopCommands()
{
    if (m_nSendMode == 1 && m_wndMultiSendPane->Sender()->IsRunning()) {
        m_wndMultiSendPane->StopSendThread(); // cancels the screen being sent to, ends the passes
        UpdateCommandStates();
    }
    const CLedScreenObj* current = GetCurrentScreen();
    if (!current)
        return;
    // Every wait of the command wakes; its thread ends and reports the failure itself.
    for (auto it = m_running.constBegin(); it != m_running.constEnd(); ++it) {
        if (it.key()->GetScreenId() == current->GetScreenId())
            const_cast<CLedCmdObj*>(it.key())->Cancel();
    }
}

void CMainFrame::OnCommandTick()
{
    // Finished commands leave the running set (and the list, which keeps only running ones).
    for (auto it = m_running.begin(); it != m_running.end();) {
        if (it.key()->IsDone()) {
            m_progressOf.remove(it.key()->GetScreenId());
            it = m_running.erase(it);
        } else {
            ++it;
        }
    }
    for (CLedCmdObj* c : QList<CLedCmdObj*>(m_listCmd.begin(), m_listCmd.end())) {
        if (c->IsDone() && !m_running.contains(c)) {
            c->WaitForCompletion(); // its completion (the screen's send state) runs first
            m_listCmd.Delete(c);
        }
    }
    if (m_running.isEmpty())
        m_commandTimer->stop();
    // The status pane shows how long the current screen's command has run.
    if (const CLedScreenObj* current = GetCurrentScreen()) {
        const int id = current->GetScreenId();
        qint64 longest = -1;
        for (auto it = m_running.constBegin(); it != m_running.constEnd(); ++it) {
            if (it.key()->GetScreenId() == id)
                longest = qMax(longest, it.value().elapsed());
        }
        const QString text = m_statusOf.value(id, current->GetStatus());
        SetStatusPane(longest < 0 ? text
                                  : FormatText(LoadStr(TextId::kElapsedSeconds),
                                               {text, QString::number(longest / 1000)}));
    }
    UpdateProgressBar();
    UpdateCommandStates();
}

void CMainFrame::OnStatusCode(int screenId, int code)
{
    CLedScreenObj* screen = screenId && m_pDoc ? m_pDoc->FindScreenById(screenId) : nullptr;
    if (screenId && !screen)
        return; // the screen went away
    const bool network = screen && screen->m_nCommMode != COMM_MODE_SERIAL;
    ShowToast(StatusCodeText(code, screen != nullptr, screen ? screen->m_strName : QString(),
                             screen ? screen->GetMaxProgramCount() : 0, m_nSendMode, network));
}

void CMainFrame::OnSendLog(int screenId, const QString& text)
{
    CLedScreenObj* screen = m_pDoc ? m_pDoc->FindScreenById(screenId) : nullptr;
    if (!screen)
        return;
    if (!m_sendLog->Write(screen->m_strName, text.isNull() ? screen->GetStatus() : text)) {
        // Once per run of failures (a full disk fails every entry), not for each entry.
        const QString why = m_sendLog->TakeFailureReport();
        if (!why.isEmpty())
            ShowToast(FormatText(LoadStr(TextId::kSendLogWriteFailed), {why}));
    }
}

void CMainFrame::ShowToast(const QString& text)
{
    auto* toast = new CToastWidget(text, this);
    const QSize size = toast->size();
    QList<QRect> open;
    for (CToastWidget* t : m_listToasts)
        open.append(t->geometry());
    const QPoint corner = m_ptToastAnchor != QPoint(-1, -1)
                              ? m_ptToastAnchor
                              : QPoint(width() - 4, height() - statusBar()->height() - 4);
    const QPoint p = PlaceToast(corner, size, open);
    toast->move(p.x() - size.width(), p.y() - size.height());
    connect(toast, &CToastWidget::closed, this, [this](CToastWidget* t) { m_listToasts.removeAll(t); });
    connect(toast, &CToastWidget::moved, this,
            [this](CToastWidget* t) { m_ptToastAnchor = t->geometry().bottomRight() + QPoint(1, 1); });
    m_listToasts.append(toast);
    toast->show();
    toast->raise();
}

QString CMainFrame::LastProjectPath()
{
    return GetPrivateProfileString(QStringLiteral("Settings"), QStringLiteral("Last Project"), QString(),
                                   ProfilePath());
}

void CMainFrame::SetLastProjectPath(const QString& path)
{
    if (path.isEmpty() || path == LastProjectPath())
        return;
    QString why;
    if (!WritePrivateProfileString(QStringLiteral("Settings"), QStringLiteral("Last Project"), path,
                                   ProfilePath(), &why))
        qWarning().noquote() << FormatText(LoadStr(TextId::kSettingsSaveFailed), {ProfilePath(), why});
}

bool CMainFrame::OpenProject(const QString& path)
{
    if (!m_pDoc->OnOpenDocument(path)) {
        QMessageBox::warning(this, QStringLiteral("Korvelantis"), m_pDoc->GetLastError());
        RememberRecent(path, false);
        UpdateTitle();
        return false;
    }
    RememberRecent(m_pDoc->GetPathName(), true);
    SetLastProjectPath(m_pDoc->GetPathName());
    UpdateTitle();
    return true;
}

void CMainFrame::RememberRecent(const QString& path, bool opened)
{
    QString why;
    const bool saved = opened ? m_recent->Add(path, &why) : m_recent->Remove(path, &why);
    if (!saved)
        ShowToast(FormatText(LoadStr(TextId::kSettingsSaveFailed), {ProfilePath(), why}));
}

QStringList CMainFrame::RecentFiles() const
{
    return m_recent->Entries();
}

void CMainFrame::FillRecentFiles(QMenu* file, QAction* before)
{
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    const QStringList entries = m_recent->Entries();
    for (int i = 0; i < entries.size(); ++i) {
        auto* action = new QAction(CRecentFileList::MenuText(i, entries[i]), file);
        action->setToolTip(entries[i]);
        const QString path = entries[i];
        connect(action, &QAction::triggered, this, [this, path] {
            if (AskSaveModified())
                OpenProject(path);
        });
        file->insertAction(before, action);
        m_recentActions << action;
    }
    if (!entries.isEmpty()) {
        QAction* separator = new QAction(file);
        separator->setSeparator(true);
        file->insertAction(m_recentActions.first(), separator);
        m_recentActions << separator;
    }
}

bool CMainFrame::SaveProject()
{
    // A project without a path (a new one) never takes another project's file: the user
    // chooses where it goes.
    if (m_pDoc->GetPathName().isEmpty())
        return SaveProjectAs();
    if (!m_pDoc->OnSaveDocument(m_pDoc->GetPathName())) {
        QMessageBox::warning(this, QStringLiteral("Korvelantis"), m_pDoc->GetLastError());
        return false;
    }
    RememberRecent(m_pDoc->GetPathName(), true);
    SetLastProjectPath(m_pDoc->GetPathName());
    UpdateTitle();
    return true;
}

bool CMainFrame::SaveProjectAs()
{
    QString path = m_pathChooser(true);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".kvp");
    const bool saved = m_pDoc->OnSaveDocument(path);
    if (!saved)
        QMessageBox::warning(this, QStringLiteral("Korvelantis"), m_pDoc->GetLastError());
    else {
        RememberRecent(m_pDoc->GetPathName(), true);
        SetLastProjectPath(m_pDoc->GetPathName());
    }
    UpdateTitle();
    return saved;
}

bool CMainFrame::AskSaveModified()
{
    if (!m_pDoc->IsModified())
        return true;
    const QString name =
        m_pDoc->GetPathName().isEmpty() ? m_pDoc->GetTitle() : QFileInfo(m_pDoc->GetPathName()).fileName();
    switch (m_saveQuestion(FormatText(LoadStr(TextId::kSaveProjectQuestion), {name}))) {
    case QMessageBox::Save: return SaveProject();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void CMainFrame::OnFileNew()
{
    if (!AskSaveModified())
        return;
    m_pDoc->OnNewDocument();
    UpdateTitle();
}

void CMainFrame::OnFileOpen()
{
    if (!AskSaveModified())
        return;
    const QString path = m_pathChooser(false);
    if (!path.isEmpty())
        OpenProject(path);
}

void CMainFrame::OnFileSaveAs()
{
    SaveProjectAs();
}

void CMainFrame::OnEditArea(CLedAreaObj* area)
{
    if (!area)
        return;
    // The area is the current object, so its grid is the one in the property pane.
    m_wndScreenPane->SelectObject(area);
    if (m_wndPropertyPane->CurrentObject() != area)
        return;
    if (area->m_nTypeCode == AREA_DYNAMIC || area->m_nTypeCode == AREA_VIDEO)
        return; // its own EditContent chose its source or ran its page's editor
    if (area->m_nTypeCode == AREA_PICTURE) {
        // The page holding the area runs its command: add pictures to an empty play list, else
        // edit the entry selected on the page.
        if (IPropertyPage* page = area->m_pPropertyPage) {
            page->EditContent();
            return;
        }
        if (area->m_fileList.IsEmpty()) {
            m_wndPropertyPane->FileAction(32853)->trigger(); // add pictures
            return;
        }
    }
    // The grid's content button: the selected play-list entry's, else the first entry's, the
    // text area's open button or the animation file's.
    CPropertyGrid* grid = m_wndPropertyPane->Grid();
    CPropertyGridItem* item = grid->GetSelectedItem();
    if (!item || item->GetID() != CLedAreaPropertyGrid::kIdFileItem)
        item = grid->FindItem(CLedAreaPropertyGrid::kIdFileItem);
    if (!item)
        item = grid->FindItem(TextId::kTextOpen);
    if (!item)
        item = grid->FindItem(TextId::kAnimationFile);
    if (!item)
        return; // a kind without a content editor: the pane shows its items
    if (item->GetKind() == CPropertyGridItem::kindButton)
        m_wndPropertyPane->PressButton(item, 0);
    else if (!item->GetInplaceButtons().empty())
        m_wndPropertyPane->PressButton(item, item->GetInplaceButtons().front().id);
}

void CMainFrame::OnOpenSendLog()
{
    const QString path = m_sendLog->TodayPath();
    // Without a program to open it, the user is told where it is.
    if (!m_fileOpener(path))
        ShowMessage(FormatText(LoadStr(TextId::kSendLogLocation), {QDir::toNativeSeparators(path)}));
}

void CMainFrame::SavePaneLengths()
{
    // The pane sizes are no setting the user would miss when the profile cannot be written.
    CIniFile profile(ProfilePath());
    const QDockWidget* left = m_nSendMode == 1 ? m_dockCluster : m_dockScreen;
    profile.SetInt(kLayoutSection, kScreenPaneWidth, left->width());
    profile.SetInt(kLayoutSection, kScreenPaneHeight, left->height());
    const CLedPropertyGrid::GridLengths grid = m_wndPropertyPane->GetGridLengths();
    profile.SetInt(kLayoutSection, kGridWidth, grid.across);
    profile.SetInt(kLayoutSection, kGridHeight, grid.down);
    if (!profile.Save())
        qWarning().noquote() << FormatText(LoadStr(TextId::kSettingsSaveFailed),
                                           {ProfilePath(), profile.ErrorString()});
}

void CMainFrame::GiveRoomToPage(int pageWidth)
{
    // The left panes grow for a page wider than they are (within half the window), so that no
    // page is cut; they never shrink for a narrower one.
    if (!m_bPainted)
        return; // the panes take their sizes at the first show
    const int frame = m_dockProperty->width() - m_wndPropertyPane->width();
    const int wanted = qMin(pageWidth + frame, width() / 2);
    if (wanted > m_dockProperty->width())
        resizeDocks({m_dockProperty}, {wanted}, Qt::Horizontal);
}

void CMainFrame::RestorePaneLengths()
{
    const CIniFile profile(ProfilePath()); // read once for the three lengths
    GiveRoomToPage(m_wndPropertyPane->PageWidth());
    // The screen list above the property pane: as the user left it, at first a third of the
    // column (the grid and the page below it take the rest).
    int height = profile.GetInt(kLayoutSection, kScreenPaneHeight, 0);
    const int both = m_dockScreen->height() + m_dockProperty->height();
    if (height <= 0)
        height = both / 3;
    if (height < both)
        resizeDocks({m_dockScreen, m_dockProperty}, {height, both - height}, Qt::Vertical);
    m_wndPropertyPane->SetGridLengths(
        {profile.GetInt(kLayoutSection, kGridWidth, 0), profile.GetInt(kLayoutSection, kGridHeight, 0)});
}

void CMainFrame::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The window is painted while its first expose event is handled: firstShown follows it.
    if (!m_bPainted && windowHandle())
        windowHandle()->installEventFilter(this);
}

void CMainFrame::OnEditDelete()
{
    if (!m_wndScreenPane->GetSelectedObject() ||
        CLedScreenPane::GetItemDepth(m_wndScreenPane->Tree()->currentItem()) == 0)
        return;
    if (!m_wndScreenPane->ConfirmDelete()) // the same question as the tree's own Delete
        return;
    m_wndScreenPane->DeleteSelected();
}

void CMainFrame::ExitApplication()
{
    // The Exit items post the close that the window's close box makes: one path, one question.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool CMainFrame::AskCloseOption()
{
    CLedCloseOptionDlg dlg(ProfilePath(), this);
    return dlg.exec() == QDialog::Accepted;
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    const QString profile = ProfilePath();
    int startUp = GetPrivateProfileInt(QStringLiteral("CLoseOption"), QStringLiteral("StartUp"), 0, profile);
    int closeMode =
        GetPrivateProfileInt(QStringLiteral("CLoseOption"), QStringLiteral("CloseMode"), 1, profile);
    CloseAction action = DecideClose(startUp, closeMode, m_tray != nullptr);
    if (action == CloseAction::Ask) {
        if (!AskCloseOption()) {
            e->ignore();
            return;
        }
        // The answer applies to this close even when it is asked again next time.
        closeMode =
            GetPrivateProfileInt(QStringLiteral("CLoseOption"), QStringLiteral("CloseMode"), 1, profile);
        action = DecideClose(1, closeMode, m_tray != nullptr);
    }
    switch (action) {
    case CloseAction::Hide:
        e->ignore();
        hide();
        m_bInTray = true;
        m_tray->showMessage(LoadStr(kStrTrayTitle), LoadStr(kStrTrayBalloon), QSystemTrayIcon::Information,
                            10000);
        return;
    case CloseAction::Minimise:
        e->ignore();
        showMinimized();
        return;
    default: break;
    }
    // A card cut off in the middle of a firmware update may be left without firmware.
    if (CLedScreenFirewareUpdateDlg::IsUpdateRunning()) {
        ShowMessage(LoadStr(TextId::kFirmwareUpdateRunning));
        e->ignore();
        return;
    }
    // Exit: a changed project saves itself to its file (a new one to a new name in the
    // project folder); that file is the one the next start opens.
    if (!m_pDoc->OnCloseDocument() && !m_pDoc->GetLastError().isEmpty())
        QMessageBox::warning(this, QStringLiteral("Korvelantis"), m_pDoc->GetLastError());
    else if (!m_pDoc->GetPathName().isEmpty() && QFileInfo::exists(m_pDoc->GetPathName()))
        SetLastProjectPath(m_pDoc->GetPathName());
    SavePaneLengths();
    qDeleteAll(m_listToasts);
    m_listToasts.clear();
    if (m_tray)
        m_tray->hide();
    e->accept();
    QApplication::quit();
}

QMenu* CMainFrame::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu)
        menu = new QMenu(this);
    menu->addSeparator();
    menu->addAction(Action(QStringLiteral("customizeToolbars")));
    return menu;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e)
{
    const QList<QUrl> urls = e->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile() && AskSaveModified())
        OpenProject(urls.first().toLocalFile());
}

// Language switch.
bool CMainFrame::SwitchLanguage(int langId)
{
    const LanguageRecord* record = FindLanguage(langId);
    if (!record)
        return false;
    if (!CLanguageSwitch::SetLanguage(*record)) {
        CLanguageSwitch::UpdateLanguageChecks(this); // the check mark stays where it was
        return false;
    }
    RefreshLanguage();
    return true;
}

void CMainFrame::RetitleStatuses()
{
    // The screens' last statuses were worded in the language shown before: those that are its
    // texts take the new language's; others (with names or values worked in) stay as they were.
    const QHash<int, QString> before = std::exchange(m_textsShown, StringTable::CurrentTexts());
    const QHash<int, QString>& after = m_textsShown;
    auto translate = [&](const QString& text) {
        return CLanguageSwitch::TranslateKeptText(text, before, after);
    };
    if (m_pDoc) {
        for (CLedScreenObj* screen : m_pDoc->m_listScreens) {
            const QString status = translate(screen->GetStatus());
            if (!status.isNull())
                screen->SetStatus(status);
        }
    }
    for (auto it = m_statusOf.begin(); it != m_statusOf.end(); ++it) {
        const QString status = translate(it.value());
        if (!status.isNull())
            it.value() = status;
    }
    m_wndMultiSendPane->RetitleRows(translate);
}

void CMainFrame::CreateLanguageMenu()
{
    if (findChild<QAction*>(QStringLiteral("langChinese")) &&
        findChild<QAction*>(QStringLiteral("langChinese"))->property("langId").isValid())
        return; // connected already
    CLanguageSwitch::CreateLanguageMenu(this, [this](int langId) { SwitchLanguage(langId); });
}

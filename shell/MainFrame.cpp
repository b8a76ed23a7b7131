#include "shell/MainFrame.h"

#include "designer/LedScreen.h"
#include "designer/LedSurfaceLayout.h"
#include "model/KorvelantisDoc.h"
#include "model/LedAreaObj.h"
#include "model/LedProgramObj.h"
#include "model/LedScreenObj.h"
#include "model/ModelGlobals.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "shell/AboutDlg.h"
#include "shell/AreaKinds.h"
#include "shell/CardCapabilities.h"
#include "shell/CloseOption.h"
#include "shell/GuiNotifier.h"
#include "shell/LanguageSwitch.h"
#include "shell/LedCloseOptionDlg.h"
#include "shell/LedOptConfigDlg.h"
#include "shell/LedPropertyGrid.h"
#include "shell/LedScreenPane.h"
#include "shell/LedSetTips.h"
#include "shell/ProfileFile.h"
#include "shell/SendLog.h"
#include "shell/ShellIcons.h"
#include "shell/StatusCodeText.h"
#include "shell/TipOfTheDayDlg.h"
#include "shell/ToastPlacement.h"
#include "shell/ToastWidget.h"

#include "platform/TextIds.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFileDialog>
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
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QUrl>

namespace {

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
      m_sendLog(std::make_unique<CSendLog>(DataFolder()))
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(ShellIcons::App());
    setAcceptDrops(true);
    setDockNestingEnabled(true);
    CreateActions();
    CreatePanes();
    CreateMenusAndToolBars();
    CreateStatusBar();
    CreateTrayIcon();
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
    // The document still lives: its areas are detached from their windows before these go.
    m_wndScreen->SetProgram(nullptr);
    qDeleteAll(m_listToasts);
}

QAction* CMainFrame::AddAction(const QString& name, const QString& text, const QIcon& icon,
                               const QKeySequence& key)
{
    auto* a = new QAction(icon, text, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    m_actions.insert(name, a);
    return a;
}

void CMainFrame::CreateActions()
{
    using namespace ShellIcons;
    connect(AddAction(QStringLiteral("fileNew"), QStringLiteral("新建(&N)"),
                      Themed(QStringLiteral("document-new"), QStringLiteral("N")), QKeySequence::New),
            &QAction::triggered, this, &CMainFrame::OnFileNew);
    connect(AddAction(QStringLiteral("fileOpen"), QStringLiteral("打开(&O)..."),
                      Themed(QStringLiteral("document-open"), QStringLiteral("O")), QKeySequence::Open),
            &QAction::triggered, this, &CMainFrame::OnFileOpen);
    connect(AddAction(QStringLiteral("fileSave"), QStringLiteral("保存(&S)"),
                      Themed(QStringLiteral("document-save"), QStringLiteral("S")), QKeySequence::Save),
            &QAction::triggered, this, &CMainFrame::SaveProject);
    connect(AddAction(QStringLiteral("fileSaveAs"), QStringLiteral("另存为(&A)..."),
                      Themed(QStringLiteral("document-save-as"), QStringLiteral("A"))),
            &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
    connect(AddAction(QStringLiteral("appExit"), QStringLiteral("退出(&X)"),
                      Themed(QStringLiteral("application-exit"), QStringLiteral("X"))),
            &QAction::triggered, this, &CMainFrame::ExitApplication);

    connect(AddAction(QStringLiteral("editCut"), QStringLiteral("剪切"),
                      Themed(QStringLiteral("edit-cut"), QStringLiteral("X")), QKeySequence::Cut),
            &QAction::triggered, this, [this] { m_wndScreenPane->CutSelected(); });
    connect(AddAction(QStringLiteral("editCopy"), QStringLiteral("复制"),
                      Themed(QStringLiteral("edit-copy"), QStringLiteral("C")), QKeySequence::Copy),
            &QAction::triggered, this, [this] { m_wndScreenPane->CopySelected(); });
    connect(AddAction(QStringLiteral("editPaste"), QStringLiteral("粘贴"),
                      Themed(QStringLiteral("edit-paste"), QStringLiteral("V")), QKeySequence::Paste),
            &QAction::triggered, this, [this] { m_wndScreenPane->Paste(); });
    connect(AddAction(QStringLiteral("editDelete"), QStringLiteral("删除"),
                      Themed(QStringLiteral("edit-delete"), QStringLiteral("D")), QKeySequence::Delete),
            &QAction::triggered, this, &CMainFrame::OnEditDelete);

    connect(AddAction(QStringLiteral("addProgram"), QStringLiteral("添加节目"), Node(1)), &QAction::triggered,
            this, [this] { m_wndScreenPane->AddItem(CLedScreenPane::ADD_PROGRAM); });
    for (int type = 0; type <= 9; ++type) {
        const AreaKind* kind = FindAreaKind(type);
        connect(AddAction(QStringLiteral("addArea%1").arg(type), AreaKindWord(type), Node(kind->icon)),
                &QAction::triggered, this, [this, type] { m_wndScreenPane->AddItem(type); });
    }
    // Align the selected area; the arrow keys belong to the design surface only.
    const struct
    {
        const char* name;
        const char* text;
        Qt::Key key;
        int direction;
    } aligns[] = {{"alignUp", "向上", Qt::Key_Up, CLedSurfaceLayout::ALIGN_UP},
                  {"alignDown", "向下", Qt::Key_Down, CLedSurfaceLayout::ALIGN_DOWN},
                  {"alignLeft", "向左", Qt::Key_Left, CLedSurfaceLayout::ALIGN_LEFT},
                  {"alignRight", "向右", Qt::Key_Right, CLedSurfaceLayout::ALIGN_RIGHT}};
    for (const auto& a : aligns) {
        QAction* action =
            AddAction(QString::fromLatin1(a.name), QString::fromUtf8(a.text),
                      Themed(QString(), QString::fromUtf8(a.text).left(1)), QKeySequence(a.key));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const int direction = a.direction;
        connect(action, &QAction::triggered, this, [this, direction] { m_wndScreen->AlignArea(direction); });
    }
    QAction* preview = AddAction(QStringLiteral("previewStart"), LoadStr(TextId::kPreview),
                                 Themed(QStringLiteral("media-playback-start"), QStringLiteral(">")));
    QAction* stop = AddAction(QStringLiteral("previewStop"), QStringLiteral("停止"),
                              Themed(QStringLiteral("media-playback-stop"), QStringLiteral("#")));
    stop->setEnabled(false);
    connect(preview, &QAction::triggered, this, [this, preview, stop] {
        m_wndScreen->SetPreviewing(true);
        preview->setEnabled(false);
        stop->setEnabled(true);
    });
    connect(stop, &QAction::triggered, this, [this, preview, stop] {
        m_wndScreen->SetPreviewing(false);
        preview->setEnabled(true);
        stop->setEnabled(false);
    });

    auto* cluster = AddAction(QStringLiteral("viewClusterPane"), LoadStr(kStrClusterPane));
    cluster->setCheckable(true);
    connect(AddAction(QStringLiteral("openSendLog"), LoadStr(kStrViewSendLog)), &QAction::triggered, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_sendLog->TodayPath())); });
    connect(AddAction(QStringLiteral("appAbout"), QStringLiteral("关于(&A)...")), &QAction::triggered, this,
            [this] {
                QMessageBox::about(this, QStringLiteral("Korvelantis"),
                                   QStringLiteral("Korvelantis %1").arg(QApplication::applicationVersion()));
            });
}

void CMainFrame::CreateMenusAndToolBars()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("menuFile"));
    for (const char* n : {"fileNew", "fileOpen", "fileSave", "fileSaveAs"})
        file->addAction(Action(QString::fromLatin1(n)));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("appExit")));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("编  辑(&E)"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    for (const char* n : {"editCut", "editCopy", "editPaste", "editDelete"})
        edit->addAction(Action(QString::fromLatin1(n)));
    edit->addSeparator();
    QMenu* add = edit->addMenu(QStringLiteral("添加"));
    add->setObjectName(QStringLiteral("menuAdd"));
    add->addAction(Action(QStringLiteral("addProgram")));
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 9, 8})
        add->addAction(Action(QStringLiteral("addArea%1").arg(type)));

    QMenu* view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    view->addAction(m_dockScreen->toggleViewAction());
    view->addAction(m_dockProperty->toggleViewAction());
    view->addAction(m_dockCluster->toggleViewAction());
    view->addAction(Action(QStringLiteral("openSendLog")));
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(Action(QStringLiteral("appAbout")));

    QToolBar* common = addToolBar(LoadStr(TextId::kCommonToolBar));
    common->setObjectName(QStringLiteral("toolbarCommon"));
    for (const char* n : {"fileOpen", "fileSave"})
        common->addAction(Action(QString::fromLatin1(n)));
    QToolBar* editBar = addToolBar(LoadStr(TextId::kEditToolBar));
    editBar->setObjectName(QStringLiteral("toolbarEdit"));
    for (const char* n : {"editCut", "editCopy", "editPaste"})
        editBar->addAction(Action(QString::fromLatin1(n)));
    editBar->hide();
    QToolBar* program = addToolBar(LoadStr(TextId::kProgramToolBar));
    program->setObjectName(QStringLiteral("toolbarProgram"));
    program->addAction(Action(QStringLiteral("addProgram")));
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        program->addAction(Action(QStringLiteral("addArea%1").arg(type)));
    program->addAction(Action(QStringLiteral("editDelete")));
    QToolBar* align = addToolBar(LoadStr(TextId::kAlignAreasToolBar));
    align->setObjectName(QStringLiteral("toolbarAlign"));
    for (const char* n : {"alignUp", "alignDown", "alignLeft", "alignRight"})
        align->addAction(Action(QString::fromLatin1(n)));
    QToolBar* previewBar = addToolBar(LoadStr(TextId::kPreview));
    previewBar->setObjectName(QStringLiteral("toolbarPreview"));
    previewBar->addAction(Action(QStringLiteral("previewStart")));
    previewBar->addAction(Action(QStringLiteral("previewStop")));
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
    for (const char* n : {"alignUp", "alignDown", "alignLeft", "alignRight"})
        surfaceScroll->addAction(Action(QString::fromLatin1(n)));

    m_wndScreenPane = new CLedScreenPane(this);
    m_wndScreenPane->SetDocument(m_pDoc);
    m_dockScreen = new QDockWidget(LoadStr(kStrScreenPane), this);
    m_dockScreen->setObjectName(QStringLiteral("paneScreens"));
    m_dockScreen->setFeatures(QDockWidget::DockWidgetMovable);
    m_dockScreen->setWidget(m_wndScreenPane);
    addDockWidget(Qt::LeftDockWidgetArea, m_dockScreen);

    m_wndPropertyPane = new CLedPropertyGrid(this);
    m_wndPropertyPane->SetDocument(m_pDoc);
    m_dockProperty = new QDockWidget(LoadStr(kStrPropertyPane), this);
    m_dockProperty->setObjectName(QStringLiteral("paneProperties"));
    m_dockProperty->setFeatures(QDockWidget::DockWidgetMovable);
    m_dockProperty->setWidget(m_wndPropertyPane);
    addDockWidget(Qt::LeftDockWidgetArea, m_dockProperty);
    splitDockWidget(m_dockScreen, m_dockProperty, Qt::Vertical);

    m_dockCluster = new QDockWidget(LoadStr(kStrClusterPane), this);
    m_dockCluster->setObjectName(QStringLiteral("paneCluster"));
    m_dockCluster->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_dockCluster->setWidget(new QLabel(LoadStr(kStrClusterPane), m_dockCluster));
    addDockWidget(Qt::BottomDockWidgetArea, m_dockCluster);
    m_dockCluster->hide();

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
    });
    connect(m_wndScreenPane, &CLedScreenPane::currentObjectChanged, m_wndPropertyPane,
            &CLedPropertyGrid::ShowObject);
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
        }
    });
    connect(m_wndPropertyPane, &CLedPropertyGrid::valueChanged, this, [this](int itemId) {
        if (itemId == TextId::kName) { // the name item
            if (CObjHolder* obj = m_wndScreenPane->GetSelectedObject()) {
                if (auto* node = static_cast<QTreeWidgetItem*>(obj->m_hTreeItem))
                    node->setText(0, obj->m_strName);
            }
        }
        // The surface follows grid edits of geometry and border.
        if (auto* area = dynamic_cast<CLedAreaObj*>(m_wndScreenPane->GetSelectedObject()))
            m_wndScreen->SelectArea(area);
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
    pane(PANE_SCREEN_CAPTION, LoadStr(TextId::kCurrentScreen), LoadStr(TextId::kCurrentScreen), QColor(), 0);
    pane(PANE_SCREEN_NAME, LoadStr(TextId::kNone), LoadStr(TextId::kNone), QColor(0, 0, 255), 0);
    pane(PANE_STATUS_CAPTION, LoadStr(TextId::kSystemStatus), LoadStr(TextId::kSystemStatus), QColor(), 0);
    QLabel* status =
        pane(PANE_STATUS, LoadStr(TextId::kIdle), LoadStr(kStrViewSendLog), QColor(255, 12, 128), 1);
    status->setCursor(Qt::PointingHandCursor);
    SetStatusPane(LoadStr(TextId::kIdle));
    connect(status, &QLabel::linkActivated, Action(QStringLiteral("openSendLog")), &QAction::trigger);
    pane(PANE_PROGRESS, LoadStr(TextId::kSendProgress), LoadStr(TextId::kSendProgress), QColor(255, 12, 128),
         0);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("sendProgress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(14);
    statusBar()->addWidget(m_progress, 1);
    pane(PANE_TIP_CAPTION, LoadStr(TextId::kTip), LoadStr(TextId::kTip), QColor(), 0);
    const QString tip = GetPrivateProfileString(QStringLiteral("Tip"), QStringLiteral("TipsInfo"),
                                                LoadStr(TextId::kWelcome), ProfilePath());
    pane(PANE_TIP, tip, LoadStr(kStrSetTip), QColor(200, 0, 200), 1);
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
    UpdateTitle();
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
    m_progress->setRange(0, qMax(1, int(quint16(screen->m_nProgressTotal.load()))));
    m_progress->setValue(qBound(0, screen->m_nProgressCount.load(), m_progress->maximum()));
}

void CMainFrame::UpdateCardCapabilities(CLedScreenObj* screen)
{
    const CardCapabilities c = CardCapabilities::For(screen != nullptr, screen ? screen->m_nCardModel : 0,
                                                     screen ? screen->m_nCardSeries : 0);
    Action(QStringLiteral("addArea3"))->setVisible(c.clock);
    Action(QStringLiteral("addArea5"))->setVisible(c.countDown);
    Action(QStringLiteral("addArea6"))->setVisible(c.sensors);
    Action(QStringLiteral("addArea7"))->setVisible(c.sensors);
    Action(QStringLiteral("addArea8"))->setVisible(c.dynamic);
}

void CMainFrame::OnCmdStatus(int screenId, const QString& text)
{
    CLedScreenObj* screen = m_pDoc ? m_pDoc->FindScreenById(screenId) : nullptr;
    if (!screen)
        return; // the screen went away
    // The text travels with the message; the worker's objects are never read here.
    if (screen == GetCurrentScreen()) {
        m_statusPanes[PANE_SCREEN_NAME]->setText(screen->m_strName);
        SetStatusPane(text);
    }
}

void CMainFrame::OnProgress(int screenId, int count, int total)
{
    CLedScreenObj* screen = screenId && m_pDoc ? m_pDoc->FindScreenById(screenId) : nullptr;
    if (screen && screen == GetCurrentScreen()) {
        m_progress->setRange(0, qMax(1, int(quint16(total))));
        m_progress->setValue(qBound(0, count, m_progress->maximum()));
    } else {
        m_progress->setValue(0);
    }
}

void CMainFrame::OnStatusCode(int screenId, int code)
{
    CLedScreenObj* screen = screenId && m_pDoc ? m_pDoc->FindScreenById(screenId) : nullptr;
    if (screenId && !screen)
        return; // the screen went away
    ShowToast(StatusCodeText(code, screen != nullptr, screen ? screen->m_strName : QString(),
                             screen ? screen->GetMaxProgramCount() : 0, m_nSendMode));
}

void CMainFrame::OnSendLog(int screenId, const QString& text)
{
    CLedScreenObj* screen = m_pDoc ? m_pDoc->FindScreenById(screenId) : nullptr;
    if (!screen)
        return;
    m_sendLog->Write(screen->m_strName, text.isNull() ? screen->GetStatus() : text);
}

void CMainFrame::ShowToast(const QString& text)
{
    auto* toast = new CToastWidget(text, this);
    const QSize size = CToastWidget::ToastSize();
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

bool CMainFrame::OpenProject(const QString& path)
{
    if (!m_pDoc->OnOpenDocument(path)) {
        QMessageBox::warning(this, QStringLiteral("Korvelantis"), m_pDoc->GetLastError());
        UpdateTitle();
        return false;
    }
    UpdateTitle();
    return true;
}

bool CMainFrame::SaveProject()
{
    const QString path = m_pDoc->GetPathName().isEmpty() ? ProjectFilePath() : m_pDoc->GetPathName();
    if (!m_pDoc->OnSaveDocument(path)) {
        QMessageBox::warning(this, QStringLiteral("Korvelantis"), m_pDoc->GetLastError());
        return false;
    }
    UpdateTitle();
    return true;
}

void CMainFrame::OnFileNew()
{
    m_pDoc->SaveModified();
    m_pDoc->OnNewDocument();
    UpdateTitle();
}

void CMainFrame::OnFileOpen()
{
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), QFileInfo(ProjectFilePath()).absolutePath(),
                                     QStringLiteral("Korvelantis Files (*.kvp)"));
    if (!path.isEmpty()) {
        m_pDoc->SaveModified();
        OpenProject(path);
    }
}

void CMainFrame::OnFileSaveAs()
{
    QString path = QFileDialog::getSaveFileName(this, QString(), QFileInfo(ProjectFilePath()).absolutePath(),
                                                QStringLiteral("Korvelantis Files (*.kvp)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".kvp");
    if (!m_pDoc->OnSaveDocument(path))
        QMessageBox::warning(this, QStringLiteral("Korvelantis"), m_pDoc->GetLastError());
    UpdateTitle();
}

void CMainFrame::OnEditDelete()
{
    if (!m_wndScreenPane->GetSelectedObject() ||
        CLedScreenPane::GetItemDepth(m_wndScreenPane->Tree()->currentItem()) == 0)
        return;
    if (QMessageBox::question(this, QStringLiteral("Korvelantis"), QStringLiteral("确定要删除吗?")) !=
        QMessageBox::Yes)
        return;
    m_wndScreenPane->DeleteSelected();
}

void CMainFrame::ExitApplication()
{
    m_bExitRequested = true;
    close();
}

bool CMainFrame::AskCloseOption()
{
    CLedCloseOptionDlg dlg(ProfilePath(), this);
    return dlg.exec() == QDialog::Accepted;
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    const QString profile = ProfilePath();
    const bool exitItem = m_bExitRequested;
    m_bExitRequested = false;
    int startUp = GetPrivateProfileInt(QStringLiteral("CLoseOption"), QStringLiteral("StartUp"), 0, profile);
    int closeMode =
        GetPrivateProfileInt(QStringLiteral("CLoseOption"), QStringLiteral("CloseMode"), 1, profile);
    CloseAction action = DecideClose(exitItem, startUp, closeMode, m_tray != nullptr);
    if (action == CloseAction::Ask) {
        if (!AskCloseOption()) {
            e->ignore();
            return;
        }
        // The answer applies to this close even when it is asked again next time.
        closeMode =
            GetPrivateProfileInt(QStringLiteral("CLoseOption"), QStringLiteral("CloseMode"), 1, profile);
        action = DecideClose(false, 1, closeMode, m_tray != nullptr);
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
    // Exit: the project saves itself to its file.
    if (!m_pDoc->OnCloseDocument() && !m_pDoc->GetLastError().isEmpty())
        QMessageBox::warning(this, QStringLiteral("Korvelantis"), m_pDoc->GetLastError());
    qDeleteAll(m_listToasts);
    m_listToasts.clear();
    if (m_tray)
        m_tray->hide();
    e->accept();
    QApplication::quit();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e)
{
    const QList<QUrl> urls = e->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        m_pDoc->SaveModified();
        OpenProject(urls.first().toLocalFile());
    }
}

// Language switch. Actions and menus made without a "textId" property get theirs here, by
// object name or, for the pop-up menus, by their built-in title.
namespace {
void AssignTextIds(QMainWindow* w)
{
    const struct
    {
        const char* name;
        int id;
    } actions[] = {
        {"fileNew", TextId::kCmdNew},
        {"fileOpen", TextId::kCmdOpen},
        {"fileSave", TextId::kCmdSave},
        {"fileSaveAs", TextId::kCmdSaveAs},
        {"appExit", TextId::kCmdExit},
        {"editCut", TextId::kCmdCut},
        {"editCopy", TextId::kCmdCopy},
        {"editPaste", TextId::kCmdPaste},
        {"editDelete", TextId::kCmdDelete},
        {"addProgram", TextId::kCmdAddProgram},
        {"addArea0", TextId::kCmdAddText},
        {"addArea1", TextId::kCmdAddPicture},
        {"addArea2", TextId::kCmdAddVideo},
        {"addArea3", TextId::kCmdAddClock},
        {"addArea4", TextId::kCmdAddDate},
        {"addArea5", TextId::kCmdAddCountDown},
        {"addArea6", TextId::kCmdAddTemperature},
        {"addArea7", TextId::kCmdAddHumidity},
        {"addArea8", TextId::kCmdAddDynamic},
        {"addArea9", TextId::kCmdAddNoise},
        {"alignUp", TextId::kCmdAlignUp},
        {"alignDown", TextId::kCmdAlignDown},
        {"alignLeft", TextId::kCmdAlignLeft},
        {"alignRight", TextId::kCmdAlignRight},
        {"previewStart", TextId::kCmdPreview},
        {"previewStop", TextId::kCmdStopPreview},
        {"viewClusterPane", TextId::kClusterPane},
        {"openSendLog", TextId::kViewSendLog},
        {"appAbout", TextId::kCmdAbout},
    };
    for (const auto& a : actions) {
        QAction* action = w->findChild<QAction*>(QString::fromLatin1(a.name));
        if (action && !action->property("textId").isValid())
            action->setProperty("textId", a.id);
    }
    const int menus[] = {TextId::kPopupFile, TextId::kPopupEdit, TextId::kPopupAdd, TextId::kPopupView,
                         TextId::kPopupHelp};
    for (QMenu* m : w->menuBar()->findChildren<QMenu*>()) {
        for (int id : menus) {
            if (!m->property("textId").isValid() && m->title() == LoadStr(id))
                m->setProperty("textId", id);
        }
    }
    const struct
    {
        const char* name;
        int id;
    } bars[] = {{"toolbarCommon", TextId::kCommonToolBar},   {"toolbarEdit", TextId::kEditToolBar},
                {"toolbarProgram", TextId::kProgramToolBar}, {"toolbarAlign", TextId::kAlignAreasToolBar},
                {"toolbarPreview", TextId::kPreview},        {"paneScreens", TextId::kScreenListPane},
                {"paneProperties", TextId::kPropertyPane},   {"paneCluster", TextId::kClusterPane}};
    for (const auto& b : bars) {
        QWidget* widget = w->findChild<QWidget*>(QString::fromLatin1(b.name));
        if (widget && !widget->property("textId").isValid())
            widget->setProperty("textId", b.id);
    }
}
} // namespace

bool CMainFrame::SwitchLanguage(int langId)
{
    const LanguageRecord* record = FindLanguage(langId);
    if (!record)
        return false;
    AssignTextIds(this); // while the texts are still the ones they were made with
    if (!CLanguageSwitch::SetLanguage(*record)) {
        CLanguageSwitch::UpdateLanguageChecks(this); // the check mark stays where it was
        return false;
    }
    RefreshLanguage();
    return true;
}

void CMainFrame::RefreshLanguage()
{
    AssignTextIds(this);
    setLocale(CLanguageSwitch::CurrentLocale()); // dates and numbers of the window and its dialogs
    CLanguageSwitch::RetranslateWidgets(this);
    if (m_tray) {
        m_tray->setToolTip(LoadStr(kStrTrayTip));
        if (QMenu* menu = m_tray->contextMenu())
            CLanguageSwitch::RetranslateWidgets(menu);
    }
    // Status panes: captions with their own texts; the screen and status panes start again
    // from "none" and "idle" until the next status message.
    for (int id :
         {PANE_SCREEN_CAPTION, PANE_SCREEN_NAME, PANE_STATUS_CAPTION, PANE_PROGRESS, PANE_TIP_CAPTION}) {
        m_statusPanes[id]->setText(LoadStr(id));
        m_statusPanes[id]->setToolTip(LoadStr(id));
    }
    SetStatusPane(LoadStr(TextId::kIdle));
    m_statusPanes[PANE_STATUS]->setToolTip(LoadStr(kStrViewSendLog));
    // The tip the user set stays; without one, the welcome text of the new language.
    m_statusPanes[PANE_TIP]->setText(GetPrivateProfileString(
        QStringLiteral("Tip"), QStringLiteral("TipsInfo"), LoadStr(TextId::kWelcome), ProfilePath()));
    m_statusPanes[PANE_TIP]->setToolTip(LoadStr(kStrSetTip));
    // The property grid fills its items again in the new language.
    m_wndPropertyPane->ShowObject(m_wndScreenPane->GetSelectedObject());
    CLanguageSwitch::UpdateLanguageChecks(this);
    UpdateTitle();
}

void CMainFrame::CreateLanguageMenu()
{
    if (findChild<QAction*>(QStringLiteral("langChinese")) &&
        findChild<QAction*>(QStringLiteral("langChinese"))->property("langId").isValid())
        return; // connected already
    CLanguageSwitch::CreateLanguageMenu(this, [this](int langId) { SwitchLanguage(langId); });
}

void CMainFrame::ConnectShellDialogs()
{
    auto hasCommand = [this](int textId, const QKeySequence& key) {
        for (QAction* a : findChildren<QAction*>()) {
            if (a->property("textId").toInt() == textId && a->property("textId").isValid())
                return true;
            if (!key.isEmpty() && a->shortcuts().contains(key))
                return true;
        }
        return false;
    };
    QMenu* help = nullptr;
    if (QAction* about = findChild<QAction*>(QStringLiteral("appAbout"))) {
        // The about item opens the about box.
        disconnect(about, &QAction::triggered, nullptr, nullptr);
        connect(about, &QAction::triggered, this, [this] { CAboutDlg(this).exec(); });
        for (QAction* top : menuBar()->actions()) {
            if (top->menu() && top->menu()->actions().contains(about))
                help = top->menu();
        }
    }
    auto add = [this, help](const char* name, int textId, const QKeySequence& key, auto slot) {
        auto* a = new QAction(textId ? LoadStr(textId) : QString(), this);
        a->setObjectName(QString::fromLatin1(name));
        if (textId)
            a->setProperty("textId", textId);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::ApplicationShortcut);
            addAction(a); // a key without a menu item
        } else if (help) {
            help->insertAction(help->actions().value(0), a);
        }
        connect(a, &QAction::triggered, this, slot);
    };
    if (!hasCommand(TextId::kCmdTipOfTheDay, {}))
        add("appTipOfTheDay", TextId::kCmdTipOfTheDay, {}, [this] {
            const QString tips = DataPath(QStringLiteral("tips.txt"));
            CTipOfTheDayDlg::EnsureTipsFile(tips);
            CTipOfTheDayDlg(tips, ProfilePath(), this).exec();
        });
    if (!hasCommand(TextId::kCmdCloseOption, {}))
        add("appCloseOption", TextId::kCmdCloseOption, {},
            [this] { CLedCloseOptionDlg(ProfilePath(), this).exec(); });
    const QKeySequence optionsKey(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_C);
    if (!hasCommand(-1, optionsKey))
        add("appOptions", 0, optionsKey, [this] { CLedOptConfigDlg(this).exec(); });

    // A click on the tip pane sets the tip, unless the pane is already a button.
    QLabel* tipPane = m_statusPanes.value(PANE_TIP);
    if (tipPane && tipPane->cursor().shape() != Qt::PointingHandCursor) {
        tipPane->setCursor(Qt::PointingHandCursor);
        tipPane->installEventFilter(this);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusPanes.value(PANE_TIP) && event->type() == QEvent::MouseButtonRelease) {
        QString tip = CLedSetTips::StoredTip(ProfilePath());
        if (CLedSetTips::EditTip(this, ProfilePath(), &tip))
            m_statusPanes[PANE_TIP]->setText(tip);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

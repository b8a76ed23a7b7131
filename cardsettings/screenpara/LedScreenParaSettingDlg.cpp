/*
 * Runs the screen-parameter dialog: a tree of screens, tabbed pages for the selected one, and
 * buttons that send its settings to the card. A tree selection is looked up by id in m_pScreenList
 * and goes to SelectScreen, which makes it m_pScreen and hands it to the six pages. The pages call
 * back through the host methods here to change tabs, rename the tree item or start commands.
 * Screens live in the list, so a screen must be detached from pages and commands before it is
 * deleted from there.
 */
#include "cardsettings/screenpara/LedScreenParaSettingDlg.h"

#include "carddata/CardModel.h"
#include "carddata/CardSizeLimits.h"
#include "cardsettings/LedAutoScan.h"
#include "cardsettings/LedCommandOutcome.h"
#include "cardsettings/screenpara/LedScreenCommPara.h"
#include "cardsettings/screenpara/LedScreenGprsPara.h"
#include "cardsettings/screenpara/LedScreenNetPara.h"
#include "cardsettings/screenpara/LedScreenNetServerPara.h"
#include "cardsettings/screenpara/LedScreenReadPara.h"
#include "cardsettings/screenpara/LedScreenScanmode.h"
#include "comm/commands/LedCmdObj.h"
#include "comm/commands/LedSetParaCmdObj.h"
#include "comm/commands/LedSetScanModeCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/FieldBinder.h"
#include "forms/LedWidgetText.h"
#include "forms/MessageService.h"
#include "model/DocumentModified.h"
#include "model/KorvelantisDoc.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "model/ScanModeFile.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Tree items carry the screen's id instead of its pointer, so an item whose screen has gone
// resolves to null and not to freed memory.
constexpr int kScreenIdRole = Qt::UserRole + 1;

QString SysConfigPath()
{
    return DataPath(QStringLiteral("SysConfig.ini"));
}

} // namespace

CLedScreenParaSettingDlg::CLedScreenParaSettingDlg(QWidget* parent)
    : CLedCommandDialog(parent), m_pBinder(new CFieldBinder(this))
{
    setObjectName(QStringLiteral("screenParaDlg"));
    SetCaptionId(TextId::kScreenParaTitle);
    resize(900, 640);
    auto* main = new QVBoxLayout(this);
    auto* split = new QHBoxLayout;
    main->addLayout(split, 1);

    auto* left = new QVBoxLayout;
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("screenTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    left->addWidget(m_tree, 1);
    // Buttons start as children of the dialog and move to the parent of the layout they are added
    // to. A null icon name gives a button with text only, as for the quick load.
    auto button = [this](const char* name, int textId, const char* icon) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        SetTextId(b, textId);
        if (icon)
            b->setIcon(QIcon::fromTheme(QLatin1String(icon)));
        return b;
    };
    QPushButton* add = button("addScreen", TextId::kAddScreen, "list-add");
    QPushButton* del = button("deleteScreen", TextId::kDeleteScreen, "list-remove");
    QPushButton* def = button("setDefault", TextId::kSetDefaultScreen, "document-save");
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(add);
    leftButtons->addWidget(del);
    left->addLayout(leftButtons);
    left->addWidget(def);
    split->addLayout(left);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pageTabs"));
    // Every tab whole, in any language: the dialog widens for the tabs instead of hiding some
    // behind scroll arrows or cutting their names.
    m_tabs->tabBar()->setUsesScrollButtons(false);
    m_tabs->tabBar()->setElideMode(Qt::ElideNone);
    split->addWidget(m_tabs, 1);

    auto* right = new QVBoxLayout;
    auto* perf = new QLabel(this);
    SetTextId(perf, TextId::kCardPerformance);
    right->addWidget(perf);
    m_capability = new QLabel(this);
    m_capability->setObjectName(QStringLiteral("capability"));
    m_capability->setStyleSheet(QStringLiteral("color: blue;"));
    m_capability->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_capability->setWordWrap(true);
    m_capability->setMinimumWidth(170);
    right->addWidget(m_capability, 1);
    auto* quick = new QGroupBox(this);
    SetTextId(quick, TextId::kQuickScanGroup);
    auto* qv = new QVBoxLayout(quick);
    auto* note = new QLabel(quick);
    SetTextId(note, TextId::kQuickScanNote);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: blue;"));
    qv->addWidget(note);
    m_quickCombo = new QComboBox(quick);
    m_quickCombo->setObjectName(QStringLiteral("quickScan"));
    qv->addWidget(m_quickCombo);
    QPushButton* quickLoad = button("quickLoadScan", TextId::kQuickLoadScan, nullptr);
    qv->addWidget(quickLoad);
    right->addWidget(quick);
    split->addLayout(right);

    auto* bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("dialogStatus"));
    m_status->setStyleSheet(QStringLiteral("color: red;"));
    bottom->addWidget(m_status, 1);
    auto* reduced = new QRadioButton(this);
    SetTextId(reduced, TextId::kReducedSystem);
    auto* enhanced = new QRadioButton(this);
    SetTextId(enhanced, TextId::kEnhancedSystem);
    // The feature set: the reduced one offers text, picture and clock areas only (the main
    // window applies the choice when the dialog closes).
    reduced->setObjectName(QStringLiteral("reducedSystem"));
    enhanced->setObjectName(QStringLiteral("enhancedSystem"));
    auto* sysGroup = new QButtonGroup(this);
    sysGroup->setObjectName(QStringLiteral("sysType"));
    // The button ids are the numbers stored as the system type, so they must not be swapped.
    sysGroup->addButton(reduced, 0);
    sysGroup->addButton(enhanced, 1);
    bottom->addWidget(reduced);
    bottom->addWidget(enhanced);
    m_load = button("loadParams", TextId::kLoadParams, "document-send");
    QPushButton* close = button("closeDialog", TextId::kCloseButton, "window-close");
    bottom->addWidget(m_load);
    bottom->addWidget(close);
    main->addLayout(bottom);

    // The pages are made without a parent and without controls; CreatePages does the rest. They
    // have to exist by now because the last connection below reaches into the scan page.
    m_display = new CLedScreenCommPara;
    m_read = new CLedScreenReadPara;
    m_gprs = new CLedScreenGprsPara;
    m_net = new CLedScreenNetPara;
    m_netServer = new CLedScreenNetServerPara;
    m_scan = new CLedScreenScanmode;

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnTreeSelChanged(item); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { OnTabSelChange(); });
    connect(add, &QPushButton::clicked, this, &CLedScreenParaSettingDlg::OnAddScreen);
    connect(del, &QPushButton::clicked, this, &CLedScreenParaSettingDlg::OnDeleteScreen);
    connect(def, &QPushButton::clicked, this, &CLedScreenParaSettingDlg::OnSetDefault);
    connect(m_load, &QPushButton::clicked, this, &CLedScreenParaSettingDlg::OnLoadParams);
    // Activated comes from the user's choice only, so showing a screen's stored choice in the list
    // does not apply a preset to it.
    connect(m_quickCombo, &QComboBox::activated, this, [this](int i) { OnQuickScanSelChange(i); });
    connect(quickLoad, &QPushButton::clicked, this, &CLedScreenParaSettingDlg::OnQuickLoadScan);
    // The system type is SysConfig.ini's, written as it is chosen.
    m_pBinder->Radio(
        sysGroup,
        FieldValue<int>{[]() -> std::optional<int> {
                            // A missing entry or text that is no number reads as 0, the reduced
                            // system; a number other than 0, such as 5, reads as 1.
                            return GetPrivateProfileString(QStringLiteral("SysType"), QStringLiteral("Type"),
                                                           QStringLiteral("0"), SysConfigPath())
                                               .toInt() != 0
                                       ? 1
                                       : 0;
                        },
                        [](const int& type) {
                            WritePrivateProfileString(QStringLiteral("SysType"), QStringLiteral("Type"),
                                                      QString::number(type), SysConfigPath());
                        }});
    connect(close, &QPushButton::clicked, this, &CLedCommandDialog::reject);
    // A close refused during an automatic scan leaves its message in the status line; the end of
    // the scan takes it away.
    connect(m_scan->AutoScan(), &CLedAutoScan::Finished, this, [this] { m_status->clear(); });
}

// The commands stop with the base; the pages (children of the tabs) go with the window afterwards.
CLedScreenParaSettingDlg::~CLedScreenParaSettingDlg() = default;

std::array<CLedScreenParaBaseDlg*, 6> CLedScreenParaSettingDlg::Pages() const
{
    // The order the pages take a newly selected screen in.
    return {m_display, m_gprs, m_net, m_netServer, m_read, m_scan};
}

bool CLedScreenParaSettingDlg::Confirm(QWidget* parent, const QString& text)
{
    return Messages::AskYesNo(parent, QString(), text, QMessageBox::Ok | QMessageBox::Cancel);
}

// Gives the scan group and mode for an item of the quick list, in the order CreatePages fills it:
// the first item gives 2 and 3, the third 2 and 5. The second item, and a number outside the list
// such as -1, give 0 and 0.
std::pair<int, int> CLedScreenParaSettingDlg::QuickScanPreset(int choice)
{
    switch (choice) {
    case 0: return {2, 3};
    case 2: return {2, 5};
    default: return {0, 0};
    }
}

// The pages come first, because filling the tree selects the first screen and that loads every
// page.
bool CLedScreenParaSettingDlg::OnInitDialog()
{
    CreatePages();
    FillScreenTree();
    m_pBinder->Load();
    return true;
}

void CLedScreenParaSettingDlg::CreatePages()
{
    SetItemTextIds(m_quickCombo,
                   {TextId::kQuickScanP10, TextId::kQuickScanStraight, TextId::kQuickScanEightRows});
    m_display->m_bAdvanced = m_bAdvanced;
    for (CLedScreenParaBaseDlg* page : Pages()) {
        page->SetOwner(this);
        page->Create(m_tabs);
    }
    // Adding the first tab makes it current and would report a tab change while the dialog is
    // still being set up.
    const QSignalBlocker block(m_tabs);
    m_tabs->addTab(m_display, LoadStr(TextId::kDisplayTab));
    m_tabs->addTab(m_read, LoadStr(TextId::kReadBackTab));
    m_tabs->addTab(m_scan, LoadStr(TextId::kScanConfigTab));
    // These three are children of the tab widget but have no tab yet, so they are hidden to keep
    // them from showing over it. UpdateCommTab gives one of them a tab when the screen's mode
    // calls for it.
    for (QWidget* page :
         {static_cast<QWidget*>(m_gprs), static_cast<QWidget*>(m_net), static_cast<QWidget*>(m_netServer)})
        page->hide();
    m_tabs->setCurrentWidget(m_display);
}

// The item goes to the end of the tree, while new screens go to the head of the list. That keeps
// the tree in the reverse order of the list, as FillScreenTree builds it.
QTreeWidgetItem* CLedScreenParaSettingDlg::AddTreeItem(CLedScreenObj* screen)
{
    auto* item = new QTreeWidgetItem(m_tree, QStringList{screen->m_strName});
    item->setData(0, kScreenIdRole, screen->GetScreenId());
    item->setIcon(0, QIcon::fromTheme(QStringLiteral("video-display")));
    return item;
}

// Returns null for no item, no list or an id the list does not hold; callers take null as nothing
// selected and leave.
CLedScreenObj* CLedScreenParaSettingDlg::ScreenOfItem(QTreeWidgetItem* item) const
{
    if (!item || !m_pScreenList)
        return nullptr;
    const int id = item->data(0, kScreenIdRole).toInt();
    for (CLedScreenObj* s : *m_pScreenList) {
        if (s->GetScreenId() == id)
            return s;
    }
    return nullptr;
}

void CLedScreenParaSettingDlg::FillScreenTree()
{
    // Clearing and selecting would each report a change of item. The signals are held back and the
    // first item is selected by the direct call at the end, so the pages load once.
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    if (!m_pScreenList)
        return;
    // Oldest first; the numbers follow the tree.
    int number = 1;
    // The list has the newest screen at its head, so it is walked from the back. With C, B, A in
    // the list, A becomes 1, B 2 and C 3, and these numbers are written into the screens.
    for (auto it = m_pScreenList->rbegin(); it != m_pScreenList->rend(); ++it) {
        (*it)->m_nScreenNo = number++;
        AddTreeItem(*it);
    }
    if (m_tree->topLevelItemCount() > 0) {
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
        OnTreeSelChanged(m_tree->topLevelItem(0));
    }
}

void CLedScreenParaSettingDlg::OnTreeSelChanged(QTreeWidgetItem* item)
{
    if (CLedScreenObj* screen = ScreenOfItem(item))
        SelectScreen(screen);
}

// Makes the screen the one all pages edit and shows it. It also serves to refresh the pages when
// the same screen was changed behind their controls; null is ignored.
void CLedScreenParaSettingDlg::SelectScreen(CLedScreenObj* screen)
{
    if (!screen)
        return;
    // Kept because UpdateCommTab, when called during the loading, takes tabs out and goes to the
    // display page.
    QWidget* active = m_tabs->currentWidget();
    m_pScreen = screen;
    {
        // A stored choice outside the list shows none.
        const QSignalBlocker block(m_quickCombo);
        m_quickCombo->setCurrentIndex(screen->m_nQuickScan);
    }
    // Every page gets the new screen before the first one loads. A load can reach the dialog and
    // through it other pages, which must not still hold the previous screen.
    for (CLedScreenParaBaseDlg* page : Pages())
        page->SetScreen(screen);
    for (CLedScreenParaBaseDlg* page : Pages())
        page->LoadScreen();
    // The page may have lost its tab meanwhile: with the GPRS page in front, choosing a screen
    // that uses the network removes it, and the tab current by then stays.
    if (active && m_tabs->indexOf(active) >= 0)
        m_tabs->setCurrentWidget(active);
    // Called directly because no tab change is reported when the same tab stays in front, yet the
    // new screen's series can call for another button caption.
    OnTabSelChange();
}

int CLedScreenParaSettingDlg::ControlRangeTextId(int model, int commMode)
{
    // The catalogue's control-range column; a model it does not list shows none.
    const tagCardModel* row = FindCardModel(model);
    if (!row)
        return 0;
    // For model 9 the range depends on the communication mode as well; in the other modes it takes
    // the catalogue's text like the rest. A result of 0 stands for no text.
    if (model == 9 && commMode == COMM_MODE_NETWORK)
        return TextId::kControlRangeModel9Net;
    return row->nControlRangeTextId;
}

// The text follows m_pScreen and not the argument, so the label describes the selected screen
// whichever one a page passes.
void CLedScreenParaSettingDlg::ShowCardPerformance(CLedScreenObj*)
{
    const int id = m_pScreen ? ControlRangeTextId(m_pScreen->m_nCardModel, m_pScreen->m_nCommMode) : 0;
    m_capability->setText(id ? LoadStr(id) : QString());
}

void CLedScreenParaSettingDlg::UpdateCommTab(CLedScreenObj* screen)
{
    if (!screen)
        return;
    // Removing and inserting tabs can change the current one several times; the caption is updated
    // once at the end instead.
    const QSignalBlocker block(m_tabs);
    for (QWidget* page :
         {static_cast<QWidget*>(m_gprs), static_cast<QWidget*>(m_net), static_cast<QWidget*>(m_netServer)}) {
        const int i = m_tabs->indexOf(page);
        if (i >= 0)
            m_tabs->removeTab(i);
        // Taking out a tab does not delete its page, so the page is hidden and can be inserted
        // again later.
        page->hide();
    }
    // With the three fixed tabs left, position 2 puts the communication page between the read-back
    // and scan tabs. A mode without a page of its own leaves just those three.
    switch (screen->m_nCommMode) {
    case COMM_MODE_GPRS_MAPPING: m_tabs->insertTab(2, m_gprs, LoadStr(TextId::kGprsTab)); break;
    case COMM_MODE_NETWORK: m_tabs->insertTab(2, m_net, LoadStr(TextId::kNetworkTab)); break;
    case COMM_MODE_NET_SERVER: m_tabs->insertTab(2, m_netServer, LoadStr(TextId::kNetServerTab)); break;
    default: break;
    }
    m_tabs->setCurrentWidget(m_display);
    OnTabSelChange();
}

void CLedScreenParaSettingDlg::RenameCurrentScreenItem(const QString& text)
{
    if (QTreeWidgetItem* item = m_tree->currentItem())
        item->setText(0, text);
}

// Sets the caption of the load button to what a press will send. The test on series 1 and 2
// matches the one in SendScanOrParams; if one changes, the other has to follow.
void CLedScreenParaSettingDlg::OnTabSelChange()
{
    // The scan tab is found by its page, wherever the communication tab put it.
    const bool scan = m_tabs->currentWidget() == m_scan && m_pScreen &&
                      (m_pScreen->m_nCardSeries == 1 || m_pScreen->m_nCardSeries == 2);
    SetTextId(m_load, scan ? TextId::kLoadScanCaption : TextId::kLoadParamsCaption);
}

void CLedScreenParaSettingDlg::StartCommand(std::unique_ptr<CLedCmdObj> cmd)
{
    // Every command of the dialog or its pages says how it ended, naming its screen: the
    // main window's status bar shows only its own current screen.
    if (CLedCmdObj* c = cmd.get()) {
        m_status->clear();
        c->SetFinishedHandler([this, c](int result) {
            // A result of 0 is shown in red; other results go back to the normal colour.
            m_status->setStyleSheet(result ? QString() : QStringLiteral("color: red;"));
            m_status->setText(CommandOutcomeText(*c, result));
        });
    }
    CLedCommandDialog::StartCommand(std::move(cmd));
}

void CLedScreenParaSettingDlg::SendScanOrParams(CLedScreenObj* screen, bool scan)
{
    if (!screen)
        return;
    // A scan request for another series goes on to the full parameters: with series 3 the user is
    // asked first and CMD_SET_PARA is sent, even from the scan tab.
    if (scan && (screen->m_nCardSeries == 1 || screen->m_nCardSeries == 2)) {
        StartCommand(
            std::make_unique<CLedSetScanModeCmdObj>(screen, CMD_SET_SCAN_MODE, TextId::kScanModeLoading,
                                                    TextId::kScanModeLoaded, TextId::kScanModeLoadFailed));
        return;
    }
    if (!Confirm(this, LoadStr(TextId::kResetParaConfirm)))
        return;
    StartCommand(std::make_unique<CLedSetParaCmdObj>(screen, CMD_SET_PARA, TextId::kSetParamsSending,
                                                     TextId::kSetParamsOk, TextId::kSetParamsFailed));
}

void CLedScreenParaSettingDlg::OnLoadParams()
{
    CLedScreenObj* screen = ScreenOfItem(m_tree->currentItem());
    if (!screen)
        return;
    SendScanOrParams(screen, m_tabs->currentWidget() == m_scan);
}

// Applies the preset to the screen and remembers the choice, but sends nothing to the card;
// OnQuickLoadScan does that.
void CLedScreenParaSettingDlg::OnQuickScanSelChange(int choice)
{
    CLedScreenObj* screen = ScreenOfItem(m_tree->currentItem());
    if (!screen)
        return;
    const auto [group, mode] = QuickScanPreset(choice);
    CScanModeFile::ApplyScanMode(*screen, group, mode);
    screen->m_nQuickScan = choice;
    // The preset changed the screen behind the scan page's controls, so the page has to load
    // again, provided it is showing this screen.
    if (screen == m_pScreen)
        m_scan->LoadScreen();
}

void CLedScreenParaSettingDlg::OnQuickLoadScan()
{
    CLedScreenObj* screen = ScreenOfItem(m_tree->currentItem());
    if (!screen)
        return;
    // The choice shown, or the selected screen's own when the list shows none.
    int choice = m_quickCombo->currentIndex();
    // The list gives -1 when it shows no item. A stored choice of 7, say, is then used as it is
    // and ends in the preset 0 and 0; without a selected screen the first preset is taken.
    if (choice < 0)
        choice = m_pScreen ? m_pScreen->m_nQuickScan : 0;
    const auto [group, mode] = QuickScanPreset(choice);
    // The preset is applied again before sending, so the card gets what the list shows even if the
    // scan settings were edited since. The remembered choice is not written here.
    CScanModeFile::ApplyScanMode(*screen, group, mode);
    SendScanOrParams(screen, true);
    if (screen == m_pScreen)
        m_scan->LoadScreen();
}

// Adds a screen made from a template to the list and returns 0, or -1 without a list. It makes no
// tree item, selects nothing and does not mark the document as modified.
int CLedScreenParaSettingDlg::AddScreen(const QString& name, const CLedScreenObj& tmpl)
{
    if (!m_pScreenList)
        return -1;
    auto* screen = new CLedScreenObj(name, tmpl);
    // Counted before the screen is added, hence the one on top: with three screens in the list the
    // new one gets number 4 and the terminal id QV-GP000004.
    const int number = m_pScreenList->GetCount() + 1;
    screen->m_nScreenNo = number;
    screen->m_strTerminalId = QString::asprintf("QV-GP%06d", number);
    CCardSizeLimits::ClampSize(screen->m_nCardModel, screen->m_nColorType, screen->m_nWidth,
                               screen->m_nHeight);
    CScanModeFile::LoadScanInfo(*screen);
    screen->AddNewProgram();
    m_pScreenList->AddHead(screen);
    return 0;
}

void CLedScreenParaSettingDlg::OnAddScreen()
{
    if (!m_pScreenList)
        return;
    const int number = m_pScreenList->GetCount() + 1;
    // The name is the number followed directly by a text in the current language.
    const QString name = QStringLiteral("%1%2").arg(number).arg(LoadStr(TextId::kScreenNameSuffixText));
    // 480 by 64 is the size asked for; the limits of the new screen's model and colour type are
    // applied to it below.
    auto* screen = new CLedScreenObj(name, 480, 64);
    screen->m_nScreenNo = number;
    screen->m_strTerminalId = QString::asprintf("QV-GP%06d", number);
    CCardSizeLimits::ClampSize(screen->m_nCardModel, screen->m_nColorType, screen->m_nWidth,
                               screen->m_nHeight);
    CScanModeFile::LoadScanInfo(*screen);
    screen->AddNewProgram();
    // The screen has to be in the list before its item becomes current: that selection looks it up
    // there by id and would otherwise find nothing to show.
    m_pScreenList->AddHead(screen);
    QTreeWidgetItem* item = AddTreeItem(screen);
    m_tree->setCurrentItem(item);
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    MarkDocumentModified();
}

// Commands are made with a pointer to their screen, so both the dialog's own and those of the
// automatic scan have to go before the screen does.
void CLedScreenParaSettingDlg::DropCommandsOf(int screenId)
{
    DeleteCommandsOf(screenId);
    m_scan->AutoScan()->DropScreen(screenId);
}

void CLedScreenParaSettingDlg::OnDeleteScreen()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // The last screen cannot be deleted, so the tree keeps at least one item.
    if (!item || m_tree->topLevelItemCount() <= 1 || !m_pScreenList)
        return;
    if (!Confirm(this, LoadStr(TextId::kConfirmDeleteScreen) + item->text(0) + QLatin1Char('!')))
        return;
    CLedScreenObj* screen = ScreenOfItem(item);
    if (!screen)
        return;
    // Only the screen being shown is held by the pages. The automatic scan is stopped while its
    // screen still exists, and then the pages let go of the pointer.
    if (screen == m_pScreen) {
        if (m_scan->IsAutoScanRunning())
            m_scan->AutoScan()->Stop();
        for (CLedScreenParaBaseDlg* page : Pages())
            page->SetScreen(nullptr);
        m_pScreen = nullptr;
    }
    DropCommandsOf(screen->GetScreenId());
    {
        // Deleting the current item makes the tree choose another and report it. That is held back
        // until the screen has left the list, and the new selection is then handled below.
        const QSignalBlocker block(m_tree);
        delete item;
    }
    m_pScreenList->Delete(screen);
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    MarkDocumentModified();
    if (QTreeWidgetItem* next = m_tree->currentItem()) {
        // The tree chose this item while its signals were blocked, so the pages are told directly.
        // In the next branch the signals work again and setting the item is enough.
        OnTreeSelChanged(next);
    } else if (m_tree->topLevelItemCount() > 0) {
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    } else if (m_pDocument) {
        SelectScreen(&m_pDocument->m_screenDefault);
    }
}

void CLedScreenParaSettingDlg::OnSetDefault()
{
    // The default screen can itself be the selected one; copying it onto itself is left out.
    if (m_pScreen && m_pDocument && m_pScreen != &m_pDocument->m_screenDefault)
        m_pDocument->m_screenDefault.CopySettingsFrom(*m_pScreen);
}

void CLedScreenParaSettingDlg::OnReadBackApplied()
{
    if (!m_pScreen)
        return;
    // The read-back wrote into the screen without going through these controls. The communication
    // mode may have changed with it, so the tab is chosen anew, which also brings the display page
    // to the front.
    m_display->LoadScreen();
    m_scan->LoadScreen();
    UpdateCommTab(m_pScreen);
}

// The scan and read-back pages have work of their own that the base's answer does not cover, so
// each is asked as well.
bool CLedScreenParaSettingDlg::IsBusy() const
{
    return CLedCommandDialog::IsBusy() || m_scan->IsAutoScanRunning() || m_scan->IsCommandRunning() ||
           m_read->IsBusy();
}

void CLedScreenParaSettingDlg::OnCloseRefused()
{
    // The colour is set again because a command that succeeded before has reset it to normal.
    m_status->setStyleSheet(QStringLiteral("color: red;"));
    m_status->setText(LoadStr(TextId::kCommandRunning));
}

/*
 * Lets the user pick a screen and a drive and has a worker thread write that screen's data file
 * there. Opening fills the tree and the drive list; the current tree item then decides the summary
 * and whether saving is possible. OnSave checks the input, builds the command and starts the
 * thread, a timer polls the screen's progress counters meanwhile, and OnSaveEnded collects the
 * result on the interface thread. The thread pointer doubles as the busy state, so it has to
 * change before the buttons are refreshed.
 */
#include "cardsettings/LedSaveDataDlg.h"

#include "cardsettings/LedScreenGridDlg.h"
#include "cardsettings/LedUsbCardTypes.h"
#include "cardsettings/LedUsbDrives.h"
#include "comm/commands/LedDataCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "forms/MessageService.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "model/ScanModeFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kColon = QStringLiteral("：");
const QString kGap = QStringLiteral("     ");

// The text of a value's list entry; empty for a value outside the list.
QString Pick(int value, const QStringList& texts)
{
    return (value >= 0 && value < texts.size()) ? texts.at(value) : QString();
}

QString Labelled(int textId, const QString& value)
{
    return LoadStr(textId) + kColon + value + kGap;
}

} // namespace

// Builds the widgets and connections only. The lists stay empty until OnInitDialog, because the
// opener sets m_pScreenList after construction.
CLedSaveDataDlg::CLedSaveDataDlg(QWidget* parent) : CLedCommandDialog(parent)
{
    setObjectName(QStringLiteral("usbSaveDataDlg"));
    SetCaptionId(TextId::kUsbSaveCaption);
    // The clock field starts at the time the dialog is made and no timer here moves it on, so a
    // save passes the time the field shows, not the time of the click.
    m_timeClock = COleDateTime::GetCurrentTime();

    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("screenTree"));
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(false);
    m_pTree->setMinimumWidth(140);
    m_pTree->setMaximumWidth(220);

    auto* summary = new QVBoxLayout;
    for (QLabel*& label : m_apSummary) {
        label = new QLabel(this);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        summary->addWidget(label);
    }
    summary->addStretch(1);

    m_pDrive = new QComboBox(this);
    m_pDrive->setObjectName(QStringLiteral("drive"));
    m_pDrive->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pRefresh = new QPushButton(this);
    m_pRefresh->setObjectName(QStringLiteral("refreshDrives"));
    m_pRefresh->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    SetTextId(m_pRefresh, TextId::kUsbRefreshDrives);
    m_pRefresh->setAutoDefault(false);
    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(m_pDrive, 1);
    driveRow->addWidget(m_pRefresh);

    m_pModifyParams = new QCheckBox(this);
    m_pModifyParams->setObjectName(QStringLiteral("modifyParams"));
    SetTextId(m_pModifyParams, TextId::kUsbModifyParams);
    m_pSetClock = new QCheckBox(this);
    m_pSetClock->setObjectName(QStringLiteral("setClock"));
    SetTextId(m_pSetClock, TextId::kCmdTimeSync);
    m_pClock = new QDateTimeEdit(this);
    m_pClock->setObjectName(QStringLiteral("clock"));
    m_pClock->setDisplayFormat(QStringLiteral("yyyy-M-d HH:mm:ss"));
    m_pClock->setCalendarPopup(true);
    auto* clockRow = new QHBoxLayout;
    clockRow->addWidget(m_pSetClock);
    clockRow->addWidget(m_pClock, 1);

    auto* driveLabel = new QLabel(this);
    SetTextId(driveLabel, TextId::kUsbDriveLabel);
    auto* form = new QFormLayout;
    form->addRow(driveLabel, driveRow);
    form->addRow(m_pModifyParams);
    form->addRow(clockRow);

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pProgress->setTextVisible(false);
    m_pProgress->hide();
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setWordWrap(true);

    auto* right = new QVBoxLayout;
    right->addLayout(summary, 1);
    right->addLayout(form);
    right->addWidget(m_pProgress);
    right->addWidget(m_pStatus);
    auto* body = new QHBoxLayout;
    body->addWidget(m_pTree);
    body->addLayout(right, 1);

    m_pSave = new QPushButton(this);
    m_pSave->setObjectName(QStringLiteral("save"));
    SetTextId(m_pSave, TextId::kSaveButton);
    m_pSave->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    m_pSave->setDefault(true);
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    SetTextId(m_pCancel, TextId::kButtonCancel);
    m_pCancel->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    m_pCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pSave);
    buttons->addWidget(m_pCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(640, 360);

    m_pProgressTimer = new QTimer(this);
    m_pProgressTimer->setInterval(100);
    connect(m_pProgressTimer, &QTimer::timeout, this, &CLedSaveDataDlg::ShowProgress);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { ShowScreenSummary(); });
    connect(m_pRefresh, &QPushButton::clicked, this, &CLedSaveDataDlg::FillDriveList);
    connect(m_pSave, &QPushButton::clicked, this, &CLedSaveDataDlg::OnSave);
    connect(m_pCancel, &QPushButton::clicked, this, &CLedCommandDialog::reject);
}

CLedSaveDataDlg::~CLedSaveDataDlg()
{
    // The dialog refuses to close while saving; a destruction from outside still waits for
    // the worker, which uses the command.
    if (m_pSaveThread) {
        m_pSaveThread->wait();
        // Deleted directly, since OnSaveEnded can no longer run once its receiver is being
        // destroyed.
        delete m_pSaveThread;
    }
}

bool CLedSaveDataDlg::OnInitDialog()
{
    CLedCommandDialog::OnInitDialog();
    FillUsbScreenTree();
    FillDriveList();
    // The tree was filled with its signals blocked, so the summary for the item it selected has to
    // be asked for here.
    ShowScreenSummary();
    UpdateButtons();
    return true;
}

void CLedSaveDataDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Check(m_pModifyParams, m_bModifyParams);
    dx.Check(m_pSetClock, m_bSetClock);
    dx.DateTime(m_pClock, m_timeClock);
}

// Rebuilds the tree with the preselected screen current, or the first entry when that screen is
// absent or not USB capable. Without a screen list the tree ends up empty.
void CLedSaveDataDlg::FillUsbScreenTree()
{
    // clear() and setCurrentItem() would otherwise fire currentItemChanged and refresh the summary
    // from a half-built tree.
    const QSignalBlocker block(m_pTree);
    m_pTree->clear();
    if (!m_pScreenList)
        return;
    // Every screen is numbered, listed or not.
    CLedScreenGridDlg::NumberScreens(*m_pScreenList);
    const QIcon icon = QIcon::fromTheme(QStringLiteral("video-display"));
    // Counts down, so the last screen of the list stands at the top: three capable screens appear
    // in the order 2, 1, 0.
    for (int i = m_pScreenList->GetCount() - 1; i >= 0; --i) {
        CLedScreenObj* screen = m_pScreenList->GetAt(i);
        if (!CLedUsbCardTypes::IsUsbCapable(screen->m_nCardModel, screen->m_nCardSeries))
            continue;
        auto* item = new QTreeWidgetItem(m_pTree, {screen->m_strName});
        item->setIcon(0, icon);
        // Keeps the id and not the pointer, so a screen that has left the list is looked up as
        // null instead of being followed.
        item->setData(0, Qt::UserRole, screen->GetScreenId());
        if (screen == m_pPreselect)
            m_pTree->setCurrentItem(item);
    }
    if (!m_pTree->currentItem() && m_pTree->topLevelItemCount() > 0)
        m_pTree->setCurrentItem(m_pTree->topLevelItem(0));
}

void CLedSaveDataDlg::FillDriveList()
{
    // Read before clear() empties it. This is the displayed form with native separators, which is
    // what findText compares below.
    const QString previous = m_pDrive->currentText();
    m_pDrive->clear();
    for (const QString& drive : CLedUsbDrives::List())
        m_pDrive->addItem(QDir::toNativeSeparators(drive), drive);
    // A refresh keeps the drive that was chosen while it is still there.
    const int keep = m_pDrive->findText(previous);
    // With the old drive now at position 1, keep is 1; when it is gone, findText gives -1 and the
    // first drive is taken. An empty list leaves count() at 0, which OnSave reports.
    m_pDrive->setCurrentIndex(keep >= 0 ? keep : 0);
}

// Returns exactly four lines, in the order the four labels show them. A code outside its list
// leaves an empty value after the label instead of failing.
QStringList CLedSaveDataDlg::SummaryTexts(const CLedScreenObj& s)
{
    QStringList lines;
    // The two-argument arg() fills %1 and %2 in one pass and the second call fills %3, so a width
    // of 128 reads as the label, the colon and 128.
    lines << Labelled(TextId::kCardModelLabel, CLedUsbCardTypes::NameOfModel(s.m_nCardModel)) +
                 Labelled(TextId::kScreenType, Pick(s.m_nColorType, {LoadStr(TextId::kSingleColor),
                                                                     LoadStr(TextId::kDualColor)})) +
                 QStringLiteral("%1%2%3").arg(LoadStr(TextId::kScreenWidth), kColon).arg(s.m_nWidth) + kGap +
                 QStringLiteral("%1%2%3").arg(LoadStr(TextId::kScreenHeight), kColon).arg(s.m_nHeight) +
                 kGap +
                 Labelled(TextId::kOePolarityLabel,
                          Pick(s.m_nOePolarity, {LoadStr(TextId::kOeLow), LoadStr(TextId::kOeHigh)})) +
                 Labelled(TextId::kDataPolarityLabel,
                          Pick(s.m_nDataPolarity,
                               {LoadStr(TextId::kPolarityNegative), LoadStr(TextId::kPolarityPositive)}));
    // The module type is the position in this list: 1 reads 1/8 and 5 reads the custom scan text,
    // so the order of the entries must not change.
    const QString module =
        Pick(s.m_nModuleType, {QStringLiteral("1/16"), QStringLiteral("1/8"), QStringLiteral("1/4"),
                               QStringLiteral("1/2"), QStringLiteral("1/1"), LoadStr(TextId::kCustomScan)});
    const QString mode = (s.m_nModuleType >= 0 && s.m_nModuleType <= CScanModeFile::kCustomGroup)
                             ? CScanModeFile::ModeName(s.m_nModuleType, s.m_nScanMode)
                             : QString();
    lines << module + kColon + QStringLiteral("   ") + mode;
    lines << (s.m_nBrightnessMode != 0 ? QStringLiteral("%1%2%3")
                                             .arg(LoadStr(TextId::kUsbSummaryManual), kColon)
                                             .arg(s.m_nBrightnessFixed)
                                       : LoadStr(TextId::kUsbSummaryTimed));
    const int groups[3][2] = {{TextId::kUsbSummaryGroup1On, TextId::kUsbSummaryGroup1Off},
                              {TextId::kUsbSummaryGroup2On, TextId::kUsbSummaryGroup2Off},
                              {TextId::kUsbSummaryGroup3On, TextId::kUsbSummaryGroup3Off}};
    QString power;
    for (int i = 0; i < 3; ++i)
        power += LoadStr(groups[i][s.m_powerTimers[i].bEnabled ? 0 : 1]);
    lines << power;
    return lines;
}

void CLedSaveDataDlg::ShowScreenSummary()
{
    // The summary follows the selection; without a screen the lines stay as they are.
    const CLedScreenObj* screen = SelectedScreen();
    if (screen) {
        const QStringList lines = SummaryTexts(*screen);
        for (int i = 0; i < 4; ++i)
            m_apSummary[i]->setText(lines.value(i));
    }
    UpdateButtons();
}

// Searches by id; the first match wins, and null means no list or no such screen. Callers look the
// screen up anew each time and must check for null.
CLedScreenObj* CLedSaveDataDlg::ScreenById(int id) const
{
    if (!m_pScreenList)
        return nullptr;
    for (int i = 0; i < m_pScreenList->GetCount(); ++i) {
        if (m_pScreenList->GetAt(i)->GetScreenId() == id)
            return m_pScreenList->GetAt(i);
    }
    return nullptr;
}

CLedScreenObj* CLedSaveDataDlg::SelectedScreen() const
{
    const QTreeWidgetItem* item = m_pTree->currentItem();
    return item ? ScreenById(item->data(0, Qt::UserRole).toInt()) : nullptr;
}

// Both the button and Enter lead here, so a running save is refused by the pointer test and not
// only by the disabled button. Every early return leaves the thread, the command and the last
// result as they were.
void CLedSaveDataDlg::OnSave()
{
    if (m_pSaveThread || !UpdateData(true))
        return;
    if (m_pDrive->count() == 0) {
        Messages::TellLater(this, LoadStr(TextId::kUsbNoDrive));
        return;
    }
    m_strDrive = m_pDrive->currentData().toString();
    m_pScreen = SelectedScreen();
    if (!m_pScreen)
        return;
    // The worker shows no message: programs the data file cannot carry are told here, before
    // anything is written (the data command refuses them too).
    if (m_pScreen->HasEmptyProgram()) {
        Messages::TellLater(
            this, LoadStr(TextId::kEmptyProgramsUnder).replace(QStringLiteral("%s"), m_pScreen->m_strName),
            Messages::Icon::Warning);
        return;
    }
    if (m_pScreen->FindOverlappingPrograms()) {
        Messages::TellLater(this, LoadStr(TextId::kOverlappingAreas) + m_pScreen->m_strOverlapPrograms,
                            Messages::Icon::Warning);
        return;
    }

    // Made here, on the interface thread: the command compiles its own copy of the screen.
    m_pCmd = std::make_unique<CLedDataCmdObj>(m_pScreen, CMD_DATA, TextId::kUsbSaving, TextId::kUsbSaved,
                                              TextId::kUsbSaveFailed);
    // Remembered apart from m_pScreen and m_strDrive, so progress and the final message still
    // refer to this save if those members change.
    m_nSavingScreenId = m_pScreen->GetScreenId();
    m_strSavingDrive = m_strDrive;
    // 0 counts as failed, so the outcome is a failure unless the worker writes 1.
    m_nSaveResult = 0;
    CLedDataCmdObj* cmd = m_pCmd.get();
    const QString drive = m_strDrive;
    const COleDateTime time = m_timeClock;
    const int setParams = m_bModifyParams ? 1 : 0;
    const int timeSync = m_bSetClock ? 1 : 0;
    int* result = &m_nSaveResult;
    // The closure holds bare pointers to the command and to m_nSaveResult. Both stay valid because
    // OnSaveEnded and the destructor wait for the thread before either goes away.
    m_pSaveThread = QThread::create([cmd, drive, time, setParams, timeSync, result] {
        *result = cmd->SaveToUsbDisk(drive, time, setParams, timeSync);
    });
    // Connected before start() so that a very short save cannot end unnoticed. The dialog lives on
    // the interface thread, so the slot runs there through the event loop.
    connect(m_pSaveThread, &QThread::finished, this, &CLedSaveDataDlg::OnSaveEnded);

    m_pStatus->setStyleSheet(QString());
    m_pStatus->setText(LoadStr(TextId::kUsbSaving));
    m_pProgress->setRange(0, 0); // busy until the file's bytes are counted
    m_pProgress->show();
    m_pProgressTimer->start();
    UpdateButtons();
    m_pSaveThread->start();
}

// Called by the timer while the worker counts up. Until total is above 0 the bar stays in its busy
// form; with 500 of 2000 counted, the range becomes 0 to 2000 and the value 500.
void CLedSaveDataDlg::ShowProgress()
{
    const CLedScreenObj* screen = ScreenById(m_nSavingScreenId);
    if (!screen)
        return;
    const int total = screen->m_nProgressTotal.load();
    if (total > 0) {
        m_pProgress->setRange(0, total);
        // Held to total, because setValue() ignores a value outside the range.
        m_pProgress->setValue(std::min(screen->m_nProgressCount.load(), total));
    }
}

void CLedSaveDataDlg::OnSaveEnded()
{
    // finished is emitted shortly before the thread has really ended, and destroying a running
    // QThread aborts the program. The wait also makes m_nSaveResult readable without a lock.
    m_pSaveThread->wait();
    m_pSaveThread->deleteLater();
    // Cleared before UpdateButtons and the signal below, as IsBusy tests this pointer.
    m_pSaveThread = nullptr;
    m_pProgressTimer->stop();
    m_pProgress->hide();
    m_pCmd.reset();
    m_nLastResult = m_nSaveResult;
    const CLedScreenObj* screen = ScreenById(m_nSavingScreenId);
    if (m_nLastResult == 1) {
        // The command's own text, with the size it wrote.
        m_pStatus->setStyleSheet(QString());
        m_pStatus->setText(screen ? screen->GetStatus() : LoadStr(TextId::kUsbSaved));
    } else {
        const QString text = LoadStr(TextId::kUsbSaveFailed) + QStringLiteral("\n") +
                             QDir::toNativeSeparators(m_strSavingDrive);
        m_pStatus->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        m_pStatus->setText(text);
        Messages::TellLater(this, text, Messages::Icon::Warning);
    }
    UpdateButtons();
    // Comes last, so a receiver finds the thread pointer cleared and LastResult() already set.
    emit SaveFinished(m_nLastResult);
}

// The drive, check boxes and clock stay usable during a save because the worker holds copies. Call
// this after each change of the thread pointer or the selection.
void CLedSaveDataDlg::UpdateButtons()
{
    const bool saving = IsBusy();
    m_pSave->setEnabled(!saving && SelectedScreen() != nullptr);
    m_pCancel->setEnabled(!saving);
    m_pRefresh->setEnabled(!saving);
    m_pTree->setEnabled(!saving);
}

void CLedSaveDataDlg::OnOK()
{
    OnSave();
}

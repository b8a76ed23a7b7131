/*
 * Edits a screen's signal options and scan mode, and tries modes on the card one after another.
 * The option boxes and group buttons are bound to the screen's fields, while the mode list is
 * filled by hand; choices of group and mode both go through ApplyChoice into the screen. An
 * auto-scan sends the modes of one group at an interval, with list and groups locked until its
 * finish is reported. While the custom-mode dialog is open, m_trialFrom holds the page's own
 * choice, because the screen may then carry a mode on trial; it is the choice restored when the
 * dialog closes without saving.
 */
#include "cardsettings/screenpara/LedScreenScanmode.h"

#include "cardsettings/LedAutoScan.h"
#include "cardsettings/LedCustomScanModeDlg.h"
#include "cardsettings/LedNetPageHooks.h"
#include "cardsettings/screenpara/LedScreenParaHost.h"
#include "comm/commands/LedSetScanModeCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/FieldBinder.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "model/ScanModeFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

CLedScreenScanmode::CLedScreenScanmode(QWidget* parent)
    : CLedScreenParaBaseDlg(parent), m_autoScan(std::make_unique<CLedAutoScan>())
{
    setObjectName(QStringLiteral("scanPage"));
    connect(m_autoScan.get(), &CLedAutoScan::ModeSent, this, [this](int mode) {
        // The object exists before the page is built, so the list may still be missing.
        if (m_modes) {
            // The list only follows the run. Without the blocker each mode tried would be written
            // to the screen through OnModeSelChange; OnAutoScanFinished takes over just the last
            // one.
            const QSignalBlocker block(m_modes);
            m_modes->setCurrentRow(mode);
        }
    });
    connect(m_autoScan.get(), &CLedAutoScan::Finished, this, [this](int last) { OnAutoScanFinished(last); });
}

CLedScreenScanmode::~CLedScreenScanmode() = default;

void CLedScreenScanmode::BuildPage(QWidget* body)
{
    auto* v = new QVBoxLayout(body);
    auto* options = new QGridLayout;
    auto combo = [&](const char* name, int label, int row, int column) {
        auto* g = new QGroupBox(body);
        SetTextId(g, label);
        auto* c = new QComboBox(g);
        c->setObjectName(QLatin1String(name));
        (new QVBoxLayout(g))->addWidget(c);
        options->addWidget(g, row, column);
        return c;
    };
    QComboBox* rowOrder = combo("rowOrder", TextId::kRowOrderLabel, 0, 0);
    QComboBox* dotClock = combo("dotClock", TextId::kDotClockLabel, 0, 1);
    QComboBox* colorSwap = combo("colorSwap", TextId::kMatrixLabel, 0, 2);
    QComboBox* blanking = combo("lineBlanking", TextId::kBlankingLabel, 1, 0);
    QComboBox* dataType = combo("dataType", TextId::kDataTypeLabel, 1, 1);
    QComboBox* decoder = combo("decoder138", TextId::kDecoderLabel, 1, 2);
    v->addLayout(options);

    auto* scan = new QGroupBox(body);
    scan->setObjectName(QStringLiteral("scanSettings"));
    SetTextId(scan, TextId::kScanSettingsGroup);
    auto* sv = new QVBoxLayout(scan);
    auto* radios = new QHBoxLayout;
    m_groups = new QButtonGroup(body);
    // The position here becomes the button's id and is the group number stored in m_nModuleType,
    // so the order is fixed: id 0 is the 1/16 group, id 2 the 1/4 group, id 5 the custom one.
    const int ids[] = {TextId::kScan16, TextId::kScan8,      TextId::kScan4,
                       TextId::kScan2,  TextId::kScanStatic, TextId::kScanCustomGroup};
    for (int i = 0; i < 6; ++i) {
        auto* r = new QRadioButton(scan);
        r->setObjectName(QStringLiteral("group%1").arg(i));
        SetTextId(r, ids[i]);
        m_groups->addButton(r, i);
        radios->addWidget(r);
    }
    sv->addLayout(radios);
    m_modes = new QListWidget(scan);
    m_modes->setObjectName(QStringLiteral("modeList"));
    sv->addWidget(m_modes, 1);
    auto* remark = new QHBoxLayout;
    auto* remarkLabel = new QLabel(scan);
    SetTextId(remarkLabel, TextId::kRemarkLabel);
    m_remark = new QLineEdit(scan);
    m_remark->setObjectName(QStringLiteral("remark"));
    m_remark->setReadOnly(true);
    m_remark->setStyleSheet(QStringLiteral("color: blue;"));
    remark->addWidget(remarkLabel);
    remark->addWidget(m_remark, 1);
    sv->addLayout(remark);
    v->addWidget(scan, 1);

    auto* autoGroup = new QGroupBox(body);
    SetTextId(autoGroup, TextId::kAutoScanGroup);
    auto* ah = new QHBoxLayout(autoGroup);
    auto* intervalLabel = new QLabel(autoGroup);
    SetTextId(intervalLabel, TextId::kIntervalLabel);
    m_interval = new QSpinBox(autoGroup);
    m_interval->setObjectName(QStringLiteral("interval"));
    // In seconds, with the same range as the binding below; OnAutoScan multiplies it by 1000.
    m_interval->setRange(0, 100);
    m_auto = new QPushButton(autoGroup);
    m_auto->setObjectName(QStringLiteral("autoScan"));
    SetTextId(m_auto, TextId::kStart);
    m_custom = new QPushButton(autoGroup);
    m_custom->setObjectName(QStringLiteral("customScan"));
    SetTextId(m_custom, TextId::kCustomScan);
    auto* load = new QPushButton(autoGroup);
    load->setObjectName(QStringLiteral("manualLoadScan"));
    SetTextId(load, TextId::kManualLoadScan);
    load->hide();
    ah->addWidget(intervalLabel);
    ah->addWidget(m_interval);
    ah->addWidget(new QLabel(QStringLiteral("(S)"), autoGroup));
    ah->addWidget(m_auto);
    ah->addStretch();
    ah->addWidget(m_custom);
    ah->addWidget(load);
    v->addWidget(autoGroup);

    // The signal options: each item's data is its position, the value the screen keeps.
    rowOrder->addItem(QStringLiteral("+1"));
    rowOrder->addItem(LoadStr(TextId::kRowOrderNormal));
    rowOrder->addItem(QStringLiteral("-1"));
    colorSwap->addItems({QStringLiteral("R+G"), QStringLiteral("G+R")});
    dotClock->addItems({QStringLiteral("12.5M"), QStringLiteral("10M"), QStringLiteral("6.6M"),
                        QStringLiteral("5M"), QStringLiteral("4M"), QStringLiteral("3.3M"),
                        QStringLiteral("2.8M"), QStringLiteral("2.5M")});
    SetItemTextIds(blanking, {TextId::kBlankNormal, TextId::kBlankLong, TextId::kBlankExtraLong});
    decoder->addItems({QStringLiteral("YES"), QStringLiteral("NO")});
    SetItemTextIds(dataType, {TextId::kDataTypeNormal, TextId::kDataTypeMirror});

    CFieldBinder& b = Binder();
    const auto screen = ScreenOf();
    const ShownInstead<int> blank{[](const int&) { return QString(); }};
    // The table holds pointers to int members, m_bColorSwap among them, so one loop can bind all
    // five boxes. The data type is bound apart because its change has a follow-up.
    const std::pair<QComboBox*, int CLedScreenObj::*> signalOptions[] = {
        {rowOrder, &CLedScreenObj::m_nRowOrder},
        {dotClock, &CLedScreenObj::m_nDotClock},
        {colorSwap, &CLedScreenObj::m_bColorSwap},
        {blanking, &CLedScreenObj::m_nLineBlanking},
        {decoder, &CLedScreenObj::m_nDecoder138}};
    for (const auto& [c, member] : signalOptions) {
        // Has to come after the items are added, since it gives the existing ones their numbers.
        CFieldBinder::NumberItems(c);
        b.Combo(c, FieldMember(screen, member), blank);
    }
    // A change of the data type shows the mode's remark again.
    CFieldBinder::NumberItems(dataType);
    b.Combo(dataType, FieldMember(screen, &CLedScreenObj::m_nDataType), blank).Then([this] {
        if (QListWidgetItem* item = m_modes->currentItem())
            m_remark->setText(item->text());
    });
    // Choosing a group (again) starts it at its first mode.
    b.Radio(m_groups, FieldMember(screen, &CLedScreenObj::m_nModuleType)).Then([this] {
        OnScanGroup(m_groups->checkedId());
    });
    b.Int(m_interval, FieldMember([this] { return &m_nInterval; }), 0, 100);

    connect(m_modes, &QListWidget::currentRowChanged, this, [this](int row) { OnModeSelChange(row); });
    connect(m_auto, &QPushButton::clicked, this, [this] { OnAutoScan(); });
    connect(m_custom, &QPushButton::clicked, this, [this] { OnCustomScan(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoadScan(); });
}

// Called for a newly shown screen and after a saved custom mode. Before the page is built it does
// nothing.
void CLedScreenScanmode::LoadScreen()
{
    CLedScreenObj* s = m_pScreen;
    if (!s || !IsCreated())
        return;
    // The classic series takes no rule, so it has no custom modes.
    const bool packet = s->m_nCardSeries != 0;
    // A classic screen that already has the custom group keeps this button enabled, so its current
    // choice is not greyed out, while the custom-mode button stays off for it.
    m_groups->button(CScanModeFile::kCustomGroup)
        ->setEnabled(packet || s->m_nModuleType == CScanModeFile::kCustomGroup);
    m_custom->setEnabled(packet);
    // What the page shows now is its choice, a custom trial or not.
    if (m_trialFrom)
        m_trialFrom = std::pair{s->m_nModuleType, s->m_nScanMode};
    Binder().Load();
    // The list is not bound to a field, so loading the binder does not fill it.
    FillModeList(s->m_nModuleType, s->m_nScanMode);
}

// The group the list shows. During a trial the screen's own group may be the dialog's and would
// not match the list. Needs a screen when no trial is open.
int CLedScreenScanmode::PageGroup() const
{
    return m_trialFrom ? m_trialFrom->first : m_pScreen->m_nModuleType;
}

// Moves the return point along with the screen while a trial is open. Opened at (0, 3) and then
// set to group 1, mode 2 on the page, the screen goes back to (1, 2) when the dialog is cancelled,
// not to (0, 3).
void CLedScreenScanmode::ApplyChoice(int group, int mode)
{
    CScanModeFile::ApplyScanMode(*m_pScreen, group, mode);
    if (m_trialFrom)
        m_trialFrom = std::pair{group, mode};
}

void CLedScreenScanmode::FillModeList(int group, int mode)
{
    if (!m_pScreen || !IsCreated())
        return;
    // Clearing the list and setting its row both emit currentRowChanged, which would write a mode
    // into the screen while it is merely being shown.
    const QSignalBlocker block(m_modes);
    m_modes->clear();
    // The names in one reading of the files, no more than the card takes.
    const QStringList names = CScanModeFile::ModeNames(group);
    const int count = int(names.size());
    // The placeholder is a real row 0 but not a mode, which is why the checks here and in
    // OnModeSelChange compare with the number of modes and not with the rows.
    if (count == 0)
        m_modes->addItem(LoadStr(TextId::kNoDataFlow));
    m_modes->addItems(names);
    // A stored mode the list lacks shows no selection and stays as it is.
    m_modes->setCurrentRow(mode < count ? mode : -1);
    // With 10 names and a stored mode 12, no row is selected and the remark is empty. With no
    // names, mode 0 would find the placeholder, and the second condition keeps its text out of the
    // remark.
    QListWidgetItem* item = m_modes->item(mode);
    m_remark->setText(item && mode < count ? item->text() : QString());
}

void CLedScreenScanmode::OnScanGroup(int group)
{
    if (!m_pScreen)
        return;
    // Written explicitly, because refilling the list is silent and would not bring mode 0 into the
    // screen.
    ApplyChoice(group, 0);
    FillModeList(group, 0);
}

void CLedScreenScanmode::OnModeSelChange(int mode)
{
    if (!m_pScreen)
        return;
    const int group = PageGroup();
    // Turns away -1, which the list reports when no row is current, and row 0 of a group without
    // modes.
    if (mode < 0 || mode >= CScanModeFile::ModeCount(group))
        return;
    if (QListWidgetItem* item = m_modes->item(mode))
        m_remark->setText(item->text());
    ApplyChoice(group, mode);
}

void CLedScreenScanmode::OnLoadScan()
{
    // True asks for the scan mode itself, whichever tab is open.
    if (m_pScreen && m_pOwner)
        m_pOwner->SendScanOrParams(m_pScreen, true);
}

bool CLedScreenScanmode::IsAutoScanRunning() const
{
    return m_autoScan->IsRunning();
}

bool CLedScreenScanmode::IsCommandRunning() const
{
    return m_autoScan->IsCommandRunning();
}

// One button starts and stops. Stopping only asks the run to end; the caption and the locked
// controls come back in OnAutoScanFinished.
void CLedScreenScanmode::OnAutoScan()
{
    if (!m_pScreen)
        return;
    if (m_pScreen->m_nCardSeries == 0) {
        CLedNetPageHooks::ShowMessage(window(), LoadStr(TextId::kNoAutoScanClassic));
        return;
    }
    if (m_autoScan->IsRunning()) {
        m_autoScan->Stop();
        return;
    }
    // The commands are built for the screen selected at the start, even if the page shows another
    // one later, so that screen must exist as long as the run makes commands.
    CLedScreenObj* screen = m_pScreen;
    const int group = PageGroup();
    // Group, mode count and interval are fixed here for the whole run; an interval of 3 is passed
    // as 3000.
    const bool started = m_autoScan->Start(
        group, CScanModeFile::ModeCount(group), m_nInterval * 1000, [screen](int group, int mode) {
            return std::make_unique<CLedSetScanModeCmdObj>(screen, group, mode, CMD_SET_SCAN_MODE,
                                                           TextId::kScanModeLoading, TextId::kScanModeLoaded,
                                                           TextId::kScanModeLoadFailed);
        });
    if (started) {
        SetTextId(m_auto, TextId::kDynamicStop);
        // Another group or mode chosen during the run would no longer match the modes being sent.
        m_modes->setEnabled(false);
        for (QAbstractButton* b : m_groups->buttons())
            b->setEnabled(false);
    }
}

void CLedScreenScanmode::OnAutoScanFinished(int lastMode)
{
    if (!IsCreated())
        return;
    SetTextId(m_auto, TextId::kStart);
    m_modes->setEnabled(true);
    for (QAbstractButton* b : m_groups->buttons())
        b->setEnabled(true);
    if (m_pScreen) {
        // The loop above enabled the custom group too, so the rule of LoadScreen is applied again,
        // with PageGroup because a trial may have changed the screen's own group.
        m_groups->button(CScanModeFile::kCustomGroup)
            ->setEnabled(m_pScreen->m_nCardSeries != 0 || PageGroup() == CScanModeFile::kCustomGroup);
        // The last mode sent is the screen's.
        if (lastMode >= 0) {
            // The list usually stands on this row already, and setting the same row emits no
            // signal. So the signal is blocked and the handler called directly, which writes the
            // mode exactly once in either case.
            const QSignalBlocker block(m_modes);
            m_modes->setCurrentRow(lastMode);
            OnModeSelChange(lastMode);
        }
    }
}

void CLedScreenScanmode::OnCustomScan()
{
    // The code is asked for only when there is a screen of a series that takes custom modes; a
    // refusal leaves everything as it was.
    if (!m_pScreen || m_pScreen->m_nCardSeries == 0 || !CLedNetPageHooks::AskAdvancedCode(window()))
        return;
    // A mode the dialog tries goes into the screen; the page's choice is kept to go back to.
    m_trialFrom = std::pair{m_pScreen->m_nModuleType, m_pScreen->m_nScanMode};
    // The dialog is shown without blocking, so the page can still be used meanwhile; the rest
    // happens in OnCustomScanClosed.
    auto* dlg = new LedCustomScanModeDlg(window());
    dlg->m_pScreen = m_pScreen;
    // Commands of the dialog go to the page's owner, which keeps them in its list; without an
    // owner the command is dropped.
    dlg->m_startCommand = [this](std::unique_ptr<CLedCmdObj> cmd) {
        if (m_pOwner)
            m_pOwner->StartCommand(std::move(cmd));
    };
    connect(dlg, &LedCustomScanModeDlg::Closed, this, [this](bool saved) { OnCustomScanClosed(saved); });
    dlg->show();
}

void CLedScreenScanmode::OnCustomScanClosed(bool saved)
{
    // Copied out and cleared before anything else: if it stayed set, LoadScreen would renew it and
    // PageGroup would go on answering from it after the dialog is gone.
    const std::optional<std::pair<int, int>> choice = m_trialFrom;
    m_trialFrom.reset();
    if (!m_pScreen)
        return;
    if (!saved) {
        // The page needs no refresh here, as its list and remark kept showing this choice during
        // the trial.
        if (choice)
            CScanModeFile::ApplyScanMode(*m_pScreen, choice->first, choice->second);
        return;
    }
    // The saved mode is the screen's (the dialog applied it); the page shows it.
    LoadScreen();
}

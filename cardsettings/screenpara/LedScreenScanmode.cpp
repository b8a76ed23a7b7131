#include "cardsettings/screenpara/LedScreenScanmode.h"

#include "cardsettings/LedAutoScan.h"
#include "cardsettings/LedCustomScanModeDlg.h"
#include "cardsettings/LedNetPageHooks.h"
#include "cardsettings/screenpara/LedScreenParaHost.h"
#include "comm/commands/LedSetParaCmdObj.h"
#include "comm/commands/LedSetScanModeCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/DataExchange.h"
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
        if (m_modes) {
            const QSignalBlocker block(m_modes);
            m_modes->setCurrentRow(mode);
        }
    });
    connect(m_autoScan.get(), &CLedAutoScan::Finished, this, [this](int last) { OnAutoScanFinished(last); });
}

CLedScreenScanmode::~CLedScreenScanmode() = default;

void CLedScreenScanmode::BuildControls(QWidget* body)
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
    m_rowOrder = combo("rowOrder", TextId::kRowOrderLabel, 0, 0);
    m_dotClock = combo("dotClock", TextId::kDotClockLabel, 0, 1);
    m_colorSwap = combo("colorSwap", TextId::kMatrixLabel, 0, 2);
    m_blanking = combo("lineBlanking", TextId::kBlankingLabel, 1, 0);
    m_dataType = combo("dataType", TextId::kDataTypeLabel, 1, 1);
    m_decoder = combo("decoder138", TextId::kDecoderLabel, 1, 2);
    v->addLayout(options);

    auto* scan = new QGroupBox(body);
    scan->setObjectName(QStringLiteral("scanSettings"));
    SetTextId(scan, TextId::kScanSettingsGroup);
    auto* sv = new QVBoxLayout(scan);
    auto* radios = new QHBoxLayout;
    m_groups = new QButtonGroup(this);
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
    m_interval->setRange(0, 100);
    m_auto = new QPushButton(autoGroup);
    m_auto->setObjectName(QStringLiteral("autoScan"));
    SetTextId(m_auto, TextId::kStart);
    m_custom = new QPushButton(autoGroup);
    m_custom->setObjectName(QStringLiteral("customScan"));
    SetTextId(m_custom, TextId::kCustomScan);
    m_load = new QPushButton(autoGroup);
    m_load->setObjectName(QStringLiteral("manualLoadScan"));
    SetTextId(m_load, TextId::kManualLoadScan);
    m_load->hide();
    ah->addWidget(intervalLabel);
    ah->addWidget(m_interval);
    ah->addWidget(new QLabel(QStringLiteral("(S)"), autoGroup));
    ah->addWidget(m_auto);
    ah->addStretch();
    ah->addWidget(m_custom);
    ah->addWidget(m_load);
    v->addWidget(autoGroup);

    for (QComboBox* c : {m_rowOrder, m_dotClock, m_colorSwap, m_blanking, m_decoder})
        connect(c, &QComboBox::activated, this, [this, c] { OnControlChange(c); });
    connect(m_dataType, &QComboBox::activated, this, [this] {
        UpdateData(true, m_dataType);
        if (QListWidgetItem* item = m_modes->currentItem())
            m_remark->setText(item->text());
        ExchangeScreen(false);
    });
    connect(m_groups, &QButtonGroup::idClicked, this, [this](int id) { OnScanGroup(id); });
    connect(m_modes, &QListWidget::currentRowChanged, this, [this](int row) { OnModeSelChange(row); });
    connect(m_interval, &QSpinBox::valueChanged, this, [this] { UpdateData(true, m_interval); });
    connect(m_auto, &QPushButton::clicked, this, [this] { OnAutoScan(); });
    connect(m_custom, &QPushButton::clicked, this, [this] { OnCustomScan(); });
    connect(m_load, &QPushButton::clicked, this, [this] { OnLoadScan(); });
}

int CLedScreenScanmode::InitControls()
{
    m_rowOrder->addItem(QStringLiteral("+1"));
    m_rowOrder->addItem(LoadStr(TextId::kRowOrderNormal));
    m_rowOrder->addItem(QStringLiteral("-1"));
    m_colorSwap->addItems({QStringLiteral("R+G"), QStringLiteral("G+R")});
    m_dotClock->addItems({QStringLiteral("12.5M"), QStringLiteral("10M"), QStringLiteral("6.6M"),
                          QStringLiteral("5M"), QStringLiteral("4M"), QStringLiteral("3.3M"),
                          QStringLiteral("2.8M"), QStringLiteral("2.5M")});
    SetItemTextIds(m_blanking, {TextId::kBlankNormal, TextId::kBlankLong, TextId::kBlankExtraLong});
    m_decoder->addItems({QStringLiteral("YES"), QStringLiteral("NO")});
    SetItemTextIds(m_dataType, {TextId::kDataTypeNormal, TextId::kDataTypeMirror});
    return 1;
}

void CLedScreenScanmode::DoDataExchange(CDataExchange& dx)
{
    dx.ComboIndex(m_rowOrder, m_nRowOrder);
    dx.ComboIndex(m_dotClock, m_nDotClock);
    dx.ComboIndex(m_colorSwap, m_bColorSwap);
    dx.ComboIndex(m_blanking, m_nLineBlanking);
    dx.ComboIndex(m_dataType, m_nDataType);
    dx.ComboIndex(m_decoder, m_nDecoder138);
    dx.Radio(m_groups, m_nGroup);
    dx.Int(m_interval, m_nInterval, 0, 100);
}

void CLedScreenScanmode::ExchangeScreen(bool toPage)
{
    CLedScreenObj* s = m_pScreen;
    if (!s || !IsCreated())
        return;
    if (toPage) {
        m_nRowOrder = s->m_nRowOrder;
        m_nDotClock = s->m_nDotClock;
        m_bColorSwap = s->m_bColorSwap;
        m_nLineBlanking = s->m_nLineBlanking;
        m_nDataType = s->m_nDataType;
        m_nDecoder138 = s->m_nDecoder138;
        m_nGroup = s->m_nModuleType;
        m_nMode = s->m_nScanMode;
        // The classic series takes no rule, so it has no custom modes.
        const bool packet = s->m_nCardSeries != 0;
        m_groups->button(CScanModeFile::kCustomGroup)
            ->setEnabled(packet || m_nGroup == CScanModeFile::kCustomGroup);
        m_custom->setEnabled(packet);
        UpdateData(false);
        FillModeList(false);
        return;
    }
    s->m_nRowOrder = m_nRowOrder;
    s->m_nDotClock = m_nDotClock;
    s->m_bColorSwap = m_bColorSwap;
    s->m_nLineBlanking = m_nLineBlanking;
    s->m_nDataType = m_nDataType;
    s->m_nDecoder138 = m_nDecoder138;
    CScanModeFile::ApplyScanMode(*s, m_nGroup, m_nMode);
}

void CLedScreenScanmode::FillModeList(bool reset)
{
    if (!m_pScreen || !IsCreated())
        return;
    const QSignalBlocker block(m_modes);
    m_modes->clear();
    // The names in one reading of the files, no more than the card takes.
    const QStringList names = CScanModeFile::ModeNames(m_nGroup);
    const int count = int(names.size());
    if (count == 0)
        m_modes->addItem(LoadStr(TextId::kNoDataFlow));
    m_modes->addItems(names);
    if (reset)
        m_nMode = 0;
    // A stored mode the list lacks shows no selection and stays as it is.
    m_modes->setCurrentRow(m_nMode < count ? m_nMode : -1);
    if (reset)
        ExchangeScreen(false);
    QListWidgetItem* item = m_modes->item(m_nMode);
    m_remark->setText(item && m_nMode < count ? item->text() : QString());
}

void CLedScreenScanmode::OnScanGroup(int group)
{
    if (!m_pScreen)
        return;
    m_nGroup = group;
    FillModeList(true);
}

void CLedScreenScanmode::OnModeSelChange(int mode)
{
    if (!m_pScreen || mode < 0 || mode >= CScanModeFile::ModeCount(m_nGroup))
        return;
    m_nMode = mode;
    if (QListWidgetItem* item = m_modes->item(mode))
        m_remark->setText(item->text());
    ExchangeScreen(false);
}

void CLedScreenScanmode::OnLoadScan()
{
    if (!m_pScreen || !m_pOwner)
        return;
    UpdateData(true);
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

void CLedScreenScanmode::OnAutoScan()
{
    if (!m_pScreen)
        return;
    UpdateData(true);
    if (m_pScreen->m_nCardSeries == 0) {
        CLedNetPageHooks::ShowMessage(window(), LoadStr(TextId::kNoAutoScanClassic));
        return;
    }
    if (m_autoScan->IsRunning()) {
        m_autoScan->Stop();
        return;
    }
    CLedScreenObj* screen = m_pScreen;
    const bool started = m_autoScan->Start(
        m_nGroup, CScanModeFile::ModeCount(m_nGroup), m_nInterval * 1000, [screen](int group, int mode) {
            return std::make_unique<CLedSetScanModeCmdObj>(screen, group, mode, CMD_SET_SCAN_MODE,
                                                           TextId::kScanModeLoading, TextId::kScanModeLoaded,
                                                           TextId::kScanModeLoadFailed);
        });
    if (started) {
        SetTextId(m_auto, TextId::kDynamicStop);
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
        m_groups->button(CScanModeFile::kCustomGroup)
            ->setEnabled(m_pScreen->m_nCardSeries != 0 || m_nGroup == CScanModeFile::kCustomGroup);
        // The last mode sent is the screen's.
        if (lastMode >= 0) {
            const QSignalBlocker block(m_modes);
            m_modes->setCurrentRow(lastMode);
            OnModeSelChange(lastMode);
        }
    }
}

void CLedScreenScanmode::OnCustomScan()
{
    if (!m_pScreen || m_pScreen->m_nCardSeries == 0 || !CLedNetPageHooks::AskAdvancedCode(window()))
        return;
    auto* dlg = new LedCustomScanModeDlg(window());
    dlg->m_pScreen = m_pScreen;
    dlg->m_startCommand = [this](std::unique_ptr<CLedCmdObj> cmd) {
        if (m_pOwner)
            m_pOwner->StartCommand(std::move(cmd));
    };
    connect(dlg, &LedCustomScanModeDlg::Closed, this, [this](bool saved) { OnCustomScanClosed(saved); });
    dlg->show();
}

void CLedScreenScanmode::OnCustomScanClosed(bool saved)
{
    if (!m_pScreen)
        return;
    if (!saved) {
        // The page's own choice goes back into the screen.
        ExchangeScreen(false);
        return;
    }
    m_nGroup = CScanModeFile::kCustomGroup;
    m_nMode = m_pScreen->m_nScanMode;
    UpdateData(false);
    FillModeList(false);
    ExchangeScreen(false);
}

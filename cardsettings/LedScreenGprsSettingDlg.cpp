/*
 * Edits one address and port pair, where a flag fixed at construction chooses which of two stored
 * entries is read and written. Opening loads the pair, fits the port range to it, fills the
 * controls and only then connects the change signals; from there an edit passes from its control
 * to the member and on to the settings. The start button runs a callback shared by all these
 * dialogs, which must be set before a dialog opens for the button to be enabled.
 */
#include "cardsettings/LedScreenGprsSettingDlg.h"

#include "comm/gprs/LedGprsSettings.h"
#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "platform/TextIds.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Constructed on the first call, so a starter can be set at any time; until then the function is
// empty and tests as false.
std::function<void()>& Starter()
{
    static std::function<void()> starter;
    return starter;
}

} // namespace

void CLedScreenGprsSettingDlg::SetServerStarter(std::function<void()> starter)
{
    // A dialog already open keeps its button state, as only OnInitDialog looks at the starter to
    // enable it.
    Starter() = std::move(starter);
}

CLedScreenGprsSettingDlg::CLedScreenGprsSettingDlg(QWidget* parent, bool gprsServer)
    : CLedDialog(parent), m_bGprsServer(gprsServer)
{
    setObjectName(QStringLiteral("gprsSettingDlg"));
    SetCaptionId(TextId::kGprsDlgTitle);
    m_ip = new QLineEdit(this);
    m_ip->setObjectName(QStringLiteral("ip"));
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("port"));
    m_localIp = new QPushButton(this);
    m_localIp->setObjectName(QStringLiteral("localIp"));
    SetTextId(m_localIp, TextId::kGprsDlgLocalIp);
    m_localIp->setEnabled(false); // never offered
    m_localIp->setAutoDefault(false);
    m_start = new QPushButton(this);
    m_start->setObjectName(QStringLiteral("startServer"));
    SetTextId(m_start, TextId::kGprsDlgStartServer);
    m_start->setAutoDefault(false);

    auto* ipLabel = new QLabel(this);
    SetTextId(ipLabel, TextId::kNetIpLabel);
    auto* portLabel = new QLabel(this);
    SetTextId(portLabel, TextId::kNetPort);
    auto* form = new QFormLayout;
    form->addRow(ipLabel, m_ip);
    form->addRow(portLabel, m_port);
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_localIp);
    actions->addWidget(m_start);
    actions->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    // The only button of the box: there is nothing to accept or undo, because edits are stored as
    // they are made.
    QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetTextId(close, TextId::kTipOfDayClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(actions);
    layout->addWidget(buttons);
    // Wide enough for the caption in the title bar, beside its buttons.
    setMinimumWidth(320);

    connect(m_start, &QPushButton::clicked, this, &CLedScreenGprsSettingDlg::OnStartServer);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedDialog::reject);
}

bool CLedScreenGprsSettingDlg::OnInitDialog()
{
    m_strIp = m_bGprsServer ? CLedGprsSettings::ServerAddress() : CLedGprsSettings::DataCentreAddress();
    m_nPort = m_bGprsServer ? CLedGprsSettings::ServerPort() : CLedGprsSettings::DataCentrePort();
    // A stored port of 6000 gives the range 4000 to 6000, and 3000 gives 3000 to 5000. With the
    // fixed range, 6000 would be shown as 5000.
    m_nLow = std::min(kPortMin, m_nPort);
    m_nHigh = std::max(kPortMax, m_nPort);
    // Set before the values are shown, since a spin box clamps a value to the range it has at that
    // moment.
    m_port->setRange(m_nLow, m_nHigh);
    UpdateData(false);
    m_start->setEnabled(m_bGprsServer && Starter() != nullptr);
    // Changes are saved from now on, not while the values are shown.
    connect(m_ip, &QLineEdit::textChanged, this, &CLedScreenGprsSettingDlg::SaveIp);
    connect(m_port, &QSpinBox::valueChanged, this, &CLedScreenGprsSettingDlg::SavePort);
    return true;
}

// Serves both directions: opening fills the controls from the members, and the save methods read
// one control back.
void CLedScreenGprsSettingDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(m_ip, m_strIp);
    dx.Int(m_port, m_nPort, m_nLow, m_nHigh);
}

void CLedScreenGprsSettingDlg::SaveIp()
{
    UpdateData(true, m_ip);
    // An address the settings refuse (empty) leaves the stored one.
    if (m_bGprsServer)
        CLedGprsSettings::SetServerAddress(m_strIp);
    else
        CLedGprsSettings::SetDataCentreAddress(m_strIp);
}

void CLedScreenGprsSettingDlg::SavePort()
{
    // A port that fails the exchange is not stored, so the settings keep the previous one.
    if (!UpdateData(true, m_port))
        return;
    if (m_bGprsServer)
        CLedGprsSettings::SetServerPort(m_nPort);
    else
        CLedGprsSettings::SetDataCentrePort(m_nPort);
}

void CLedScreenGprsSettingDlg::OnStartServer()
{
    // Tested again because this method is public and can be called without the button. The first
    // parentheses fetch the callback, the second run it.
    if (m_bGprsServer && Starter())
        Starter()();
}

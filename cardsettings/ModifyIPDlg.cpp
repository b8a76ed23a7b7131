/*
 * Sends a new address and port to a card and records them once the command succeeds.
 * OnInitDialog() fills m_target from the values the opener set, and the binder carries them to the
 * edits and back. OnModify() checks the input and starts the command, whose outcome arrives in
 * OnSent(), the one place that writes m_result. OK and Cancel both leave through CloseSaving().
 */
#include "cardsettings/ModifyIPDlg.h"

#include "cardsettings/LedNetInput.h"
#include "cardsettings/LedSettingsMessage.h"
#include "comm/commands/LedModifyIPCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/FieldBinder.h"
#include "forms/LedWidgetText.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLineEdit* Edit(QWidget* parent, const char* name, const char* pattern)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), edit));
    return edit;
}

QGroupBox* Group(QWidget* parent, int titleId, QLineEdit* ip, QLineEdit* port)
{
    auto* box = new QGroupBox(parent);
    SetTextId(box, titleId);
    auto* form = new QFormLayout(box);
    auto* ipLabel = new QLabel(box);
    SetTextId(ipLabel, TextId::kNetIpLabel);
    auto* portLabel = new QLabel(box);
    SetTextId(portLabel, TextId::kNetPort);
    // The edits were created as children of the dialog; adding them to this layout moves them into
    // the group box.
    form->addRow(ipLabel, ip);
    form->addRow(portLabel, port);
    return box;
}

} // namespace

ModifyIPDlg::ModifyIPDlg(QWidget* parent) : CLedCommandDialog(parent), m_pBinder(new CFieldBinder(this))
{
    setObjectName(QStringLiteral("modifyIpDlg"));
    SetCaptionId(TextId::kModifyIpTitle);
    m_currentIp = Edit(this, "currentIp", "[0-9.]{0,15}");
    m_currentPort = Edit(this, "currentPort", "[0-9]{0,5}");
    m_currentIp->setEnabled(false);
    m_currentPort->setEnabled(false);
    m_newIp = Edit(this, "newIp", "[0-9.]{0,15}");
    m_newPort = Edit(this, "newPort", "[0-9]{0,5}");
    m_modify = new QPushButton(this);
    m_modify->setObjectName(QStringLiteral("modify"));
    SetTextId(m_modify, TextId::kModify);
    // Push buttons in a dialog are auto-default otherwise, and Enter in an edit could then send
    // the command.
    m_modify->setAutoDefault(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_modify, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetTextId(close, TextId::kTipOfDayClose);
    close->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group(this, TextId::kModifyIpCurrent, m_currentIp, m_currentPort));
    layout->addWidget(Group(this, TextId::kModifyIpNew, m_newIp, m_newPort));
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    // The new address: the port is checked when it is sent.
    auto target = [this] { return &m_target; };
    m_pBinder->Text(m_newIp, FieldMember(target, &tagNetAddressResult::ip));
    // The edit's pattern lets 0 and 99999 through; the range given here is what bounds the port.
    m_pBinder->Int(m_newPort, FieldMember(target, &tagNetAddressResult::port), 1, 65535)
        .WritesOn(CFieldBinder::Field::Writes::OnStore);
    connect(m_modify, &QPushButton::clicked, this, &ModifyIPDlg::OnModify);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedCommandDialog::reject);
}

ModifyIPDlg::~ModifyIPDlg() = default; // the list stops a running command

bool ModifyIPDlg::OnInitDialog()
{
    m_currentIp->setText(m_strCurrentIp);
    m_currentPort->setText(QString::number(m_nCurrentPort));
    // Has to be set before Load(), which shows m_target in the edits.
    m_target.ip = m_strCurrentIp; // the new address starts as the current one
    m_target.port = m_nCurrentPort;
    // The command travels the screen's link, so without a screen there is nothing to send it over.
    m_modify->setEnabled(m_pScreen != nullptr);
    m_pBinder->Load();
    return true;
}

void ModifyIPDlg::OnModify()
{
    // Store() comes last, so a click without a screen or during a running command does not store
    // the edits.
    if (!m_pScreen || IsBusy() || !m_pBinder->Store())
        return;
    LedIpv4 ip{};
    if (!CLedNetInput::ParseIpv4(m_target.ip.trimmed(), &ip) || !CLedNetInput::IsUnicast(ip)) {
        m_status->setText(LoadStr(TextId::kNetBadAddress));
        CLedSettingsMessage::Tell(this, LoadStr(TextId::kNetBadAddress), true);
        m_newIp->setFocus();
        return;
    }
    // The text is rebuilt from the four parsed bytes, so the result holds exactly the address that
    // was sent, without blanks typed around it.
    const QString ipText = CLedNetInput::Ipv4Text(ip);
    const int port = m_target.port;
    CLedModifyIPCmdObj* cmd = Own(std::make_unique<CLedModifyIPCmdObj>(
        m_pScreen, CMD_MODIFY_IP, ip[0], ip[1], ip[2], ip[3], port, TextId::kModifyIpSending,
        TextId::kModifyIpDone, TextId::kModifyIpFailed));
    m_modify->setEnabled(false);
    m_status->setText(LoadStr(TextId::kModifyIpSending));
    // The handler is set before Start() so that no outcome is missed. It holds the sent address
    // and port by value, because the edits stay enabled and may show something else by the time
    // the card answers.
    cmd->SetFinishedHandler([this, ipText, port](int result) { OnSent(result, ipText, port); });
    cmd->Start();
    // With no thread there is no running command to report back, so the failure is passed on here.
    // Otherwise the button would stay disabled and ModifyFinished would not be emitted.
    if (!cmd->m_pThread)
        OnSent(0, ipText, port);
}

void ModifyIPDlg::OnSent(int result, const QString& ip, int port)
{
    m_modify->setEnabled(true);
    m_status->setText(LoadStr(result ? TextId::kModifyIpDone : TextId::kModifyIpFailed));
    // A failure leaves m_result alone: if one change succeeded and a second one fails, the first
    // address remains the confirmed one.
    if (result) {
        m_result.confirmed = true;
        m_result.ip = ip;
        m_result.port = port;
    }
    // Emitted last, so that a receiver already finds the new address in Result().
    emit ModifyFinished(result);
}

// Stores the edit's text as it stands, on OK and on Cancel alike and whether or not the card
// confirmed it.
void ModifyIPDlg::CloseSaving(int result)
{
    // The new address is the next input of the network settings.
    WritePrivateProfileString(QStringLiteral("NET_IP"), QStringLiteral("IP"), m_newIp->text(),
                              DataPath(QStringLiteral("SysConfig.ini")));
    EndDialog(result);
}

void ModifyIPDlg::OnOK()
{
    CloseSaving(QDialog::Accepted);
}

void ModifyIPDlg::OnCancel()
{
    CloseSaving(QDialog::Rejected);
}

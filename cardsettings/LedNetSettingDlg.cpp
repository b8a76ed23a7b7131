/*
 * Edits the remembered network input, turns it into one configuration frame and sends that to a
 * card without blocking the window. The fields are bound to m_values: storing moves typed text
 * there, and the checks read from there, not from the widgets. A configuration goes from
 * OnConfigure through CheckFields and the user's confirmation to Send, which opens the connection
 * and starts the worker thread. The worker touches no widget; it queues its outcome back to the
 * dialog's thread, where JoinWorker cleans up before FinishPacket or FinishClassic reports. The
 * public address is fetched separately with an asynchronous request.
 */
#include "cardsettings/LedNetSettingDlg.h"

#include "cardsettings/LedNetInput.h"
#include "cardsettings/LedPublicIp.h"
#include "cardsettings/LedSettingsMessage.h"
#include "comm/commands/LedNetConfigQuery.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedNetSettings.h"
#include "forms/FieldBinder.h"
#include "forms/LedWidgetText.h"
#include "forms/TextFormat.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The bindings in the constructor and the later lookups through Text() and Number() meet only by
// these names, so both have to use the same constant.
const QString kSection = QStringLiteral("NET_IP");
const QString kMode = QStringLiteral("MODE");
const QString kIp = QStringLiteral("IP");
const QString kMask = QStringLiteral("MASK");
const QString kGateway = QStringLiteral("GATEWAY");
const QString kPort = QStringLiteral("PORT");
const QString kServerPort = QStringLiteral("SERVER_PORT");
const QString kServerIp = QStringLiteral("SERVER_IP");
const QString kTerminalName = QStringLiteral("TERMINAL_NAME");

QString ConfigPath()
{
    return DataPath(QStringLiteral("SysConfig.ini"));
}

QLineEdit* AddressEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}")), edit));
    return edit;
}

// Five digits are enough for 65535 but also let 99999 through, so the range still has to be
// checked when the number is used.
QLineEdit* NumberEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edit));
    return edit;
}

QLabel* Label(QWidget* parent, int textId)
{
    auto* label = new QLabel(parent);
    SetTextId(label, textId);
    return label;
}

} // namespace

// Builds the widgets and ties each input to its value and default. The remembered values are read
// and loaded into the fields only in OnInitDialog, after the opener has set the card series and
// the initial address.
CLedNetSettingDlg::CLedNetSettingDlg(QWidget* parent)
    : CLedCommandDialog(parent), m_values(ConfigPath()), m_pBinder(new CFieldBinder(this))
{
    setObjectName(QStringLiteral("netSettingDlg"));
    SetCaptionId(TextId::kNetSettingTitle);

    m_staticMode = new QRadioButton(this);
    m_staticMode->setObjectName(QStringLiteral("staticMode"));
    SetTextId(m_staticMode, TextId::kNetStaticMode);
    m_serverMode = new QRadioButton(this);
    m_serverMode->setObjectName(QStringLiteral("serverMode"));
    SetTextId(m_serverMode, TextId::kNetDynamicMode);
    m_serverMode->setEnabled(false); // the remote-server mode is only ever loaded, not chosen
    m_modeGroup = new QButtonGroup(this);
    // The button ids are the numbers stored under MODE: 0 is the static address, 1 the remote
    // server. EnableModeControls and CheckFields compare against the same numbers.
    m_modeGroup->addButton(m_staticMode, 0);
    m_modeGroup->addButton(m_serverMode, 1);

    m_ip = AddressEdit(this, "cardIp");
    m_mask = AddressEdit(this, "mask");
    m_gateway = AddressEdit(this, "gateway");
    m_port = NumberEdit(this, "port");
    m_serverIp = AddressEdit(this, "serverIp");
    m_serverPort = NumberEdit(this, "serverPort");
    m_terminalName = new QLineEdit(this);
    m_terminalName->setObjectName(QStringLiteral("terminalName"));
    m_netServer = new QCheckBox(this);
    m_netServer->setObjectName(QStringLiteral("netServer"));
    SetTextId(m_netServer, TextId::kNetStartServerWithApp);
    m_localIp = new QLabel(this);
    m_localIp->setObjectName(QStringLiteral("localIp"));
    m_localIp->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_publicIp = new QLabel(this);
    m_publicIp->setObjectName(QStringLiteral("publicIp"));
    m_publicIp->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_publicIpButton = new QPushButton(this);
    m_publicIpButton->setObjectName(QStringLiteral("publicIpButton"));
    SetTextId(m_publicIpButton, TextId::kNetPublicIpButton);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(260);
    m_configure = new QPushButton(this);
    m_configure->setObjectName(QStringLiteral("configure"));
    SetTextId(m_configure, TextId::kNetConfigure);
    // QDialog would otherwise let Enter in a field press this button and start a configuration.
    m_configure->setAutoDefault(false);

    auto* modes = new QHBoxLayout;
    modes->addWidget(m_staticMode);
    modes->addWidget(m_serverMode);
    modes->addStretch();
    auto* card = new QFormLayout;
    card->addRow(Label(this, TextId::kNetIpLabel), m_ip);
    card->addRow(Label(this, TextId::kNetMaskLabel), m_mask);
    card->addRow(Label(this, TextId::kNetGatewayLabel), m_gateway);
    card->addRow(Label(this, TextId::kNetPort), m_port);
    auto* server = new QFormLayout;
    server->addRow(Label(this, TextId::kNetServerIp), m_serverIp);
    server->addRow(Label(this, TextId::kNetServerPort), m_serverPort);
    server->addRow(Label(this, TextId::kNetTerminalName), m_terminalName);
    auto* fields = new QHBoxLayout;
    fields->addLayout(card);
    fields->addSpacing(16);
    fields->addLayout(server);
    auto* pc = new QGridLayout;
    pc->addWidget(Label(this, TextId::kNetLocalIp), 0, 0);
    pc->addWidget(m_localIp, 0, 1);
    pc->addWidget(Label(this, TextId::kNetPublicIp), 1, 0);
    pc->addWidget(m_publicIp, 1, 1);
    pc->addWidget(m_publicIpButton, 1, 2);
    pc->setColumnStretch(1, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(Label(this, TextId::kNetStatus), 0, Qt::AlignTop);
    status->addWidget(m_status, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_configure, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    SetTextId(close, TextId::kTipOfDayClose);
    close->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addLayout(fields);
    layout->addWidget(m_netServer);
    layout->addLayout(pc);
    layout->addLayout(status);
    layout->addWidget(buttons);

    // The fields, in the order the file takes them; the numbers are checked when they are used.
    m_pBinder->Radio(m_modeGroup, m_values.Int(kSection, kMode, 0)).Then([this] {
        // The mode is taken from m_values rather than from the buttons, so the binder has to have
        // written the new choice before it calls this.
        EnableModeControls(Number(kMode));
    });
    m_pBinder->Text(m_ip, m_values.Text(kSection, kIp, QStringLiteral("192.168.0.123")));
    m_pBinder->Text(m_mask, m_values.Text(kSection, kMask, QStringLiteral("255.255.255.0")));
    m_pBinder->Text(m_gateway, m_values.Text(kSection, kGateway, QStringLiteral("192.168.0.1")));
    m_pBinder->Int(m_port, m_values.Int(kSection, kPort, 5005))
        .WritesOn(CFieldBinder::Field::Writes::OnStore);
    m_pBinder->Int(m_serverPort, m_values.Int(kSection, kServerPort, 5005))
        .WritesOn(CFieldBinder::Field::Writes::OnStore);
    m_pBinder->Text(m_serverIp, m_values.Text(kSection, kServerIp, QStringLiteral("192.168.0.1")));
    m_pBinder->Text(m_terminalName, m_values.Text(kSection, kTerminalName, QStringLiteral("1")), 16);
    // Starting the network server with the program is written at once.
    m_pBinder->Check(
        m_netServer,
        FieldValue<bool>{
            [] { return GetPrivateProfileInt(kSection, QStringLiteral("NET_SERVER"), 0, ConfigPath()) != 0; },
            [](const bool& on) {
                // Goes straight to the file and not through m_values, so this setting does not
                // wait for a Save().
                WritePrivateProfileString(kSection, QStringLiteral("NET_SERVER"), QString::number(on ? 1 : 0),
                                          ConfigPath());
            }});
    connect(m_configure, &QPushButton::clicked, this, &CLedNetSettingDlg::OnConfigure);
    connect(m_publicIpButton, &QPushButton::clicked, this, &CLedNetSettingDlg::OnPublicIp);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedCommandDialog::reject);
}

// Cancelling comes first so that the join does not have to sit out the full wait for answers. The
// join itself is required: destroying a std::thread that is still joinable ends the program, and
// the worker uses the query and this dialog.
CLedNetSettingDlg::~CLedNetSettingDlg()
{
    if (m_pToken)
        m_pToken->Cancel();
    if (m_worker.joinable())
        m_worker.join();
}

// The order matters: the file is read first, then the opener's address replaces the remembered
// one, and only then are the fields loaded. Replacing it after Load() would leave the old address
// on display.
bool CLedNetSettingDlg::OnInitDialog()
{
    m_values.Read();
    // The card's own address, when the opener gave one, instead of the remembered input.
    if (!m_strInitialIp.isEmpty())
        m_values.SetText(kSection, kIp, m_strInitialIp);
    EnableModeControls(Number(kMode));
    m_pBinder->Load();
    m_localIp->setText(LocalIpAddress(CLedNetSettings::Adapter()));
    // Without a usable page address the button stays disabled from the start.
    m_publicIpButton->setEnabled(CLedPublicIp::UsableUrl(CLedNetSettings::PublicIpUrl()).isValid());
    return true;
}

QString CLedNetSettingDlg::Text(const QString& key) const
{
    return m_values.GetText(kSection, key);
}

int CLedNetSettingDlg::Number(const QString& key) const
{
    return m_values.GetInt(kSection, key);
}

// Exactly one group of fields is enabled for mode 0 or 1; with any other number both groups are
// disabled.
void CLedNetSettingDlg::EnableModeControls(int mode)
{
    for (QWidget* w : {static_cast<QWidget*>(m_ip), static_cast<QWidget*>(m_mask),
                       static_cast<QWidget*>(m_gateway), static_cast<QWidget*>(m_port)})
        w->setEnabled(mode == 0);
    for (QWidget* w : {static_cast<QWidget*>(m_serverIp), static_cast<QWidget*>(m_serverPort),
                       static_cast<QWidget*>(m_terminalName)})
        w->setEnabled(mode == 1);
}

QString CLedNetSettingDlg::LocalIpAddress(const QString& adapter)
{
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : all) {
        // A named adapter is matched by name alone, whether it is up or not. With no name given,
        // adapters that are down and loopbacks are skipped. An adapter that passes but has no IPv4
        // address does not end the search; the loop goes on to the next one.
        if (!adapter.isEmpty()
                ? nic.name() != adapter
                : !(nic.flags() & QNetworkInterface::IsUp) || (nic.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : nic.addressEntries()) {
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return e.ip().toString();
        }
    }
    return QString();
}

void CLedNetSettingDlg::SetStatus(const QString& text)
{
    m_status->setText(text);
}

// Ends a configuration that cannot go ahead, including the finished signal, so callers just return
// afterwards. A null field means that the reason lies outside the inputs, such as a missing
// adapter.
void CLedNetSettingDlg::Refuse(const QString& text, QWidget* field)
{
    SetStatus(text);
    CLedSettingsMessage::Tell(this, text, true);
    if (field)
        field->setFocus();
    emit ConfigureFinished();
}

// Turns the stored values into the frame to send, and records what is being sent for the report at
// the end. On false, Refuse has already told the user and moved the focus to the field concerned,
// and no frame was written.
bool CLedNetSettingDlg::CheckFields(QByteArray* frame, bool* packetCard)
{
    *packetCard = m_nCardSeries == 1 || m_nCardSeries == 2;
    // Packet cards take the static address whatever the mode says.
    const int mode = *packetCard ? 0 : Number(kMode);
    if (mode == 0) {
        CLedNetInput::tagStaticAddress a;
        switch (CLedNetInput::CheckStatic(Text(kIp), Text(kMask), Text(kGateway), Number(kPort), &a)) {
        case CLedNetInput::Ok: break;
        case CLedNetInput::BadMask: Refuse(LoadStr(TextId::kNetBadMask), m_mask); return false;
        case CLedNetInput::BadGateway: Refuse(LoadStr(TextId::kNetBadGateway), m_gateway); return false;
        case CLedNetInput::BadPort: Refuse(LoadStr(TextId::kNetBadPort), m_port); return false;
        // What remains after the cases above is an address that is not a usable host.
        default: Refuse(LoadStr(TextId::kNetBadAddress), m_ip); return false;
        }
        *frame = *packetCard ? CLedNetConfigFrames::PacketCardIp(a.ip, a.port, a.mask, a.gateway)
                             : CLedNetConfigFrames::ClassicStatic(a.ip, a.mask, a.gateway, a.port);
        // The result is later built from these copies and not from the fields, so it names what
        // was sent even if the input has changed since.
        m_sentIp = a.ip;
        m_nSentPort = a.port;
        m_nSentMode = 0;
        return true;
    }
    CLedNetInput::tagServer s;
    switch (CLedNetInput::CheckServer(Text(kServerIp), Number(kServerPort), kServerPortMin, kServerPortMax,
                                      Text(kTerminalName), &s)) {
    case CLedNetInput::Ok: break;
    // The limits go into the message: with 5000 to 9999, a server port of 80 is refused although
    // it is a valid port in general.
    case CLedNetInput::BadServerPort:
        Refuse(FormatText(LoadStr(TextId::kNetBadServerPort),
                          {QString::number(kServerPortMin), QString::number(kServerPortMax)}),
               m_serverPort);
        return false;
    case CLedNetInput::BadTerminalName:
        Refuse(LoadStr(TextId::kNetBadTerminalName), m_terminalName);
        return false;
    default: Refuse(LoadStr(TextId::kNetBadServerIp), m_serverIp); return false;
    }
    *frame = CLedNetConfigFrames::ClassicServer(s.ip, s.port, s.terminalName);
    // The sent address and port are not set here; FinishClassic returns before reading them when
    // the mode is not 0.
    m_nSentMode = 1;
    return true;
}

// Store() has to come before CheckFields, which sees only m_values. The frame is built before the
// question and copied into the callback, so what is sent is exactly what was checked, whenever the
// answer comes.
void CLedNetSettingDlg::OnConfigure()
{
    if (IsWorking() || !m_pBinder->Store())
        return;
    QByteArray frame;
    bool packetCard = false;
    if (!CheckFields(&frame, &packetCard))
        return;
    m_values.Save(); // the input is remembered, whatever the card does with it
    CLedSettingsMessage::Ask(this, LoadStr(TextId::kNetOnlyOneCard), [this, frame, packetCard](bool ok) {
        if (ok)
            Send(frame, packetCard);
        else
            emit ConfigureFinished();
    });
}

void CLedNetSettingDlg::Send(const QByteArray& frame, bool packetCard)
{
    // Asked again because the confirmation arrives through a callback, and another exchange may
    // have begun since OnConfigure looked.
    if (IsWorking())
        return;
    m_pToken = std::make_unique<CLedCancelToken>();
    m_pQuery = std::make_unique<CLedNetConfigQuery>(m_pToken.get());
    const tagNetConfigTarget target = tagNetConfigTarget::FromSettings(packetCard);
    // Opened here and not in the worker, so a failure can be reported directly and no thread is
    // started for it.
    const CLedNetConfigQuery::OpenResult opened = m_pQuery->Open(target);
    if (opened != CLedNetConfigQuery::Opened) {
        // The query was given a plain pointer to the token, so it goes first. Both are gone before
        // Refuse emits the finished signal, and a listener finds no leftover exchange.
        m_pQuery.reset();
        m_pToken.reset();
        switch (opened) {
        case CLedNetConfigQuery::AdapterFailed:
            Refuse(FormatText(LoadStr(TextId::kNetAdapterMissing), {target.adapter}), nullptr);
            break;
        case CLedNetConfigQuery::BadDestination:
            Refuse(FormatText(LoadStr(TextId::kNetBadBroadcast), {target.broadcast}), nullptr);
            break;
        default:
            Refuse(FormatText(LoadStr(TextId::kNetLocalPortTaken), {QString::number(target.localPort)}),
                   nullptr);
            break;
        }
        return;
    }
    // The working state is set before the thread starts and is taken back in JoinWorker, which
    // each path through the worker queues exactly once.
    SetWorking(true);
    m_configure->setEnabled(false);
    SetStatus(QString());
    // The worker borrows the query. It stays valid because JoinWorker waits for the thread to end
    // before releasing it.
    CLedNetConfigQuery* query = m_pQuery.get();
    m_worker = std::thread([this, query, frame, packetCard] {
        const bool sent = query->Send(frame);
        // There is nothing to wait for when a classic card was addressed or when the send failed.
        // A failed send to a packet card is reported with a default Verdict in place of a judged
        // one.
        if (!packetCard || !sent) {
            QMetaObject::invokeMethod(
                this,
                [this, sent, packetCard] {
                    // Clean up before reporting: the report emits the finished signal and may open
                    // a message, and by then the dialog should be ready for another configuration.
                    JoinWorker();
                    if (packetCard)
                        FinishPacket(CLedNetConfigQuery::Verdict());
                    else
                        FinishClassic(sent);
                },
                Qt::QueuedConnection);
            return;
        }
        // The first answer, then whatever else comes shortly after it, judged by sender.
        const CLedNetConfigQuery::Verdict verdict =
            CLedNetConfigQuery::Judge(query->CollectAnswers(kAnswerWaitMs, kSecondAnswerWaitMs));
        // Queued, so that the report runs in the dialog's thread, the only one allowed to touch
        // widgets. The verdict is copied because the worker's own ends with the thread function.
        QMetaObject::invokeMethod(
            this,
            [this, verdict] {
                JoinWorker();
                FinishPacket(verdict);
            },
            Qt::QueuedConnection);
    });
}

// Runs in the dialog's thread, never in the worker, which cannot join itself. By the time it is
// called the worker has queued its last call, so the join is short. Only after it may the query
// and the token be released.
void CLedNetSettingDlg::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
    m_pQuery.reset();
    m_pToken.reset();
    SetWorking(false);
    m_configure->setEnabled(true);
}

// Reports a packet card's outcome. An accepted answer needs at least one address in
// verdict.accepted, and any other real answer at least one in verdict.refused, because the first
// entry is shown as the sender.
void CLedNetSettingDlg::FinishPacket(const CLedNetConfigQuery::Verdict& verdict)
{
    const bool accepted = verdict.answer == CLedNetConfigFrames::Accepted;
    QString text = LoadStr(accepted ? TextId::kNetConfigOk : TextId::kNetConfigFailed);
    if (verdict.answer != CLedNetConfigFrames::NotAnAnswer)
        text +=
            QLatin1Char('\n') + FormatText(LoadStr(TextId::kNetAnswerFrom),
                                           {accepted ? verdict.accepted.first() : verdict.refused.first()});
    // The result holds the address and port that were sent, not the sender of the answer. A
    // failure leaves m_result alone, so an earlier confirmed address stands.
    if (accepted) {
        m_result.confirmed = true;
        m_result.ip = CLedNetInput::Ipv4Text(m_sentIp);
        m_result.port = m_nSentPort;
    }
    // Several cards: several addresses that took the address.
    if (verdict.accepted.size() > 1) {
        const QString warning =
            FormatText(LoadStr(TextId::kNetSeveralCards), {verdict.accepted.join(QStringLiteral(", "))});
        text += QLatin1Char('\n') + warning;
        SetStatus(text);
        CLedSettingsMessage::Tell(this, warning, true);
    } else {
        SetStatus(text);
    }
    emit ConfigureFinished();
}

// Success here only means that the frame went out. In static mode the user therefore decides
// whether the new address is to be taken as the card's.
void CLedNetSettingDlg::FinishClassic(bool sent)
{
    if (!sent) {
        SetStatus(LoadStr(TextId::kNetConfigFailed));
        emit ConfigureFinished();
        return;
    }
    SetStatus(LoadStr(TextId::kNetSentNotConfirmed));
    if (m_nSentMode != 0) {
        // The card's own address stays; it connects to the server by itself.
        emit ConfigureFinished();
        return;
    }
    // Copied for the callback, so the address the user is asked about is the one that ends up in
    // the result.
    const QString ip = CLedNetInput::Ipv4Text(m_sentIp);
    const int port = m_nSentPort;
    CLedSettingsMessage::Ask(
        this, FormatText(LoadStr(TextId::kNetAcceptUnconfirmed), {ip, QString::number(port)}),
        [this, ip, port](bool accepted) {
            if (accepted) {
                m_result.confirmed = true;
                m_result.ip = ip;
                m_result.port = port;
            }
            // Emitted for either answer; a "no" just leaves m_result as it was.
            emit ConfigureFinished();
        },
        true);
}

// Starts the request and returns; the address or the failure text appears when the reply finishes.
// The button stays disabled meanwhile, so one request runs at a time.
void CLedNetSettingDlg::OnPublicIp()
{
    const QUrl url = CLedPublicIp::UsableUrl(CLedNetSettings::PublicIpUrl());
    if (!url.isValid())
        return;
    // Made on the first request and owned by the dialog, then used again for later ones.
    if (!m_pNet)
        m_pNet = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(CLedPublicIp::kTimeoutMs);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_pNet->get(request);
    m_publicIpButton->setEnabled(false);
    // With the dialog as context the handler is not called once the dialog is gone.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        m_publicIpButton->setEnabled(true);
        // At most kMaxBodyBytes of the page are read, so a longer body is cut before parsing. A
        // network error and a page without a usable address both end as an empty string.
        const QString address = reply->error() == QNetworkReply::NoError
                                    ? CLedPublicIp::Parse(reply->read(CLedPublicIp::kMaxBodyBytes))
                                    : QString();
        if (address.isEmpty())
            SetStatus(LoadStr(TextId::kNetPublicIpFailed));
        else
            m_publicIp->setText(address);
    });
}

// Unlike OnConfigure, this ignores the result of Store(): a field that fails its check does not
// keep the dialog from closing.
void CLedNetSettingDlg::CloseSaving()
{
    // What the user typed is remembered for the next time, as far as it passes its checks.
    m_pBinder->Store();
    m_values.Save();
}

void CLedNetSettingDlg::OnOK()
{
    CloseSaving();
    EndDialog(QDialog::Accepted);
}

// Cancelling keeps the input too. Only the dialog code differs from OnOK, and Result() does not
// depend on it.
void CLedNetSettingDlg::OnCancel()
{
    CloseSaving();
    EndDialog(QDialog::Rejected);
}

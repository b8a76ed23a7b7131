/*
 * Lets the user pick an adapter and edit its address, then runs the change on a worker thread and
 * shows how it ended. Input flows from the controls through the binder into m_nAdapter, m_bDhcp
 * and m_address; OnOK checks these, builds a request and asks for confirmation, and Start hands a
 * copy to the thread. The outcome is posted back to the dialog's thread, which alone touches the
 * widgets. Between the threads only m_bStop is shared while a change runs, and the destructor sets
 * it before joining.
 */
#include "cardsettings/LedModifyLocalIPDlg.h"

#include "cardsettings/LedLocalAddressChange.h"
#include "cardsettings/LedNetInput.h"
#include "cardsettings/LedSettingsMessage.h"
#include "forms/FieldBinder.h"
#include "forms/LedWidgetText.h"
#include "forms/TextFormat.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLineEdit* AddressEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // This limits only characters and length, 15 being four groups of three digits and three dots.
    // A text such as "999" still gets through and is left to CheckStatic.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}")), edit));
    return edit;
}

QLabel* Label(QWidget* parent, int textId)
{
    auto* label = new QLabel(parent);
    SetTextId(label, textId);
    return label;
}

} // namespace

CLedModifyLocalIPDlg::CLedModifyLocalIPDlg(QWidget* parent)
    : CLedCommandDialog(parent), m_pBinder(new CFieldBinder(this))
{
    setObjectName(QStringLiteral("modifyLocalIpDlg"));
    SetCaptionId(TextId::kModifyLocalIp);
    m_adapter = new QComboBox(this);
    m_adapter->setObjectName(QStringLiteral("adapter"));
    m_ip = AddressEdit(this, "ip");
    m_mask = AddressEdit(this, "mask");
    m_gateway = AddressEdit(this, "gateway");
    m_dhcp = new QCheckBox(this);
    m_dhcp->setObjectName(QStringLiteral("dhcp"));
    SetTextId(m_dhcp, TextId::kLocalIpAuto);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(280);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("ok"));
    SetTextId(m_ok, TextId::kButtonOk);
    QPushButton* cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetTextId(cancel, TextId::kButtonCancel);

    auto* form = new QFormLayout;
    form->addRow(Label(this, TextId::kLocalIpAdapterLabel), m_adapter);
    form->addRow(QString(), m_dhcp);
    form->addRow(Label(this, TextId::kNetIpLabel), m_ip);
    form->addRow(Label(this, TextId::kNetMaskLabel), m_mask);
    form->addRow(Label(this, TextId::kNetGatewayLabel), m_gateway);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    // Another adapter chosen shows its own address.
    m_pBinder
        ->Combo(m_adapter, FieldMember([this] { return &m_nAdapter; }),
                {[](const int&) { return QString(); }})
        .OnEdit([this] {
            // With nothing chosen the data converts to 0, which the range test refuses when the
            // list is empty.
            const int chosen = m_adapter->currentData().toInt();
            if (chosen < 0 || chosen >= m_adapters.size())
                return;
            // The chosen adapter's values replace whatever was typed, and the three fields must be
            // loaded again to show them.
            m_address = m_adapters.at(chosen);
            for (QLineEdit* e : {m_ip, m_mask, m_gateway})
                m_pBinder->Load(e);
        });
    m_pBinder->Check(m_dhcp, FieldMember([this] { return &m_bDhcp; }));
    // Automatic addressing leaves no address to type.
    connect(m_dhcp, &QCheckBox::toggled, this, [this](bool automatic) {
        // Disabling keeps the texts, so unticking the box brings the typed address back.
        for (QLineEdit* e : {m_ip, m_mask, m_gateway})
            e->setEnabled(!automatic);
    });
    auto address = [this] { return &m_address; };
    m_pBinder->Text(m_ip, FieldMember(address, &tagLocalAdapter::ip));
    m_pBinder->Text(m_mask, FieldMember(address, &tagLocalAdapter::mask));
    m_pBinder->Text(m_gateway, FieldMember(address, &tagLocalAdapter::gateway));
    connect(buttons, &QDialogButtonBox::accepted, this, &CLedCommandDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedCommandDialog::reject);
}

CLedModifyLocalIPDlg::~CLedModifyLocalIPDlg()
{
    // The flag is set first so that the worker leaves its waits soon. The join is required: the
    // worker uses this object, and destroying a joinable std::thread ends the program. An outcome
    // still queued is dropped along with the dialog.
    m_bStop = true;
    if (m_worker.joinable())
        m_worker.join();
}

bool CLedModifyLocalIPDlg::OnInitDialog()
{
    m_adapters = CLedLocalAdapters::List();
    {
        // The first item added becomes the current one; blocking the signals keeps that from
        // acting as a user's choice.
        const QSignalBlocker quiet(m_adapter);
        for (const tagLocalAdapter& a : m_adapters)
            m_adapter->addItem(a.name);
        CFieldBinder::NumberItems(m_adapter);
    }
    m_nAdapter = 0;
    if (!m_adapters.isEmpty())
        m_address = m_adapters.first();
    // Loading comes after the list, the index and the address are set, since it copies them into
    // the controls.
    m_pBinder->Load();
    if (!CLedLocalAddressChange::IsAvailable()) {
        m_status->setText(LoadStr(TextId::kLocalIpNoNetworkManager));
        m_ok->setEnabled(false);
    } else if (m_adapters.isEmpty()) {
        m_status->setText(LoadStr(TextId::kLocalIpNoAdapter));
        m_ok->setEnabled(false);
    }
    m_ok->setFocus();
    return false;
}

void CLedModifyLocalIPDlg::Refuse(const QString& text, QWidget* field)
{
    m_status->setText(text);
    CLedSettingsMessage::Tell(this, text, true);
    if (field)
        field->setFocus();
    // A listener waiting for the end of a change is told about a refusal too.
    emit ChangeFinished(false);
}

void CLedModifyLocalIPDlg::OnOK()
{
    // Store() has to come before the members are read, as it brings the controls' values into
    // them.
    if (IsWorking() || !m_pBinder->Store())
        return;
    if (m_nAdapter < 0 || m_nAdapter >= m_adapters.size()) {
        Refuse(LoadStr(TextId::kLocalIpNoAdapter), m_adapter);
        return;
    }
    tagLocalAddressRequest request;
    request.adapter = m_adapters.at(m_nAdapter).name;
    request.dhcp = m_bDhcp;
    if (!m_bDhcp) {
        // The PC may hold a loopback address on its loopback adapter; the gateway may be left out.
        CLedNetInput::tagStaticAddress a;
        // A PC address has no port, so 1 is passed just to satisfy the check and a.port is not
        // read.
        switch (
            CLedNetInput::CheckStatic(m_address.ip, m_address.mask, m_address.gateway, 1, &a, true, true)) {
        case CLedNetInput::Ok: break;
        case CLedNetInput::BadMask: Refuse(LoadStr(TextId::kNetBadMask), m_mask); return;
        case CLedNetInput::BadGateway: Refuse(LoadStr(TextId::kNetBadGateway), m_gateway); return;
        default: Refuse(LoadStr(TextId::kNetBadAddress), m_ip); return;
        }
        request.ip = CLedNetInput::Ipv4Text(a.ip);
        request.prefix = CLedNetInput::MaskPrefix(a.mask);
        request.gateway =
            m_address.gateway.trimmed().isEmpty() ? QString() : CLedNetInput::Ipv4Text(a.gateway);
    }
    // The request is captured by value, so the answer applies to exactly what was checked, even if
    // it arrives after OnOK has returned.
    CLedSettingsMessage::Ask(
        this, LoadStr(TextId::kLocalIpConfirm),
        [this, request](bool yes) {
            if (yes)
                Start(request);
            else
                emit ChangeFinished(false);
        },
        true);
}

void CLedModifyLocalIPDlg::Start(const tagLocalAddressRequest& request)
{
    // Tested again because the answer may come after another change has begun.
    if (IsWorking())
        return;
    // Assigning to a thread object that is still joinable would end the program.
    if (m_worker.joinable())
        m_worker.join();
    SetWorking(true);
    // Reset before the thread starts, so that it cannot see an old stop.
    m_bStop = false;
    m_ok->setEnabled(false);
    m_status->setText(LoadStr(TextId::kModifyIpSending));
    m_worker = std::thread([this, request] {
        const CLedLocalAddressChange::tagOutcome o = CLedLocalAddressChange::Run(request, &m_bStop);
        // The outcome is copied into a queued call because widgets may be used only on the
        // dialog's own thread.
        QMetaObject::invokeMethod(
            this,
            [this, o] {
                // The worker has nothing left to do after posting, so this join is short.
                if (m_worker.joinable())
                    m_worker.join();
                SetWorking(false);
                // OK stays off when NetworkManager is missing; after success or another failure
                // the user may try again.
                m_ok->setEnabled(o.available);
                if (!o.available)
                    m_status->setText(LoadStr(TextId::kLocalIpNoNetworkManager));
                else if (o.ok)
                    m_status->setText(LoadStr(TextId::kLocalIpDone));
                else if (!o.error.isEmpty())
                    m_status->setText(FormatText(LoadStr(TextId::kLocalIpFailed), {o.error}));
                else
                    m_status->setText(LoadStr(TextId::kLocalIpNotSeen));
                // Emitted last, so listeners find the button, the status text and the working
                // state already settled.
                emit ChangeFinished(o.ok);
            },
            Qt::QueuedConnection);
    });
}

void CLedModifyLocalIPDlg::OnCancel()
{
    EndDialog(QDialog::Rejected);
}

/*
 * Edits a MAC address as six separate bytes, keeps it in an ini section and sends it to one card.
 * m_values stands between the edits and the file: Read and then Load bring the bytes to the edits,
 * Store and then Save take them back. OnConfigure checks the address and starts the command, and
 * OnSent receives its result and, on success, moves on to the following address.
 */
#include "cardsettings/LedScreenMACSettingDlg.h"

#include "cardsettings/LedMacAddress.h"
#include "cardsettings/LedSettingsMessage.h"
#include "comm/commands/LedSetMACCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/FieldBinder.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("MAC");
// In the order MAC1 to MAC6: index i here, Key(i) and m_edits[i] all mean the same byte.
const char* const kDefaults[6] = {"00", "30", "6C", "11", "22", "33"};

QString ConfigPath()
{
    return DataPath(QStringLiteral("SysConfig.ini"));
}

// Turns index 0 to 5 into MAC1 to MAC6. Binding, reading and stepping the address all use it,
// which keeps the byte order the same in each.
QString Key(int i)
{
    return QStringLiteral("MAC%1").arg(i + 1);
}

// Only whole bytes go into the file, as two upper-case digits; an incomplete one leaves what
// the file holds.
std::optional<QString> WholeByte(const QString& text)
{
    uint8_t b = 0;
    if (!CLedMacAddress::ParseByte(text, &b))
        return std::nullopt;
    return CLedMacAddress::ByteText(b);
}

} // namespace

CLedScreenMACSettingDlg::CLedScreenMACSettingDlg(QWidget* parent, CLedScreenObj* screen)
    : CLedCommandDialog(parent), m_pScreen(screen), m_values(ConfigPath()), m_pBinder(new CFieldBinder(this))
{
    setObjectName(QStringLiteral("macSettingDlg"));
    SetCaptionId(TextId::kNetSettingTitle);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(this);
    SetTextId(label, TextId::kMacAddress);
    row->addWidget(label);
    for (int i = 0; i < 6; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("mac%1").arg(i + 1));
        // The mask accepts hexadecimal digits, turns them to upper case and shows an underscore
        // for a blank. It still allows a half-filled field, so the bytes are checked again when
        // they are stored and sent.
        edit->setInputMask(QStringLiteral(">HH;_"));
        edit->setMaximumWidth(40);
        edit->setAlignment(Qt::AlignCenter);
        m_edits[size_t(i)] = edit;
        // WholeByte filters what Store takes from this edit.
        m_pBinder->Text(edit, m_values.Text(kSection, Key(i), QLatin1String(kDefaults[i]), WholeByte));
        if (i > 0)
            row->addWidget(new QLabel(QStringLiteral("-"), this));
        row->addWidget(edit);
    }
    m_configure = new QPushButton(this);
    m_configure->setObjectName(QStringLiteral("configure"));
    SetTextId(m_configure, TextId::kNetConfigure);
    m_configure->setAutoDefault(false);
    // Without a screen there is no card to send to; the tooltip gives the reason. OnConfigure
    // repeats the null test because it is public and can be called without the button.
    m_configure->setEnabled(screen != nullptr);
    if (!screen)
        SetToolTipId(m_configure, TextId::kMacNoScreen);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_configure, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetTextId(close, TextId::kTipOfDayClose);
    close->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    connect(m_configure, &QPushButton::clicked, this, &CLedScreenMACSettingDlg::OnConfigure);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedCommandDialog::reject);
}

CLedScreenMACSettingDlg::~CLedScreenMACSettingDlg() = default; // the list stops a running command

bool CLedScreenMACSettingDlg::OnInitDialog()
{
    // The file is read first, since Load shows what m_values holds.
    m_values.Read();
    m_pBinder->Load();
    return true;
}

// Returns the bytes held in m_values, not the text in the edits, so Store must run first when the
// user's latest typing matters.
QStringList CLedScreenMACSettingDlg::MacTexts() const
{
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts << m_values.GetText(kSection, Key(i));
    return texts;
}

void CLedScreenMACSettingDlg::OnConfigure()
{
    if (!m_pScreen || IsBusy())
        return;
    // Without this, the check below would judge the address held before the user's edits.
    m_pBinder->Store();
    CLedMacAddress::Bytes mac{};
    // Parse has to succeed before IsAssignable is evaluated, so the second test never sees the
    // zero-filled initial bytes of a failed parse.
    if (!CLedMacAddress::Parse(MacTexts(), &mac) || !CLedMacAddress::IsAssignable(mac)) {
        m_status->setText(LoadStr(TextId::kMacInvalid));
        CLedSettingsMessage::Tell(this, LoadStr(TextId::kMacInvalid), true);
        return;
    }
    // Reached only with an address that passed the check, so a refused one is not written at this
    // point.
    m_values.Save();
    // Cards of series 0 take a set-MAC command code of their own.
    const int code = m_pScreen->m_nCardSeries == 0 ? CMD_SET_MAC_CLASSIC : CMD_SET_MAC;
    // Own takes the command over and returns a plain pointer for the set-up below.
    CLedSetMACCmdObj* cmd = Own(std::make_unique<CLedSetMACCmdObj>(
        m_pScreen, code, TextId::kMacSending, TextId::kMacDone, TextId::kMacFailed, mac.data()));
    m_configure->setEnabled(false);
    m_status->setText(LoadStr(TextId::kMacSending));
    // Installed before Start, so that even a command that ends quickly reports its result.
    cmd->SetFinishedHandler([this](int result) { OnSent(result); });
    cmd->Start();
    if (!cmd->m_pThread)
        OnSent(0); // no thread could be started: nothing was sent
}

// Runs as the command's finished handler, and directly from OnConfigure with 0 when no thread
// started. Both ways enable the button again.
void CLedScreenMACSettingDlg::OnSent(int result)
{
    m_configure->setEnabled(true);
    m_status->setText(LoadStr(result ? TextId::kMacDone : TextId::kMacFailed));
    if (result) {
        // The card took the address: the next card gets the one after it.
        CLedMacAddress::Bytes mac{};
        if (CLedMacAddress::Parse(MacTexts(), &mac)) {
            // The new bytes go into m_values and Load shows them. They reach the file with the
            // next Save, on sending or on closing.
            const QStringList next = CLedMacAddress::Texts(CLedMacAddress::Next(mac));
            for (int i = 0; i < 6; ++i)
                m_values.SetText(kSection, Key(i), next.at(i));
            m_pBinder->Load();
        }
    }
    // Emitted last, so receivers find the button enabled and the next address already in place.
    emit SendFinished(result);
}

// Serves both OK and Cancel, so cancelling does not discard edited bytes. The address as a whole
// is not checked here: one that cannot be assigned is still stored and is refused only on sending.
void CLedScreenMACSettingDlg::CloseSaving(int result)
{
    m_pBinder->Store();
    m_values.Save();
    EndDialog(result);
}

void CLedScreenMACSettingDlg::OnOK()
{
    CloseSaving(QDialog::Accepted);
}

void CLedScreenMACSettingDlg::OnCancel()
{
    CloseSaving(QDialog::Rejected);
}

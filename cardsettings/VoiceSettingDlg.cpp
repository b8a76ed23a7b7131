/*
 * Edits four numbers kept in an INI file and sends them to a card. Opening reads the file into
 * m_values and from there into the lists; a click on Set goes the other way, from the lists to
 * m_values, to the file, and then into a command built from the same numbers. Commands run one at
 * a time: OnSet queues them in m_waiting, StartNext takes them off the front, and each finished
 * handler calls StartNext again.
 */
#include "cardsettings/VoiceSettingDlg.h"

#include "cardsettings/LedSettingsMessage.h"
#include "comm/commands/LedSetVoiceCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "forms/FieldBinder.h"
#include "forms/LedWidgetText.h"
#include "forms/TextFormat.h"
#include "platform/DataFolder.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The strings are the names used inside the file: tone is stored as VoicePower and volume as
// VoiceLance. A changed string would no longer find values that are already stored.
const QString kSection = QStringLiteral("VOICE");
const QString kType = QStringLiteral("VoiceType");
const QString kSpeed = QStringLiteral("VoiceSpeed");
const QString kTone = QStringLiteral("VoicePower");
const QString kVolume = QStringLiteral("VoiceLance");

QString VoicePath()
{
    return DataPath(QStringLiteral("VOICE.ini"));
}

// `last` is included, so 10 gives eleven items, 0 to 10, and an item's position equals the number
// it shows.
QComboBox* NumberCombo(QWidget* parent, const char* name, int last)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    for (int i = 0; i <= last; ++i)
        combo->addItem(QString::number(i));
    return combo;
}

QLabel* Label(QWidget* parent, int textId)
{
    auto* label = new QLabel(parent);
    SetTextId(label, textId);
    return label;
}

} // namespace

CVoiceSettingDlg::CVoiceSettingDlg(QWidget* parent, CLedScreenObj* screen)
    : CLedCommandDialog(parent), m_pScreen(screen), m_values(VoicePath()), m_pBinder(new CFieldBinder(this))
{
    setObjectName(QStringLiteral("voiceSettingDlg"));
    SetCaptionId(TextId::kVoiceDlgTitle);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("voiceType"));
    SetItemTextIds(m_type, {TextId::kVoice1, TextId::kVoice2, TextId::kVoice3, TextId::kVoice4,
                            TextId::kVoice5, TextId::kVoice6});
    m_speed = NumberCombo(this, "voiceSpeed", kMaxSpeed);
    m_power = NumberCombo(this, "voiceTone", kMaxTone);
    m_lance = NumberCombo(this, "voiceVolume", kMaxVolume);
    auto* buttons = new QDialogButtonBox(this);
    // The action role neither accepts nor rejects the button box, so Set leaves the dialog open
    // for further sends.
    m_set = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    m_set->setObjectName(QStringLiteral("set"));
    SetTextId(m_set, TextId::kCommParaSet);
    m_set->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetTextId(close, TextId::kTipOfDayClose);
    close->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(Label(this, TextId::kVoiceDlgType), m_type);
    form->addRow(Label(this, TextId::kVoiceDlgSpeed), m_speed);
    form->addRow(Label(this, TextId::kVoiceDlgTone), m_power);
    form->addRow(Label(this, TextId::kVoiceDlgVolume), m_lance);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Each list edits its value of the file; a stored value outside a list is shown as it is.
    for (auto [combo, key] : {std::pair{m_type, kType}, std::pair{m_speed, kSpeed}, std::pair{m_power, kTone},
                              std::pair{m_lance, kVolume}}) {
        // The values are positions, counted from 0: the first voice is kept as 0 and the sixth as
        // 5, which is the range OnSet clamps to.
        CFieldBinder::NumberItems(combo);
        m_pBinder->Combo(combo, m_values.Int(kSection, key, 1));
    }
    connect(m_set, &QPushButton::clicked, this, &CVoiceSettingDlg::OnSet);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedCommandDialog::reject);
}

CVoiceSettingDlg::~CVoiceSettingDlg() = default; // the list stops running commands

bool CVoiceSettingDlg::IsBusy() const
{
    return !m_waiting.empty() || CLedCommandDialog::IsBusy();
}

// The file is read first, because Load shows what m_values holds at that moment.
bool CVoiceSettingDlg::OnInitDialog()
{
    m_values.Read();
    m_pBinder->Load();
    return true;
}

void CVoiceSettingDlg::OnSet()
{
    // Store moves the lists' choices into m_values. If it fails, neither the file nor the card is
    // touched.
    if (!m_pBinder->Store())
        return;
    // The values of this click, taken here: the command carries them, whatever happens to
    // the file or the controls meanwhile.
    const int type = m_values.GetInt(kSection, kType), speed = m_values.GetInt(kSection, kSpeed);
    // These may lie outside the lists: a stored speed of 15 that the user leaves alone stays 15 in
    // the file, while the command below carries 10.
    const int tone = m_values.GetInt(kSection, kTone), volume = m_values.GetInt(kSection, kVolume);
    if (QString error; !m_values.Save(&error)) { // in one piece, or not at all
        // Not kept, so not sent: the card never holds values the file does not.
        CLedSettingsMessage::Tell(
            this, FormatText(LoadStr(TextId::kSettingsSaveFailed), {m_values.Path(), error}), true);
        return;
    }
    // The values are already in the file here; without a screen the click ends with no command and
    // no SendFinished.
    if (!m_pScreen)
        return;
    // A stored value outside a list goes to the card within the list's range.
    CLedSetVoiceCmdObj* cmd = Own(std::make_unique<CLedSetVoiceCmdObj>(
        m_pScreen, CMD_SET_VOICE, TextId::kVoiceSending, TextId::kVoiceDone, TextId::kVoiceFailed,
        std::clamp(type, 0, kVoices - 1), std::clamp(speed, 0, kMaxSpeed), std::clamp(tone, 0, kMaxTone),
        std::clamp(volume, 0, kMaxVolume)));
    // The next command starts whatever the result was, so a failed send does not hold up the ones
    // behind it.
    cmd->SetFinishedHandler([this](int result) {
        emit SendFinished(result);
        StartNext();
    });
    // Asked before the new command is queued. Afterwards m_waiting is not empty, IsBusy would be
    // true every time, and the first command would never start.
    const bool busy = IsBusy();
    m_waiting.push_back(cmd);
    if (!busy)
        StartNext();
}

// Starts the first waiting command that gets a thread and leaves the rest queued. With three
// waiting and the first getting no thread, it emits 0 for that one, starts the second and returns;
// the third waits for the second's finished handler.
void CVoiceSettingDlg::StartNext()
{
    while (!m_waiting.empty()) {
        CLedCmdObj* cmd = m_waiting.front();
        // Removed before it starts, so the queue holds only commands not yet started and a later
        // call cannot start this one again.
        m_waiting.pop_front();
        cmd->Start();
        if (cmd->m_pThread)
            return; // its finished handler starts the next
        // No thread means there is no later finish to wait for, so the result 0 is reported here
        // and the loop moves on.
        emit SendFinished(0);
    }
}

// Closes without storing or sending anything; choices not confirmed with Set are dropped.
void CVoiceSettingDlg::OnOK()
{
    EndDialog(QDialog::Accepted);
}

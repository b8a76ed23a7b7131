#pragma once

#include "forms/IniValues.h"
#include "forms/LedCommandDialog.h"

#include <deque>

class CFieldBinder;
class CLedCmdObj;
class CLedScreenObj;
class QComboBox;
class QPushButton;

// The card's voice module: voice, speed, tone and volume, kept in VOICE.ini [VOICE] and sent
// with the set-voice command. Each list edits its value of the file; "设置" writes the four
// values into the file and sends a command that carries them; a file that cannot be written is
// reported and nothing is sent. Clicks made while a command runs wait their
// turn, so the card ends with the last click's values, as the file does. The commands are the
// dialog's own and it cannot be closed while one runs or waits.
class CVoiceSettingDlg : public CLedCommandDialog
{
    Q_OBJECT
public:
    // `screen`: the selected screen; null writes the file and sends nothing.
    CVoiceSettingDlg(QWidget* parent, CLedScreenObj* screen);
    ~CVoiceSettingDlg() override;

    void OnSet();
    // A command runs or waits its turn.
    bool IsBusy() const override;

    static constexpr int kVoices = 6;
    static constexpr int kMaxSpeed = 10;
    static constexpr int kMaxTone = 20;
    static constexpr int kMaxVolume = 10;

    QComboBox* TypeCombo() const { return m_type; }
    QComboBox* SpeedCombo() const { return m_speed; }
    QComboBox* ToneCombo() const { return m_power; }
    QComboBox* VolumeCombo() const { return m_lance; }
    QPushButton* SetButton() const { return m_set; }

signals:
    // A set-voice command ended (1 the card took the values).
    void SendFinished(int result);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CLedScreenObj* m_pScreen;
    CIniValues m_values; // VOICE.ini
    CFieldBinder* m_pBinder;
    std::deque<CLedCmdObj*> m_waiting; // made, not yet started; owned by the dialog's list

    void StartNext();

    QComboBox* m_type;
    QComboBox* m_speed;
    QComboBox* m_power;
    QComboBox* m_lance;
    QPushButton* m_set;
};

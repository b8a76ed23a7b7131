#pragma once

#include "forms/IniValues.h"
#include "forms/LedCommandDialog.h"

#include <QString>
#include <array>

class CFieldBinder;
class CLedScreenObj;
class QLabel;
class QLineEdit;
class QPushButton;

// The MAC address dialog: keeps six bytes in SysConfig.ini [MAC] (MAC1 first), each edit
// bound to its byte, sends them to the card of the given screen with the set-MAC command and,
// once the card took them, steps the address on by one for the next card. The file takes the
// whole bytes when the address is sent and when the dialog closes. The command is the dialog's own; the
// dialog cannot be closed while it runs.
class CLedScreenMACSettingDlg : public CLedCommandDialog
{
    Q_OBJECT
public:
    // `screen`: the selected screen whose card is set; null leaves "配置" disabled.
    CLedScreenMACSettingDlg(QWidget* parent, CLedScreenObj* screen);
    ~CLedScreenMACSettingDlg() override;

    // "配置": checks the address, stores it and sends it.
    void OnConfigure();
    QLineEdit* ByteEdit(int index) const { return m_edits[size_t(index)]; }
    QPushButton* ConfigureButton() const { return m_configure; }
    QLabel* StatusLabel() const { return m_status; }

signals:
    // The set-MAC command ended (1 the card took the address).
    void SendFinished(int result);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    QStringList MacTexts() const;
    void OnSent(int result);
    void CloseSaving(int result);

    CLedScreenObj* m_pScreen;
    CIniValues m_values; // [MAC] of SysConfig.ini
    CFieldBinder* m_pBinder;
    std::array<QLineEdit*, 6> m_edits{};
    QPushButton* m_configure;
    QLabel* m_status;
};

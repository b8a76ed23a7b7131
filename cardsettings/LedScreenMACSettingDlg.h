#pragma once

#include "forms/LedCommandDialog.h"

#include <QString>
#include <array>

class CLedScreenObj;
class QLabel;
class QLineEdit;
class QPushButton;

// The MAC address dialog: keeps six bytes in SysConfig.ini [MAC] (MAC1 first), sends them to
// the card of the given screen with the set-MAC command and, once the card took them, steps
// the address on by one for the next card. The command is the dialog's own; the dialog
// cannot be closed while it runs.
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
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ExchangeMac(bool save);
    void OnSent(int result);
    void CloseSaving(int result);

    CLedScreenObj* m_pScreen;
    std::array<QString, 6> m_strMac;
    std::array<QLineEdit*, 6> m_edits{};
    QPushButton* m_configure;
    QLabel* m_status;
};

#pragma once

#include "cardsettings/NetAddressResult.h"
#include "forms/LedCommandDialog.h"

#include <QString>

class CFieldBinder;
class CLedScreenObj;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes the IP address and port of the card of one screen with the modify-IP command,
// which travels the screen's own link. The command is the dialog's own; the dialog cannot
// be closed while it runs. Result() holds the new address once the card confirmed it; the
// new address is remembered in SysConfig.ini [NET_IP] IP as the next input.
class ModifyIPDlg : public CLedCommandDialog
{
    Q_OBJECT
public:
    explicit ModifyIPDlg(QWidget* parent = nullptr);
    ~ModifyIPDlg() override;

    // Set by the opener before the dialog shows.
    CLedScreenObj* m_pScreen = nullptr;
    QString m_strCurrentIp;
    int m_nCurrentPort = 5005;

    const tagNetAddressResult& Result() const { return m_result; }
    // "修改": checks the new address and port and sends them.
    void OnModify();

    QLineEdit* NewIpEdit() const { return m_newIp; }
    QLineEdit* NewPortEdit() const { return m_newPort; }
    QLabel* StatusLabel() const { return m_status; }

signals:
    void ModifyFinished(int result);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnSent(int result, const QString& ip, int port);
    void CloseSaving(int result);

    tagNetAddressResult m_target; // the new address and port the edits show, not confirmed
    tagNetAddressResult m_result;
    CFieldBinder* m_pBinder;
    QLineEdit* m_currentIp;
    QLineEdit* m_currentPort;
    QLineEdit* m_newIp;
    QLineEdit* m_newPort;
    QPushButton* m_modify;
    QLabel* m_status;
};

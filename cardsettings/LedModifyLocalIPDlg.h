#pragma once

#include "cardsettings/LedLocalAdapters.h"
#include "cardsettings/LedLocalAddressChange.h"
#include "forms/LedCommandDialog.h"

#include <QList>
#include <QString>
#include <atomic>
#include <thread>

class CFieldBinder;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Sets the IPv4 address of one of the PC's own adapters, statically or by automatic
// addressing, through NetworkManager (nmcli) on a worker thread, after a confirmation since
// it can cut the PC's link. Without NetworkManager the dialog says the function is not
// available. The dialog stays open to show the outcome and cannot be closed while the change
// runs.
class CLedModifyLocalIPDlg : public CLedCommandDialog
{
    Q_OBJECT
public:
    explicit CLedModifyLocalIPDlg(QWidget* parent = nullptr);
    ~CLedModifyLocalIPDlg() override;

    QComboBox* AdapterCombo() const { return m_adapter; }
    QCheckBox* DhcpBox() const { return m_dhcp; }
    QLineEdit* IpEdit() const { return m_ip; }
    QLineEdit* MaskEdit() const { return m_mask; }
    QLineEdit* GatewayEdit() const { return m_gateway; }
    QLabel* StatusLabel() const { return m_status; }
    QPushButton* OkButton() const { return m_ok; }

signals:
    // A change ended (or was refused before it began); `ok` when the adapter took it.
    void ChangeFinished(bool ok);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Refuse(const QString& text, QWidget* field);
    void Start(const tagLocalAddressRequest& request);

    QList<tagLocalAdapter> m_adapters;
    // The request the controls edit: the adapter's position in the list, automatic
    // addressing, and the static address (the chosen adapter's own until edited).
    int m_nAdapter = 0;
    bool m_bDhcp = false;
    tagLocalAdapter m_address;
    CFieldBinder* m_pBinder;

    std::atomic<bool> m_bStop{false};
    std::thread m_worker;

    QComboBox* m_adapter;
    QLineEdit* m_ip;
    QLineEdit* m_mask;
    QLineEdit* m_gateway;
    QCheckBox* m_dhcp;
    QLabel* m_status;
    QPushButton* m_ok;
};

#pragma once

#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

// The network page (communication mode 2): the card's IP address and port, the card network
// settings behind the advanced-settings code, and the modify-IP dialog. The address typed
// becomes the screen's when it is confirmed (or the port changes); a configuration the network
// dialog confirmed becomes the screen's address and port.
class CLedScreenNetPara : public CLedScreenParaBaseDlg
{
    Q_OBJECT
public:
    explicit CLedScreenNetPara(QWidget* parent = nullptr);

    QLineEdit* IpEdit() const { return m_ip; }
    QSpinBox* PortSpin() const { return m_port; }
    QPushButton* ConfirmButton() const { return m_confirm; }
    QPushButton* NetworkButton() const { return m_network; }
    QPushButton* ModifyButton() const { return m_modify; }

    // The spin steps keep the port within these; a typed port is taken as it is.
    static constexpr int kMinSpinPort = 4000;
    static constexpr int kMaxSpinPort = 9000;

protected:
    void BuildPage(QWidget* body) override;

private:
    void StepPort();
    void OnNetworkConfig();
    void OnModifyIp();
    void TakeConfirmed(const QString& ip, int port);

    QLineEdit* m_ip = nullptr;
    QSpinBox* m_port = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_network = nullptr;
    QPushButton* m_modify = nullptr;
};

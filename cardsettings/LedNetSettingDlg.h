#pragma once

#include "cardsettings/NetAddressResult.h"
#include "comm/commands/LedNetConfigQuery.h"
#include "comm/protocol/LedNetConfigFrames.h"
#include "forms/IniValues.h"
#include "forms/LedCommandDialog.h"

#include <QString>
#include <memory>
#include <thread>

class CFieldBinder;
class CLedCancelToken;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPushButton;
class QRadioButton;

// The card network settings: the fields edit the values of SysConfig.ini [NET_IP], the
// user's remembered input (written when sending and on closing), and the dialog sends them to the one card on
// the local network by a broadcast, in the packet cards' format (which the card answers) or in the classic
// cards' format for the chosen mode (which it does not). The exchange runs on a worker thread with a bounded
// wait; the dialog cannot be closed while it runs. Result() says which address the card took.
class CLedNetSettingDlg : public CLedCommandDialog
{
    Q_OBJECT
public:
    explicit CLedNetSettingDlg(QWidget* parent = nullptr);
    ~CLedNetSettingDlg() override;

    // Set by the opener before the dialog shows: the card series of the screen (0 classic
    // card, 1 or 2 packet card) and the card address to show instead of [NET_IP] IP.
    int m_nCardSeries = 0;
    QString m_strInitialIp;

    // The last address a packet card confirmed, or that the user accepted for a classic card.
    const tagNetAddressResult& Result() const { return m_result; }

    // "配置": checks every field, asks for the confirmation and then sends.
    void OnConfigure();
    // "公网IP": asks the public-address page.
    void OnPublicIp();

    // The PC's own address: the first IPv4 address of the adapter, or without one of the
    // first adapter that is up and not the loopback; empty when there is none.
    static QString LocalIpAddress(const QString& adapter);

    // How long the first answer is waited for, and afterwards any other answer.
    static constexpr int kAnswerWaitMs = 2000;
    static constexpr int kSecondAnswerWaitMs = 300;
    static constexpr int kServerPortMin = 5000;
    static constexpr int kServerPortMax = 9999;

    QLabel* StatusLabel() const { return m_status; }
    QLabel* LocalIpLabel() const { return m_localIp; }
    QLabel* PublicIpLabel() const { return m_publicIp; }
    QPushButton* ConfigureButton() const { return m_configure; }
    QPushButton* PublicIpButton() const { return m_publicIpButton; }

signals:
    // A configuration ended (sent, answered or not) or was refused before sending.
    void ConfigureFinished();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void EnableModeControls(int mode);
    QString Text(const QString& key) const;
    int Number(const QString& key) const;
    bool CheckFields(QByteArray* frame, bool* packetCard);
    void Refuse(const QString& text, QWidget* field);
    void Send(const QByteArray& frame, bool packetCard);
    void FinishPacket(const CLedNetConfigQuery::Verdict& verdict);
    void FinishClassic(bool sent);
    void SetStatus(const QString& text);
    void JoinWorker();
    void CloseSaving();

    CIniValues m_values; // [NET_IP] of SysConfig.ini
    CFieldBinder* m_pBinder;

    // The values of the configuration under way.
    LedIpv4 m_sentIp{};
    int m_nSentPort = 0;
    int m_nSentMode = 0;
    tagNetAddressResult m_result;

    std::unique_ptr<CLedNetConfigQuery> m_pQuery;
    std::unique_ptr<CLedCancelToken> m_pToken;
    std::thread m_worker;
    QNetworkAccessManager* m_pNet = nullptr;

    QButtonGroup* m_modeGroup;
    QRadioButton* m_staticMode;
    QRadioButton* m_serverMode;
    QLineEdit* m_ip;
    QLineEdit* m_mask;
    QLineEdit* m_gateway;
    QLineEdit* m_port;
    QLineEdit* m_serverIp;
    QLineEdit* m_serverPort;
    QLineEdit* m_terminalName;
    QCheckBox* m_netServer;
    QLabel* m_localIp;
    QLabel* m_publicIp;
    QLabel* m_status;
    QPushButton* m_configure;
    QPushButton* m_publicIpButton;
};

#pragma once

#include "forms/LedDialog.h"

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QSpinBox;

// The address and port of a GPRS server entry of SysConfig.ini: the program's own GPRS
// server ([GPRS]) or the data-centre link ([RZ_GPRS]), through the GPRS settings and their
// bounds. Each change is saved as it is made (the port as the spin box shows it); closing
// saves nothing more. "启动服务器" starts the program's own server from [GPRS].
class CLedScreenGprsSettingDlg : public CLedDialog
{
    Q_OBJECT
public:
    // `gprsServer`: true for the program's own server, false for the data-centre link.
    CLedScreenGprsSettingDlg(QWidget* parent, bool gprsServer);

    // What "启动服务器" runs: the application's GPRS server started from [GPRS] unless it
    // runs. Without one the button stays disabled.
    static void SetServerStarter(std::function<void()> starter);

    void OnStartServer();

    static constexpr int kPortMin = 4000;
    static constexpr int kPortMax = 5000;

    QLineEdit* IpEdit() const { return m_ip; }
    QSpinBox* PortSpin() const { return m_port; }
    QPushButton* StartButton() const { return m_start; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void SaveIp();
    void SavePort();

    bool m_bGprsServer;
    QString m_strIp;
    int m_nPort = kPortMin;
    int m_nLow = kPortMin;  // the spin's range: kPortMin..kPortMax, widened to show a
    int m_nHigh = kPortMax; // stored port outside it as it is

    QLineEdit* m_ip;
    QSpinBox* m_port;
    QPushButton* m_localIp;
    QPushButton* m_start;
};

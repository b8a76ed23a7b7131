#pragma once

#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

// The GPRS page (communication mode 1): the mapping mode, the virtual serial port and its
// rate, the terminal IMEI, and the packet length and timing of the GPRS link, which all
// screens share ([RZ_GPRS] of SysConfig.ini, through CLedGprsSettings). The three numbers
// are written when an edit is left or confirmed, not on every keystroke.
class CLedScreenGprsPara : public CLedScreenParaBaseDlg
{
    Q_OBJECT
public:
    explicit CLedScreenGprsPara(QWidget* parent = nullptr);

    int InitControls() override;
    void ExchangeScreen(bool toPage) override;

    QComboBox* MappingCombo() const { return m_mapping; }
    QLineEdit* DataLenEdit() const { return m_dataLen; }
    QComboBox* PortCombo() const { return m_port; }
    QComboBox* BaudCombo() const { return m_baud; }
    QLineEdit* ImeiEdit() const { return m_imei; }
    QPushButton* ServerButton() const { return m_server; }

protected:
    void BuildControls(QWidget* body) override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void EnableMappingControls();
    void CommitTiming(QLineEdit* edit);

    int m_nMappingMode = 0;
    int m_nComPort = 0;
    int m_nBaudIndex = 0;
    QString m_strImei;
    int m_nDataLen = 512;
    int m_nDelay = 2;
    int m_nReturnWait = 30;

    QComboBox* m_mapping = nullptr;
    QLineEdit* m_dataLen = nullptr;
    QLineEdit* m_delay = nullptr;
    QLineEdit* m_wait = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_baud = nullptr;
    QLineEdit* m_imei = nullptr;
    QPushButton* m_server = nullptr;
};

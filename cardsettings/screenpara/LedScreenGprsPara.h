#pragma once

#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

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

    void LoadScreen() override;

    QComboBox* MappingCombo() const { return m_mapping; }
    QLineEdit* DataLenEdit() const { return m_dataLen; }
    QComboBox* PortCombo() const { return m_port; }
    QComboBox* BaudCombo() const { return m_baud; }
    QLineEdit* ImeiEdit() const { return m_imei; }
    QPushButton* ServerButton() const { return m_server; }

protected:
    void BuildPage(QWidget* body) override;

private:
    void EnableMappingControls();

    QComboBox* m_mapping = nullptr;
    QLineEdit* m_dataLen = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_baud = nullptr;
    QLineEdit* m_imei = nullptr;
    QPushButton* m_server = nullptr;
};

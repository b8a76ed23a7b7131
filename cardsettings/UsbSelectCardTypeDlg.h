#pragma once

#include "forms/LedDialog.h"

class CLedScreenObj;
class QComboBox;
class QLabel;
class QPushButton;

// Offered when the current screen's card has no USB port: the user picks a USB-capable
// card type, which becomes the screen's model and series (its size then brought within
// what the model drives).
class CUsbSelectCardTypeDlg : public CLedDialog
{
    Q_OBJECT
public:
    CUsbSelectCardTypeDlg(QWidget* parent, CLedScreenObj* screen);

    int m_nCaptionId = 0; // the caption's text id, set by the opener

    QComboBox* TypeCombo() const { return m_pType; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CLedScreenObj* m_pScreen;
    QComboBox* m_pType = nullptr;
    QLabel* m_pWarning = nullptr;
    QLabel* m_pTypeLabel = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};

#pragma once

#include "forms/LedDialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The access-code prompt. The opener sets the caption and the two accepted codes (the same
// code twice when only one is accepted), runs it, goes on only after OK and may read
// m_bSecondCode. A wrong code is refused inside the prompt, which stays open and makes the
// next try wait longer after each wrong entry.
class CLedLoginDlg : public CLedDialog
{
    Q_OBJECT
public:
    explicit CLedLoginDlg(QWidget* parent = nullptr);

    QString m_strCaption;
    QString m_strAccessCode;
    QString m_strAccessCode2;
    bool m_bSecondCode = false;

    QLineEdit* PasswordEdit() const { return m_edit; }
    QString ErrorText() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void Unlock();

    QString m_strPassword;
    QLineEdit* m_edit;
    QLabel* m_error;
    QPushButton* m_ok;
};

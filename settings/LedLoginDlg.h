#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The access-code prompt. The opener sets the caption and the two accepted codes (the same
// code twice when only one is accepted), runs it, goes on only after OK and may read
// m_bSecondCode. A wrong code is refused inside the prompt, which stays open and makes the
// next try wait longer after each wrong entry.
class CLedLoginDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CLedLoginDlg(QWidget* parent = nullptr);

    QString m_strCaption;
    QString m_strAccessCode;
    QString m_strAccessCode2;
    bool m_bSecondCode = false;

    int exec() override;
    QLineEdit* PasswordEdit() const { return m_edit; }
    QString ErrorText() const;

protected:
    void OnInitDialog();
    void OnOK();

private:
    void Unlock();

    QLineEdit* m_edit;
    QLabel* m_error;
    QPushButton* m_ok;
};

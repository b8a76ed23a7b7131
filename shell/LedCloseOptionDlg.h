#pragma once

#include "shell/CloseOption.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

// "关闭提示": whether closing the main window hides it in the tray or exits, and whether
// to ask again. OK stores the choice in the profile; Cancel stores nothing.
class CLedCloseOptionDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CLedCloseOptionDlg(const QString& profilePath, QWidget* parent = nullptr);

    // The values the controls show (what OK would store).
    CloseOptionValues Values() const;
    QRadioButton* HideButton() const { return m_hide; }
    QRadioButton* ExitButton() const { return m_exit; }
    QCheckBox* NoAskBox() const { return m_noAsk; }

    void accept() override;

private:
    QString m_profile;
    QRadioButton* m_hide;
    QRadioButton* m_exit;
    QCheckBox* m_noAsk;
};

#pragma once

#include "forms/LedDialog.h"
#include "shell/CloseOption.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;

// "关闭提示": whether closing the main window hides it in the tray or exits, and whether
// to ask again. OK stores the choice in the profile; Cancel stores nothing.
class CLedCloseOptionDlg : public CLedDialog
{
    Q_OBJECT
public:
    explicit CLedCloseOptionDlg(const QString& profilePath, QWidget* parent = nullptr);

    // The values the controls show (what OK would store).
    CloseOptionValues Values() const;
    QRadioButton* HideButton() const { return m_hide; }
    QRadioButton* ExitButton() const { return m_exit; }
    QCheckBox* NoAskBox() const { return m_noAsk; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    QString m_profile;
    int m_nStartUp = 0;     // "do not ask again"
    int m_nCloseChoice = 1; // 0 hide, 1 exit (any stored mode but 0 exits)
    QButtonGroup* m_group;
    QRadioButton* m_hide;
    QRadioButton* m_exit;
    QCheckBox* m_noAsk;
};

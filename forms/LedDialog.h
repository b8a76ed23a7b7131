#pragma once

#include <QDialog>

class CDataExchange;

// Base of the program's dialogs, with the handler names of the original framework.
// OnInitDialog runs once, just before the dialog is first shown (exec() or show()); the base
// version loads the controls (UpdateData(false)). OK runs OnOK, which saves the controls and
// closes only when every check passed; Cancel and the close button run OnCancel. A dialog
// overrides OnOK or OnCancel instead of accept() or reject().
class CLedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CLedDialog(QWidget* parent = nullptr);

    // Moves values between the controls and the members through DoDataExchange: save true
    // reads the controls (false when a check failed), false shows the members.
    bool UpdateData(bool save = true);
    // The same for one control only: a change handler writes the member of that control.
    bool UpdateData(bool save, QWidget* onlyControl);
    // The caption by string-table id, put on again after a language switch.
    void SetCaptionId(int textId);

    void setVisible(bool visible) override;

    // The width a window needs to show `title` whole in its title bar: the title in a bold face,
    // as window managers draw it, and the room of the icon and the buttons beside it.
    static int TitleBarWidth(const QString& title);
    static constexpr int kTitleBarChrome = 120;

public slots:
    void accept() override; // OnOK
    void reject() override; // OnCancel

protected:
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange& dx);
    // UpdateData(true); closes with Accepted only when it passed.
    virtual void OnOK();
    // Closes with Rejected.
    virtual void OnCancel();
    // Closes without going through OnOK or OnCancel again.
    void EndDialog(int result);

private:
    // Widens the dialog, before it first shows, to the width its title needs (within the screen).
    void FitTitle();

    bool m_bInitDone = false;
};

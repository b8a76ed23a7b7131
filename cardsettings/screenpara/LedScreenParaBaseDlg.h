#pragma once

#include "forms/LedPage.h"

class CLedScreenObj;
class ILedScreenParaHost;

// Base of the screen-parameter dialog's pages: the edited screen, the host they talk to (the
// dialog, through ILedScreenParaHost), and the two operations the dialog drives: InitControls
// fills the fixed lists once, ExchangeScreen moves values between the screen and the page
// (true: into the page). Pages write every change into the screen at once; they never close
// themselves.
class CLedScreenParaBaseDlg : public CLedPage
{
    Q_OBJECT
public:
    explicit CLedScreenParaBaseDlg(QWidget* parent = nullptr);

    void SetScreen(CLedScreenObj* screen) { m_pScreen = screen; }
    void SetOwner(ILedScreenParaHost* owner) { m_pOwner = owner; }
    CLedScreenObj* Screen() const { return m_pScreen; }

    virtual int InitControls() { return 0; }
    // Does nothing without a screen.
    virtual void ExchangeScreen(bool toPage) { (void)toPage; }

protected:
    bool OnInitDialog() override;
    // Asks the owner to show the control range of the screen's model.
    void ShowCardCapability();
    // The common change handler: the control's value into its member, then into the screen.
    void OnControlChange(QWidget* control);

    CLedScreenObj* m_pScreen = nullptr;
    ILedScreenParaHost* m_pOwner = nullptr;
};

#pragma once

#include "forms/LedPage.h"

class CFieldBinder;
class CLedScreenObj;
class ILedScreenParaHost;

// Base of the screen-parameter dialog's pages: the edited screen, the host they talk to (the
// dialog, through ILedScreenParaHost), and the fields that bind each control to the screen's
// member it edits (a change writes that member at once). BuildPage makes the controls and
// declares their fields; LoadScreen shows the screen. Pages never close themselves.
class CLedScreenParaBaseDlg : public CLedPage
{
    Q_OBJECT
public:
    explicit CLedScreenParaBaseDlg(QWidget* parent = nullptr);

    void SetScreen(CLedScreenObj* screen) { m_pScreen = screen; }
    void SetOwner(ILedScreenParaHost* owner) { m_pOwner = owner; }
    CLedScreenObj* Screen() const { return m_pScreen; }

    // Shows the screen's values; does nothing without a screen or controls.
    virtual void LoadScreen();

protected:
    void BuildControls(QWidget* body) final;
    // Makes the controls into `body` and declares their fields.
    virtual void BuildPage(QWidget* body) = 0;
    bool OnInitDialog() override;
    CFieldBinder& Binder() const { return *m_pBinder; }
    // The screen, for the fields (null while there is none).
    auto ScreenOf() const
    {
        return [this] { return m_pScreen; };
    }
    // Asks the owner to show the control range of the screen's model.
    void ShowCardCapability();

    CLedScreenObj* m_pScreen = nullptr;
    ILedScreenParaHost* m_pOwner = nullptr;

private:
    CFieldBinder* m_pBinder;
};

/*
 * Carries the steps the pages share: building the controls clears the binder before BuildPage
 * declares new fields, and opening a page ends in LoadScreen, which a page can override to do more
 * than load its fields.
 */
#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

#include "cardsettings/screenpara/LedScreenParaHost.h"
#include "forms/FieldBinder.h"

CLedScreenParaBaseDlg::CLedScreenParaBaseDlg(QWidget* parent)
    : CLedPage(parent), m_pBinder(new CFieldBinder(this))
{}

void CLedScreenParaBaseDlg::BuildControls(QWidget* body)
{
    m_pBinder->Clear(); // the controls are new
    BuildPage(body);
}

bool CLedScreenParaBaseDlg::OnInitDialog()
{
    LoadScreen();
    return true;
}

void CLedScreenParaBaseDlg::LoadScreen()
{
    if (m_pScreen && IsCreated())
        m_pBinder->Load();
}

void CLedScreenParaBaseDlg::ShowCardCapability()
{
    if (m_pOwner)
        m_pOwner->ShowCardPerformance(m_pScreen);
}

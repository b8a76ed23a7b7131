#include "cardsettings/screenpara/LedScreenParaBaseDlg.h"

#include "cardsettings/screenpara/LedScreenParaHost.h"

CLedScreenParaBaseDlg::CLedScreenParaBaseDlg(QWidget* parent) : CLedPage(parent)
{}

bool CLedScreenParaBaseDlg::OnInitDialog()
{
    InitControls();
    return CLedPage::OnInitDialog();
}

void CLedScreenParaBaseDlg::ShowCardCapability()
{
    if (m_pOwner)
        m_pOwner->ShowCardPerformance(m_pScreen);
}

void CLedScreenParaBaseDlg::OnControlChange(QWidget* control)
{
    if (UpdateData(true, control))
        ExchangeScreen(false);
}

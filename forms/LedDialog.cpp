#include "forms/LedDialog.h"

#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "forms/WheelFocusRule.h"

CLedDialog::CLedDialog(QWidget* parent) : QDialog(parent)
{
    CWheelFocusRule::Install();
}

bool CLedDialog::UpdateData(bool save)
{
    return UpdateData(save, nullptr);
}

bool CLedDialog::UpdateData(bool save, QWidget* onlyControl)
{
    return CDataExchange::Run(this, save, onlyControl, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

void CLedDialog::SetCaptionId(int textId)
{
    SetTextId(this, textId);
}

void CLedDialog::setVisible(bool visible)
{
    if (visible && !m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

bool CLedDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CLedDialog::DoDataExchange(CDataExchange&)
{}

void CLedDialog::accept()
{
    OnOK();
}

void CLedDialog::reject()
{
    OnCancel();
}

void CLedDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(QDialog::Accepted);
}

void CLedDialog::OnCancel()
{
    EndDialog(QDialog::Rejected);
}

void CLedDialog::EndDialog(int result)
{
    done(result);
}

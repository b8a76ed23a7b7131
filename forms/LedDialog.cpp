/*
 * Ties Qt's dialog events to overridable handlers. The first showing loads the controls and fits
 * the width; accept() and reject() lead through OnOK and OnCancel to EndDialog. Values travel both
 * ways through CDataExchange::Run, which is handed DoDataExchange as a callback.
 */
#include "forms/LedDialog.h"

#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "forms/WheelFocusRule.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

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
    // The flag is set before OnInitDialog runs, so a setVisible(true) made from inside it does not
    // start the set-up again.
    if (visible && !m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
        FitTitle();
    }
    QDialog::setVisible(visible);
}

int CLedDialog::TitleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarChrome;
}

void CLedDialog::FitTitle()
{
    // The size the dialog would open with, then as wide as its title needs.
    ensurePolished();
    // WA_Resized means a size was set explicitly; it is then kept, and the code below can only
    // widen it.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    int wanted = TitleBarWidth(windowTitle());
    if (const QScreen* s = screen())
        wanted = qMin(wanted, s->availableGeometry().width());
    if (width() < wanted)
        resize(wanted, height());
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
    // done() does not call accept() or reject(), so OnOK can end here without being entered again.
    done(result);
}

/*
 * Compares the typed code with the two accepted ones and, after a wrong entry, locks the prompt
 * until a timer calls Unlock. The count of wrong entries is kept by CLedAccessCodes and not by the
 * dialog, so closing the prompt does not reset the wait. The opener must set the caption before
 * the dialog is initialised and the codes before OK is pressed.
 */
#include "cardsettings/LedLoginDlg.h"

#include "cardsettings/LedAccessCodes.h"
#include "forms/DataExchange.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CLedLoginDlg::CLedLoginDlg(QWidget* parent) : CLedDialog(parent)
{
    setObjectName(QStringLiteral("loginDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LoadStr(TextId::kPasswordLabel), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("password"));
    m_edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_edit);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("passwordError"));
    m_error->setStyleSheet(QStringLiteral("color: red;"));
    m_error->hide();
    layout->addWidget(m_error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedDialog::reject);
}

bool CLedLoginDlg::OnInitDialog()
{
    setWindowTitle(m_strCaption);
    // Cleared so that running the same dialog again does not show the result of an earlier run.
    m_bSecondCode = false;
    m_edit->setFocus();
    // Wrong entries made in an earlier prompt still count.
    if (const int wait = CLedAccessCodes::DelayMs(CLedAccessCodes::WrongEntries())) {
        m_ok->setEnabled(false);
        // With the dialog as the timer's context, a prompt closed before the wait ends gets no
        // late call.
        QTimer::singleShot(wait, this, &CLedLoginDlg::Unlock);
    }
    return false; // the focus is set
}

void CLedLoginDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(m_edit, m_strPassword);
}

QString CLedLoginDlg::ErrorText() const
{
    // isHidden() tells whether the label itself was hidden, so the text is found even while the
    // dialog is not on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

void CLedLoginDlg::OnOK()
{
    // Testing the button's state here too keeps the wait in force when OnOK is reached other than
    // by a click.
    if (!m_ok->isEnabled() || !UpdateData(true))
        return;
    const CLedAccessCodes::Match m = CLedAccessCodes::Check(m_strPassword, m_strAccessCode, m_strAccessCode2);
    if (m.ok) {
        CLedAccessCodes::RecordRightEntry();
        m_bSecondCode = m.second;
        EndDialog(QDialog::Accepted);
        return;
    }
    // The entry is recorded before the delay is asked for, so the wait already counts it.
    CLedAccessCodes::RecordWrongEntry();
    const int wait = CLedAccessCodes::DelayMs(CLedAccessCodes::WrongEntries());
    // The seconds are rounded up: a wait of 1500 ms gives (1500 + 999) / 1000 = 2, so the text
    // does not promise too short a wait.
    m_error->setText(LoadStr(TextId::kPasswordWrong) + QLatin1Char('\n') +
                     LoadStr(TextId::kPasswordRetryWait)
                         .replace(QLatin1String("%d"), QString::number((wait + 999) / 1000)));
    m_error->show();
    m_edit->clear();
    m_edit->setFocus();
    m_ok->setEnabled(false);
    m_edit->setEnabled(false);
    QTimer::singleShot(wait, this, &CLedLoginDlg::Unlock);
}

void CLedLoginDlg::Unlock()
{
    m_ok->setEnabled(true);
    m_edit->setEnabled(true);
    m_edit->setFocus();
}

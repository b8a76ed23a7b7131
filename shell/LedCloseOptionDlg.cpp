/*
 * Asks whether closing hides the program or exits it, and carries the answer between the profile
 * and the controls. The constructor builds the widgets, reads the stored values into two members
 * and pushes them to the controls with UpdateData(false). OnOK pulls them back through the same
 * DoDataExchange and writes them to the profile. Values() goes past the members and looks at the
 * controls, so it is current even before OK.
 */
#include "shell/LedCloseOptionDlg.h"

#include "forms/DataExchange.h"
#include "forms/TextFormat.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/ShellIcons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

CLedCloseOptionDlg::CLedCloseOptionDlg(const QString& profilePath, QWidget* parent)
    : CLedDialog(parent), m_profile(profilePath),
      m_hide(new QRadioButton(LoadStr(TextId::kCloseOptionHide), this)),
      m_exit(new QRadioButton(LoadStr(TextId::kCloseOptionExit), this)),
      m_noAsk(new QCheckBox(LoadStr(TextId::kCloseOptionNoAsk), this))
{
    setObjectName(QStringLiteral("closeOptionDlg"));
    SetCaptionId(TextId::kCloseOptionTitle);
    setWindowIcon(ShellIcons::App());
    m_hide->setObjectName(QStringLiteral("hideRadio"));
    m_exit->setObjectName(QStringLiteral("exitRadio"));
    m_noAsk->setObjectName(QStringLiteral("noAskCheck"));
    m_group = new QButtonGroup(this);
    // These ids match the values of m_nCloseChoice, 0 for hide and 1 for exit, which
    // DoDataExchange ties to the group.
    m_group->addButton(m_hide, 0);
    m_group->addButton(m_exit, 1);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* choices = new QVBoxLayout;
    choices->addWidget(m_hide);
    choices->addWidget(m_exit);
    choices->addSpacing(8);
    choices->addWidget(m_noAsk);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(choices, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadStr(TextId::kButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadStr(TextId::kButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &CLedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    const CloseOptionValues v = ReadCloseOption(m_profile);
    m_nStartUp = v.startUp;
    // A stored 2 or -1 becomes 1 here, so the exchange is not handed a choice without a button.
    m_nCloseChoice = v.closeMode == 0 ? 0 : 1;
    UpdateData(false);
}

void CLedCloseOptionDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Radio(m_group, m_nCloseChoice);
    dx.Check(m_noAsk, m_nStartUp);
}

CloseOptionValues CLedCloseOptionDlg::Values() const
{
    CloseOptionValues v;
    v.startUp = m_noAsk->isChecked() ? 1 : 0;
    v.closeMode = m_hide->isChecked() ? 0 : 1;
    return v;
}

void CLedCloseOptionDlg::OnOK()
{
    // A failed exchange leaves the dialog open and the profile untouched.
    if (!UpdateData(true))
        return;
    QString why;
    // A failed write is reported with the path and the reason, then the dialog closes as accepted
    // all the same.
    if (!WriteCloseOption(m_profile, {m_nStartUp, m_nCloseChoice}, &why))
        QMessageBox::warning(this, QStringLiteral("Korvelantis"),
                             FormatText(LoadStr(TextId::kSettingsSaveFailed), {m_profile, why}));
    EndDialog(QDialog::Accepted);
}

#include "shell/LedCloseOptionDlg.h"

#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/ShellIcons.h"
#include "shell/TextFormat.h"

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
    : QDialog(parent), m_profile(profilePath),
      m_hide(new QRadioButton(LoadStr(TextId::kCloseOptionHide), this)),
      m_exit(new QRadioButton(LoadStr(TextId::kCloseOptionExit), this)),
      m_noAsk(new QCheckBox(LoadStr(TextId::kCloseOptionNoAsk), this))
{
    setObjectName(QStringLiteral("closeOptionDlg"));
    setWindowTitle(LoadStr(TextId::kCloseOptionTitle));
    setWindowIcon(ShellIcons::App());
    m_hide->setObjectName(QStringLiteral("hideRadio"));
    m_exit->setObjectName(QStringLiteral("exitRadio"));
    m_noAsk->setObjectName(QStringLiteral("noAskCheck"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_hide, 0);
    group->addButton(m_exit, 1);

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
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    const CloseOptionValues v = ReadCloseOption(m_profile);
    m_noAsk->setChecked(v.startUp != 0);
    // Any mode but 0 exits, so any other stored value shows as the exit choice.
    (v.closeMode == 0 ? m_hide : m_exit)->setChecked(true);
}

CloseOptionValues CLedCloseOptionDlg::Values() const
{
    CloseOptionValues v;
    v.startUp = m_noAsk->isChecked() ? 1 : 0;
    v.closeMode = m_hide->isChecked() ? 0 : 1;
    return v;
}

void CLedCloseOptionDlg::accept()
{
    QString why;
    if (!WriteCloseOption(m_profile, Values(), &why))
        QMessageBox::warning(this, QStringLiteral("Korvelantis"),
                             FormatText(LoadStr(TextId::kSettingsSaveFailed), {m_profile, why}));
    QDialog::accept();
}

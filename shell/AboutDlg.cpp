/*
 * Builds the about box in its constructor, with an icon beside the program name and a two-row
 * form, and an OK button below. The version texts come from BuildVersion, which passes the build's
 * two macros through ShownVersion, so the fallback for a build without values can be exercised
 * without the dialog.
 */
#include "shell/AboutDlg.h"

#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/BuildVersion.h"
#include "shell/ShellIcons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : CLedDialog(parent)
{
    setObjectName(QStringLiteral("aboutDlg"));
    SetCaptionId(TextId::kAboutTitle);
    auto* icon = new QLabel(this);
    icon->setPixmap(ShellIcons::App().pixmap(48, 48));
    auto* name = new QLabel(LoadStr(TextId::kProductName), this);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    name->setFont(big);
    const VersionTexts v = BuildVersion();
    auto* form = new QFormLayout;
    auto* date = new QLabel(v.releaseDate, this);
    date->setObjectName(QStringLiteral("releaseDate"));
    auto* version = new QLabel(v.fileVersion, this);
    version->setObjectName(QStringLiteral("fileVersion"));
    form->addRow(LoadStr(TextId::kAboutReleaseDate), date);
    form->addRow(LoadStr(TextId::kAboutFileVersion), version);
    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addLayout(form);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Replaces Qt's own button text with the string table's, like the other texts of the box.
    buttons->button(QDialogButtonBox::Ok)->setText(LoadStr(TextId::kButtonOk));
    connect(buttons, &QDialogButtonBox::accepted, this, &CLedDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

// The parameters come in the opposite order to the struct's fields: the file version is first
// here, the release date first in VersionTexts. The fixed texts need both values empty; ("3.0",
// "") gives an empty release date and file version "3.0".
CAboutDlg::VersionTexts CAboutDlg::ShownVersion(const QString& fileVersion, const QString& releaseDate)
{
    if (fileVersion.isEmpty() && releaseDate.isEmpty())
        return {QStringLiteral("2, 1 Beta"), QStringLiteral("2, 1, 10, 15")};
    return {releaseDate, fileVersion};
}

CAboutDlg::VersionTexts CAboutDlg::BuildVersion()
{
    return ShownVersion(QStringLiteral(KORV_FILE_VERSION), QStringLiteral(KORV_RELEASE_DATE));
}

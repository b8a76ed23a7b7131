/*
 * Builds the options dialog from a small table of object names and text ids, one check box for
 * each row, with the buttons below. No member points to the boxes, so they are found through their
 * object names.
 */
#include "shell/LedOptConfigDlg.h"

#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CLedOptConfigDlg::CLedOptConfigDlg(QWidget* parent) : CLedDialog(parent)
{
    setObjectName(QStringLiteral("optConfigDlg"));
    SetCaptionId(TextId::kOptionsTitle);
    auto* layout = new QVBoxLayout(this);
    // A new row adds a box at its place in the table. Keep the names distinct and in Latin-1, as
    // fromLatin1 reads them.
    const struct
    {
        const char* name;
        int id;
    } boxes[] = {{"loadFontCheck", TextId::kOptionsLoadFont},
                 {"fullScreenTestCheck", TextId::kOptionsFullScreenTest},
                 {"commParametersCheck", TextId::kOptionsCommParameters}};
    for (const auto& b : boxes) {
        auto* box = new QCheckBox(LoadStr(b.id), this);
        box->setObjectName(QString::fromLatin1(b.name));
        layout->addWidget(box);
    }
    auto* ok = new QPushButton(LoadStr(TextId::kButtonOk), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setAutoDefault(false); // Enter must not close the dialog through it
    auto* cancel = new QPushButton(LoadStr(TextId::kButtonCancel), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &CLedDialog::reject);
    auto* row = new QHBoxLayout;
    // The stretch takes the spare width, which keeps the buttons together at the end of the row.
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

/*
 * Builds the whole dialog in its constructor: five pattern choices in one exclusive button group,
 * and two buttons that end the dialog through accept and reject.
 */
#include "cardsettings/LedScreenTestDlg.h"

#include "forms/LedWidgetText.h"
#include "platform/TextIds.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CLedScreenTestDlg::CLedScreenTestDlg(QWidget* parent) : CLedDialog(parent)
{
    setObjectName(QStringLiteral("screenTestDlg"));
    SetCaptionId(TextId::kScreenTestTitle);
    auto* box = new QGroupBox(this);
    SetTextId(box, TextId::kScreenTestPatterns);
    auto* column = new QVBoxLayout(box);
    m_patterns = new QButtonGroup(this);
    // The position in this array becomes the button's id in the group: red is 0 and alternate is
    // 4. No radio button is checked at the start, so Patterns()->checkedId() gives -1 until the
    // user picks one.
    const int ids[] = {TextId::kScreenTestRed, TextId::kScreenTestGreen, TextId::kScreenTestYellow,
                       TextId::kScreenTestGrid, TextId::kScreenTestAlternate};
    for (int i = 0; i < 5; ++i) {
        // The box is the parent and owns the radio buttons; the group only keeps their ids and
        // checked state.
        auto* radio = new QRadioButton(box);
        SetTextId(radio, ids[i]);
        m_patterns->addButton(radio, i);
        column->addWidget(radio);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* test = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    test->setObjectName(QStringLiteral("test"));
    SetTextId(test, TextId::kScreenTestButton);
    QPushButton* cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetTextId(cancel, TextId::kButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedDialog::reject);
}

/*
 * Shows a warning, a list of card types and OK and Cancel, and changes the screen only when OK is
 * taken. The list follows the order of CLedUsbCardTypes, so the selected row is itself the index
 * that OnOK passes to Apply. The opener sets m_nCaptionId before the dialog runs, because
 * OnInitDialog reads it.
 */
#include "cardsettings/UsbSelectCardTypeDlg.h"

#include "cardsettings/LedUsbCardTypes.h"
#include "forms/LedWidgetText.h"
#include "platform/TextIds.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CUsbSelectCardTypeDlg::CUsbSelectCardTypeDlg(QWidget* parent, CLedScreenObj* screen)
    : CLedDialog(parent), m_pScreen(screen)
{
    setObjectName(QStringLiteral("usbSelectCardTypeDlg"));
    m_pWarning = new QLabel(this);
    m_pWarning->setObjectName(QStringLiteral("warning"));
    m_pWarning->setWordWrap(true);
    m_pWarning->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    SetTextId(m_pWarning, TextId::kUsbCardUnsupported);
    m_pTypeLabel = new QLabel(this);
    SetTextId(m_pTypeLabel, TextId::kUsbCardLabel);
    m_pType = new QComboBox(this);
    m_pType->setObjectName(QStringLiteral("cardType"));
    // Row i stands for At(i) and carries no data of its own. Sorting the list or putting a prompt
    // row first would make OnOK apply a different type.
    for (int i = 0; i < CLedUsbCardTypes::Count(); ++i)
        m_pType->addItem(QString::fromLatin1(CLedUsbCardTypes::At(i).pszName));
    m_pType->setMaxVisibleItems(CLedUsbCardTypes::Count());

    m_pOk = new QPushButton(this);
    m_pOk->setObjectName(QStringLiteral("ok"));
    SetTextId(m_pOk, TextId::kButtonOk);
    m_pOk->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    SetTextId(m_pCancel, TextId::kButtonCancel);
    m_pCancel->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    m_pCancel->setAutoDefault(false);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_pTypeLabel);
    typeRow->addWidget(m_pType, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pWarning);
    layout->addLayout(typeRow);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(m_pOk, &QPushButton::clicked, this, &CLedDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CLedDialog::reject);
}

// A caption id of 0 leaves the caption alone. The list starts at the first type whatever model the
// screen has now.
bool CUsbSelectCardTypeDlg::OnInitDialog()
{
    CLedDialog::OnInitDialog();
    if (m_nCaptionId > 0)
        SetCaptionId(m_nCaptionId);
    m_pType->setCurrentIndex(0);
    m_pOk->setFocus();
    return true;
}

// The screen is changed before the dialog ends, so the opener finds the new type on it when exec
// returns. Without a screen the dialog still ends as accepted.
void CUsbSelectCardTypeDlg::OnOK()
{
    if (m_pScreen)
        CLedUsbCardTypes::Apply(*m_pScreen, m_pType->currentIndex());
    EndDialog(QDialog::Accepted);
}

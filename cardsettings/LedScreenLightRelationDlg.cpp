/*
 * Lets the user pick one of the document's screens and copies a found card's settings and address
 * into it. The dialog works on two pointers, m_pScreenList and m_pFoundScreen, and does nothing
 * useful until both are set. OnInitDialog fills the list, OnLink turns the chosen row back into a
 * screen, and Link does the copying. Rows carry screen ids, not pointers, so a row can outlive its
 * screen without harm.
 */
#include "cardsettings/LedScreenLightRelationDlg.h"

#include "cardsettings/LedScreenGridDlg.h"
#include "cardsettings/ScreenCharescLogic.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CLedScreenLightRelationDlg::CLedScreenLightRelationDlg(QWidget* parent) : CLedDialog(parent)
{
    SetCaptionId(TextId::kFoundCardLinkCaption);
    m_pList = new QListWidget(this);
    m_pLink = new QPushButton(this);
    SetTextId(m_pLink, TextId::kFoundCardLink);
    // Auto-default buttons in a QDialog react to Enter; with this off on both buttons, Enter in
    // the list neither links nor closes through them.
    m_pLink->setAutoDefault(false);
    auto* close = new QPushButton(this);
    SetTextId(close, TextId::kCloseButton);
    close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pLink);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    resize(320, 260);
    connect(m_pLink, &QPushButton::clicked, this, [this] { OnLink(); });
    connect(close, &QPushButton::clicked, this, &CLedScreenLightRelationDlg::reject);
}

void CLedScreenLightRelationDlg::Link(const CLedScreenObj& found, CLedScreenObj& target)
{
    CScreenCharescLogic::CopyToTemplate(found, target);
    // Set after the template copy, so the target ends in network mode with the card's address
    // whatever the copy did to these fields.
    target.m_nCommMode = COMM_MODE_NETWORK;
    target.m_strIpAddress = found.m_strIpAddress;
}

bool CLedScreenLightRelationDlg::OnInitDialog()
{
    FillList();
    return CLedDialog::OnInitDialog();
}

void CLedScreenLightRelationDlg::FillList()
{
    // Read before clear() drops it. The row number is kept, not the screen: with row 2 kept and
    // only two rows left, the selection falls back to row 0.
    const int keep = m_pList->currentRow();
    m_pList->clear();
    if (!m_pScreenList)
        return;
    // Numbered as the screen trees number them: the oldest screen (the tail) is 1.
    CLedScreenGridDlg::NumberScreens(*m_pScreenList);
    const QString suffix = LoadStr(TextId::kScreenNameSuffix);
    // count() is read before the new item joins the list, so the tail screen gets row 0 and the
    // number 1.
    for (int i = m_pScreenList->GetCount() - 1; i >= 0; --i) {
        const CLedScreenObj* screen = m_pScreenList->GetAt(i);
        auto* item = new QListWidgetItem(QString::number(m_pList->count() + 1) + suffix, m_pList);
        item->setData(Qt::UserRole, screen->GetScreenId());
    }
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(keep >= 0 && keep < m_pList->count() ? keep : 0);
}

void CLedScreenLightRelationDlg::OnLink()
{
    if (!m_pScreenList || !m_pFoundScreen || !m_pList->currentItem())
        return;
    // By id: the list may be older than the screens it names.
    const int id = m_pList->currentItem()->data(Qt::UserRole).toInt();
    CLedScreenObj* target = nullptr;
    for (CLedScreenObj* screen : *m_pScreenList) {
        if (screen->GetScreenId() == id)
            target = screen;
    }
    // The screen was deleted after the list was filled, so there is nothing to link to.
    if (!target)
        return;
    // The copy is complete before the callback runs, so the callback sees the linked settings.
    // target is not used after it, because the callback may have deleted that screen.
    Link(*m_pFoundScreen, *target);
    if (m_onLinked)
        m_onLinked(target);
    // The screen-parameter dialog may have added or deleted screens.
    FillList();
}

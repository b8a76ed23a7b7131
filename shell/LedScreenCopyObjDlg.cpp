/*
 * Collects the targets and the mode for sharing one screen's programs, and leaves the answer in
 * the model. The constructor builds a tickable row for each screen but the source, with the
 * screen's pointer kept in the row. OnOK first takes the mode from the radio buttons, then turns
 * the ticks into m_bTreeMark on the screens. The rows hold raw pointers, so the list and its
 * screens have to live until the dialog is closed.
 */
#include "shell/LedScreenCopyObjDlg.h"

#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/ShellIcons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CLedScreenCopyObjDlg::CLedScreenCopyObjDlg(CLedScreenObjList* list, CLedScreenObj* source, QWidget* parent)
    : CLedDialog(parent), m_pList(list), m_pSource(source), m_wndList(new QTreeWidget(this)),
      m_wndAppend(new QRadioButton(this)), m_wndOverwrite(new QRadioButton(this)),
      m_groupMode(new QButtonGroup(this)), m_wndShare(new QPushButton(this))
{
    SetCaptionId(TextId::kMenuSharePrograms);
    auto* layout = new QVBoxLayout(this);
    auto* targets = new QLabel(this);
    SetTextId(targets, TextId::kShareTargets);
    layout->addWidget(targets);
    layout->addWidget(m_wndList, 1);
    m_wndAppend->setObjectName(QStringLiteral("shareAppend"));
    SetTextId(m_wndAppend, TextId::kShareAppend);
    m_wndOverwrite->setObjectName(QStringLiteral("shareOverwrite"));
    SetTextId(m_wndOverwrite, TextId::kShareOverwrite);
    // The ids are the values of m_nShareMode: 0 appends, 1 overwrites. IsReplace() compares with
    // 1, so the two must stay in step.
    m_groupMode->addButton(m_wndAppend, 0);
    m_groupMode->addButton(m_wndOverwrite, 1);
    layout->addWidget(m_wndAppend);
    layout->addWidget(m_wndOverwrite);
    auto* buttons = new QDialogButtonBox(this);
    m_wndShare->setObjectName(QStringLiteral("share"));
    SetTextId(m_wndShare, TextId::kShareButton);
    m_wndShare->setIcon(QIcon::fromTheme(QStringLiteral("emblem-shared")));
    m_wndShare->setDefault(true);
    buttons->addButton(m_wndShare, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedDialog::reject);
    layout->addWidget(buttons);

    // One row per screen: its tick, icon and name under the column "显示屏".
    m_wndList->setHeaderLabels({LoadStr(TextId::kColumnScreen)});
    m_wndList->setRootIsDecorated(false);
    m_wndList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is in viewport coordinates, as itemAt() in RowMenu expects, and so it is mapped
    // through the viewport and not the list. Without deleteLater() each right click would leave
    // one more menu attached to the dialog.
    connect(m_wndList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QMenu* menu = RowMenu(pos)) {
            menu->exec(m_wndList->viewport()->mapToGlobal(pos));
            menu->deleteLater();
        }
    });
    if (m_pList) {
        for (auto it = m_pList->rbegin(); it != m_pList->rend(); ++it) { // oldest first
            CLedScreenObj* screen = *it;
            // The source gets no row, so OnOK can never mark it as a target.
            if (screen == m_pSource)
                continue;
            auto* row = new QTreeWidgetItem(m_wndList, QStringList{screen->m_strName});
            row->setIcon(0, ShellIcons::Node(0));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
            // The row carries its screen because its index cannot find it: the rows run backwards
            // through the list and leave out the source.
            row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(screen)));
        }
    }
    // Shows the initial mode 0, append, so the buttons must be in their group by now.
    UpdateData(false);
}

// Touches the rows only; the screens' marks wait for OnOK.
void CLedScreenCopyObjDlg::SetAllChecked(bool checked)
{
    for (int i = 0; i < m_wndList->topLevelItemCount(); ++i)
        m_wndList->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Both commands act on the whole list, not on the clicked row. The caller deletes the menu; one
// that is not deleted stays until the dialog goes.
QMenu* CLedScreenCopyObjDlg::RowMenu(const QPoint& pos)
{
    if (!m_wndList->itemAt(pos))
        return nullptr;
    auto* menu = new QMenu(this);
    connect(menu->addAction(LoadStr(TextId::kSelectAll)), &QAction::triggered, this,
            [this] { SetAllChecked(true); });
    connect(menu->addAction(LoadStr(TextId::kSelectNone)), &QAction::triggered, this,
            [this] { SetAllChecked(false); });
    return menu;
}

void CLedScreenCopyObjDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Radio(m_groupMode, m_nShareMode);
}

// If the exchange fails, the dialog stays open and the marks are still as they were.
void CLedScreenCopyObjDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_pList) {
        // Clears the source's mark too, which the row loop below cannot reach. With source A and
        // only B ticked, screens A, B and C end as 0, 1, 0.
        for (CLedScreenObj* screen : *m_pList)
            screen->m_bTreeMark = 0;
        for (int i = 0; i < m_wndList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_wndList->topLevelItem(i);
            auto* screen = reinterpret_cast<CLedScreenObj*>(row->data(0, Qt::UserRole).value<quintptr>());
            screen->m_bTreeMark = row->checkState(0) == Qt::Checked ? 1 : 0;
        }
    }
    EndDialog(QDialog::Accepted);
}

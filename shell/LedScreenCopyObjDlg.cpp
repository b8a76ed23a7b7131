#include "shell/LedScreenCopyObjDlg.h"

#include "forms/DataExchange.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

CLedScreenCopyObjDlg::CLedScreenCopyObjDlg(CLedScreenObjList* list, CLedScreenObj* source, QWidget* parent)
    : CLedDialog(parent), m_pList(list), m_pSource(source), m_wndList(new QTreeWidget(this)),
      m_wndReplace(new QCheckBox(LoadStr(TextId::kShareReplace), this))
{
    SetCaptionId(TextId::kMenuSharePrograms);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LoadStr(TextId::kShareTargets), this));
    layout->addWidget(m_wndList);
    layout->addWidget(m_wndReplace);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLedDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedDialog::reject);
    layout->addWidget(buttons);

    m_wndList->setHeaderHidden(true);
    m_wndList->setRootIsDecorated(false);
    m_wndList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_wndList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QMenu* menu = RowMenu(pos)) {
            menu->exec(m_wndList->viewport()->mapToGlobal(pos));
            menu->deleteLater();
        }
    });
    if (m_pList) {
        for (auto it = m_pList->rbegin(); it != m_pList->rend(); ++it) { // oldest first
            CLedScreenObj* screen = *it;
            if (screen == m_pSource)
                continue;
            auto* row = new QTreeWidgetItem(m_wndList, QStringList{screen->m_strName});
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
            row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(screen)));
        }
    }
}

void CLedScreenCopyObjDlg::SetAllChecked(bool checked)
{
    for (int i = 0; i < m_wndList->topLevelItemCount(); ++i)
        m_wndList->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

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
    dx.Check(m_wndReplace, m_bReplace);
}

void CLedScreenCopyObjDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_pList) {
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

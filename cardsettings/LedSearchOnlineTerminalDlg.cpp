/*
 * Lists the cards that are alive on the network server and copies the display settings of the
 * chosen one into m_pResult. Fill takes a snapshot of the server's list, on opening and on
 * refresh, and stores a screen id with each row. OnOK looks that id up in the server's list again,
 * because entries may have changed since the snapshot. UpdateOk allows OK only while a row is
 * selected.
 */
#include "cardsettings/LedSearchOnlineTerminalDlg.h"

#include "comm/commands/LedNetServer.h"
#include "forms/LedWidgetText.h"
#include "model/LedScreenObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// A null server means the current one. That may be null as well, so Fill and OnOK test m_pServer
// before using it.
CLedSearchOnlineTerminalDlg::CLedSearchOnlineTerminalDlg(QWidget* parent, CLedNetServer* server)
    : CLedDialog(parent), m_pServer(server ? server : CLedNetServer::Current()),
      m_pResult(std::make_unique<CLedScreenObj>())
{
    SetCaptionId(TextId::kCardSearchCaption);
    m_pList = new QTableWidget(0, 3, this);
    m_pList->setObjectName(QStringLiteral("terminals"));
    m_pList->setHorizontalHeaderLabels(
        {LoadStr(TextId::kName), LoadStr(TextId::kScreenWidth), LoadStr(TextId::kScreenHeight)});
    for (int i = 0; i < 3; ++i)
        m_pList->setColumnWidth(i, 150);
    m_pList->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_pList->horizontalHeader()->setSectionsClickable(false);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->verticalHeader()->hide();

    m_pCount = new QLabel(this);
    m_pCount->setObjectName(QStringLiteral("count"));
    auto* refresh = new QPushButton(this);
    SetTextId(refresh, TextId::kRefreshList);
    refresh->setObjectName(QStringLiteral("refresh"));
    m_pOk = new QPushButton(this);
    SetTextId(m_pOk, TextId::kFoundCardLink);
    m_pOk->setObjectName(QStringLiteral("ok"));
    m_pOk->setDefault(true);

    auto* bottom = new QHBoxLayout;
    auto* countCaption = new QLabel(this);
    SetTextId(countCaption, TextId::kOnlineCardsCaption);
    bottom->addWidget(countCaption);
    bottom->addWidget(m_pCount);
    bottom->addStretch();
    bottom->addWidget(refresh);
    bottom->addWidget(m_pOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addLayout(bottom);

    connect(refresh, &QPushButton::clicked, this, &CLedSearchOnlineTerminalDlg::Fill);
    connect(m_pOk, &QPushButton::clicked, this, &CLedDialog::accept);
    connect(m_pList, &QTableWidget::itemSelectionChanged, this, &CLedSearchOnlineTerminalDlg::UpdateOk);
    // Has to follow the creation of the table, the count label and the OK button, as it uses all
    // three.
    Fill();
}

CLedSearchOnlineTerminalDlg::~CLedSearchOnlineTerminalDlg() = default;

// Walks from the tail of the server's list to its head and skips null entries and cards that are
// not alive. The rows hold texts and an id but no pointers, so they stay usable when an entry goes
// away.
std::vector<CLedSearchOnlineTerminalDlg::tagTerminalRow>
CLedSearchOnlineTerminalDlg::AliveRows(const CLedNetServer& server)
{
    std::vector<tagTerminalRow> rows;
    for (int i = server.m_screens.GetCount() - 1; i >= 0; --i) {
        const CLedScreenObj* entry = server.m_screens.GetAt(i);
        if (!entry || !entry->IsClientAlive())
            continue;
        rows.push_back({entry->m_strName, QString::number(entry->m_nWidth), QString::number(entry->m_nHeight),
                        entry->GetScreenId()});
    }
    return rows;
}

void CLedSearchOnlineTerminalDlg::Fill()
{
    // Removing the rows drops the selection too, so after a refresh the user has to choose again.
    m_pList->setRowCount(0);
    const std::vector<tagTerminalRow> rows =
        m_pServer ? AliveRows(*m_pServer) : std::vector<tagTerminalRow>();
    for (const tagTerminalRow& r : rows) {
        const int row = m_pList->rowCount();
        m_pList->insertRow(row);
        const QString texts[3] = {r.strName, r.strWidth, r.strHeight};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignCenter);
            // Only the first column carries the id, and OnOK reads it from there whichever cell
            // was clicked.
            if (c == 0)
                item->setData(Qt::UserRole, r.nScreenId);
            m_pList->setItem(row, c, item);
        }
    }
    // Every entry is counted, alive or not.
    m_pCount->setText(QString::number(m_pServer ? m_pServer->GetCount() : 0));
    // Called directly because the first fill changes no selection, so the signal would not come
    // and OK would stay enabled with nothing chosen.
    UpdateOk();
}

void CLedSearchOnlineTerminalDlg::UpdateOk()
{
    m_pOk->setEnabled(!m_pList->selectedItems().isEmpty());
}

void CLedSearchOnlineTerminalDlg::OnOK()
{
    const QList<QTableWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty())
        return; // OK needs a chosen row
    // Whole rows are selected, one at a time, so each selected item lies in the same row and the
    // first is enough.
    const int row = selected.first()->row();
    const QTableWidgetItem* first = m_pList->item(row, 0);
    const int id = first ? first->data(Qt::UserRole).toInt() : 0;
    // Cleared before the search, so a result from an earlier attempt does not pass for this one
    // when the card is no longer listed.
    m_bHasResult = false;
    if (m_pServer) {
        for (const CLedScreenObj* entry : m_pServer->m_screens) {
            if (entry && entry->GetScreenId() == id) {
                // Copied into an object the dialog owns, so the result does not depend on the
                // server keeping its entry.
                m_pResult->CopyDisplaySettings(*entry);
                m_bHasResult = true;
                break;
            }
        }
    }
    // The dialog is accepted even when the id was not found; m_bHasResult tells whether m_pResult
    // was filled.
    EndDialog(QDialog::Accepted);
}

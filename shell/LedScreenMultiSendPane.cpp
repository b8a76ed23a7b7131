/*
 * Shows the project's screens in a table and sends card commands to the ticked ones. SendCommand
 * passes the code to m_sender, which calls back for the ticked ids and then for a job per screen;
 * StartCommand checks the screen before it makes one. Rows and passes know a screen by its id, and
 * ScreenById looks it up anew at each use. A tick lives both in the row and in the screen's
 * m_bClusterSend, and m_bFilling is set while the code itself changes rows, so that OnItemChanged
 * takes only the user's ticks.
 */
#include "shell/LedScreenMultiSendPane.h"

#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedStatusCodes.h"
#include "model/DocumentModified.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"
#include "shell/LedScreenRecord.h"
#include "shell/MainCommands.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A real card command as a job of the send thread.
class CLedCmdJob : public ILedClusterJob
{
public:
    // The command is already started when it comes here; the job owns it from now on.
    explicit CLedCmdJob(std::unique_ptr<CLedCmdObj> cmd) : m_cmd(std::move(cmd)) {}
    // Asking has a side effect: the call that finds the command finished also runs its completion.
    // A caller that stops asking before it gets true leaves the completion undone.
    bool IsDone() override
    {
        if (!m_cmd->IsDone())
            return false;
        m_cmd->GetResult(); // runs the command's completion here, on its owner's thread
        return true;
    }
    void Cancel() override { m_cmd->Cancel(); }

private:
    std::unique_ptr<CLedCmdObj> m_cmd;
};
} // namespace

CLedScreenMultiSendPane::CLedScreenMultiSendPane(QWidget* parent)
    : QWidget(parent), m_makeCommand(&CLedScreenMultiSendPane::StartCardCommand), m_sender(this)
{
    setObjectName(QStringLiteral("clusterSendPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_wndReport = new QTreeWidget(this);
    m_wndReport->setObjectName(QStringLiteral("clusterReport"));
    m_wndReport->setRootIsDecorated(false);
    m_wndReport->setColumnCount(CLedScreenRecord::COL_COUNT);
    m_wndReport->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndReport->setFocusPolicy(Qt::StrongFocus);
    // One base width per column, so a new column needs an entry here. The loop adds 12 pixels for
    // the tick column and 40 for the others: a 60 becomes 100.
    const int widths[] = {18, 60, 60, 60, 60, 32};
    for (int c = 0; c < CLedScreenRecord::COL_COUNT; ++c)
        m_wndReport->setColumnWidth(c, widths[c] + (c == CLedScreenRecord::COL_TICK ? 12 : 40));
    m_wndReport->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_wndReport);
    setFocusProxy(m_wndReport);
    RefreshColumnTitles();

    connect(m_wndReport, &QTreeWidget::itemChanged, this, &CLedScreenMultiSendPane::OnItemChanged);
    connect(m_wndReport->header(), &QHeaderView::customContextMenuRequested, this,
            &CLedScreenMultiSendPane::OnHeaderMenu);
    connect(m_wndReport, &QTreeWidget::itemSelectionChanged, this,
            [this] { emit screenSelected(GetSelectedScreen()); });
}

CLedScreenMultiSendPane::~CLedScreenMultiSendPane()
{
    // A pass calls back into this pane, so it has to end while the pane is still whole.
    m_sender.Stop();
}

// The job returned is already running. Null means that MakeCardCommand gave no command, and
// nothing was started.
std::unique_ptr<ILedClusterJob> CLedScreenMultiSendPane::StartCardCommand(CLedScreenObj* screen, int code,
                                                                          int param)
{
    std::unique_ptr<CLedCmdObj> cmd = MakeCardCommand(screen, code, param);
    if (!cmd)
        return nullptr;
    cmd->Start();
    return std::make_unique<CLedCmdJob>(std::move(cmd));
}

// RetitleRows leaves the header alone, so a language switch needs this call as well.
void CLedScreenMultiSendPane::RefreshColumnTitles()
{
    m_wndReport->setHeaderLabels({QString(), LoadStr(TextId::kColumnScreen), LoadStr(TextId::kColumnCommMode),
                                  LoadStr(TextId::kColumnCommParam), LoadStr(TextId::kColumnSendStatus),
                                  QString()});
}

void CLedScreenMultiSendPane::RetitleRows(const std::function<QString(const QString&)>& translate)
{
    m_bFilling = true; // the ticks are set again as they are: no change of the user's
    for (int i = 0; i < m_wndReport->topLevelItemCount(); ++i) {
        auto* row = static_cast<CLedScreenRecord*>(m_wndReport->topLevelItem(i));
        // A row whose screen is no longer in the list keeps its old mode and parameters, but its
        // tick and status are still handled below.
        if (const CLedScreenObj* screen = ScreenById(row->ScreenId()))
            row->Refresh(*screen);
        row->SetTicked(row->IsTicked());
        const QString status = translate(row->text(CLedScreenRecord::COL_STATUS));
        // Tests for null and not for empty: an empty but non-null translation does replace the
        // text.
        if (!status.isNull())
            row->SetStatusText(status);
    }
    m_bFilling = false;
}

void CLedScreenMultiSendPane::SetScreenList(CLedScreenObjList* list)
{
    m_pScreenList = list;
    // Ends the running pass before the rows it took its ticks from are deleted.
    StopSendThread();
    m_bFilling = true;
    m_wndReport->clear();
    if (list) {
        for (CLedScreenObj* screen : *list) {
            auto* row = new CLedScreenRecord(*screen, screen->m_bClusterSend != 0, 0);
            m_wndReport->addTopLevelItem(row);
            // The table owns the row, so this pointer is good only until the table is next
            // cleared.
            screen->m_pClusterRecord = row;
        }
    }
    m_bFilling = false;
}

// Id 0 means no screen and gives null, as does a pane without a list.
CLedScreenObj* CLedScreenMultiSendPane::ScreenById(int screenId) const
{
    if (!m_pScreenList || !screenId)
        return nullptr;
    for (CLedScreenObj* s : *m_pScreenList) {
        if (s->GetScreenId() == screenId)
            return s;
    }
    return nullptr;
}

// The cast here and in the other row loops relies on SetScreenList filling the table with
// CLedScreenRecord rows; no other kind of item may be added.
CLedScreenRecord* CLedScreenMultiSendPane::RowOf(int screenId) const
{
    for (int i = 0; i < m_wndReport->topLevelItemCount(); ++i) {
        auto* row = static_cast<CLedScreenRecord*>(m_wndReport->topLevelItem(i));
        if (row->ScreenId() == screenId)
            return row;
    }
    return nullptr;
}

CLedScreenObj* CLedScreenMultiSendPane::GetSelectedScreen() const
{
    const QList<QTreeWidgetItem*> selected = m_wndReport->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    return ScreenById(static_cast<CLedScreenRecord*>(selected.first())->ScreenId());
}

void CLedScreenMultiSendPane::SendCommand(int code, int param)
{
    m_sender.SendCommand(code, param);
}

void CLedScreenMultiSendPane::StopSendThread()
{
    m_sender.Stop();
}

// The text comes from the caller but the icon from the screen's own send state, so that state must
// be set before this call.
void CLedScreenMultiSendPane::UpdateScreenRow(CLedScreenObj* screen, const QString& status)
{
    if (!screen)
        return;
    if (CLedScreenRecord* row = RowOf(screen->GetScreenId())) {
        row->SetStatusText(status);
        row->SetIconState(screen->m_nSendState.load());
    }
}

// With m_bFilling set, the rows' change signals are ignored, and the document is marked once at
// the end instead of once per row. It is marked even when no tick changed.
void CLedScreenMultiSendPane::TickAll(bool tick)
{
    m_bFilling = true;
    for (int i = 0; i < m_wndReport->topLevelItemCount(); ++i) {
        auto* row = static_cast<CLedScreenRecord*>(m_wndReport->topLevelItem(i));
        row->SetTicked(tick);
        if (CLedScreenObj* s = ScreenById(row->ScreenId()))
            s->m_bClusterSend = tick ? 1 : 0;
    }
    m_bFilling = false;
    MarkDocumentModified();
}

void CLedScreenMultiSendPane::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_bFilling || column != CLedScreenRecord::COL_TICK)
        return;
    auto* row = static_cast<CLedScreenRecord*>(item);
    CLedScreenObj* s = ScreenById(row->ScreenId());
    if (!s)
        return;
    const int tick = row->IsTicked() ? 1 : 0;
    // itemChanged also comes for changes other than the tick; only a tick that differs from the
    // screen's may mark the document modified.
    if (s->m_bClusterSend == tick)
        return;
    s->m_bClusterSend = tick;
    // SetTicked can raise itemChanged again; the flag stops that call at the top of this handler.
    m_bFilling = true;
    row->SetTicked(tick != 0); // the tool-tip follows
    m_bFilling = false;
    MarkDocumentModified();
}

void CLedScreenMultiSendPane::OnHeaderMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* all = menu.addAction(LoadStr(TextId::kSelectAll));
    QAction* none = menu.addAction(LoadStr(TextId::kSelectNone));
    // Null when the menu is dismissed, which matches neither action and leaves the ticks alone.
    QAction* chosen = menu.exec(m_wndReport->header()->mapToGlobal(pos));
    if (chosen == all)
        TickAll(true);
    else if (chosen == none)
        TickAll(false);
}

void CLedScreenMultiSendPane::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    m_wndReport->setFocus();
}

// Gives ids in table order, not pointers, because a screen may be gone by the time its turn comes.
QList<int> CLedScreenMultiSendPane::TickedScreenIds()
{
    QList<int> ids;
    for (int i = 0; i < m_wndReport->topLevelItemCount(); ++i) {
        auto* row = static_cast<CLedScreenRecord*>(m_wndReport->topLevelItem(i));
        if (row->IsTicked())
            ids.append(row->ScreenId());
    }
    return ids;
}

// Null means nothing was started for this screen. The checks run in order and the first that fails
// ends the call, so a busy screen reports busy and its data is not examined.
std::unique_ptr<ILedClusterJob> CLedScreenMultiSendPane::StartCommand(int screenId, int code, int param)
{
    CLedScreenObj* screen = ScreenById(screenId);
    if (!screen)
        return nullptr; // the screen went away since the pass started
    if (m_isBusy && m_isBusy(screenId)) {
        emit statusCode(screenId, LEDMSG_BUSY); // the others are still served
        return nullptr;
    }
    // Only sending data depends on the screen's content; other codes skip this check.
    if (code == CMD_DATA) {
        const QString refusal = SendDataRefusal(*screen);
        if (!refusal.isEmpty()) {
            emit message(refusal); // the other ticked screens are still served
            return nullptr;
        }
    }
    return m_makeCommand ? m_makeCommand(screen, code, param) : nullptr;
}

// Id 0 belongs to no screen and so speaks for the whole pass, whereas StartCommand sends the same
// code with the id of the one busy screen.
void CLedScreenMultiSendPane::ReportBusy()
{
    emit statusCode(0, LEDMSG_BUSY);
}

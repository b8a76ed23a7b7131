/*
 * Gives several dialogs a common frame: a tree of screens, a property grid, and send and close
 * buttons. A selection change looks the screen up by its id and lets the derived class fill the
 * grid, and the send button ends an open edit before it calls the derived OnSend. Commands run
 * through StartCommand, which returns at once and polls, or through RunAndWait, which holds its
 * caller in a nested event loop. Both paths use UpdateSendState to keep the close button in step
 * with the running work.
 */
#include "cardsettings/LedScreenGridDlg.h"

#include "comm/commands/LedCmdObj.h"
#include "forms/LedWidgetText.h"
#include "forms/PropertyGridWidget.h"
#include "model/KorvelantisDoc.h"
#include "model/LedScreenObj.h"
#include "model/LedScreenObjList.h"
#include "model/PropertyGrid.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shared by all dialogs of the program; while a hook is empty, the matching message box is used.
CLedScreenGridDlg::MessageHook g_message;
CLedScreenGridDlg::QuestionHook g_question;

} // namespace

CLedScreenGridDlg::CLedScreenGridDlg(QWidget* parent, int captionId) : CLedCommandDialog(parent)
{
    SetCaptionId(captionId);
    m_pTree = new QTreeWidget(this);
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(false);
    m_pGrid = new CPropertyGridWidget(this);
    auto* split = m_pSplit = new QSplitter(this);
    split->addWidget(m_pTree);
    split->addWidget(m_pGrid);
    // Extra width goes to the grid at index 1, while the tree keeps its size.
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    m_pSend = new QPushButton(this);
    SetTextId(m_pSend, TextId::kMenuSend);
    m_pSend->setIcon(QIcon::fromTheme(QStringLiteral("document-send")));
    // Without this, Enter pressed in the dialog could trigger sending.
    m_pSend->setAutoDefault(false);
    m_pClose = new QPushButton(this);
    SetTextId(m_pClose, TextId::kTipOfDayClose);
    m_pClose->setIcon(QIcon::fromTheme(QStringLiteral("window-close")));
    m_pClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pSend);
    buttons->addWidget(m_pClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(560, 400);

    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
    connect(m_pGrid, &CPropertyGridWidget::propertyValueChanged, this, [this](CPropertyGridItem* item) {
        if (m_pDoc)
            m_pDoc->SetModifiedFlag(true);
        OnGridNotify(item);
    });
    connect(m_pSend, &QPushButton::clicked, this, [this] {
        CommitGridEdit();
        OnSend();
        // OnSend may have started a command, so the close button is updated now and not only at
        // the next poll.
        UpdateSendState();
    });
    connect(m_pClose, &QPushButton::clicked, this, &CLedScreenGridDlg::reject);
}

CLedScreenGridDlg::~CLedScreenGridDlg()
{
    // The grid's items point into the screens; they go first. The commands end with the base.
    m_pGrid->Grid()->ResetContent();
}

void CLedScreenGridDlg::SetMessageHook(MessageHook hook)
{
    g_message = std::move(hook);
}

void CLedScreenGridDlg::SetQuestionHook(QuestionHook hook)
{
    g_question = std::move(hook);
}

void CLedScreenGridDlg::ShowMessage(QWidget* parent, const QString& text)
{
    if (g_message)
        g_message(parent, text);
    else
        QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
}

bool CLedScreenGridDlg::AskYesNo(QWidget* parent, const QString& text)
{
    if (g_question)
        return g_question(parent, text);
    // No is the default button, so a hasty Enter declines.
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void CLedScreenGridDlg::NumberScreens(CLedScreenObjList& list)
{
    // Walks from the tail: with three screens, index 2 gets number 1 and index 0 gets number 3.
    // The numbers are written into the screens themselves.
    int number = 1;
    for (int i = list.GetCount() - 1; i >= 0; --i)
        list.GetAt(i)->m_nScreenNo = number++;
}

bool CLedScreenGridDlg::OnInitDialog()
{
    CLedCommandDialog::OnInitDialog();
    FillScreenTree();
    return true;
}

void CLedScreenGridDlg::FillScreenTree()
{
    // Clearing and selecting would otherwise fire OnTreeSelChanged on a half-filled tree; it is
    // called once by hand at the end instead.
    const QSignalBlocker block(m_pTree);
    m_pTree->clear();
    if (!m_pScreenList)
        return;
    NumberScreens(*m_pScreenList);
    const QIcon icon = QIcon::fromTheme(QStringLiteral("video-display"));
    for (int i = m_pScreenList->GetCount() - 1; i >= 0; --i) {
        CLedScreenObj* screen = m_pScreenList->GetAt(i);
        auto* item = new QTreeWidgetItem(m_pTree, {screen->m_strName});
        item->setIcon(0, icon);
        // The item holds the id and not a pointer, so an item whose screen has left the list
        // simply finds no match in SelectedScreen.
        item->setData(0, Qt::UserRole, screen->GetScreenId());
    }
    if (m_pTree->topLevelItemCount() > 0)
        m_pTree->setCurrentItem(m_pTree->topLevelItem(0));
    // Overrides the first item chosen above; a null or unlisted screen leaves that choice
    // standing.
    SelectScreen(m_pPreselect);
    OnTreeSelChanged();
}

void CLedScreenGridDlg::SelectScreen(const CLedScreenObj* screen)
{
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pTree->topLevelItem(i);
        if (screen && item->data(0, Qt::UserRole).toInt() == screen->GetScreenId())
            m_pTree->setCurrentItem(item);
    }
}

CLedScreenObj* CLedScreenGridDlg::SelectedScreen() const
{
    const QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item || !m_pScreenList)
        return nullptr;
    const int id = item->data(0, Qt::UserRole).toInt();
    for (int i = 0; i < m_pScreenList->GetCount(); ++i) {
        if (m_pScreenList->GetAt(i)->GetScreenId() == id)
            return m_pScreenList->GetAt(i);
    }
    return nullptr;
}

void CLedScreenGridDlg::OnTreeSelChanged()
{
    CLedScreenObj* screen = SelectedScreen();
    if (screen) {
        m_pScreen = screen;
        // The previous screen's items go before FillGrid adds new ones, or both sets would stand
        // in the grid; the widget is rebuilt once the new set is complete.
        m_pGrid->Grid()->ResetContent();
        FillGrid(*screen);
        m_pGrid->Rebuild();
    }
    UpdateSendState();
}

void CLedScreenGridDlg::OnGridNotify(CPropertyGridItem*)
{}

void CLedScreenGridDlg::CommitGridEdit()
{
    // Taking the focus ends an open editor, which writes its value.
    QWidget* focus = QApplication::focusWidget();
    // Focus is moved only when it lies inside the grid, so a control elsewhere does not lose it.
    if (focus && m_pGrid->isAncestorOf(focus))
        setFocus();
}

void CLedScreenGridDlg::StartCommand(std::unique_ptr<CLedCmdObj> cmd)
{
    CLedCommandDialog::StartCommand(std::move(cmd));
    // The close button waits for the command; look again until it has finished.
    auto* poll = new QTimer(this);
    poll->setInterval(200);
    // Each start gets its own timer, which ends at the first tick that finds the dialog idle: a
    // command of 450 ms is noticed at about 600 ms. The deletion is deferred because the timer is
    // still emitting its signal here.
    connect(poll, &QTimer::timeout, this, [this, poll] {
        UpdateSendState();
        if (!IsBusy())
            poll->deleteLater();
    });
    poll->start();
}

void CLedScreenGridDlg::ReplaceGrid(QWidget* panel)
{
    // Hidden, not deleted, because selection changes and the destructor still use the grid. It
    // also keeps its place in the splitter, so the panel gets index 2.
    m_pGrid->hide();
    m_pSplit->addWidget(panel);
    m_pSplit->setStretchFactor(2, 1);
}

void CLedScreenGridDlg::SetWaiting(bool waiting)
{
    SetWorking(waiting);
    UpdateSendState();
}

int CLedScreenGridDlg::RunAndWait(std::unique_ptr<CLedCmdObj> cmd, CLedCmdObj** kept)
{
    CLedCmdObj* c = Own(std::move(cmd));
    if (kept)
        *kept = c;
    // Remembered so that a call made inside a longer waiting step does not end that step's working
    // state.
    const bool wasWaiting = IsWorking();
    SetWaiting(true);
    c->Start();
    // The command's own waits are bounded; the interface keeps painting meanwhile.
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (c->IsDone())
            loop.quit();
    });
    poll.start(20);
    // A command that is already done skips the loop and so does not wait for the first 20 ms tick.
    if (!c->IsDone())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop can also end because the application is quitting, so the result is read only after
    // this wait.
    c->WaitForCompletion();
    SetWaiting(wasWaiting);
    return c->GetResult();
}

void CLedScreenGridDlg::UpdateSendState()
{
    // Sending depends on the selection alone, so an OnSend that must not overlap a running command
    // has to check IsBusy itself.
    m_pSend->setEnabled(SelectedScreen() != nullptr);
    m_pClose->setEnabled(!IsBusy());
}

void CLedScreenGridDlg::OnCancel()
{
    // Closing does not discard an edit: a value still in the editor is written first.
    CommitGridEdit();
    CLedCommandDialog::OnCancel();
}

/*
 * Searches for cards on a worker thread and shows the finds in a table. StartSearch() resets the
 * state and starts the thread; the worker touches no widget but queues FinishSerial() or
 * FinishNetwork() to the dialog's thread, which fill the table and the list of found screens. A
 * serial find goes straight on to the card-found handler, while a network find waits for
 * RelateSelected(). Both handlers are shared by all dialogs of this class and should be set before
 * a search, or a message appears instead.
 */
#include "cardsettings/ScreenCharescDlg.h"

#include "comm/commands/LedGetScreenTypeCmdObj.h"
#include "comm/commands/LedNetCardSearch.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedSerialPortList.h"
#include "forms/LedWidgetText.h"
#include "forms/MessageService.h"
#include "model/LedScreenObj.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A static inside a function is created on first use, so a handler can be registered at any point
// of the program's start.
ScreenCharescDlg::CardFoundHandler& FoundHandler()
{
    static ScreenCharescDlg::CardFoundHandler handler;
    return handler;
}

ScreenCharescDlg::RelateHandler& RelateHandlerSlot()
{
    static ScreenCharescDlg::RelateHandler handler;
    return handler;
}

} // namespace

void ScreenCharescDlg::SetCardFoundHandler(CardFoundHandler handler)
{
    FoundHandler() = std::move(handler);
}

void ScreenCharescDlg::SetRelateHandler(RelateHandler handler)
{
    RelateHandlerSlot() = std::move(handler);
}

ScreenCharescDlg::ScreenCharescDlg(QWidget* parent, const CLedScreenObj* searchScreen)
    : CLedCommandDialog(parent)
{
    SetCaptionId(TextId::kCardSearchCaption);
    setSizeGripEnabled(true);
    if (searchScreen) {
        m_pSearchScreen = std::make_unique<CLedScreenObj>();
        // The dialog works on this copy from here on, so it keeps no pointer to the caller's
        // screen. The name and the id are taken over separately.
        m_pSearchScreen->CopySettingsFrom(*searchScreen);
        m_pSearchScreen->m_strName = searchScreen->m_strName;
        m_nSearchScreenId = searchScreen->GetScreenId();
    }
    // The slots are filled in advance so that the finish functions can assign by index. Only the
    // first m_nFoundCards entries are finds; the rest are blanks or left from an earlier search.
    for (int i = 0; i < kMaxFoundScreens; ++i)
        m_arrFoundScreens.push_back(std::make_shared<CLedScreenObj>());

    m_pMode = new QComboBox(this);
    m_pMode->setObjectName(QStringLiteral("mode"));
    m_pMode->addItem(LoadStr(TextId::kSerialComm));
    m_pMode->addItem(LoadStr(TextId::kNetworkComm));
    m_pSearch = new QPushButton(this);
    m_pSearch->setObjectName(QStringLiteral("search"));
    SetTextId(m_pSearch, TextId::kCardSearchButton);
    m_pRelate = new QPushButton(this);
    SetTextId(m_pRelate, TextId::kRelateSelected);
    m_pRelate->setObjectName(QStringLiteral("relate"));
    m_pBusy = new QProgressBar(this);
    m_pBusy->setRange(0, 0); // the waiting animation
    m_pBusy->setTextVisible(false);
    m_pBusy->hide();
    m_pReport = new QTableWidget(this);
    m_pReport->setObjectName(QStringLiteral("report"));
    m_pReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pReport->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pReport->verticalHeader()->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(m_pMode);
    top->addWidget(m_pSearch);
    top->addWidget(m_pRelate);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pReport);
    layout->addWidget(m_pBusy);
    resize(760, 360);

    // The first addItem() already made entry 0 current, before this connection existed. That is
    // why the constructor calls ApplyMode() itself at the end.
    connect(m_pMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_nSearchMode = index;
        ApplyMode();
    });
    connect(m_pSearch, &QPushButton::clicked, this, &ScreenCharescDlg::StartSearch);
    connect(m_pRelate, &QPushButton::clicked, this, &ScreenCharescDlg::RelateSelected);
    ApplyMode();
}

ScreenCharescDlg::~ScreenCharescDlg()
{
    // Cancelling first keeps the join short. The join itself is needed because the worker uses the
    // token and posts to this dialog, and because destroying a joinable std::thread ends the
    // program.
    if (m_pToken)
        m_pToken->Cancel();
    if (m_searchThread.joinable())
        m_searchThread.join();
}

void ScreenCharescDlg::SetSearchMode(int mode)
{
    // Goes through the combo box, whose change signal updates m_nSearchMode and the columns.
    // Choosing the mode already shown changes nothing and keeps the rows.
    m_pMode->setCurrentIndex(mode == CScreenCharescLogic::kModeNetwork ? 1 : 0);
}

void ScreenCharescDlg::ApplyMode()
{
    // The old rows were laid out for the other mode's columns. m_nFoundCards keeps its value, but
    // an empty table has no current row, so RelateSelected() does nothing.
    m_pReport->setRowCount(0);
    const auto columns = CScreenCharescLogic::Columns(m_nSearchMode);
    m_pReport->setColumnCount(int(columns.size()));
    QStringList headers;
    for (const auto& c : columns)
        headers << LoadStr(c.nTextId);
    m_pReport->setHorizontalHeaderLabels(headers);
    // Each column at least as wide as its title in the interface language.
    for (int i = 0; i < int(columns.size()); ++i)
        m_pReport->setColumnWidth(
            i, qMax(columns[size_t(i)].nWidth, m_pReport->horizontalHeader()->sectionSizeHint(i)));
    m_pRelate->setVisible(m_nSearchMode == CScreenCharescLogic::kModeNetwork);
}

void ScreenCharescDlg::AddRow(const tagCardSearchResult& result)
{
    const QStringList texts = CScreenCharescLogic::RowTexts(result);
    const int row = m_pReport->rowCount();
    m_pReport->insertRow(row);
    for (int i = 0; i < texts.size() && i < m_pReport->columnCount(); ++i)
        m_pReport->setItem(row, i, new QTableWidgetItem(texts.at(i)));
}

void ScreenCharescDlg::ShowMessage(const QString& text)
{
    Messages::TellLater(this, text);
}

void ScreenCharescDlg::StartSearch()
{
    if (IsWorking())
        return;
    // The last worker has delivered its result, yet its std::thread stays joinable until joined,
    // and assigning over a joinable thread ends the program.
    if (m_searchThread.joinable())
        m_searchThread.join();
    m_pReport->setRowCount(0);
    m_nFoundCards = 0;
    SetWorking(true);
    m_pMode->setEnabled(false);
    m_pSearch->setEnabled(false);
    m_pBusy->show();
    // Replaced only after the join above, since the previous worker held a plain pointer to the
    // old token.
    m_pToken = std::make_unique<CLedCancelToken>();
    const CLedCancelToken* token = m_pToken.get();
    if (m_nSearchMode == CScreenCharescLogic::kModeNetwork) {
        // The worker collects into its own vector, and the queued call carries a copy of it. The
        // members are therefore written on the dialog's thread alone and need no lock.
        m_searchThread = std::thread([this, token] {
            std::vector<tagSearchReply> replies;
            for (const auto& f : CLedNetCardSearch::Run(token))
                replies.push_back(f.reply);
            QMetaObject::invokeMethod(
                this, [this, replies] { FinishNetwork(replies); }, Qt::QueuedConnection);
        });
        return;
    }
    // Copied here so that the worker does not read the member.
    const int statusId = m_nSearchScreenId;
    m_searchThread = std::thread([this, token, statusId] {
        tagCardSearchResult result;
        // The constructor carries out the whole search; m_bFound and the result are ready when it
        // returns.
        CLedGetScreenTypeCmdObj search(1, &result, statusId, token);
        auto element = std::make_shared<CLedScreenObj>();
        // A card whose parameters cannot be put into a screen counts as not found.
        const bool found = search.m_bFound && search.FillScreen(*element);
        QMetaObject::invokeMethod(
            this, [this, found, result, element] { FinishSerial(found, result, element); },
            Qt::QueuedConnection);
    });
}

void ScreenCharescDlg::EndSearch()
{
    SetWorking(false);
    m_pMode->setEnabled(true);
    m_pSearch->setEnabled(true);
    m_pBusy->hide();
}

void ScreenCharescDlg::FinishSerial(bool found, const tagCardSearchResult& result,
                                    std::shared_ptr<CLedScreenObj> element)
{
    // Ends the working state before any message, handler or signal, so whoever reacts to them can
    // start a new search.
    EndSearch();
    if (!found) {
        ShowMessage(LoadStr(TextId::kNoCardFound));
        emit SearchFinished(0);
        return;
    }
    m_searchResult = result;
    m_searchResult.m_strCommMode = LoadStr(TextId::kSerialComm);
    m_nFoundCards = 1;
    m_arrFoundScreens[0] = std::move(element);
    AddRow(m_searchResult);
    // Runs before the signal, so the card-found handler has been called by the time SearchFinished
    // is emitted.
    OnCardFound();
    emit SearchFinished(1);
}

void ScreenCharescDlg::FinishNetwork(const std::vector<tagSearchReply>& replies)
{
    EndSearch();
    // Replies beyond the limit are dropped: 130 replies give 100 rows.
    m_nFoundCards = std::min<int>(int(replies.size()), kMaxFoundScreens);
    if (m_nFoundCards == 0) {
        // In network mode the advice is the network's, not the serial port's.
        ShowMessage(LoadStr(TextId::kNoCardFoundNetwork));
        emit SearchFinished(0);
        return;
    }
    // Row i of the table and slot i of m_arrFoundScreens must describe the same card, because
    // RelateSelected() uses the row as the index.
    for (int i = 0; i < m_nFoundCards; ++i) {
        auto element = std::make_shared<CLedScreenObj>();
        CScreenCharescLogic::ElementFromReply(replies[size_t(i)], *element);
        m_arrFoundScreens[size_t(i)] = element;
        AddRow(CScreenCharescLogic::ResultFromReply(replies[size_t(i)]));
    }
    emit SearchFinished(m_nFoundCards);
}

void ScreenCharescDlg::OnCardFound()
{
    // Without a search screen there is nothing to base a template on and the list comes back
    // empty. The handler is called all the same, so it must accept an empty list.
    const auto screens = CScreenCharescLogic::MakeTemplates(
        CScreenCharescLogic::kModeSerial, m_pSearchScreen.get(), m_arrFoundScreens, m_nFoundCards,
        m_searchResult, CLedSerialPortList::Ports());
    if (FoundHandler())
        FoundHandler()(this, screens);
    else
        ShowMessage(LoadStr(TextId::kDialogNotAvailable));
}

void ScreenCharescDlg::RelateSelected()
{
    if (m_nSearchMode != CScreenCharescLogic::kModeNetwork)
        return;
    const int row = m_pReport->currentRow();
    // The row is -1 when nothing is selected.
    if (row < 0 || row >= m_nFoundCards)
        return;
    if (RelateHandlerSlot())
        RelateHandlerSlot()(this, row, *m_arrFoundScreens[size_t(row)]);
    else
        ShowMessage(LoadStr(TextId::kDialogNotAvailable));
}

const CLedScreenObj* ScreenCharescDlg::FoundScreen(int index) const
{
    // Checked against the count of finds, not the vector's size: after three finds index 3 gives
    // null, although a slot exists there.
    if (index < 0 || index >= m_nFoundCards)
        return nullptr;
    return m_arrFoundScreens[size_t(index)].get();
}

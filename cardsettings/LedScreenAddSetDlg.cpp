/*
 * Reads and changes a card's address, baud rate and timeout over a serial port and can search for
 * the card. Each button handler copies the chosen list positions and hands Run two functions: one
 * executes a command on a worker thread, the other reports the outcome on the interface thread.
 * Run allows one exchange at a time, and EndWork restores the dialog before the outcome is
 * reported. A card series of 0 takes the classic commands and other series the packet commands,
 * which decides the controls on offer.
 */
#include "cardsettings/LedScreenAddSetDlg.h"

#include "cardsettings/ScreenCharescLogic.h"
#include "comm/commands/CardSearchResult.h"
#include "comm/commands/LedGetScreenAddrCmdObj.h"
#include "comm/commands/LedGetScreenAddrThreeCmdObj.h"
#include "comm/commands/LedGetScreenTypeCmdObj.h"
#include "comm/commands/LedSetScreenAddrCmdObj.h"
#include "comm/commands/LedSetScreenAddrThreeCmdObj.h"
#include "comm/protocol/LedStatusCodes.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedQueryPort.h"
#include "comm/transport/LedSerialPortList.h"
#include "forms/DataExchange.h"
#include "forms/LedWidgetText.h"
#include "forms/TextFormat.h"
#include "model/LedScreenObj.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/TextIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>

namespace {

// Addresses run from 1 to 64 and the list holds them in order, so the address at position n is n +
// 1.
constexpr int kAddresses = 64;
constexpr int kTimeouts = 15;

QStringList Numbers(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QString::number(i);
    return out;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

QPushButton* Button(QWidget* parent, const char* name, int textId)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    SetTextId(button, textId);
    // Enter in the dialog would otherwise press an auto-default button and could send a command by
    // accident.
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(QWidget* parent, int textId, const char* colour = nullptr)
{
    auto* label = new QLabel(parent);
    SetTextId(label, textId);
    label->setWordWrap(true);
    if (colour)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return label;
}

// Why the port would not open for a query now (0 when it opens).
int OpenErrorOf(const QString& device)
{
    CLedQueryPort probe;
    if (probe.Open(device, 9600, ISerialLine::ParityNone))
        return 0;
    return probe.OpenError();
}

} // namespace

CLedScreenAddSetDlg::CLedScreenAddSetDlg(QWidget* parent, CLedScreenObj* screen)
    : CLedCommandDialog(parent), m_pScreen(screen)
{
    setObjectName(QStringLiteral("screenAddSetDlg"));
    SetCaptionId(TextId::kOptionsCommParameters);
    // The position in this list, not the rate, is what the screen stores and the commands receive:
    // 0 is 9600, 3 is 115200. Both rate lists share it, so a position from one is valid in the
    // other.
    const QStringList rates = {QStringLiteral("9600"), QStringLiteral("28800"), QStringLiteral("57600"),
                               QStringLiteral("115200")};
    m_port = Combo(this, "port", {});
    m_baud = Combo(this, "baud", rates);
    m_address = Combo(this, "address", Numbers(1, kAddresses));
    m_address->setMaxVisibleItems(12);
    m_newBaud = Combo(this, "newBaud", rates);
    m_timeout = Combo(this, "timeout", Numbers(1, kTimeouts));
    m_setAddress = Button(this, "setAddress", TextId::kCommParaSet);
    m_getAddress = Button(this, "getAddress", TextId::kCommParaGet);
    m_setBaud = Button(this, "setBaud", TextId::kModify);
    m_setTimeout = Button(this, "setTimeout", TextId::kModify);
    m_search = Button(this, "search", TextId::kCommParaGet);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    auto* line = new QGridLayout;
    line->addWidget(Label(this, TextId::kCommParaPort), 0, 0);
    line->addWidget(m_port, 0, 1);
    line->addWidget(Label(this, TextId::kCommParaBaud), 1, 0);
    line->addWidget(m_baud, 1, 1);
    line->addWidget(m_search, 0, 2, 2, 1);
    line->setColumnStretch(1, 1);

    auto* addressBox = new QGroupBox(this);
    SetTextId(addressBox, TextId::kScreenNumber);
    auto* addressRow = new QHBoxLayout(addressBox);
    addressRow->addWidget(m_address, 1);
    addressRow->addWidget(m_setAddress);
    addressRow->addWidget(m_getAddress);

    auto* baudBox = new QGroupBox(this);
    baudBox->setObjectName(QStringLiteral("baudBox"));
    SetTextId(baudBox, TextId::kCommParaBaudCaution);
    baudBox->setStyleSheet(QStringLiteral("QGroupBox#baudBox { color: rgb(255, 0, 0); }"));
    auto* baudRow = new QHBoxLayout(baudBox);
    baudRow->addWidget(Label(this, TextId::kCommParaNewBaud));
    baudRow->addWidget(m_newBaud, 1);
    baudRow->addWidget(m_setBaud);

    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->addWidget(Label(this, TextId::kCommParaTimeout));
    timeoutRow->addWidget(m_timeout, 1);
    timeoutRow->addWidget(m_setTimeout);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetTextId(close, TextId::kTipOfDayClose);
    close->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addWidget(Label(this, TextId::kCommParaNoteGet, "rgb(0, 0, 255)"));
    layout->addWidget(addressBox);
    layout->addWidget(baudBox);
    layout->addLayout(timeoutRow);
    layout->addWidget(Label(this, TextId::kCommParaNoteTimeout, "rgb(0, 0, 255)"));
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    connect(m_setAddress, &QPushButton::clicked, this, &CLedScreenAddSetDlg::OnSetAddress);
    connect(m_getAddress, &QPushButton::clicked, this, &CLedScreenAddSetDlg::OnGetAddress);
    connect(m_setBaud, &QPushButton::clicked, this, &CLedScreenAddSetDlg::OnSetBaud);
    connect(m_setTimeout, &QPushButton::clicked, this, &CLedScreenAddSetDlg::OnSetTimeout);
    connect(m_search, &QPushButton::clicked, this, &CLedScreenAddSetDlg::OnSearch);
    // Port and rate reach their members as soon as the user picks them; the other lists are read
    // when a button is pressed.
    connect(m_port, &QComboBox::currentIndexChanged, this, [this] { UpdateData(true, m_port); });
    connect(m_baud, &QComboBox::currentIndexChanged, this, [this] { UpdateData(true, m_baud); });
    connect(buttons, &QDialogButtonBox::rejected, this, &CLedCommandDialog::reject);
}

// Cancels first so the worker can stop early, then joins: destroying a joinable std::thread ends
// the program, and the worker uses the token and the dialog. A report still queued for the dialog
// is dropped with it.
CLedScreenAddSetDlg::~CLedScreenAddSetDlg()
{
    if (m_pToken)
        m_pToken->Cancel();
    if (m_worker.joinable())
        m_worker.join();
}

// Without a screen the card counts as classic, which keeps the search and the packet-only handlers
// shut.
bool CLedScreenAddSetDlg::IsPacketCard() const
{
    return m_pScreen && m_pScreen->m_nCardSeries != 0;
}

bool CLedScreenAddSetDlg::OnInitDialog()
{
    const QStringList ports = CLedSerialPortList::Ports();
    {
        // The first item added moves the list from -1 to 0, and the change signal would then run
        // UpdateData before the screen's own settings are loaded.
        const QSignalBlocker quiet(m_port);
        m_port->addItems(ports);
    }
    if (ports.isEmpty())
        GetNotifier()->StatusCode(0, LEDMSG_NO_SERIAL_PORT);
    if (m_pScreen) {
        m_nPortIndex = m_pScreen->m_nComPort;
        m_nBaudIndex = m_pScreen->m_nBaudIndex;
    }
    SetButtonsEnabled(true);
    UpdateData(false);
    return true;
}

void CLedScreenAddSetDlg::DoDataExchange(CDataExchange& dx)
{
    dx.ComboIndex(m_port, m_nPortIndex);
    dx.ComboIndex(m_baud, m_nBaudIndex);
    dx.ComboIndex(m_address, m_nAddressIndex);
    dx.ComboIndex(m_newBaud, m_nNewBaudIndex);
    dx.ComboIndex(m_timeout, m_nTimeoutIndex);
}

// The argument is false while an exchange runs. The search button is the exception: m_bSearching
// keeps it usable so it can stop the search. The value lists depend on the card type alone, since
// a running exchange works on copies.
void CLedScreenAddSetDlg::SetButtonsEnabled(bool enabled)
{
    const bool packet = IsPacketCard();
    const bool usable = enabled && m_pScreen;
    // A setting is offered only in the framing the card speaks; what a classic card cannot
    // take is disabled for it and says why.
    auto offer = [&](int kind, QWidget* value, QPushButton* button) {
        const bool speaks = packet || CLedSetScreenAddrThreeCmdObj::HasClassicFrame(kind);
        const QString why = speaks ? QString() : LoadStr(TextId::kClassicCardLacksCommand);
        for (QWidget* w : {value, static_cast<QWidget*>(button)})
            w->setToolTip(why);
        value->setEnabled(speaks);
        button->setEnabled(usable && speaks);
    };
    offer(CLedSetScreenAddrThreeCmdObj::kKindAddress, m_address, m_setAddress);
    offer(CLedSetScreenAddrThreeCmdObj::kKindBaud, m_newBaud, m_setBaud);
    offer(CLedSetScreenAddrThreeCmdObj::kKindTimeout, m_timeout, m_setTimeout);
    m_getAddress->setEnabled(usable);
    // A classic card is not searched for here.
    m_search->setEnabled(packet && (usable || m_bSearching));
}

void CLedScreenAddSetDlg::ReportText(const QString& text)
{
    m_status->setText(text);
    if (!m_pScreen)
        return;
    m_pScreen->SetStatus(text);
    GetNotifier()->CmdStatus(m_pScreen->GetScreenId(), text);
}

void CLedScreenAddSetDlg::Report(int textId)
{
    ReportText(LoadStr(textId));
}

// A refused permission gets its own text with the device name, so device must be filled in
// wherever openError is. Other causes share the caller's general text.
void CLedScreenAddSetDlg::ReportFailure(int textId, const tagOutcome& outcome)
{
    if (outcome.openError == EACCES)
        ReportText(FormatText(LoadStr(TextId::kCommParaNoPermission), {outcome.device}));
    else
        Report(textId);
}

// Runs work on a thread and later done on the interface thread, then emits ExchangeFinished.
// Nothing happens without a screen or while another exchange runs, so a caller that needs to know
// must test IsWorking() afterwards.
void CLedScreenAddSetDlg::Run(const Work& work, const std::function<void(const tagOutcome&)>& done)
{
    if (IsWorking() || !m_pScreen)
        return;
    // Assigning to a std::thread that is still joinable ends the program.
    if (m_worker.joinable())
        m_worker.join();
    SetWorking(true);
    SetButtonsEnabled(false);
    // One token per exchange, so an earlier cancel does not carry over. The worker gets a bare
    // pointer, valid because EndWork joins before it frees the token.
    m_pToken = std::make_unique<CLedCancelToken>();
    const CLedCancelToken* token = m_pToken.get();
    // Resolved before the thread starts, since m_nPortIndex can change with the port list while
    // the exchange runs.
    const QString device = CLedSerialPortList::Name(m_nPortIndex);
    m_worker = std::thread([this, work, done, device, token] {
        tagOutcome outcome = work(device, token);
        // A value of 0 or less is a failure. The port is then opened once more to learn why,
        // unless the work has done that itself.
        if (outcome.value <= 0 && !outcome.probed) {
            outcome.device = device;
            outcome.openError = OpenErrorOf(device);
        }
        // Queued to the dialog's thread, because widgets may be touched only there. The call
        // cannot run before Run has returned to the event loop, so m_worker is assigned by the
        // time it is joined.
        QMetaObject::invokeMethod(
            this,
            [this, done, outcome] {
                // Runs first, so that done finds the exchange over and the buttons restored.
                EndWork();
                done(outcome);
                emit ExchangeFinished();
            },
            Qt::QueuedConnection);
    });
}

// Undoes what Run and OnSearch set up. The join is short, as posting this call was the worker's
// last act, and it must come before the token is freed.
void CLedScreenAddSetDlg::EndWork()
{
    if (m_worker.joinable())
        m_worker.join();
    m_pToken.reset();
    SetWorking(false);
    m_bSearching = false;
    SetTextId(m_search, TextId::kCommParaGet);
    SetButtonsEnabled(true);
}

void CLedScreenAddSetDlg::OnSetAddress()
{
    if (IsWorking() || !UpdateData(true))
        return;
    const int port = m_nPortIndex, baud = m_nBaudIndex, address = m_nAddressIndex;
    // Both branches hand over the list position, so address 5 reaches the command as 4. Success is
    // worded as done for a packet card but as sent for a classic one.
    if (IsPacketCard()) {
        Run(
            [=](const QString&, const CLedCancelToken* stop) {
                tagOutcome o;
                o.value = CLedSetScreenAddrThreeCmdObj(port, baud, 1, address, stop).Execute();
                return o;
            },
            [this](const tagOutcome& o) {
                if (o.value > 0)
                    Report(TextId::kCommParaSetAddressDone);
                else
                    ReportFailure(TextId::kCommParaSetAddressFailed, o);
            });
        return;
    }
    // A classic card does not answer the address set.
    Run(
        [=](const QString&, const CLedCancelToken* stop) {
            tagOutcome o;
            o.value = CLedSetScreenAddrCmdObj(port, baud, address, stop).Execute();
            return o;
        },
        [this](const tagOutcome& o) {
            if (o.value > 0)
                Report(TextId::kCommParaSetAddressSent);
            else
                ReportFailure(TextId::kCommParaSetAddressFailed, o);
        });
}

void CLedScreenAddSetDlg::OnGetAddress()
{
    if (IsWorking() || !UpdateData(true))
        return;
    const int port = m_nPortIndex, baud = m_nBaudIndex;
    // Decided here, so that the worker does not have to read the screen.
    const bool packet = IsPacketCard();
    Run(
        [=](const QString&, const CLedCancelToken* stop) {
            tagOutcome o;
            // Without an answer the classic query gives back its fallback, -1: a failure.
            o.value = packet ? CLedGetScreenAddrThreeCmdObj(port, baud, stop).Execute()
                             : CLedGetScreenAddrCmdObj(port, baud, -1, stop).Execute();
            return o;
        },
        [this](const tagOutcome& o) {
            // Only an address the list holds is taken; anything else leaves the address.
            if (o.value >= 1 && o.value <= kAddresses) {
                // An answer of 5 becomes position 4. An answer of 65 fails like -1, but without a
                // port probe, which Run makes only for 0 or less.
                m_nAddressIndex = o.value - 1;
                UpdateData(false, m_address);
                Report(TextId::kCommParaGetAddressDone);
            } else {
                ReportFailure(TextId::kCommParaGetAddressFailed, o);
            }
        });
}

void CLedScreenAddSetDlg::OnSetBaud()
{
    if (IsWorking() || !IsPacketCard() || !UpdateData(true))
        return;
    // The command goes out at the current rate with the new one as its value, so both positions
    // are needed.
    const int port = m_nPortIndex, baud = m_nBaudIndex, newBaud = m_nNewBaudIndex;
    Run(
        [=](const QString&, const CLedCancelToken* stop) {
            tagOutcome o;
            o.value = CLedSetScreenAddrThreeCmdObj(port, baud, 2, newBaud, stop).Execute();
            return o;
        },
        [this, newBaud](const tagOutcome& o) {
            if (o.value > 0) {
                // The card speaks the new rate from now on; so does the screen.
                m_nBaudIndex = newBaud;
                if (m_pScreen) {
                    m_pScreen->m_nBaudIndex = newBaud;
                    m_bScreenChanged = true;
                }
                // Setting the list can fire its change signal, which reads the position back into
                // m_nBaudIndex; the member must therefore be set first.
                UpdateData(false, m_baud);
                Report(TextId::kCommParaSetBaudDone);
            } else {
                ReportFailure(TextId::kCommParaSetBaudFailed, o);
            }
        });
}

void CLedScreenAddSetDlg::OnSetTimeout()
{
    if (IsWorking() || !IsPacketCard() || !UpdateData(true))
        return;
    // The value passed is the list position, so a choice of 15 reaches the command as 14.
    const int port = m_nPortIndex, baud = m_nBaudIndex, timeout = m_nTimeoutIndex;
    Run(
        [=](const QString&, const CLedCancelToken* stop) {
            tagOutcome o;
            o.value = CLedSetScreenAddrThreeCmdObj(port, baud, CLedSetScreenAddrThreeCmdObj::kKindTimeout,
                                                   timeout, stop)
                          .Execute();
            return o;
        },
        [this](const tagOutcome& o) {
            if (o.value > 0)
                Report(TextId::kCommParaSetTimeoutDone);
            else
                ReportFailure(TextId::kCommParaSetTimeoutFailed, o);
        });
}

void CLedScreenAddSetDlg::OnSearch()
{
    // The same button starts and stops the search; after a stop the dialog stays busy until the
    // worker's report arrives.
    if (m_bSearching) {
        // "停止": the search ends at its next wait.
        if (m_pToken)
            m_pToken->Cancel();
        return;
    }
    if (IsWorking() || !IsPacketCard() || !m_pScreen)
        return;
    const int screenId = m_pScreen->GetScreenId();
    // std::function needs copyable closures, which a captured unique_ptr would prevent, so it sits
    // in a shared_ptr. Both functions share the command and the result, which lets done read what
    // the worker filled in.
    auto search = std::make_shared<std::unique_ptr<CLedGetScreenTypeCmdObj>>();
    auto result = std::make_shared<tagCardSearchResult>();
    Run(
        [screenId, search, result](const QString&, const CLedCancelToken* stop) {
            tagOutcome o;
            *search = std::make_unique<CLedGetScreenTypeCmdObj>(0, result.get(), screenId, stop);
            // The constructor runs the whole search, so the outcome is ready at once.
            o.value = (*search)->m_bFound ? 1 : 0;
            // Keeps Run from probing the selected port, since the loop below looks for the refused
            // port itself.
            o.probed = true;
            if (!o.value) {
                // A port that refused the user is named; busy ports were skipped.
                for (const QString& device : CLedSerialPortList::Ports()) {
                    if (OpenErrorOf(device) == EACCES) {
                        o.device = device;
                        o.openError = EACCES;
                        break;
                    }
                }
            }
            return o;
        },
        [this, search, result](const tagOutcome& o) {
            if (o.value <= 0) {
                ReportFailure(TextId::kCommParaSearchFailed, o);
                return;
            }
            // The port is the one of that device; the rate is the one it answered at.
            const int port = int(CLedSerialPortList::Ports().indexOf(result->m_strPort));
            // indexOf gives -1 when the device has gone from the list, and the port choice then
            // stays.
            if (port >= 0)
                m_nPortIndex = port;
            m_nBaudIndex = CScreenCharescLogic::BaudIndexOfText(result->m_strBaud);
            if (m_pScreen && (*search)->FillScreen(*m_pScreen))
                m_bScreenChanged = true;
            UpdateData(false, m_port);
            UpdateData(false, m_baud);
            Report(TextId::kCommParaSearchDone);
        });
    // Run may have refused to start. If it did start, its end is still waiting for the event loop,
    // so the stop text set here cannot overwrite what EndWork restores.
    if (IsWorking()) {
        m_bSearching = true;
        SetTextId(m_search, TextId::kDynamicStop);
        // Run already called this with m_bSearching still false; the second call turns the search
        // button back on as the stop button.
        SetButtonsEnabled(false);
    }
}

// Closing sends and stores nothing; each change was made when its button was pressed.
void CLedScreenAddSetDlg::OnOK()
{
    EndDialog(QDialog::Accepted);
}

void CLedScreenAddSetDlg::OnCancel()
{
    EndDialog(QDialog::Rejected);
}

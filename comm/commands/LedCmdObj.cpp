/*
 * Runs one card command on a worker thread from data captured at construction and brings its
 * result back to the owner's thread. Start hands the command to a CLedSendCmdThread, BuildHeader
 * and BuildPayload fill the buffers, and status and progress go out to the screen and the notifier
 * on the way. Once the worker is marked done, RunFinished delivers the result once, whether the
 * queued call, WaitForCompletion or GetResult gets there first. m_pThread stays set after the run,
 * since the result, the done flag and the cancel token are read through it until StopThread
 * deletes it.
 */
#include "comm/commands/LedCmdObj.h"

#include "comm/commands/LedSendCmdThread.h"
#include "comm/protocol/LedClassicProtocol.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedPacketProtocol.h"
#include "comm/protocol/XorChecksum.h"
#include "model/LedScreenObj.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include "platform/TextIds.h"
#include <QDir>
#include <QObject>

// The transports report the screen's own send states.
static_assert(ILedSendSink::kStateWaiting == SEND_STATE_WAITING &&
              ILedSendSink::kStateSending == SEND_STATE_SENDING &&
              ILedSendSink::kStateDone == SEND_STATE_DONE && ILedSendSink::kStateFailed == SEND_STATE_FAILED);

// A null screen is allowed: the id is then 0, and the link and settings are default objects. The
// texts are loaded here, so the worker only reads finished strings.
CLedCmdObj::CLedCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
    : m_pScreen(screen), m_nCode(code), m_nAddress(1), m_nSendingTextId(sendingTextId), m_nOkTextId(okTextId),
      m_nFailTextId(failTextId), m_nScreenId(screen ? screen->GetScreenId() : 0),
      m_link(screen ? MakeLink(*screen) : CLedLink()),
      m_pSettings(screen ? CopySettings(*screen) : std::make_unique<CLedScreenObj>()),
      m_pOwnerContext(new QObject)
{
    m_nAddress = m_link.address;
    m_strGenerating = LoadStr(TextId::kGeneratingData);
    m_strConnecting = LoadStr(TextId::kConnectingCard);
    m_strSending = LoadStr(m_nSendingTextId);
    m_strWaiting = LoadStr(m_nWaitingTextId);
    m_strOk = LoadStr(m_nOkTextId);
    m_strFail = LoadStr(m_nFailTextId);
    m_strStopped = LoadStr(TextId::kSendStopped);
}

CLedCmdObj::~CLedCmdObj()
{
    StopThread();
    delete m_pOwnerContext; // drops a completion still queued for this command
}

void CLedCmdObj::StopThread()
{
    if (!m_pThread)
        return;
    m_pThread->Stop();
    delete m_pThread;
    m_pThread = nullptr;
    // The buffers are emptied only once the thread that uses them is gone. With m_pThread null, a
    // second call returns at once, IsDone gives true and GetResult gives 0.
    FreeBuffers();
}

int CLedCmdObj::Start()
{
    if (m_pThread)
        return 0;
    auto* thread = new CLedSendCmdThread(this);
    // Set before the thread runs, because CancelToken and WasStopped look it up here.
    m_pThread = thread;
    if (!thread->Start()) {
        // Without a thread the command behaves as never started.
        m_pThread = nullptr;
        delete thread;
    }
    return 1;
}

void CLedCmdObj::Cancel()
{
    if (m_pThread)
        m_pThread->m_token.Cancel();
}

bool CLedCmdObj::IsDone() const
{
    return !m_pThread || m_pThread->m_bDone.load() != 0;
}

int CLedCmdObj::WaitForCompletion()
{
    if (!m_pThread)
        return 1;
    m_pThread->WaitDone();
    // The result is delivered here without waiting for the event loop; a queued call that comes
    // later finds m_bFinishedRun set and does nothing.
    RunFinished();
    return 1;
}

int CLedCmdObj::GetResult()
{
    if (!m_pThread)
        return 0;
    if (m_pThread->m_bDone.load())
        RunFinished();
    return m_pThread->m_nResult.load();
}

// The token lives inside the thread object, so the pointer must not be kept past StopThread.
const CLedCancelToken* CLedCmdObj::CancelToken() const
{
    return m_pThread ? &m_pThread->m_token : nullptr;
}

bool CLedCmdObj::WasStopped() const
{
    return m_pThread && m_pThread->m_token.IsCancelled();
}

void CLedCmdObj::QueueFinished()
{
    QObject* context = m_pOwnerContext;
    // The context was created in the constructor, so Qt runs the lambda in that thread's event
    // loop. The lambda holds a bare this, which is why the destructor deletes the context.
    QMetaObject::invokeMethod(
        context, [this] { RunFinished(); }, Qt::QueuedConnection);
}

void CLedCmdObj::RunFinished()
{
    if (m_bFinishedRun || !m_pThread || !m_pThread->m_bDone.load())
        return;
    // Set before the callbacks, so a handler that calls GetResult or WaitForCompletion does not
    // deliver the result a second time.
    m_bFinishedRun = true;
    const int result = m_pThread->m_nResult.load();
    OnFinished(result);
    if (m_onFinished)
        m_onFinished(result);
}

void CLedCmdObj::OnFinished(int result)
{
    // Needs success, a SetDataSent call and a screen; a command that succeeds without reporting
    // sent data leaves the screen alone.
    if (result && m_bDataSent && m_pScreen)
        m_pScreen->OnDataSent(SEND_STATE_DONE);
}

// With address 1 and a code other than CMD_DATA, the first buffer holds two bytes, 1 and the code,
// and the second stays empty. CMD_DATA also opens the second buffer, for the second pass, with the
// same address and CMD_DATA_PASS2.
int CLedCmdObj::BuildPayload()
{
    PostStatus(m_strGenerating, 0);
    m_pData1.Clear();
    m_pData2.Clear();
    m_pData1.SetLimit(CLedCardBuffer::kPayloadSize);
    m_pData2.SetLimit(CLedCardBuffer::kPayloadSize);
    m_pData1.PutU8(m_nAddress);
    m_pData1.PutU8(m_nCode);
    if (m_nCode == CMD_DATA) {
        m_pData2.PutU8(m_nAddress);
        m_pData2.PutU8(CMD_DATA_PASS2);
    }
    return 1;
}

CLedLink CLedCmdObj::MakeLink(const CLedScreenObj& s)
{
    CLedLink link;
    link.screenId = s.GetScreenId();
    link.commMode = s.m_nCommMode;
    link.mappingMode = s.m_nMappingMode;
    link.cardSeries = s.m_nCardSeries;
    link.cardModel = s.m_nCardModel;
    // Only a serial link uses the screen's number: number 5 gives address 5 there, and 1 in the
    // other modes.
    link.address = s.m_nCommMode == COMM_MODE_SERIAL ? s.m_nScreenNo : 1;
    link.ipAddress = s.m_strIpAddress;
    link.port = s.m_nPort;
    link.comPort = s.m_nComPort;
    link.baudIndex = s.m_nBaudIndex;
    link.name = s.m_strName;
    link.terminalImei = s.m_strTerminalImei;
    link.colorType = s.m_nColorType;
    link.width = s.m_nWidth;
    link.height = s.m_nHeight;
    link.cardTypeCode = s.GetCardTypeCode();
    return link;
}

// A setting added to the screen must be added here too, or payloads built from the copy see its
// default value.
std::unique_ptr<CLedScreenObj> CLedCmdObj::CopySettings(const CLedScreenObj& s)
{
    // Every setting a payload reads, field by field; the programs stay behind.
    auto c = std::make_unique<CLedScreenObj>();
    c->m_strName = s.m_strName;
    c->m_nCardSeries = s.m_nCardSeries;
    c->m_nScreenNo = s.m_nScreenNo;
    c->m_nCardModel = s.m_nCardModel;
    c->m_nCommMode = s.m_nCommMode;
    c->m_nMappingMode = s.m_nMappingMode;
    c->m_strTerminalImei = s.m_strTerminalImei;
    c->m_nWidth = s.m_nWidth;
    c->m_nHeight = s.m_nHeight;
    c->m_strIpAddress = s.m_strIpAddress;
    c->m_nPort = s.m_nPort;
    c->m_strServerIp = s.m_strServerIp;
    c->m_nServerPort = s.m_nServerPort;
    c->m_strTerminalId = s.m_strTerminalId;
    c->m_strSimNumber = s.m_strSimNumber;
    c->m_nColorType = s.m_nColorType;
    c->m_bColorSwap = s.m_bColorSwap;
    c->m_nDataType = s.m_nDataType;
    c->m_nCardVariant = s.m_nCardVariant;
    c->m_nMemorySize = s.m_nMemorySize;
    c->m_nDotClock = s.m_nDotClock;
    c->m_nLineBlanking = s.m_nLineBlanking;
    c->m_nRowOrder = s.m_nRowOrder;
    c->m_nOePolarity = s.m_nOePolarity;
    c->m_nDataPolarity = s.m_nDataPolarity;
    c->m_bCustomScan = s.m_bCustomScan;
    c->m_nCustomScanIndex = s.m_nCustomScanIndex;
    c->m_nModuleType = s.m_nModuleType;
    c->m_nScanMode = s.m_nScanMode;
    c->m_nScanParam1 = s.m_nScanParam1;
    c->m_nScanParam2 = s.m_nScanParam2;
    c->m_nScanParam3 = s.m_nScanParam3;
    c->m_nDecoder138 = s.m_nDecoder138;
    c->m_scanInfo = s.m_scanInfo;
    c->m_nComPort = s.m_nComPort;
    c->m_nBaudIndex = s.m_nBaudIndex;
    for (int i = 0; i < 3; ++i)
        c->m_powerTimers[i] = s.m_powerTimers[i];
    c->m_nBrightnessMode = s.m_nBrightnessMode;
    for (int i = 0; i < 4; ++i) {
        c->m_abBrightnessPoint[i] = s.m_abBrightnessPoint[i];
        c->m_adtBrightnessTime[i] = s.m_adtBrightnessTime[i];
        c->m_anBrightnessLevel[i] = s.m_anBrightnessLevel[i];
    }
    c->m_nBrightnessFixed = s.m_nBrightnessFixed;
    c->m_dtDeadline = s.m_dtDeadline;
    c->m_strUsbTag = s.m_strUsbTag;
    return c;
}

int CLedCmdObj::BuildHeader()
{
    PostStatus(m_strGenerating, 0);
    m_nHeaderLen = 0;
    const CLedLink& s = m_link;
    QByteArray h;
    // Series 0 takes the classic header, with a colour byte worked out from model and colour type;
    // the other series take the handshake with the plain colour type.
    if (s.cardSeries == 0)
        h = CLedClassicProtocol::BuildHeader(m_nAddress, m_nCode,
                                             CLedClassicProtocol::ColourByte(s.cardModel, s.colorType),
                                             s.width, s.height, s.cardTypeCode);
    else
        h = CLedPacketProtocol::BuildHandshake(m_nAddress, m_nCode, s.colorType, s.width, s.height,
                                               s.cardTypeCode);
    std::copy(h.begin(), h.end(), m_abHeader);
    m_nHeaderLen = int(h.size());
    return 1;
}

QByteArray CLedCmdObj::Header() const
{
    return QByteArray(reinterpret_cast<const char*>(m_abHeader), m_nHeaderLen);
}

QString CLedCmdObj::StatusText(Text which) const
{
    switch (which) {
    case TextConnecting: return m_strConnecting;
    case TextSending: return m_strSending;
    case TextWaiting: return m_strWaiting;
    case TextOk: return m_strOk;
    case TextFail: return m_strFail;
    case TextStopped: return m_strStopped;
    }
    return QString();
}

int CLedCmdObj::FreeBuffers()
{
    m_pData1.Clear();
    m_pData2.Clear();
    return 1;
}

int CLedCmdObj::ReadReply(CLedSendMedia*)
{
    return 1;
}

// Goes last, since bytes put in after it are not covered: 01 02 04 gets 07. The address and code
// at the front count too.
void CLedCmdObj::AppendChecksum()
{
    const QByteArray& d = m_pData1.Data();
    m_pData1.PutU8(XorChecksum(reinterpret_cast<const uint8_t*>(d.constData()), int(d.size())));
}

void CLedCmdObj::PostStatus(const QString& text, int log)
{
    if (m_pScreen)
        m_pScreen->SetStatus(text);
    INotifier* n = GetNotifier();
    n->CmdStatus(m_nScreenId, text);
    if (log)
        n->SendLog(m_nScreenId, text);
}

void CLedCmdObj::PostStatusCode(int code)
{
    m_nLastStatusCode = code;
    GetNotifier()->StatusCode(m_nScreenId, code);
}

void CLedCmdObj::SetSendState(int state)
{
    if (m_pScreen)
        m_pScreen->SetSendState(state);
}

void CLedCmdObj::SetProgressRange(int total)
{
    // Nothing in this class resets it, so after a failure TransferBegan still tells that the
    // transfer had started.
    m_bTransferBegan = true;
    m_nProgressTotal = total;
    m_nProgressCount = 0;
    if (m_pScreen) {
        m_pScreen->m_nProgressTotal = total;
        m_pScreen->m_nProgressCount = 0;
    }
}

void CLedCmdObj::SetProgressCount(int count)
{
    m_nProgressCount = count;
    if (m_pScreen)
        m_pScreen->m_nProgressCount = count;
}

void CLedCmdObj::PostProgress()
{
    GetNotifier()->Progress(m_nScreenId, m_nProgressCount.load(), m_nProgressTotal.load());
}

void CLedCmdObj::PostProgressEnd()
{
    GetNotifier()->Progress(0, 0, 0);
}

QString CLedCmdObj::DataCopyFolder()
{
    return DataPath(QStringLiteral("Project/DataCopy"));
}

void CLedCmdObj::SaveDataCopy()
{
    if (!m_pScreen)
        return;
    // The file name comes from the captured screen name, so a later copy under the same name
    // replaces this one.
    const QString folder = DataCopyFolder();
    if (!QDir().mkpath(folder))
        return;
    // A copy that cannot be written whole leaves the previous one in place.
    CAtomicFile file(folder + QLatin1Char('/') + SafeFileName(m_link.name));
    const QByteArray& data = m_pData1.Data();
    if (file.open(QIODevice::WriteOnly) && file.write(data.constData(), data.size()) == data.size())
        file.commit();
}

#include "comm/commands/LedCmdObj.h"

#include "comm/protocol/LedClassicProtocol.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/protocol/LedPacketProtocol.h"
#include "comm/commands/LedSendCmdThread.h"
#include "comm/transport/LedTiming.h"
#include "comm/protocol/XorChecksum.h"
#include "model/LedScreenObj.h"
#include "platform/DataFolder.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QObject>
#include <QSaveFile>
#include <thread>

CLedCmdObj::CLedCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId)
    : m_pScreen(screen), m_nCode(code), m_nAddress(1), m_nSendingTextId(sendingTextId), m_nOkTextId(okTextId),
      m_nFailTextId(failTextId), m_nScreenId(screen ? screen->GetScreenId() : 0), m_pOwnerContext(new QObject)
{
    if (screen && screen->m_nCommMode == COMM_MODE_SERIAL)
        m_nAddress = screen->m_nScreenNo;
    m_strGenerating = LoadStr(4314);
    m_strConnecting = LoadStr(4313);
    m_strSending = LoadStr(m_nSendingTextId);
    m_strWaiting = LoadStr(m_nWaitingTextId);
    m_strOk = LoadStr(m_nOkTextId);
    m_strFail = LoadStr(m_nFailTextId);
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
    FreeBuffers();
}

int CLedCmdObj::Start()
{
    if (m_pThread)
        return 0;
    auto* thread = new CLedSendCmdThread(this);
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
    const int poll = LedTiming().waitForCompletionPollMs;
    while (!m_pThread->m_bDone.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(poll > 0 ? poll : 1));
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

const CLedCancelToken* CLedCmdObj::CancelToken() const
{
    return m_pThread ? &m_pThread->m_token : nullptr;
}

void CLedCmdObj::QueueFinished()
{
    QObject* context = m_pOwnerContext;
    QMetaObject::invokeMethod(
        context, [this] { RunFinished(); }, Qt::QueuedConnection);
}

void CLedCmdObj::RunFinished()
{
    if (m_bFinishedRun || !m_pThread || !m_pThread->m_bDone.load())
        return;
    m_bFinishedRun = true;
    OnFinished(m_pThread->m_nResult.load());
}

void CLedCmdObj::OnFinished(int result)
{
    if (result && m_bDataSent && m_pScreen)
        m_pScreen->OnDataSent(SEND_STATE_DONE);
}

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

int CLedCmdObj::BuildHeader()
{
    PostStatus(m_strGenerating, 0);
    m_nHeaderLen = 0;
    const CLedScreenObj& s = *m_pScreen;
    QByteArray h;
    if (s.m_nCardSeries == 0)
        h = CLedClassicProtocol::BuildHeader(m_nAddress, m_nCode,
                                             CLedClassicProtocol::ColourByte(s.m_nCardModel, s.m_nColorType),
                                             s.m_nWidth, s.m_nHeight, s.GetCardTypeCode());
    else
        h = CLedPacketProtocol::BuildHandshake(m_nAddress, m_nCode, s.m_nColorType, s.m_nWidth, s.m_nHeight,
                                               s.GetCardTypeCode());
    std::copy(h.begin(), h.end(), m_abHeader);
    m_nHeaderLen = int(h.size());
    return 1;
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
    GetNotifier()->StatusCode(m_nScreenId, code);
}

void CLedCmdObj::PostProgress()
{
    GetNotifier()->Progress(m_nScreenId, m_pScreen->m_nProgressCount.load(),
                            m_pScreen->m_nProgressTotal.load());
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
    const QString folder = DataCopyFolder();
    if (!QDir().mkpath(folder))
        return;
    QSaveFile file(folder + QLatin1Char('/') + SafeFileName(m_pScreen->m_strName));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(m_pData1.Data());
    file.commit();
}

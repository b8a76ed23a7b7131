/*
 * Talks to the relay as a blocking client over a QSslSocket, with or without TLS, and holds the
 * factory that can put another ILedDccLink in its place. After Init connects, SendAuth and MsgSend
 * write a frame and wait for its result. Incoming bytes go through Pump, which queues messages in
 * m_inbox and keeps the latest result, so a message that arrives during a wait for a result stays
 * there for MsgReceive. Socket waits are cut into slices of at most 20 ms so that cancelling takes
 * effect soon.
 */
#include "comm/gprs/LedRelayLink.h"

#include "comm/gprs/DccMessage.h"
#include "comm/gprs/LedGprsSettings.h"
#include "comm/gprs/LedRelayFrame.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedTiming.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <algorithm>
#include <mutex>

namespace {

constexpr int kSliceMs = 20;

std::mutex g_factoryMutex;
// The function-local static is built on first use, whatever the order of static initialisation.
// Callers hold g_factoryMutex while they use the reference.
std::function<std::unique_ptr<ILedDccLink>()>& Factory()
{
    static std::function<std::unique_ptr<ILedDccLink>()> factory;
    return factory;
}

} // namespace

std::unique_ptr<ILedDccLink> ILedDccLink::Create()
{
    std::function<std::unique_ptr<ILedDccLink>()> f;
    {
        std::lock_guard<std::mutex> lock(g_factoryMutex);
        // The factory is copied under the lock and called after it is released, so it may itself
        // call SetFactory without a deadlock.
        f = Factory();
    }
    if (f)
        return f();
    return std::make_unique<CLedRelayLink>();
}

void ILedDccLink::SetFactory(std::function<std::unique_ptr<ILedDccLink>()> factory)
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    // Setting an empty function makes Create return a CLedRelayLink again.
    Factory() = std::move(factory);
}

CLedRelayLink::CLedRelayLink() = default;

CLedRelayLink::~CLedRelayLink()
{
    Close();
}

bool CLedRelayLink::Connected() const
{
    // A TLS socket reaches ConnectedState before its handshake is done, so encryption is required
    // as well.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState &&
           (!m_bTls || m_socket->isEncrypted());
}

int CLedRelayLink::Init(const QString& address, int port)
{
    Close();
    // Checked before the casts to quint16, which would turn 65537 into port 1.
    if (port <= 0 || port > 65535)
        return 0;
    m_socket = std::make_unique<QSslSocket>();
    const bool tls = CLedGprsSettings::UseTls();
    m_bTls = tls;
    if (tls) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        const QString ca = CLedGprsSettings::CaFile();
        // A configured CA file replaces the default authorities instead of adding to them.
        if (!ca.isEmpty())
            conf.setCaCertificates(QSslCertificate::fromPath(ca));
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        m_socket->setSslConfiguration(conf);
        m_socket->connectToHostEncrypted(address, quint16(port));
    } else {
        m_socket->connectToHost(address, quint16(port));
    }
    const CLedDeadline deadline(LedTiming().tcpConnectMs);
    for (;;) {
        const bool ready =
            tls ? m_socket->isEncrypted() : m_socket->state() == QAbstractSocket::ConnectedState;
        // Readiness is tested before the deadline, so a connection completed in the last slice
        // still counts.
        if (ready)
            return 1;
        // UnconnectedState means the attempt has already failed, for instance by refusal, and the
        // rest of the time need not be waited out.
        if (deadline.Expired() || (m_token && m_token->IsCancelled()) ||
            m_socket->state() == QAbstractSocket::UnconnectedState)
            break;
        const int slice = std::max(1, std::min(kSliceMs, deadline.RemainingMs()));
        if (tls)
            m_socket->waitForEncrypted(slice);
        else
            m_socket->waitForConnected(slice);
    }
    // The handshake errors must be read before Close destroys the socket.
    if (tls && !m_socket->sslHandshakeErrors().isEmpty())
        qWarning("GPRS data centre: the relay's certificate was not accepted");
    Close();
    return 0;
}

bool CLedRelayLink::Write(const QByteArray& frame)
{
    if (frame.isEmpty() || !Connected())
        return false;
    if (m_socket->write(frame) != frame.size())
        return false;
    const CLedDeadline deadline(LedTiming().tcpSendLimitMs);
    // write only queues the bytes; without an event loop they go out during these waits.
    while (m_socket->bytesToWrite() > 0) {
        if (!Connected() || deadline.Expired() || (m_token && m_token->IsCancelled()))
            return false;
        m_socket->waitForBytesWritten(std::max(1, std::min(kSliceMs, deadline.RemainingMs())));
    }
    return true;
}

// True means that a frame came or that the wait ended with the link still up, so callers test
// their own condition again. False means the link is gone.
bool CLedRelayLink::Pump(int ms)
{
    const CLedDeadline deadline(ms);
    for (;;) {
        if (!m_socket)
            return false;
        if (m_socket->bytesAvailable() > 0) {
            m_reader.Append(m_socket->readAll());
            uint8_t type = 0;
            QByteArray body;
            int r;
            bool any = false;
            while ((r = m_reader.Next(type, body)) == 1) {
                any = true;
                if (type == CLedRelayFrame::Message) {
                    m_inbox.push_back(body);
                } else if (type == CLedRelayFrame::AuthResult || type == CLedRelayFrame::SendResult) {
                    m_lastResultType = type;
                    // BodyFits has held result bodies to exactly one byte, so at(0) exists.
                    m_lastResult = uint8_t(body.at(0));
                } else {
                    // A well-formed frame of a type the relay does not send to clients, such as
                    // Heartbeat, is treated as malformed.
                    r = -1;
                    break;
                }
            }
            if (r < 0) {
                qWarning("GPRS data centre: the relay sent a malformed frame; the link is closed");
                Close();
                return false;
            }
            if (any)
                return true;
        }
        // The state is tested after reading, so frames that arrived just before the relay closed
        // are still taken.
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return false;
        if (deadline.Expired() || (m_token && m_token->IsCancelled()))
            return true;
        m_socket->waitForReadyRead(std::max(1, std::min(kSliceMs, deadline.RemainingMs())));
        if (ms == 0 && m_socket->bytesAvailable() == 0)
            return m_socket->state() == QAbstractSocket::ConnectedState;
    }
}

int CLedRelayLink::WaitResult(uint8_t type, int ms)
{
    // Forgets any earlier result, so that only one read from here on can end the wait; -1 equals
    // no frame type.
    m_lastResultType = -1;
    m_lastResult = -1;
    const CLedDeadline deadline(ms);
    while (m_lastResultType != type) {
        if (deadline.Expired() || (m_token && m_token->IsCancelled()))
            return -1;
        if (!Pump(deadline.RemainingMs()))
            return -1;
    }
    return m_lastResult;
}

int CLedRelayLink::SendAuth(const QString& userId, const QString& password)
{
    if (!Write(CLedRelayFrame::BuildAuth(userId, password)))
        return 0;
    return WaitResult(CLedRelayFrame::AuthResult, LedTiming().gprsResultMs) == 1 ? 1 : 0;
}

int CLedRelayLink::MsgSend(const tagDccMessage& message)
{
    if (!Write(CLedRelayFrame::Build(CLedRelayFrame::Message, message.Encode())))
        return 0;
    // A refusal gives 0, while a timeout, a cancel or a lost link gives -1; all of them are
    // reported as 0.
    return WaitResult(CLedRelayFrame::SendResult, LedTiming().gprsResultMs) == 1 ? 1 : 0;
}

int CLedRelayLink::MsgReceive(tagDccMessage& message, int waitMs)
{
    message.nDataLen = 0;
    const CLedDeadline deadline(waitMs);
    bool up = true;
    while (m_inbox.empty()) {
        // Pump runs before the deadline is tested, so even a zero wait takes bytes the socket
        // already holds.
        up = Pump(deadline.RemainingMs());
        if (!up || deadline.Expired() || (m_token && m_token->IsCancelled()))
            break;
    }
    if (m_inbox.empty())
        return up ? 0 : -1;
    const QByteArray body = m_inbox.front();
    m_inbox.pop_front();
    // A body that cannot be decoded is used up and reported like an empty wait, with the length
    // put back to 0.
    if (!tagDccMessage::Decode(body, message)) {
        message.nDataLen = 0;
        return 0;
    }
    return 1;
}

void CLedRelayLink::Close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    // A new reader drops any partial frame and the broken mark, so the next connection starts at a
    // frame boundary.
    m_reader = CLedRelayFrameReader();
    m_inbox.clear();
}

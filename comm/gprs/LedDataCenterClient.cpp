/*
 * Wraps one ILedDccLink, made anew by each Open and dropped by Close, so no state of an old
 * connection reaches the next. The open flag and the handle are set together once Init succeeds
 * and cleared together in Close. Send, Receive and CheckOnline give 0 at once when there is no
 * link. Receive may itself call Close, so a caller that loops on it has to look at IsOpen as well
 * as at the result.
 */
#include "comm/gprs/LedDataCenterClient.h"

#include "comm/gprs/DccMessage.h"
#include "comm/gprs/LedDccLink.h"
#include "comm/gprs/LedGprsSettings.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedTiming.h"

#include <algorithm>
#include <cstring>

CLedDataCenterClient::CLedDataCenterClient() = default;

CLedDataCenterClient::~CLedDataCenterClient()
{
    Close();
}

void CLedDataCenterClient::SetCancelToken(const CLedCancelToken* token)
{
    m_token = token;
    if (m_link)
        m_link->SetCancelToken(token);
}

int CLedDataCenterClient::Open()
{
    // Closing first also clears the flag, which is why the early return below yields 0 after a
    // failed Init.
    Close();
    m_link = ILedDccLink::Create();
    // Set before Init, so that a stop request can already end the wait for the connection.
    m_link->SetCancelToken(m_token);
    const int handle =
        m_link->Init(CLedGprsSettings::DataCentreAddress(), CLedGprsSettings::DataCentrePort());
    if (handle == 0) {
        m_link.reset();
        return m_bOpen;
    }
    m_hConnection = handle;
    m_bOpen = 1;
    // The credentials are never logged; only the outcome is.
    if (!m_link->SendAuth(CLedGprsSettings::UserId(), CLedGprsSettings::Password()))
        qWarning("GPRS data centre: the credentials were refused");
    return m_bOpen;
}

void CLedDataCenterClient::Close()
{
    if (m_link)
        m_link->Close();
    m_link.reset();
    m_bOpen = 0;
    m_hConnection = 0;
}

int CLedDataCenterClient::Send(const QString& terminalId, const uint8_t* data, int length)
{
    if (!m_bOpen || !m_link)
        return 0;
    tagDccMessage message;
    message.SetTerminalId(terminalId);
    message.nType = tagDccMessage::kTypeData;
    if (!message.SetData(data, length))
        return 0; // more than one message holds
    const CLedTiming t = LedTiming();
    // At least 1, because doubling 0 would never grow. A start of 400 ms gives pauses of 400, 800,
    // 1600, 3200 and then 5000 ms.
    int backoff = std::max(1, t.gprsSendBackoffMs);
    for (int attempt = 0; attempt < std::max(1, t.gprsSendAttempts); ++attempt) {
        if (attempt > 0) {
            if (!LedSleep(m_token, backoff))
                return 0;
            backoff = std::min(backoff * 2, 5000);
        }
        const int r = m_link->MsgSend(message);
        if (r != 0)
            return r;
        // A stop ends the call here without the warning below, which is kept for real refusals.
        if (m_token && m_token->IsCancelled())
            return 0;
    }
    qWarning("GPRS data centre: a message to a terminal was refused %d times",
             std::max(1, t.gprsSendAttempts));
    return 0;
}

int CLedDataCenterClient::Receive(const QString& terminalId, uint8_t* buffer, int size)
{
    if (!m_bOpen || !m_link)
        return 0;
    tagDccMessage message;
    message.nType = 0xFF;
    if (m_link->MsgReceive(message, std::max(0, LedTiming().gprsPollMs)) < 0) {
        qWarning("GPRS data centre: the link to the relay is down");
        Close(); // the owner's waits end at once instead of polling a dead link
        return 0;
    }
    // Tested before the type, so that an idle poll leaves the caller's buffer untouched.
    if (message.nDataLen == 0)
        return 0;
    if (message.nType != tagDccMessage::kTypeData) {
        if (size > 0)
            std::memset(buffer, 0, size_t(size));
        return 0;
    }
    if (message.TerminalId() != terminalId)
        return 0;
    // Bytes beyond size are lost, not kept for the next call: 10 bytes read into a buffer of 2
    // return 2.
    const int n = std::min<int>(message.nDataLen, std::max(0, size));
    std::memcpy(buffer, message.abData, size_t(n));
    return n;
}

int CLedDataCenterClient::CheckOnline(const QString& terminalId)
{
    if (m_hConnection == 0 || !m_link)
        return 0;
    tagDccMessage query;
    query.SetTerminalId(terminalId);
    query.nType = tagDccMessage::kTypeOnlineQuery;
    query.nDataLen = 0;
    if (m_link->MsgSend(query) == 0)
        return 0;
    const CLedDeadline deadline(CLedGprsSettings::OnlineWaitMs());
    for (;;) {
        tagDccMessage answer;
        answer.nType = 0xFF;
        // The wait is one poll time or the rest of the deadline, whichever is shorter. Messages of
        // other types that arrive meanwhile are consumed and dropped.
        if (m_link->MsgReceive(answer,
                               std::min(deadline.RemainingMs(), std::max(1, LedTiming().gprsPollMs))) < 0)
            return 0;
        if (answer.nType == tagDccMessage::kTypeOnlineAnswer)
            return answer.nDataLen >= 1 && answer.abData[0] == 1 ? 1 : 0;
        // Tested after the receive, so an OnlineWaitMs of 0 still gets one look for the answer.
        if (deadline.Expired() || (m_token && m_token->IsCancelled()))
            return 0;
    }
}

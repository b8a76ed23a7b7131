/*
 * Adds the terminal id, the reply wait and the stop request to the single polls of
 * CLedDataCenterClient. ReadSettings has to run before the waits, which otherwise last one poll
 * only. OpenDataCentre has to run before any exchange, as it sets the terminal id.
 */
#include "comm/gprs/LedGprsChannel.h"

#include "comm/gprs/LedGprsSettings.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedLink.h"
#include "comm/transport/LedTiming.h"

#include <algorithm>

void CLedGprsChannel::ReadSettings()
{
    m_nDelay = CLedGprsSettings::DelayMs();
    m_nReplyWait = CLedGprsSettings::ReplyWaitMs();
    m_nDataLen = CLedGprsSettings::DataLen();
}

bool CLedGprsChannel::OpenDataCentre(const CLedLink& link, const CLedCancelToken* token)
{
    m_token = token;
    m_strTerminal = link.terminalImei.trimmed();
    m_client.SetCancelToken(token);
    if (!m_client.Open())
        return false;
    // An offline terminal gives false but leaves the client open until Close.
    return m_client.CheckOnline(m_strTerminal) != 0;
}

bool CLedGprsChannel::Send(const uint8_t* data, int length)
{
    return m_client.Send(m_strTerminal, data, length) != 0;
}

int CLedGprsChannel::ReceiveWithin(uint8_t* buffer, int size, int minBytes)
{
    const CLedDeadline deadline(int(std::min<int64_t>(m_nReplyWait, INT32_MAX)));
    do {
        const int n = m_client.Receive(m_strTerminal, buffer, size);
        // Messages of minBytes or fewer are dropped and the wait goes on.
        if (n > minBytes)
            return n;
        // A dead link has closed the client by now, so the rest of the reply wait is not spent on
        // it.
        if (!m_client.IsOpen() || (m_token && m_token->IsCancelled()))
            return 0;
    } while (!deadline.Expired());
    return 0;
}

bool CLedGprsChannel::WaitAckOne()
{
    const CLedDeadline deadline(int(std::min<int64_t>(m_nReplyWait, INT32_MAX)));
    do {
        uint8_t answer[2] = {};
        // Two bytes are enough, as only the first is judged; an answer that does not start with 1
        // is skipped.
        if (m_client.Receive(m_strTerminal, answer, 2) >= 1 && answer[0] == 1)
            return true;
        if (!m_client.IsOpen() || (m_token && m_token->IsCancelled()))
            return false;
    } while (!deadline.Expired());
    return false;
}

void CLedGprsChannel::Drain()
{
    uint8_t scratch[1492];
    int drained = 0;
    // Ends at the first 0, so even an empty queue can cost one poll time.
    for (int n; (n = m_client.Receive(m_strTerminal, scratch, int(sizeof scratch))) > 0;)
        drained += n;
    if (drained > 0)
        qWarning("GPRS: %d byte(s) left over before the next frame were discarded", drained);
}

bool CLedGprsChannel::Pause(const CLedCancelToken* token, int64_t ms)
{
    const std::function<bool(int64_t)> hook = LedTiming().gprsPause;
    // The hook is given only the duration, so the token is checked here.
    if (hook)
        return hook(ms) && !(token && token->IsCancelled());
    return LedSleep(token, int(std::clamp<int64_t>(ms, 0, INT32_MAX)));
}

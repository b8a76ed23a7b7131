#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class CLedCancelToken;
class ILedDccLink;

// The program's end of the data-centre link: one connection to the relay per owner (a GPRS
// transport or a dynamic-area update), opened from [RZ_GPRS] Ip and Port and authenticated
// with the data-centre credentials, then data messages to and from one terminal and the
// terminal's online state. Every wait is bounded and ends on a stop request. Used by the
// thread that owns it.
class CLedDataCenterClient
{
public:
    CLedDataCenterClient();
    ~CLedDataCenterClient();
    CLedDataCenterClient(const CLedDataCenterClient&) = delete;
    CLedDataCenterClient& operator=(const CLedDataCenterClient&) = delete;

    // Connects and presents the credentials; returns the open flag. A refused
    // authentication leaves the flag set (the relay then refuses every message).
    int Open();
    void Close();
    // One data message to the terminal; a refusing data centre is asked again a bounded
    // number of times with a growing pause. The link's result (non-zero taken) or 0.
    int Send(const QString& terminalId, const uint8_t* data, int length);
    // One message received within the poll time (a few milliseconds): the data bytes
    // copied (at most `size`), 0 when nothing came, when it came from another terminal, or
    // when it was no data message (the buffer is then cleared). A link found down closes
    // the client.
    int Receive(const QString& terminalId, uint8_t* buffer, int size);
    // 1 when the data centre reports the terminal online within [RZ_GPRS] OnlineWaitMs.
    int CheckOnline(const QString& terminalId);

    void SetCancelToken(const CLedCancelToken* token);
    bool IsOpen() const { return m_bOpen != 0; }

    int m_bOpen = 0;
    int m_hConnection = 0;

private:
    std::unique_ptr<ILedDccLink> m_link;
    const CLedCancelToken* m_token = nullptr;
};

#pragma once

#include "comm/gprs/LedDataCenterClient.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class CLedCancelToken;
struct CLedLink;

// What the GPRS transports share: the [RZ_GPRS] pause, reply wait and block length, and
// for the data-centre transports the client with the screen's terminal id. Pauses and
// waits are bounded and end on the command's stop request; answers are polled every few
// milliseconds until the reply wait has passed.
class CLedGprsChannel
{
public:
    // Reads the settings (pause and reply wait in milliseconds, DataLen within 8..1492).
    void ReadSettings();
    // Opens the data centre and asks whether the terminal is online; true when both hold.
    bool OpenDataCentre(const CLedLink& link, const CLedCancelToken* token);
    void Close() { m_client.Close(); }

    // One message to the terminal; false when the data centre did not take it.
    bool Send(const uint8_t* data, int length);
    bool Send(const QByteArray& bytes)
    {
        return Send(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
    }
    // Polls for a message from the terminal until one with more than `minBytes` bytes came
    // (copied into buffer, at most size) or the reply wait passed; its length, or 0.
    int ReceiveWithin(uint8_t* buffer, int size, int minBytes);
    // An acknowledgement: a message whose first byte is 1, within the reply wait.
    bool WaitAckOne();
    // Throws away messages that arrived and were not read.
    void Drain();

    // The pause after a block: the timing table's hook when set, else a sleep that a stop
    // request cuts short. False when stopped.
    static bool Pause(const CLedCancelToken* token, int64_t ms);

    int64_t m_nDelay = 0;
    int64_t m_nReplyWait = 0;
    int m_nDataLen = 0;
    QString m_strTerminal;
    CLedDataCenterClient m_client;

private:
    const CLedCancelToken* m_token = nullptr;
};

#pragma once

#include "comm/gprs/LedDccLink.h"
#include "comm/gprs/LedRelayFrameReader.h"

#include <QByteArray>
#include <deque>
#include <memory>

class QSslSocket;

// The data-centre link to our relay (frames in comm/gprs/LedRelayFrame.h), over TLS when
// [RZ_GPRS] Tls is set, checking the relay's certificate against [RZ_GPRS] CaFile. Every
// wait is bounded and sliced so that a stop request ends it within a few milliseconds.
class CLedRelayLink : public ILedDccLink
{
public:
    CLedRelayLink();
    ~CLedRelayLink() override;

    int Init(const QString& address, int port) override;
    int SendAuth(const QString& userId, const QString& password) override;
    int MsgSend(const tagDccMessage& message) override;
    int MsgReceive(tagDccMessage& message, int waitMs) override;
    void Close() override;
    void SetCancelToken(const CLedCancelToken* token) override { m_token = token; }

private:
    bool Connected() const;
    bool Write(const QByteArray& frame);
    // Reads what arrived within ms (0: only what is there) into the frame reader and sorts
    // the frames: messages to the inbox, results to m_lastResult. False when the link broke.
    bool Pump(int ms);
    // Waits for a result frame of the type within ms; -1 none, else its byte.
    int WaitResult(uint8_t type, int ms);

    std::unique_ptr<QSslSocket> m_socket;
    CLedRelayFrameReader m_reader;
    std::deque<QByteArray> m_inbox;
    bool m_bTls = false;
    int m_lastResultType = -1;
    int m_lastResult = -1;
    const CLedCancelToken* m_token = nullptr;
};

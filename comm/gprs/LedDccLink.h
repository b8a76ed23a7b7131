#pragma once

#include <QString>
#include <functional>
#include <memory>

class CLedCancelToken;
struct tagDccMessage;

// The data-centre link under CLedDataCenterClient: connect, present the credentials, send
// a message, receive one, close. CLedRelayLink is the real one (our relay over TCP, TLS
// when configured); tests may put in their own. Used by one thread at a time.
class ILedDccLink
{
public:
    virtual ~ILedDccLink() = default;

    // Connects to the data centre; non-zero on success.
    virtual int Init(const QString& address, int port) = 0;
    // Presents the credentials once after Init; 1 when the data centre accepted them.
    virtual int SendAuth(const QString& userId, const QString& password) = 0;
    // Non-zero when the data centre took the message; 0 when it refused or the link is down.
    virtual int MsgSend(const tagDccMessage& message) = 0;
    // Fills the message with the next one received within waitMs; a data length of 0 and
    // type 0xFF left as preset means nothing came. 1 when a message came, 0 when none did,
    // -1 when the link is down (nothing will come).
    virtual int MsgReceive(tagDccMessage& message, int waitMs) = 0;
    virtual void Close() = 0;
    // Waits end early once the token is cancelled (null: never).
    virtual void SetCancelToken(const CLedCancelToken* token) = 0;

    // A new link of the kind in use: CLedRelayLink unless a factory was set.
    static std::unique_ptr<ILedDccLink> Create();
    // Replaces the kind of link that Create makes; an empty function restores CLedRelayLink.
    static void SetFactory(std::function<std::unique_ptr<ILedDccLink>()> factory);
};

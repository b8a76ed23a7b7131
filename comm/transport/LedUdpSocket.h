#pragma once

#include <QString>
#include <cstdint>
#include <netinet/in.h>

class CLedCancelToken;

// A UDP socket towards one card: non-blocking, broadcast allowed, with a kept destination.
// Datagrams count only when they come from the card: from the destination's address and
// port, or, for a broadcast destination, from the card's port on any address, after which
// only that address counts. Waits poll the socket beside the command's stop request.
// Used by one thread at a time.
class CLedUdpSocket
{
public:
    CLedUdpSocket() = default;
    ~CLedUdpSocket();
    CLedUdpSocket(const CLedUdpSocket&) = delete;
    CLedUdpSocket& operator=(const CLedUdpSocket&) = delete;

    // Creates the socket, binds it to `localPort` on any address when it is not 0 (0: the
    // system chooses a port at the first send) and resolves `host` as the destination.
    // With `broadcast` the answers may come from any address (see above). False when the
    // socket cannot be made or bound, or the host does not resolve; the socket is then closed.
    bool Open(const QString& host, int port, int localPort = 0, bool broadcast = false);
    bool IsOpen() const { return m_fd >= 0; }
    void Close();
    // Sends and receives through the named adapter only (an interface name); false when the
    // socket is not open or the adapter does not exist.
    bool BindToAdapter(const QString& adapter);

    // Sends one datagram to the destination; false when it did not go out whole.
    bool Send(const uint8_t* data, int length);
    // Waits up to `ms` for one datagram from the card and copies at most `size` bytes of it.
    // Returns its length (bytes beyond `size` are lost), or -1 when none came in time or the
    // command was stopped. Datagrams from elsewhere are thrown away.
    int Receive(uint8_t* buffer, int size, int ms);
    // The same for a broadcast destination, where every card that heard it may answer: a
    // datagram from the card's port counts from any address, and `sender` (when given)
    // receives that address as text. Nothing is pinned.
    int ReceiveFrom(uint8_t* buffer, int size, int ms, QString* sender);
    // Throws away every datagram that is waiting.
    void Discard();

    void SetCancelToken(const CLedCancelToken* token) { m_token = token; }
    // The local port (after Open with a port, or after the first send).
    int LocalPort() const;
    // The card's address as text: the destination, or for a broadcast destination the
    // address the first counted datagram came from (empty before one came).
    QString PeerAddress() const;

private:
    bool FromCard(const sockaddr_in& from);
    int ReceiveCounted(uint8_t* buffer, int size, int ms, bool anyAddress, sockaddr_in* sender);

    int m_fd = -1;
    sockaddr_in m_dest{};
    bool m_broadcast = false;
    bool m_pinned = false; // broadcast: the card's address is known
    in_addr m_cardAddr{};
    const CLedCancelToken* m_token = nullptr;
};

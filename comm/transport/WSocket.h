#pragma once

#include <QString>
#include <cstdint>

class CLedCancelToken;

// A TCP client: connect with a time limit, send, and receive with a deadline.
// Every wait polls the socket beside the command's stop request; sends never raise
// SIGPIPE. Used by one thread at a time.
class CWSocket
{
public:
    CWSocket();
    virtual ~CWSocket();
    CWSocket(const CWSocket&) = delete;
    CWSocket& operator=(const CWSocket&) = delete;

    // Resolves the host by name and connects within the timing table's connect limit
    // (6 s). A connection already open is closed first. 1 when connected.
    int Connect(const QString& host, int port);
    // Sends all bytes, then pauses as the timing table says (50 ms). Returns the bytes
    // sent, or -1 when not connected, after a stop request, or when the connection is
    // closed or broken. A socket with unread input (bytes from the peer, its end of the
    // connection) refuses the send without sending and counts as not connected.
    int Send(const uint8_t* data, int length);
    // One receive of up to `size` bytes within `seconds`: the bytes received, 0 when the
    // peer closed the connection, -1 on an error, a stop request or the time limit. When
    // the limit passes the connection is closed, as a watchdog would.
    int Receive(uint8_t* buffer, int size, int seconds);
    // Receives exactly `size` bytes within `ms`; false when fewer came (the connection is
    // then closed unless only the stop request ended the wait).
    bool ReceiveAll(uint8_t* buffer, int size, int ms);
    // Shuts the connection down and closes it.
    void Close();

    bool IsConnected() const { return m_bConnected != 0; }
    int GetLastError() const { return m_nLastError; }
    void SetCancelToken(const CLedCancelToken* token) { m_token = token; }

private:
    void Drop();

    int m_nLastError = 0;
    int m_socket = -1;
    int m_bConnected = 0;
    int m_bOwnSocket = 0;
    const CLedCancelToken* m_token = nullptr;
};

#pragma once

#include "comm/transport/LedLink.h"

#include <cstdint>

class CLedCancelToken;
class ILedSendSink;

// A transport: carries one run of one command over one channel. Made by the command's
// thread from the command's link, its stop request and the command as its sink, it opens
// its channel in its constructor (a serial one first waits for the port's lock), runs the
// exchange in Execute and closes the channel in its destructor. The protocol bases
// (CLedClassicMedia, CLedPacketMedia) hold the exchanges; the transports below them only
// move bytes.
class CLedSendMedia
{
public:
    CLedSendMedia(const CLedLink& link, const CLedCancelToken* token, ILedSendSink& sink)
        : m_pSink(&sink), m_link(link), m_pToken(token)
    {}
    virtual ~CLedSendMedia() = default;
    CLedSendMedia(const CLedSendMedia&) = delete;
    CLedSendMedia& operator=(const CLedSendMedia&) = delete;

    // Runs the command: header, open, payload, send, and the final status.
    virtual void Execute();
    // Sends the header or handshake and waits for its acknowledgement; the base only
    // shows the connecting text. 1 on success.
    virtual int Open();
    // Sends the payload; the base shows the sending text with the size in KByte. 1 on success.
    virtual int SendData();
    virtual void Close() {}
    virtual int WaitAck() { return 1; }
    // Reads answer data for the command's reply reader; all `count` bytes or failure.
    virtual int ReadBytes(uint8_t* buffer, int count);

    ILedSendSink* m_pSink;
    int m_bSuccess = 0;
    // GPRS transports: pause, reply wait (ms) and block length.
    int m_nDelay = 0;
    int m_nReplyWait = 0;
    int m_nBlockLen = 0;

protected:
    const CLedLink& Link() const { return m_link; }
    const CLedCancelToken* Token() const { return m_pToken; }
    bool Cancelled() const;
    // Shows the connecting text.
    void PostConnecting();
    // The end of every run: buffers freed, send state, status text (logged).
    void Succeed();
    void Fail();
    // The failure of a transport whose channel did not open: status text and send state.
    void FailNotOpen();

private:
    const CLedLink m_link;
    const CLedCancelToken* m_pToken;
};

#pragma once

#include "comm/transport/LedLink.h"

#include <QString>
#include <QtGlobal>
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
    // Starts sending the payload: shows the sending text with the size (SizeText of
    // SendSize) and sets the progress range to that size, nothing sent yet. 1.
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

    // A size as the status texts show it: bytes below 1 KiB ("678 Byte"), else KiB rounded
    // up ("2 KByte"); the words come from the language's texts.
    static QString SizeText(qint64 bytes);

protected:
    const CLedLink& Link() const { return m_link; }
    // The bytes every pass of the run sends: the progress range and the size shown. The
    // base counts both payloads.
    virtual qint64 SendSize() const;
    // `bytes` more of the payload reached the card (or went out); reports the new count.
    void AdvanceProgress(qint64 bytes);
    const CLedCancelToken* Token() const { return m_pToken; }
    bool Cancelled() const;
    // Shows the connecting text.
    void PostConnecting();
    // The end of every run: buffers freed, send state, status text (logged; a run that was
    // stopped says so, not that it failed), and the end of its progress.
    void Succeed();
    void Fail();
    // The failure of a transport whose channel did not open: status text and send state.
    void FailNotOpen();

private:
    // Ends the progress of a run whose transfer began.
    void EndProgress();

    const CLedLink m_link;
    const CLedCancelToken* m_pToken;
    qint64 m_nSent = 0;
    bool m_bProgress = false;
};

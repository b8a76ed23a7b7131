#pragma once

#include "comm/transport/LedLink.h"

#include <QByteArray>
#include <cstdint>

class CLedCancelToken;

// The exchange of a partial update on one connection, built, used and destroyed inside
// one update: the header until the card acknowledges it, then the data in blocks with
// progress, then the data's acknowledgement. A header the card does not answer is sent
// again (the connection reopened where it was lost) before the update gives up; a header
// the card answers with anything but its acknowledgement twice is a refusal, after which
// the caller falls back to the whole program data. The connection closes when the object
// goes, so nothing of it is held while a fallback runs.
class CLedDymanicMedia
{
public:
    enum class Outcome
    {
        Done,         // header and data acknowledged
        NotConnected, // the connection did not open
        NoAnswer,     // the header got no answer, also after the retries
        Refused,      // the header was answered with another byte twice
        DataNotAcked, // the data got no acknowledgement
        Cancelled,    // stopped on request
    };

    // Sends of a header that got no answer, the first included.
    static constexpr int kHeaderTries = 3;
    // Answers other than the acknowledgement that make a refusal.
    static constexpr int kRefusals = 2;

    CLedDymanicMedia(const CLedLink& link, const CLedCancelToken* token);
    virtual ~CLedDymanicMedia();
    CLedDymanicMedia(const CLedDymanicMedia&) = delete;
    CLedDymanicMedia& operator=(const CLedDymanicMedia&) = delete;

    Outcome Send(const QByteArray& header, const QByteArray& data);
    // The last answer that refused the header.
    int RefusalByte() const { return m_nRefusal; }

protected:
    virtual bool IsOpen() const = 0;
    // Opens the connection again after it was lost (a TCP answer that timed out closes it).
    virtual bool Reopen() { return IsOpen(); }
    virtual int BlockLen() const { return 505; }
    virtual bool Write(const uint8_t* data, int length) = 0;
    // Runs after each whole data block; false stops the send (a stop request).
    virtual bool AfterBlock() { return true; }
    // One answer byte within the transport's answer time: 1 got it, 0 none.
    virtual int ReadAnswer(uint8_t* answer) = 0;
    virtual bool IsAck(uint8_t answer) const = 0;
    // Throws away input that came before a frame.
    virtual void DrainInput() {}

    const CLedLink& Link() const { return m_link; }
    const CLedCancelToken* Token() const { return m_token; }
    bool Cancelled() const;

private:
    enum class Answer
    {
        Ack,
        Other,
        None
    };
    Answer SendFrame(const uint8_t* data, int length, bool blocks);

    CLedLink m_link;
    const CLedCancelToken* m_token;
    int m_nRefusal = -1;
};

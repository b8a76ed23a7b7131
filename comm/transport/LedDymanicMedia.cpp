/*
 * Carries out a partial update over whatever channel a derived class supplies. Send repeats the
 * header until it is acknowledged or one of two counters runs out, then sends the data a single
 * time. Both go through SendFrame, which drains old input, writes the bytes and judges one answer
 * byte.
 */
#include "comm/transport/LedDymanicMedia.h"

#include "comm/transport/LedCancelToken.h"
#include "platform/Notifier.h"

CLedDymanicMedia::CLedDymanicMedia(const CLedLink& link, const CLedCancelToken* token)
    : m_link(link), m_token(token)
{}

CLedDymanicMedia::~CLedDymanicMedia() = default;

bool CLedDymanicMedia::Cancelled() const
{
    return m_token && m_token->IsCancelled();
}

CLedDymanicMedia::Answer CLedDymanicMedia::SendFrame(const uint8_t* data, int length, bool blocks)
{
    DrainInput();
    if (!blocks) {
        if (!Write(data, length))
            return Answer::None;
    } else {
        // Whole blocks with progress in bytes, then the remainder; no empty remainder.
        INotifier* n = GetNotifier();
        const int block = BlockLen();
        const int whole = length / block;
        // With 505-byte blocks, 1200 bytes make two whole blocks and a rest of 190, sent from
        // offset 1010.
        for (int i = 0; i < whole; ++i) {
            if (Cancelled() || !Write(data + qint64(i) * block, block) || !AfterBlock())
                return Answer::None;
            n->Progress(m_link.screenId, (i + 1) * block, length);
        }
        const int rest = length % block;
        if (rest != 0 && (Cancelled() || !Write(data + length - rest, rest)))
            return Answer::None;
        n->Progress(0, 0, 0);
    }
    uint8_t answer = 0;
    if (Cancelled() || ReadAnswer(&answer) != 1)
        return Answer::None;
    if (IsAck(answer))
        return Answer::Ack;
    m_nRefusal = answer;
    return Answer::Other;
}

CLedDymanicMedia::Outcome CLedDymanicMedia::Send(const QByteArray& header, const QByteArray& data)
{
    if (!IsOpen())
        return Cancelled() ? Outcome::Cancelled : Outcome::NotConnected;
    // The counters run separately and are not reset, so mixed results end the loop too: one
    // refusal and two silences still allow a fourth send, and that one decides.
    int refusals = 0;
    int silent = 0;
    for (;;) {
        if (Cancelled())
            return Outcome::Cancelled;
        if (!IsOpen() && !Reopen())
            return Cancelled() ? Outcome::Cancelled : Outcome::NotConnected;
        const Answer a =
            SendFrame(reinterpret_cast<const uint8_t*>(header.constData()), int(header.size()), false);
        if (a == Answer::Ack)
            break;
        if (Cancelled())
            return Outcome::Cancelled;
        if (a == Answer::Other && ++refusals >= kRefusals)
            return Outcome::Refused;
        if (a == Answer::None && ++silent >= kHeaderTries)
            return Outcome::NoAnswer;
    }
    // The data is not repeated: silence or any byte other than the acknowledgement ends the update
    // here.
    const Answer a = SendFrame(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()), true);
    if (a == Answer::Ack)
        return Outcome::Done;
    return Cancelled() ? Outcome::Cancelled : Outcome::DataNotAcked;
}

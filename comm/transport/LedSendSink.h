#pragma once

#include <QByteArray>
#include <QString>

class CLedSendMedia;

// What a transport takes from and reports to the command it carries: the command's code
// and address, its header and payload bytes, the reply reader, and the status, progress,
// send state and log of the run. The command implements it; the transports know nothing
// else of it.
class ILedSendSink
{
public:
    // The send states a run passes through (the screen's send-state values).
    static constexpr int kStateWaiting = 1;
    static constexpr int kStateSending = 2;
    static constexpr int kStateDone = 3;
    static constexpr int kStateFailed = 4;
    // The status texts of a run.
    enum Text
    {
        TextConnecting,
        TextSending,
        TextWaiting,
        TextOk,
        TextFail,
        TextStopped // the run was stopped by the user
    };

    virtual ~ILedSendSink() = default;

    // The command code, which picks waits and packet kinds.
    virtual int Code() const = 0;
    // The card address in headers, packets and acknowledgements.
    virtual int Address() const = 0;

    // Builds the classic header or the packet handshake; 1.
    virtual int BuildHeader() = 0;
    // Fills the payload buffers; 0 stops the run with its failure text.
    virtual int BuildPayload() = 0;
    virtual int FreeBuffers() = 0;
    // The header or handshake that BuildHeader made.
    virtual QByteArray Header() const = 0;
    // The payload of a pass (0 first, 1 second).
    virtual const QByteArray& Payload(int pass) const = 0;
    // Keeps a copy of the first payload before the header goes out (classic transports).
    virtual void SaveDataCopy() = 0;
    // Reads reply data through the transport's ReadBytes; 0 when it did not come.
    virtual int ReadReply(CLedSendMedia* media) = 0;

    virtual QString StatusText(Text which) const = 0;
    // Shows the text as the status; with `log` it goes to the send log too.
    virtual void PostStatus(const QString& text, int log) = 0;
    // Reports a status code (LEDMSG_*).
    virtual void PostStatusCode(int code) = 0;
    virtual void SetSendState(int state) = 0;
    // The progress of the run's transfer, in bytes of every pass: the range once (count 0),
    // then the bytes sent so far.
    virtual void SetProgressRange(int total) = 0;
    virtual void SetProgressCount(int count) = 0;
    virtual void PostProgress() = 0;
    // The transfer has ended.
    virtual void PostProgressEnd() = 0;
    // A data transfer reached the card (serial classic transports).
    virtual void SetDataSent() = 0;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Runs a third-party decoder of untrusted files in a process of its own (korvelantis-decode-*),
// so that a fault in the decoder ends that process and a clear error, never the program. The
// process starts with limits on its address space and processor time (and no core file), gets
// one request and answers one reply over a socket pair, and is killed when the deadline passes,
// when the caller asks to stop, or when its reply is malformed; it kills itself when the thread
// that started it ends. A frame is a u32 length, little endian, then that many bytes.
//
// The decoder programs are installed beside the program and found there; a program run from the
// build tree finds it in the build tree. The library keeps this runner of its own, as it uses
// nothing of the program's other folders; the workbook import uses its twin in platform/.
class DecoderProcess
{
public:
    enum class Outcome
    {
        Replied,      // a whole reply, and the process ended cleanly
        NotInstalled, // the decoder program was not found (`program` names it)
        NotStarted,   // it could not be started or limited
        Stopped,      // the caller asked to stop
        TimedOut,     // the deadline passed
        Crashed,      // ended by a signal (`signal`): a fault, the processor-time limit or a kill
        Failed,       // exited with a code other than 0 (`exitCode`)
        BadReply,     // the reply was larger than allowed or malformed
    };

    struct Limits
    {
        qint64 memoryBytes = qint64(512) << 20; // address space of the process
        int timeoutMs = 5000;                   // from start to reply
        qint64 maxReplyBytes = qint64(64) << 20;
    };

    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        int signal = 0;
        int exitCode = 0;
        QByteArray reply;
        QString program;
    };

    using CancelCheck = std::function<bool()>;

    // The decoder's exit code when its own code was refused memory (tools/decode).
    static constexpr int kExitOutOfMemory = 6;

    // Starts the decoder `decoder` ("wmf", "xls": the program korvelantis-decode-<decoder>),
    // sends `request` and waits for the reply, asking `cancel` (when set) every few
    // milliseconds.
    static Result Run(const char* decoder, const QByteArray& request, const Limits& limits,
                      const CancelCheck& cancel = {});

    // The program of the decoder, or an empty string when it is not installed.
    static QString Program(const char* decoder);

    // The outcome for a message, naming the decoder as `reader` ("the metafile reader").
    static QString Describe(const Result& result, const QString& reader, int timeoutMs);
};

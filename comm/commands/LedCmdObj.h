#pragma once

#include "carddata/LedCardBuffer.h"
#include "comm/transport/LedLink.h"
#include "comm/transport/LedSendSink.h"
#include "model/LedOwnedCommand.h"
#include "platform/Object.h"

#include "platform/TextIds.h"
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class CLedCancelToken;
class CLedScreenObj;
class CLedSendCmdThread;
class CLedSendMedia;
class QObject;

// One command to the card of one screen: a command code, its status texts, its header
// and payload, and the thread that runs it. Start runs it on its own thread; the thread
// picks a transport from the command's link, and the transport calls back into the
// command, its sink, to build the header and payload, read reply data and post status.
//
// The constructor captures, on the creator's thread, everything the worker needs: the
// link (how the card is reached, what the header names) and a copy of the screen's
// settings that the payloads are built from. Changing the screen afterwards does not
// change what the command sends. The worker reads nothing of the screen; it writes only
// the screen's status text, progress and send state. Replies that change the screen are
// applied in OnFinished, on the owner's thread, and only when the command succeeded.
//
// Created, started, waited for and deleted on one thread (the owner's). Deleting a
// running command stops it: every wait of its thread wakes, the thread closes its
// channel and releases its port itself, and the delete returns once it has ended.
// Subclasses that add members must call StopThread() first in their destructor, so the
// thread never sees a half-destroyed command.
class CLedCmdObj : public CObject, public ILedSendSink, public ILedOwnedCommand
{
public:
    CLedCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId, int failTextId);
    ~CLedCmdObj() override;

    void Serialize(CArchive&) override {}

    // Fills the payload buffers; 0 stops the command with its failure text.
    int BuildPayload() override;
    // The classic header (series 0) or the packet handshake; 1.
    int BuildHeader() override;
    int FreeBuffers() override;
    // Reads reply data through the transport; the default reads nothing and returns 1.
    int ReadReply(CLedSendMedia* media) override;
    int Code() const override { return m_nCode; }
    int Address() const override { return m_nAddress; }
    QByteArray Header() const override;
    const QByteArray& Payload(int pass) const override
    {
        return pass == 0 ? m_pData1.Data() : m_pData2.Data();
    }
    QString StatusText(Text which) const override;

    // Runs the command on a new thread; 1 (0 when it had already been started).
    int Start() override;
    // Asks a running command to stop without waiting for it: its waits wake, it closes its
    // channel, releases its port and ends as failed. Nothing happens when it is not running.
    void Cancel();
    // Returns once the command's thread has finished (at once when never started); 1.
    // Sleeps on the thread's completion signal, no polling.
    int WaitForCompletion();
    // 1 success, 0 failure or not started.
    int GetResult();
    bool IsDone() const override;
    // Called once on the owner's thread when the command has ended, with its result (after
    // OnFinished); a window that waits for the outcome learns of it here without blocking.
    void SetFinishedHandler(std::function<void(int result)> handler) { m_onFinished = std::move(handler); }

    // What the command captured when it was made.
    const CLedLink& Link() const { return m_link; }
    const CLedScreenObj& Settings() const { return *m_pSettings; }
    // A copy of the screen's settings without its programs.
    static std::unique_ptr<CLedScreenObj> CopySettings(const CLedScreenObj& screen);
    static CLedLink MakeLink(const CLedScreenObj& screen);

    // Stores the text as the screen's status and reports it; with `log` it goes to the send log too.
    void PostStatus(const QString& text, int log) override;
    // Reports a status code about this command's screen; the command keeps the last one.
    void PostStatusCode(int code) override;
    // The last status code (LEDMSG_*) the command reported, -1 when none: why it failed.
    int LastStatusCode() const { return m_nLastStatusCode.load(); }
    // Whether the command was asked to stop.
    bool WasStopped() const;
    // Whether the card took the connection and the transfer began (its range was set).
    bool TransferBegan() const { return m_bTransferBegan.load(); }
    // The send state of the screen (SEND_STATE_*).
    void SetSendState(int state) override;
    // The progress of the transfer under way, in bytes of every pass: the range (count 0),
    // then the count. The screen keeps both for its progress display.
    void SetProgressRange(int total) override;
    void SetProgressCount(int count) override;
    // Reports the progress of the transfer under way.
    void PostProgress() override;
    // Reports that the block transfer has ended (no screen: the progress display resets).
    void PostProgressEnd() override;
    // Keeps a copy of the first payload in the data folder (Project/DataCopy), under a safe
    // file name made from the screen's name (as captured); a copy that cannot be written is
    // skipped.
    void SaveDataCopy() override;
    // The folder of the data copies.
    static QString DataCopyFolder();
    // The classic transports report a successful data transfer; the screen hears of it on
    // the owner's thread.
    void SetDataSent() override { m_bDataSent = true; }

    // The stop request of the running command (null before Start).
    const CLedCancelToken* CancelToken() const;
    int GetScreenId() const override { return m_nScreenId; }

    CLedScreenObj* m_pScreen;
    CLedSendCmdThread* m_pThread = nullptr;
    int m_nCode;
    int m_nAddress;
    int m_nSendingTextId;
    int m_nWaitingTextId = TextId::kWaitingToSend;
    int m_nOkTextId;
    int m_nFailTextId;
    QString m_strGenerating;
    QString m_strConnecting;
    QString m_strSending;
    QString m_strWaiting;
    QString m_strOk;
    QString m_strFail;
    QString m_strStopped;
    // The payload buffers; their sizes are the used lengths.
    CLedCardBuffer m_pData1;
    CLedCardBuffer m_pData2;
    uint8_t m_abHeader[100] = {};
    int m_nHeaderLen = 0;

    int Data1Len() const { return int(m_pData1.Size()); }
    int Data2Len() const { return int(m_pData2.Size()); }

protected:
    // Ends a running thread and waits for it; safe to call more than once.
    void StopThread();
    // Runs once on the owner's thread after the command ended (from the owner's event loop,
    // or from WaitForCompletion / GetResult, whichever comes first). Subclasses that change
    // the document after success do it here; the base passes a data transfer on to the screen.
    virtual void OnFinished(int result);
    // Appends the XOR of the whole first buffer.
    void AppendChecksum();

private:
    friend class CLedSendCmdThread;
    // From the worker, before it marks the command done.
    void QueueFinished();
    void RunFinished();

    const int m_nScreenId;
    const CLedLink m_link;
    std::unique_ptr<const CLedScreenObj> m_pSettings;
    std::atomic<int> m_nProgressTotal{0};
    std::atomic<int> m_nProgressCount{0};
    std::atomic<int> m_nLastStatusCode{-1};
    std::atomic<bool> m_bTransferBegan{false};
    QObject* m_pOwnerContext; // lives on the owner's thread; queued completions go through it
    bool m_bFinishedRun = false;
    bool m_bDataSent = false;
    std::function<void(int)> m_onFinished;
};

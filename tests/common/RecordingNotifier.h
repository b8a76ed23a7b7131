#pragma once

#include "platform/Notifier.h"

#include <QMutex>
#include <QWaitCondition>
#include <functional>
#include <vector>

// A notifier for tests: records every call, from any thread, in the order it arrived.
// By default it installs itself as the process-wide notifier and restores the previous
// one when destroyed.
class RecordingNotifier : public INotifier
{
public:
    enum class Kind
    {
        cmdStatus,
        progress,
        statusCode,
        cardFound,
        sendLog
    };
    struct Call
    {
        Kind kind = Kind::cmdStatus;
        int screenId = 0;
        QString text;     // cmdStatus, sendLog
        int count = 0;    // progress
        int total = 0;    // progress
        int code = 0;     // statusCode
        QVariantMap card; // cardFound
    };

    explicit RecordingNotifier(bool install = true);
    ~RecordingNotifier() override;

    void CmdStatus(int screenId, const QString& text) override;
    void Progress(int screenId, int count, int total) override;
    void StatusCode(int screenId, int code) override;
    void CardFound(const QVariantMap& card) override;
    void SendLog(int screenId, const QString& text) override;

    std::vector<Call> Calls() const; // a copy of every call so far
    std::vector<Call> CallsOf(Kind kind) const;
    std::vector<int> StatusCodes() const; // the codes of the statusCode calls, in order
    void Clear();
    // Waits until `done` holds for the calls so far, or the time-out passes; returns whether it held.
    bool WaitFor(const std::function<bool(const std::vector<Call>&)>& done, int timeoutMs = 5000);

private:
    void Add(Call call);

    mutable QMutex m_lock;
    QWaitCondition m_changed;
    std::vector<Call> m_calls;
    INotifier* m_previous = nullptr;
    bool m_installed = false;
};

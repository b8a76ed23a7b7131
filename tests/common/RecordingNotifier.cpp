/*
 * Records notifications by packing the arguments into a Call and passing it to Add, which appends
 * it under m_lock and wakes waiting threads. Readers take the same lock and return copies, so a
 * test can look at the calls while other threads still record. WaitFor sleeps on m_changed until
 * its predicate accepts the list or time runs out.
 */
#include "RecordingNotifier.h"

#include <QDeadlineTimer>

RecordingNotifier::RecordingNotifier(bool install)
{
    if (install) {
        m_previous = GetNotifier();
        SetNotifier(this);
        m_installed = true;
    }
}

RecordingNotifier::~RecordingNotifier()
{
    // If another notifier has been set since, it stays; m_previous goes back only while this
    // object is still the current one.
    if (m_installed && GetNotifier() == this)
        SetNotifier(m_previous);
}

void RecordingNotifier::Add(Call call)
{
    QMutexLocker lock(&m_lock);
    m_calls.push_back(std::move(call));
    m_changed.wakeAll();
}

void RecordingNotifier::CmdStatus(int screenId, const QString& text)
{
    Call c;
    c.kind = Kind::cmdStatus;
    c.screenId = screenId;
    c.text = text;
    Add(std::move(c));
}

void RecordingNotifier::Progress(int screenId, int count, int total)
{
    Call c;
    c.kind = Kind::progress;
    c.screenId = screenId;
    c.count = count;
    c.total = total;
    Add(std::move(c));
}

void RecordingNotifier::StatusCode(int screenId, int code)
{
    Call c;
    c.kind = Kind::statusCode;
    c.screenId = screenId;
    c.code = code;
    Add(std::move(c));
}

void RecordingNotifier::CardFound(const QVariantMap& card)
{
    Call c;
    c.kind = Kind::cardFound;
    c.card = card;
    Add(std::move(c));
}

void RecordingNotifier::SendLog(int screenId, const QString& text)
{
    Call c;
    c.kind = Kind::sendLog;
    c.screenId = screenId;
    c.text = text;
    Add(std::move(c));
}

std::vector<RecordingNotifier::Call> RecordingNotifier::Calls() const
{
    QMutexLocker lock(&m_lock);
    return m_calls;
}

std::vector<RecordingNotifier::Call> RecordingNotifier::CallsOf(Kind kind) const
{
    std::vector<Call> out;
    QMutexLocker lock(&m_lock);
    for (const Call& c : m_calls) {
        if (c.kind == kind)
            out.push_back(c);
    }
    return out;
}

std::vector<int> RecordingNotifier::StatusCodes() const
{
    std::vector<int> out;
    for (const Call& c : CallsOf(Kind::statusCode))
        out.push_back(c.code);
    return out;
}

void RecordingNotifier::Clear()
{
    QMutexLocker lock(&m_lock);
    m_calls.clear();
}

bool RecordingNotifier::WaitFor(const std::function<bool(const std::vector<Call>&)>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_lock);
    // wait releases m_lock while it sleeps, so Add can get in, and holds it again on return.
    // `done` thus runs under the lock and must not call Calls or Clear on this object: the mutex
    // is not recursive.
    while (!done(m_calls)) {
        // The last check after a time-out catches a call that arrived just as the deadline passed.
        if (!m_changed.wait(&m_lock, deadline))
            return done(m_calls);
    }
    return true;
}

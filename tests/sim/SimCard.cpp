/*
 * Guards a simulated card's shared state with one mutex. Getters hand out copies made under the
 * lock; Record and Accept change the state and wake the threads blocked in WaitFrames and
 * WaitAccepted.
 */
#include "SimCard.h"

#include <chrono>

SimCardConfig SimCard::Config() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config;
}

void SimCard::SetConfig(const SimCardConfig& config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config = config;
}

void SimCard::AddRule(const SimRule& rule)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules.push_back(rule);
}

void SimCard::ClearRules()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules.clear();
}

QVector<SimFrame> SimCard::Transcript() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transcript;
}

QVector<SimFrame> SimCard::FramesFromPc(SimFrameKind kind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QVector<SimFrame> out;
    for (const SimFrame& f : m_transcript)
        if (!f.fromCard && f.kind == kind)
            out.push_back(f);
    return out;
}

void SimCard::ClearTranscript()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transcript.clear();
}

SimCardState SimCard::State() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

bool SimCard::WaitAccepted(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count runs from the card's construction and ClearTranscript leaves it alone, so a later
    // wait must add to AcceptedCount().
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_accepted >= count; });
}

bool SimCard::WaitFrames(SimFrameKind kind, int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Recounted from the transcript at each wake, so ClearTranscript starts this count afresh.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        int n = 0;
        for (const SimFrame& f : m_transcript)
            n += !f.fromCard && f.kind == kind ? 1 : 0;
        return n >= count;
    });
}

int SimCard::AcceptedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted;
}

// The first matching rule in order of adding wins, and a negative seq or code matches any. Without
// a match a default SimRule is returned.
SimRule SimCard::TakeRule(SimFrameKind kind, int seq, int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < m_rules.size(); ++i) {
        SimRule& r = m_rules[i];
        if (r.kind != SimFrameKind::Any && r.kind != kind)
            continue;
        if (r.seq >= 0 && r.seq != seq)
            continue;
        if (r.code >= 0 && r.code != code)
            continue;
        // Copied first, because `r` refers into the vector and dies with removeAt. A count of 2
        // serves two frames; a rule added with 0 stays until ClearRules.
        SimRule taken = r;
        if (r.count > 0 && --r.count == 0)
            m_rules.removeAt(i);
        return taken;
    }
    return SimRule{};
}

void SimCard::Record(const SimFrame& frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transcript.push_back(frame);
    m_changed.notify_all();
}

void SimCard::Accept(int code, const QByteArray& body, const QByteArray& whole)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Applied and counted under one lock, so a woken waiter finds the command's effect in State().
    SimApplyCommand(m_state, code, body, whole);
    ++m_accepted;
    m_changed.notify_all();
}

/*
 * Applies a rule to an answer: dropped, delayed, doubled, held back or passed on unchanged.
 * Answers held by Answer are released by FrameArrived, so an engine calls that for a new frame
 * before it answers it.
 */
#include "SimEngine.h"

void SimEngine::Answer(const SimRule& rule, SimOutput out)
{
    switch (rule.reply) {
    case SimReply::Silence: return;
    case SimReply::Late: out.delayMs = rule.delayMs; break;
    case SimReply::Doubled: out.bytes += out.bytes; break; // both in one write
    // A hold of 0 frames counts as 1.
    case SimReply::Held: m_held.push_back({out, rule.holdFrames > 0 ? rule.holdFrames : 1}); return;
    default: break;
    }
    m_emit(out);
}

void SimEngine::FrameArrived()
{
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (--it->framesLeft <= 0) {
            m_emit(it->out);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
}

void SimEngine::Record(SimFrameKind kind, const QByteArray& bytes, int seq, int code)
{
    SimFrame f;
    f.fromCard = false;
    f.kind = kind;
    f.bytes = bytes;
    f.seq = seq;
    f.code = code;
    m_card.Record(f);
}

#pragma once

#include "SimCard.h"

#include <QByteArray>
#include <functional>
#include <utility>
#include <vector>

// One answer the card writes: its bytes, what the transcript says of it, and after
// how many milliseconds it goes out.
struct SimOutput
{
    QByteArray bytes;
    int seq = -1;
    int code = -1;
    int delayMs = 0;
};

// The card side of one protocol on one byte stream: takes the bytes the PC sent and
// produces the card's answers, following the card's configured rules. Not thread-safe:
// one link thread drives it.
class SimEngine
{
public:
    using Emit = std::function<void(const SimOutput&)>;

    SimEngine(SimCard& card, Emit send) : m_card(card), m_emit(std::move(send)) {}
    virtual ~SimEngine() = default;

    virtual void Feed(const uint8_t* data, int length) = 0;
    // Called when no byte came for idleMs; engines end or drop unfinished frames.
    virtual void OnIdle(int idleMs) = 0;
    // How long after the last byte the engine wants OnIdle (-1: not needed).
    virtual int IdleCheckMs() const = 0;

protected:
    // Sends an answer as the rule says (normal, late, held; silence sends nothing).
    void Answer(const SimRule& rule, SimOutput out);
    // A frame from the PC arrived: answers held for it go out first.
    void FrameArrived();
    void Record(SimFrameKind kind, const QByteArray& bytes, int seq, int code);

    SimCard& m_card;

private:
    struct Held
    {
        SimOutput out;
        int framesLeft;
    };
    Emit m_emit;
    std::vector<Held> m_held;
};

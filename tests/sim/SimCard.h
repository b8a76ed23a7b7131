#pragma once

#include "SimCardState.h"
#include "SimRule.h"

#include <QVector>
#include <condition_variable>
#include <mutex>

// What a simulated controller card is: its address, model, size and colour, and the
// values its query answers report.
struct SimCardConfig
{
    int address = 1;
    int cardTypeCode = 17; // model code on the wire (handshake byte 14, header byte 8)
    int classicModel = 5;  // classic cards: the model number (decides the parameter payload length)
    int width = 128;       // the largest screen the card drives
    int height = 32;
    int colourType = 1;               // 0 single colour, 1 double colour
    uint32_t memorySize = 0x200000;   // reported by the SD-information query
    int softMajor = 2, softMinor = 5; // software version
    int hardMajor = 1, hardMinor = 3; // hardware version
    int classicIdleMs = 40;           // a classic payload of unknown length ends after this much silence
    int resetIdleMs = 1000;           // a frame left unfinished this long is dropped
    int memoryReplyLen = 4;           // packet cards: bytes of the memory reply (4, or fewer when cut)
    int versionReplyLen = 11;         // packet cards: bytes of the version reply (11, or fewer when cut)
    // The end packet's sequence number the card takes: the one after the last data packet,
    // or, on the direct connection, the count of whole packets plus one.
    bool directEndSeq = false;
    // The screen-type query and the card search: the card code the card reports and the
    // model it is (which decides the answer's layout).
    int queryCardCode = 17;
    int queryModel = 16;
    int cardVariant = 0;
    // On a pseudo-terminal the card hears only this bit rate (0: every rate); bytes sent at
    // another rate are garbage to it.
    int serialRate = 0;
    // Data bytes of a whole packet (505; GPRS links make them [RZ_GPRS] DataLen - 7).
    int packetDataLen = 505;
};

// The state a simulated card shares between its links (pseudo-terminal, TCP): its
// configuration, the configured answers, the transcript of every frame and the stored
// effect of every accepted command. Every member may be used from any thread.
class SimCard
{
public:
    SimCard() = default;
    explicit SimCard(const SimCardConfig& config) : m_config(config) {}

    SimCardConfig Config() const;
    void SetConfig(const SimCardConfig& config);

    void AddRule(const SimRule& rule);
    void ClearRules();

    QVector<SimFrame> Transcript() const;
    // Frames from the PC of one kind (in order).
    QVector<SimFrame> FramesFromPc(SimFrameKind kind) const;
    void ClearTranscript();
    SimCardState State() const;

    // Waits until `count` commands were accepted in all (or the time passes).
    bool WaitAccepted(int count, int timeoutMs) const;
    int AcceptedCount() const;
    // Waits until `count` frames of the kind came from the PC (or the time passes).
    bool WaitFrames(SimFrameKind kind, int count, int timeoutMs) const;

    // --- used by the engines
    // The answer for a frame from the PC; consumes one use of the matching rule.
    SimRule TakeRule(SimFrameKind kind, int seq, int code);
    void Record(const SimFrame& frame);
    void Accept(int code, const QByteArray& body, const QByteArray& whole);

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    SimCardConfig m_config;
    QVector<SimRule> m_rules;
    QVector<SimFrame> m_transcript;
    SimCardState m_state;
    int m_accepted = 0;
};

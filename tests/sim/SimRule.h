#pragma once

#include <QByteArray>
#include <cstdint>

// Kinds of frame the simulated card tells apart, in both directions.
enum class SimFrameKind
{
    Any,            // rules only: matches every frame from the PC
    ClassicHeader,  // 12-byte classic header
    ClassicPayload, // the payload that follows a classic header
    Handshake,      // 16-byte packet handshake
    DataPacket,     // numbered packet with data
    EndPacket,      // 7-byte end packet
    Answer,         // what the card sent back (acknowledgement, answer, reply data)
    Garbage,        // bytes from the PC that make no frame (bad checksum, wrong length)
    Query,          // a query outside the command protocol (screen type, address, card search)
};

// How the card answers a frame.
enum class SimReply
{
    Normal,   // as a card would: acknowledge, accept, or refuse by its own checks
    WrongAck, // classic: an acknowledgement byte other than the address; packet: status 0 from another
              // address
    Silence,  // no answer at all (a dropped answer); the frame still counts as received
    Refuse,   // packet: answer with `status` (0xE3, 0xED, 0xEE...)
    Late,     // the normal answer, `delayMs` later
    Held,     // the normal answer, sent only after `holdFrames` further frames from the PC arrived
    Stale,    // packet: the answer with `status` but carrying the previous sequence number
    Doubled,  // the normal answer twice, in one write (a card that answers once too often)
};

// One configured answer: applies to the next `count` frames from the PC that match
// (count -1: every one). Rules are looked at in the order they were added.
struct SimRule
{
    SimFrameKind kind = SimFrameKind::Any;
    int seq = -1;  // packet frames: only this sequence number (-1 any)
    int code = -1; // only frames of this command or pass code (-1 any)
    SimReply reply = SimReply::Normal;
    int status = 0;     // Refuse, Stale
    int delayMs = 0;    // Late
    int holdFrames = 1; // Held
    int count = 1;
};

// One frame of the transcript.
struct SimFrame
{
    bool fromCard = false;
    SimFrameKind kind = SimFrameKind::Garbage;
    QByteArray bytes;
    int seq = -1;  // packet frames and answers
    int code = -1; // command or pass code, where the frame carries one
};

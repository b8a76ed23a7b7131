#pragma once

#include <QDateTime>
#include <cstdint>
#include <functional>

// Every wait and pause of the card communication, in milliseconds unless the name
// says otherwise. The defaults are the system's own values; tests inject shorter
// ones so that exchanges run in milliseconds. Workers read the table when they
// start an operation, so a change applies to operations started afterwards.
struct CLedTiming
{
    // Classic serial transport: an acknowledgement or reply is awaited for
    // classicAckPolls polls of classicAckPollMs each (8 s).
    int classicAckPollMs = 160;
    int classicAckPolls = 50;

    // Serial port: read time-out set when a port opens, and the one the packet
    // transport sets right after (per interval between bytes and per byte).
    int serialOpenReadTimeoutMs = 5000;
    int packetSerialReadTimeoutMs = 200;

    // TCP client: connect limit, the pause after every send, the pause between
    // shutting down and closing a connection, and the limit of one send.
    int tcpConnectMs = 6000;
    int tcpSendPauseMs = 50;
    int tcpClosePauseMs = 100;
    int tcpSendLimitMs = 6000;

    // Classic protocol over TCP: acknowledgement limits, in seconds.
    int netAckSeconds = 5;
    int netFirmwareAckSeconds = 10;

    // Packet protocol over UDP: each answer or reply to the card's address (5 s); on the
    // direct connection each acknowledgement (2 s) and reply data (1 s).
    int udpAnswerMs = 5000;
    int directAckMs = 2000;
    int directReplyMs = 1000;

    // USB-drive data file: the pause after every 2048-byte piece of the second buffer when
    // the pieces go to a card, which takes them at its own pace. A file on a drive (written in
    // longer pieces) needs no pause: its own (usbFilePieceSleepMs) is none, and tests set one
    // to keep a save running.
    int usbPieceSleepMs = 10;
    int usbFilePieceSleepMs = 0;

    // GPRS links: received messages are polled every gprsPollMs until a deadline; the relay's
    // answer to a sent message or to the credentials is awaited up to gprsResultMs; a refused
    // message is sent gprsSendAttempts times in all, the back-off doubling from
    // gprsSendBackoffMs.
    int gprsPollMs = 5;
    int gprsResultMs = 10000;
    int gprsSendAttempts = 4;
    int gprsSendBackoffMs = 100;
    // The pause of the GPRS transports after a block; when set it is called instead of
    // sleeping (tests record the pauses). False when the command was stopped.
    std::function<bool(int64_t ms)> gprsPause;

    // The local time that commands put on the wire (the clock command).
    std::function<QDateTime()> now;
};

// The table in force (a copy, safe to keep while another thread replaces it).
CLedTiming LedTiming();
// Replaces the table; tests use it with short waits and a fixed clock.
void SetLedTiming(const CLedTiming& timing);
// The local time from the table's clock, or the system clock when it has none.
QDateTime LedNow();

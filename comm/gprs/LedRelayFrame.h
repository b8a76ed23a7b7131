#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The frames of our GPRS links, the only wire format between the program, the relay, the
// program's GPRS server and the modems.
//
// Every frame: a 4-byte head, then the body.
//   byte 0     frame type (below)
//   byte 1     0
//   bytes 2-3  body length, little-endian, at most kMaxBody
// A frame whose type is unknown, whose second byte is not 0 or whose body length does not
// fit its type ends the connection.
//
// Application client <-> relay (client port; TLS when the relay has a certificate):
//   Auth          0x01  C->R  body: user-id length (1 byte, 1..32), user id, password length
//                              (1 byte, 1..32), password. The first frame of a connection.
//   AuthResult    0x81  R->C  body: 1 byte, 1 accepted, 0 refused. A refusal comes after the
//                              relay's failure delay, which grows with each failure from the
//                              same address; the relay then closes the connection.
//   Message       0x02  both  body: exactly 1528 bytes, one data-centre message
//                              (comm/gprs/DccMessage.h). C->R type 0 carries data to the
//                              terminal, type 3 asks whether it is online; R->C type 0 carries
//                              data from a terminal, type 5 answers an online query (data
//                              length 1, data byte 1 online, 0 offline).
//   SendResult    0x82  R->C  body: 1 byte, the answer to every Message from the client:
//                              1 taken, 0 refused (terminal not online or not allowed). After
//                              an online query the type-5 answer comes first.
//
// Modem <-> relay or GPRS server (modem port, plain TCP):
//   Register       0x10  M->S  body: terminal-id length (1 byte, 1..31), the terminal id
//                              (characters A-Z a-z 0-9 '-' '_'), secret length (1 byte,
//                              1..64), the terminal's secret (any bytes). The first frame; it
//                              must come within the registration time.
//   RegisterResult 0x90  S->M  body: 1 byte, 1 accepted, 0 refused: malformed, the id is not
//                              on the allow-list, the secret is not the id's, or the id is
//                              online on another connection (a live registration is never
//                              replaced; it ends when its modem closes or falls silent). A
//                              refusal comes after the server's failure delay, which grows
//                              with each failure from the same address; the server then
//                              closes the connection.
//                              A first frame that is not a well-formed Register is refused
//                              the same way. The secret is compared in constant time; the
//                              modem port is plain TCP, so it keeps out those who guess, not
//                              those who can read the modem's traffic.
//   Heartbeat      0x11  M->S  empty body. Any frame keeps a registered modem online; one that
//                              sends nothing for the idle time is dropped.
//   Data           0x12  both  body: 1..1492 bytes of the card's byte stream.
class CLedRelayFrame
{
public:
    enum Type : uint8_t
    {
        Auth = 0x01,
        Message = 0x02,
        AuthResult = 0x81,
        SendResult = 0x82,
        Register = 0x10,
        Heartbeat = 0x11,
        Data = 0x12,
        RegisterResult = 0x90
    };
    enum
    {
        kHeadSize = 4,
        kMaxBody = 1528,
        kMaxCredential = 32,
        kMaxTerminalId = 31,
        kMaxSecret = 64,
        kMaxData = 1492
    };

    // A whole frame of the type with the body; empty when the body does not fit the type.
    static QByteArray Build(uint8_t type, const QByteArray& body);
    static QByteArray BuildAuth(const QString& userId, const QString& password);
    static QByteArray BuildResult(uint8_t type, bool ok);
    // Empty when the id is not well formed or the secret is empty or longer than kMaxSecret.
    static QByteArray BuildRegister(const QString& terminalId, const QByteArray& secret);

    // Whether a body of `length` bytes fits the type (and the type is known).
    static bool BodyFits(uint8_t type, int length);
    // Reads an Auth body; false when malformed.
    static bool ParseAuth(const QByteArray& body, QByteArray& userId, QByteArray& password);
    // Reads a Register body; false when malformed (the id is checked as IsValidTerminalId).
    static bool ParseRegister(const QByteArray& body, QByteArray& terminalId, QByteArray& secret);
    // Whether the text is a well-formed terminal id.
    static bool IsValidTerminalId(const QByteArray& id);
};

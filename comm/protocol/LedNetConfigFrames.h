#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

// An IPv4 address as four bytes, first octet first.
using LedIpv4 = std::array<uint8_t, 4>;

// The frames of the network configuration broadcast, by which a card on the local network
// takes its address: the packet cards' modify-IP packet and its 8-byte answer, and the
// classic cards' two configuration packets (they do not answer). No I/O. Numbers are
// little-endian; addresses go first octet first.
class CLedNetConfigFrames
{
public:
    static constexpr int kPacketLength = 23;
    static constexpr int kAnswerLength = 8;
    static constexpr int kClassicStaticLength = 24;
    // The classic card's terminal-name field: at most this many bytes (GB18030).
    static constexpr int kTerminalNameBytes = 32;

    // 01 00 17 00 24 00, card IP, port, 00 00, mask, gateway, XOR of the 22 bytes before it.
    static QByteArray PacketCardIp(const LedIpv4& ip, int port, const LedIpv4& mask, const LedIpv4& gateway);
    // Mode 0: 01 01 02 02 03 03 F1 00, card IP, mask, gateway, port, XOR, AA.
    static QByteArray ClassicStatic(const LedIpv4& ip, const LedIpv4& mask, const LedIpv4& gateway, int port);
    // Mode 1: 01 01 02 02 03 03 F1 01, server IP, server port, n, the n name bytes, XOR, AA.
    // Empty when the name is longer than the card's field.
    static QByteArray ClassicServer(const LedIpv4& serverIp, int serverPort, const QByteArray& terminalName);

    enum Answer
    {
        NotAnAnswer = -1, // not the card's answer to the modify-IP packet
        Refused = 0,      // the card answered without taking the address
        Accepted = 1,
    };
    // An answer counts only when it is 8 bytes long, says so in its length field, names the
    // modify-IP command and carries a valid checksum; its status byte says the rest.
    static Answer ReadAnswer(const uint8_t* data, int length);
};

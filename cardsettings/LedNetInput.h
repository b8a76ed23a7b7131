#pragma once

#include "comm/protocol/LedNetConfigFrames.h"

#include <QByteArray>
#include <QString>

// The checks of the network values the settings dialogs send to a card or give the PC:
// nothing goes out until every field of a request passes.
class CLedNetInput
{
public:
    // Dotted decimal IPv4 ("192.168.0.1"): four numbers 0..255 without signs, spaces or
    // leading zeros. False for anything else.
    static bool ParseIpv4(const QString& text, LedIpv4* out);
    static QString Ipv4Text(const LedIpv4& address);
    // The prefix length of a contiguous mask with room for hosts (1..30); -1 otherwise.
    static int MaskPrefix(const LedIpv4& mask);
    // The mask of a prefix length 0..32.
    static LedIpv4 PrefixMask(int prefix);
    // An address a single host can have: not 0.x, not loopback (unless allowed), not
    // multicast, reserved or the limited broadcast.
    static bool IsUnicast(const LedIpv4& address, bool allowLoopback = false);
    // A host of the subnet: neither the subnet's own address nor its broadcast address.
    static bool IsHostOf(const LedIpv4& address, const LedIpv4& mask);
    static bool SameSubnet(const LedIpv4& a, const LedIpv4& b, const LedIpv4& mask);
    static bool IsPort(int port) { return port >= 1 && port <= 65535; }

    // What failed first, in the order of the fields.
    enum Problem
    {
        Ok,
        BadAddress, // not a unicast host address of its subnet
        BadMask,    // not a contiguous mask with room for hosts
        BadGateway, // not another host of the same subnet
        BadPort,
        BadServerAddress,
        BadServerPort,
        BadTerminalName, // empty, or longer than the card's field in GB18030
    };

    // A static address: host, mask, gateway inside the subnet (not the host itself), port.
    // With `optionalGateway` an empty gateway passes and leaves `gateway` all zero.
    struct tagStaticAddress
    {
        LedIpv4 ip{};
        LedIpv4 mask{};
        LedIpv4 gateway{};
        int port = 0;
    };
    static Problem CheckStatic(const QString& ip, const QString& mask, const QString& gateway, int port,
                               tagStaticAddress* out, bool allowLoopback = false,
                               bool optionalGateway = false);

    // The remote-server settings of a classic card: server address, its port within
    // `minPort`..`maxPort`, and the terminal name as the card takes it.
    struct tagServer
    {
        LedIpv4 ip{};
        int port = 0;
        QByteArray terminalName; // GB18030
    };
    static Problem CheckServer(const QString& ip, int port, int minPort, int maxPort,
                               const QString& terminalName, tagServer* out);
    // The name's GB18030 bytes; empty when it is empty, does not encode losslessly or is
    // longer than the card's field.
    static QByteArray TerminalNameBytes(const QString& name);
};

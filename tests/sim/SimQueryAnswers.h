#pragma once

#include "SimCard.h"

#include <QByteArray>

// The card's answers to the queries outside the command protocols, built from its
// configuration with fixed parameter values (below) that tests look for.
namespace SimQuery {

// Parameter values every answer reports.
constexpr int kOePolarity = 1, kDataPolarity = 0, kRowOrder = 2, kDotClock = 3, kLineBlanking = 4;
constexpr int kColorSwap = 1, kDataType = 2, kDecoder138 = 1, kScanParam1 = 16, kScanParam2 = 8;
constexpr int kScanParam3 = 5, kModuleType = 2, kScanMode = 3;
constexpr int kScanValues[5] = {10, 11, 12, 13, 14};

// The answer to the screen-type query: classic (20 bytes or more) or packet (29 bytes).
QByteArray TypeAnswer(const SimCardConfig& config, bool packet);
// The 39-byte reply to the network card search; `ip`, `gateway`, `mask` as four bytes.
QByteArray SearchReply(const SimCardConfig& config, const QByteArray& ip, const QByteArray& gateway,
                       const QByteArray& mask, int udpPort, const QByteArray& mac);
// Whether bytes are the 19-byte search request.
bool IsSearchRequest(const QByteArray& bytes);
// Whether bytes are a classic card's network configuration (01 01 02 02 03 03 F1, the mode,
// its fields, XOR, AA), with the length its mode gives.
bool IsClassicNetConfig(const QByteArray& bytes);

} // namespace SimQuery

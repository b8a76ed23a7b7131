#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// One message of the data-centre link, 1528 bytes on the wire:
//   offset 0   32 bytes  terminal id, NUL-terminated text (the modem's IMEI for the mapping transports)
//   offset 32   1 byte   message type: 0 data, 3 online query, 5 answer to an online query
//   offset 33   1 byte   0
//   offset 34   2 bytes  data length, little-endian (0 .. 1492)
//   offset 36 1492 bytes data
struct tagDccMessage
{
    enum
    {
        kSize = 1528,
        kIdSize = 32,
        kMaxData = 1492,
        kTypeData = 0,
        kTypeOnlineQuery = 3,
        kTypeOnlineAnswer = 5
    };

    char szTerminalId[kIdSize] = {};
    uint8_t nType = 0;
    uint8_t nReserved = 0;
    uint16_t nDataLen = 0;
    uint8_t abData[kMaxData] = {};

    // The terminal id as text (up to the first NUL, at most 31 characters kept).
    QString TerminalId() const;
    // Sets the terminal id; longer ids are cut to 31 bytes so the field stays terminated.
    void SetTerminalId(const QString& id);
    // Copies up to kMaxData bytes and sets the length; false when `length` was too large.
    bool SetData(const uint8_t* data, int length);

    // The 1528 wire bytes.
    QByteArray Encode() const;
    // Reads exactly kSize bytes; false for any other size or a data length past 1492.
    static bool Decode(const QByteArray& bytes, tagDccMessage& out);
};

#pragma once

#include <QByteArray>
#include <QString>

// A firmware file read whole into memory and checked before anything is sent: the update
// command sends these bytes, so what was checked is what goes to the card, and a file that
// cannot be read never gets as far as the boot command.
//
// Packet cards (series 1 and 2) begin with a 7-byte header: the marker "QVK5" (series 1)
// or "QVK6" (series 2), the card type code and the hardware version (major, minor); the
// image after it is what the card receives. Classic cards receive the whole file.
class CLedFirmwareFile
{
public:
    static constexpr int kHeaderLen = 7;
    // Address, code, length and checksum take 7 bytes of the card buffer.
    static qint64 MaxImageBytes();

    enum Result
    {
        Ok = 0,
        Unreadable = -1, // missing, not a regular file, or a read error
        Empty = -2,      // nothing to send
        TooLarge = -3,   // more than the card buffer holds
        // Header faults, as the status codes the main window shows for them.
        HardwareMismatch = 22,
        TypeMismatch = 23,
        BadFormat = 24,
    };

    // Reads the file whole; checks its size for a card of `series`.
    int Load(const QString& path, int series);
    // Checks a packet card's header against the card: the marker of `series`, the type
    // code, and the hardware version the card reported, compared as numbers. Classic
    // cards (series 0) have no header: always Ok.
    int CheckHeader(int series, int cardTypeCode, int hardwareMajor, int hardwareMinor) const;

    // The bytes the update command sends: the image without the packet header.
    QByteArray Image(int series) const;
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/*
 * Loads a firmware file into memory, compares its header with the card and hands out the part to
 * send. Load comes first, since CheckHeader and Image read the bytes it kept; after a failed Load
 * these are empty.
 */
#include "comm/commands/LedFirmwareFile.h"

#include "carddata/LedCardBuffer.h"

#include <QFile>
#include <QFileInfo>

qint64 CLedFirmwareFile::MaxImageBytes()
{
    return CLedCardBuffer::kPayloadSize - 7;
}

int CLedFirmwareFile::Load(const QString& path, int series)
{
    m_bytes.clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return Unreadable;
    const qint64 header = series != 0 ? kHeaderLen : 0;
    // Checked before reading, so a huge file is never read into memory.
    if (info.size() - header > MaxImageBytes())
        return TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable;
    // Asks for one byte more than is allowed, so a file that grew past the limit shows up as too
    // large instead of being cut off unnoticed.
    QByteArray bytes = file.read(MaxImageBytes() + header + 1);
    if (file.error() != QFileDevice::NoError)
        return Unreadable;
    if (bytes.size() - header > MaxImageBytes())
        return TooLarge; // grew since it was measured
    // For a packet card, 1 to 7 bytes are BadFormat, as no image follows the header; 0 bytes are
    // Empty.
    if (bytes.size() - header <= 0)
        return series != 0 && !bytes.isEmpty() ? BadFormat : Empty;
    m_bytes = std::move(bytes);
    return Ok;
}

int CLedFirmwareFile::CheckHeader(int series, int cardTypeCode, int hardwareMajor, int hardwareMinor) const
{
    if (series == 0)
        return Ok;
    if (m_bytes.size() < kHeaderLen)
        return BadFormat;
    const char* marker = series == 1 ? "QVK5" : "QVK6";
    if (m_bytes.left(4) != QByteArray(marker))
        return BadFormat;
    if (int(qint8(m_bytes[4])) != cardTypeCode)
        return TypeMismatch;
    if (int(quint8(m_bytes[5])) != hardwareMajor || int(quint8(m_bytes[6])) != hardwareMinor)
        return HardwareMismatch;
    return Ok;
}

QByteArray CLedFirmwareFile::Image(int series) const
{
    return series != 0 ? m_bytes.mid(kHeaderLen) : m_bytes;
}

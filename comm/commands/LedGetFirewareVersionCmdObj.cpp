/*
 * Queries the card's versions and keeps them both as numbers and as labelled text. The series
 * stored at construction decides how many bytes ReadReply waits for and where the versions sit in
 * them.
 */
#include "comm/commands/LedGetFirewareVersionCmdObj.h"

#include "comm/transport/LedSendMedia.h"
#include "model/LedScreenObj.h"

namespace {
// The minor number is padded to two digits, so 1 and 3 give V1.03 while 1 and 12 give V1.12. The
// labels are UTF-8 literals, hence fromUtf8.
QString Version(const char* label, int major, int minor)
{
    return QString::fromUtf8(label) + QStringLiteral("V%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}
} // namespace

CLedGetFirewareVersionCmdObj::CLedGetFirewareVersionCmdObj(CLedScreenObj* screen, int code, int sendingTextId,
                                                           int okTextId, int failTextId)
    : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId),
      m_nSeries(screen ? screen->m_nCardSeries : 0)
{}

int CLedGetFirewareVersionCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload(); // address and code, no checksum
    return 1;
}

int CLedGetFirewareVersionCmdObj::ReadReply(CLedSendMedia* media)
{
    uint8_t r[11] = {};
    if (m_nSeries != 0) {
        // A packet reply must arrive with all 11 bytes, though only bytes 6 to 9 are used; a
        // failed read leaves the earlier versions in place.
        if (!media->ReadBytes(r, 11))
            return 0;
        m_strSoftVersion = Version("软件版本:", r[6], r[7]);
        m_strHardVersion = Version("硬件版本:", r[8], r[9]);
        m_nSoftMajor = r[6];
        m_nSoftMinor = r[7];
        m_nHardMajor = r[8];
        m_nHardMinor = r[9];
    } else {
        if (!media->ReadBytes(r, 2))
            return 0;
        m_strSoftVersion = Version("软件版本:", r[0], r[1]);
        m_strHardVersion = Version("硬件版本:", 0, 0);
        m_nSoftMajor = r[0];
        m_nSoftMinor = r[1];
    }
    return 1;
}

#pragma once

// Program data as the data command carries it, for the benchmarks that send it to the
// simulated card: on a packet card in the second buffer, on a classic card in the only one
// (with its checksum).
#include "comm/commands/LedCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"

#include <QByteArray>

// `size` bytes of varied program data.
inline QByteArray ProgramBytes(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + 7) & 0xFF);
    return b;
}

// Packet cards: a short first pass and the bitmaps in the second. Classic cards: the
// bitmaps after the address and code, then the checksum.
class ProgramDataCmd : public CLedCmdObj
{
public:
    ProgramDataCmd(CLedScreenObj* screen, const QByteArray* bitmaps)
        : CLedCmdObj(screen, CMD_DATA, 4315, 4316, 4317), m_bitmaps(bitmaps)
    {}
    ~ProgramDataCmd() override { StopThread(); }
    int BuildPayload() override
    {
        CLedCmdObj::BuildPayload();
        if (Link().cardSeries == 0) {
            m_pData1.PutBytes(m_bitmaps->constData(), m_bitmaps->size() - 3);
            AppendChecksum();
            return 1;
        }
        m_pData1.PutU8(1); // one program
        m_pData2.PutBytes(m_bitmaps->constData(), m_bitmaps->size() - 2);
        return 1;
    }

private:
    const QByteArray* m_bitmaps;
};

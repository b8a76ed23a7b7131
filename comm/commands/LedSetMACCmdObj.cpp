/*
 * Builds the MAC address payload in one of two layouts, chosen by the card series noted at
 * construction.
 */
#include "comm/commands/LedSetMACCmdObj.h"

#include "model/LedScreenObj.h"

CLedSetMACCmdObj::CLedSetMACCmdObj(CLedScreenObj* screen, int code, int sendingTextId, int okTextId,
                                   int failTextId, const uint8_t mac[6])
    : CLedCmdObj(screen, code, sendingTextId, okTextId, failTextId),
      m_nSeries(screen ? screen->m_nCardSeries : 0)
{
    // Copied, so the caller's array need not outlive the constructor.
    std::copy(mac, mac + 6, m_abMac);
}

int CLedSetMACCmdObj::BuildPayload()
{
    CLedCmdObj::BuildPayload();
    if (m_nSeries != 0) {
        // Packet cards take the six bytes alone.
        m_pData1.Clear();
        m_pData1.PutBytes(m_abMac, 6);
        return 1;
    }
    // Classic cards get the address length ahead of the address.
    m_pData1.PutU8(6);
    m_pData1.PutBytes(m_abMac, 6);
    AppendChecksum();
    return 1;
}

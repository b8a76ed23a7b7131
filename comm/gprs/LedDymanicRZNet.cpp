/*
 * Maps the steps of a partial update onto one CLedGprsChannel. The settings are read before the
 * data centre is opened, since the block length, pause and reply wait are 0 until then.
 */
#include "comm/gprs/LedDymanicRZNet.h"

CLedDymanicRZNet::CLedDymanicRZNet(const CLedLink& link, const CLedCancelToken* token)
    : CLedDymanicMedia(link, token)
{
    m_channel.ReadSettings();
    m_bOpen = m_channel.OpenDataCentre(link, token);
}

CLedDymanicRZNet::~CLedDymanicRZNet()
{
    m_channel.Close();
}

bool CLedDymanicRZNet::Write(const uint8_t* data, int length)
{
    return m_channel.Send(data, length);
}

bool CLedDymanicRZNet::AfterBlock()
{
    // Whole data blocks are followed by the pause; the header and the remainder are not.
    return CLedGprsChannel::Pause(Token(), m_channel.m_nDelay);
}

int CLedDymanicRZNet::ReadAnswer(uint8_t* answer)
{
    uint8_t reply[2] = {};
    // A minimum of 0 accepts a single byte, as ReceiveWithin wants more than minBytes.
    if (m_channel.ReceiveWithin(reply, int(sizeof reply), 0) < 1)
        return 0;
    *answer = reply[0];
    return 1;
}

void CLedDymanicRZNet::DrainInput()
{
    m_channel.Drain();
}

#pragma once

#include <QString>

// One found card, as texts for the search list. The card-type search writes the port,
// rate, address and network flag; the network card search writes the rest. Fields a
// search does not fill keep their text (empty for a new record).
struct tagCardSearchResult
{
    QString m_strPort;     // serial: the port's device; network: the card's UDP port
    QString m_strBaud;     // serial: bits per second in decimal
    QString m_strWidth;    // network: width in pixels, or "NO"
    QString m_strHeight;   // network: height in pixels, or "NO"
    QString m_strModel;    // network: the model name
    QString m_strColor;    // network: single or double colour
    QString m_strCommMode; // serial: the serial mode's text
    QString m_strScreenNo; // filled by neither search
    QString m_strIp;       // the card's IP address
    QString m_strMask;
    QString m_strGateway;
    QString m_strMac;
    int m_bNetwork = 0; // 1 found on the network, 0 on a serial port
};

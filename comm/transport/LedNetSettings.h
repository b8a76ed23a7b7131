#pragma once

#include <QString>

// Network settings of the card transports, read from SysConfig.ini in the data folder,
// section [Network]: the card port and the local port of the direct connection and the
// address its broadcasts go to. Read when a transport opens; missing values give the
// system's defaults.
class CLedNetSettings
{
public:
    // [Network] DirectCardPort: the port cards listen on for the direct connection (5005).
    static int DirectCardPort();
    // [Network] DirectLocalPort: the local port the direct connection binds (5123; 0 lets
    // the system choose).
    static int DirectLocalPort();
    // [Network] BroadcastAddress: where the direct connection's datagrams go
    // (255.255.255.255).
    static QString BroadcastAddress();
    // [Network] CardSearchPort: the port the network card search broadcasts to and
    // listens on (8765).
    static int CardSearchPort();
};

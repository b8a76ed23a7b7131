#pragma once

#include <QString>

// Network settings of the card transports, read from SysConfig.ini in the data folder,
// section [Network]: the card port and the local port of the direct connection, the
// address its broadcasts go to and the adapter they leave by, the classic cards'
// configuration port and the public-address page. Read when a transport opens; missing
// values give the system's defaults.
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
    // [Network] Adapter: the network adapter (interface name) the broadcasts leave by and
    // whose address is the PC's own; empty (default): the system's routing decides.
    static QString Adapter();
    // [Network] ClassicConfigPort: the port classic cards take their network configuration
    // on (8765).
    static int ClassicConfigPort();
    // [Network] PublicIpUrl: the HTTPS page that tells the PC its public address; empty
    // (default): the lookup is not offered.
    static QString PublicIpUrl();
};

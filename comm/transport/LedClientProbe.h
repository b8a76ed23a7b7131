#pragma once

// Whether a card's own connection (network-server mode) is still alive: looks at the
// socket without sending anything and without consuming what waits in it.
class CLedClientProbe
{
public:
    // False for a closed or broken connection and for a peer that has hung up; true when
    // the connection is open, with or without bytes waiting.
    static bool IsAlive(int socket);
};

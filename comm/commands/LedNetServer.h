#pragma once

#include "model/LedScreenObjList.h"

#include <QString>

// The registry of cards that opened a connection to this PC (network-server mode): one
// screen object per card, carrying the card's terminal name (m_strName) and the socket of
// its connection (m_hSocket). Nothing registers cards, so the registry stays empty and
// every lookup finds no connection. The application owns one instance for the whole run
// and makes it current; the registry owns the entries and their connections. The table of
// transports hands the network-server transport the socket it finds here.
class CLedNetServer
{
public:
    CLedNetServer();
    virtual ~CLedNetServer();
    CLedNetServer(const CLedNetServer&) = delete;
    CLedNetServer& operator=(const CLedNetServer&) = delete;

    // The socket of the last entry (nearest the tail) whose name equals `name` exactly;
    // -1 when there is none.
    int FindClientSocket(const QString& name) const;
    // The number of entries.
    int GetCount() const { return m_screens.GetCount(); }

    // The instance the table of transports looks in; null when the application has none.
    static CLedNetServer* Current();
    static void SetCurrent(CLedNetServer* server); // not owned

    CLedScreenObjList m_screens;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One network adapter of the PC with its first IPv4 address, mask and default gateway
// (texts; empty when it has none).
struct tagLocalAdapter
{
    QString name;
    QString ip;
    QString mask;
    QString gateway;
};

// The PC's network adapters by name, as the system lists them: those with a hardware link
// first, the loopback adapter last.
class CLedLocalAdapters
{
public:
    static QList<tagLocalAdapter> List();
    // The default gateway of an adapter in a routing table as /proc/net/route gives it; empty
    // when the adapter has no default route.
    static QString DefaultGateway(const QByteArray& routeTable, const QString& adapter);
    // Whether the adapter now holds the address (an empty address: any IPv4 address).
    static bool HasAddress(const QString& adapter, const QString& ip);
};

/*
 * Lists the machine's network adapters with their first IPv4 address, mask and default gateway,
 * and tells whether an adapter holds a given address. Addresses come from Qt, gateways from the
 * Linux route table. List reads that table once and searches the same copy for each adapter.
 */
#include "cardsettings/LedLocalAdapters.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QStringList>
#include <algorithm>

namespace {

constexpr unsigned kRouteGateway = 0x2; // RTF_GATEWAY

QByteArray RouteTable()
{
    QFile f(QStringLiteral("/proc/net/route"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    // Files under /proc report a size of 0, so the read is bounded by a fixed 1 MiB instead of the
    // file's size. If the table cannot be opened, every gateway comes out empty.
    return f.read(1 << 20);
}

} // namespace

QString CLedLocalAdapters::DefaultGateway(const QByteArray& routeTable, const QString& adapter)
{
    const QList<QByteArray> lines = routeTable.split('\n');
    for (int i = 1; i < lines.size(); ++i) { // the first line names the columns
        const QList<QByteArray> f = lines.at(i).simplified().split(' ');
        // The mask is field 7, so a shorter line, such as the empty one after the last line break,
        // is passed over.
        if (f.size() < 8 || QString::fromLocal8Bit(f.at(0)) != adapter)
            continue;
        bool okDest = false, okGate = false, okFlags = false, okMask = false;
        const uint destination = f.at(1).toUInt(&okDest, 16);
        const uint gateway = f.at(2).toUInt(&okGate, 16);
        const uint flags = f.at(3).toUInt(&okFlags, 16);
        const uint mask = f.at(7).toUInt(&okMask, 16);
        // A default route has destination and mask 0 and goes through a gateway. The first such
        // line for the adapter wins; metrics are not compared.
        if (!okDest || !okGate || !okFlags || !okMask || destination != 0 || mask != 0 ||
            !(flags & kRouteGateway) || gateway == 0)
            continue;
        // The table holds addresses in the machine's byte order, first octet in the low byte.
        return QStringLiteral("%1.%2.%3.%4")
            .arg(gateway & 0xFF)
            .arg((gateway >> 8) & 0xFF)
            .arg((gateway >> 16) & 0xFF)
            .arg((gateway >> 24) & 0xFF);
    }
    return QString();
}

QList<tagLocalAdapter> CLedLocalAdapters::List()
{
    const QByteArray routes = RouteTable();
    QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    // Loopback adapters go last; the stable sort keeps the system's order otherwise.
    std::stable_sort(all.begin(), all.end(), [](const QNetworkInterface& a, const QNetworkInterface& b) {
        const bool la = a.flags() & QNetworkInterface::IsLoopBack,
                   lb = b.flags() & QNetworkInterface::IsLoopBack;
        return !la && lb;
    });
    QList<tagLocalAdapter> out;
    for (const QNetworkInterface& nic : all) {
        tagLocalAdapter a;
        a.name = nic.name();
        // An adapter without an IPv4 address is still listed, with ip and mask left as
        // constructed.
        for (const QNetworkAddressEntry& e : nic.addressEntries()) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            a.ip = e.ip().toString();
            a.mask = e.netmask().toString();
            break;
        }
        a.gateway = DefaultGateway(routes, a.name);
        out << a;
    }
    return out;
}

bool CLedLocalAdapters::HasAddress(const QString& adapter, const QString& ip)
{
    const QNetworkInterface nic = QNetworkInterface::interfaceFromName(adapter);
    if (!nic.isValid())
        return false;
    for (const QNetworkAddressEntry& e : nic.addressEntries()) {
        if (e.ip().protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        // An empty `ip` asks whether the adapter has any IPv4 address at all.
        if (ip.isEmpty() || e.ip() == QHostAddress(ip))
            return true;
    }
    return false;
}

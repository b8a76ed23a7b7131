/*
 * Turns a port index into a device path, listing the system's devices from /dev first and the ini
 * file's extra paths after them. The list is built afresh on every lookup and not kept, so the
 * same index can mean another device once a port is plugged in or removed or the ini file changes.
 */
#include "comm/transport/LedSerialPortList.h"

#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

// Legacy ttyS entries exist whether or not a UART answers; the kernel reports
// type 0 (unknown) for those without one.
bool HasUart(const QString& name)
{
    QFile type(QStringLiteral("/sys/class/tty/%1/type").arg(name));
    // Without a readable type file the port stays listed; only a reported 0 hides it.
    if (!type.open(QIODevice::ReadOnly))
        return true;
    return type.readAll().trimmed() != "0";
}

} // namespace

QStringList CLedSerialPortList::Ports()
{
    const QString ini = DataPath("SysConfig.ini");
    QStringList ports;
    if (GetPrivateProfileInt("Serial", "SystemPorts", 1, ini) != 0)
        ports = SystemPorts();
    QString extra = GetPrivateProfileString("Serial", "ExtraPorts", QString(), ini);
    for (const QString& part : extra.split(';', Qt::SkipEmptyParts)) {
        QString path = part.trimmed();
        // A path that is already listed keeps its first place: with /dev/ttyS0 found above,
        // "/dev/ttyS0; ;/tmp/a" adds just /tmp/a.
        if (!path.isEmpty() && !ports.contains(path))
            ports << path;
    }
    return ports;
}

QStringList CLedSerialPortList::SystemPorts()
{
    QDir dev(QStringLiteral("/dev"));
    // Device nodes are not regular files, so without QDir::System they would be left out.
    QStringList names = dev.entryList({"ttyS*", "ttyUSB*", "ttyACM*"}, QDir::System | QDir::Files);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return n.startsWith("ttyS") && !HasUart(n); }),
                names.end());
    QCollator collator;
    // Numeric mode puts ttyUSB2 before ttyUSB10, which plain text order would reverse.
    collator.setNumericMode(true);
    // ttyS before ttyUSB before ttyACM, each numbered naturally.
    auto group = [](const QString& n) { return n.startsWith("ttyS") ? 0 : n.startsWith("ttyUSB") ? 1 : 2; };
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        if (group(a) != group(b))
            return group(a) < group(b);
        return collator.compare(a, b) < 0;
    });
    QStringList ports;
    for (const QString& n : names)
        ports << QStringLiteral("/dev/") + n;
    return ports;
}

QString CLedSerialPortList::Name(int index)
{
    QStringList ports = Ports();
    if (index < 0 || index >= ports.size())
        return QString();
    return ports.at(index);
}

int CLedSerialPortList::Number(int index)
{
    return Name(index).isEmpty() ? 0 : index + 1;
}

int CLedSerialPortList::BaudRate(int baudIndex)
{
    switch (baudIndex) {
    case 1: return 28800;
    case 2: return 57600;
    case 3: return 115200;
    default: return 9600;
    }
}

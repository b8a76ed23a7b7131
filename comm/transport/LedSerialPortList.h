#pragma once

#include <QString>
#include <QStringList>

// The serial ports a screen's port index points into: the system's serial devices
// (/dev/ttyS* with a UART behind them, /dev/ttyUSB*, /dev/ttyACM*, in natural order)
// followed by the extra device paths listed in SysConfig.ini [Serial] ExtraPorts,
// separated by ';' (virtual or remote ports; pseudo-terminals in tests). With
// [Serial] SystemPorts=0 only the extra paths are listed (tests, and machines whose
// own serial devices must never be probed).
class CLedSerialPortList
{
public:
    static QStringList Ports();
    // The device of the index-th port; empty when the index is negative or past the end.
    static QString Name(int index);
    // The 1-based position of the index-th port, 0 when there is none (the place
    // where other systems show a COM number).
    static int Number(int index);
    // Bits per second of a screen's baud index: 1 28800, 2 57600, 3 115200, otherwise 9600.
    static int BaudRate(int baudIndex);

private:
    static QStringList SystemPorts();
};

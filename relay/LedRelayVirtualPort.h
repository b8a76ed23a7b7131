#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The pseudo-terminal the relay offers for one registered terminal: its device is linked as
// <folder>/<terminal id>, which the program lists as a serial port. What the program writes
// there goes to the modem; what the modem sends is written back. The relay keeps its own
// descriptor of the program's end, so the line stays up while the program has it closed.
// The link goes with the port.
class CLedRelayVirtualPort : public QObject
{
    Q_OBJECT
public:
    CLedRelayVirtualPort(const QString& folder, const QString& terminalId, QObject* parent = nullptr);
    ~CLedRelayVirtualPort() override;

    // Whether the pseudo-terminal is open and linked.
    bool IsOpen() const { return m_master >= 0; }
    QString LinkPath() const { return m_link; }
    // Writes towards the program; what does not fit the line's buffer is dropped (DataDropped).
    void Write(const QByteArray& data);

signals:
    void DataFromProgram(const QByteArray& data);
    void DataDropped(qint64 bytes);

private:
    void OnReadable();

    int m_master = -1;
    int m_keepSlave = -1;
    QString m_link;
    QSocketNotifier* m_notifier = nullptr;
};

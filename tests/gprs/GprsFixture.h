#pragma once

#include "SendFixture.h"
#include "relay/LedRelaySettings.h"
#include "sim/SimModem.h"

#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CLedRelayServer;

// The relay on a thread of its own, as the program would reach it.
class RelayRunner
{
public:
    explicit RelayRunner(const CLedRelaySettings& settings);
    ~RelayRunner();
    bool Ok() const { return m_ok; }
    int ClientPort() const { return m_clientPort; }
    int ModemPort() const { return m_modemPort; }
    bool IsOnline(const QString& id) const;
    // Waits until the terminal is (or is no longer) online.
    bool WaitOnline(const QString& id, bool online, int timeoutMs = 5000) const;

private:
    QThread* m_thread = nullptr;
    std::atomic<CLedRelayServer*> m_server{nullptr};
    bool m_ok = false;
    int m_clientPort = 0;
    int m_modemPort = 0;
};

// A self-signed certificate for 127.0.0.1 made with openssl in the folder; false when
// openssl is missing.
bool MakeTestCertificate(const QString& folder, QString& certFile, QString& keyFile);

// Send tests with a relay: short waits, pauses recorded instead of slept, the program's
// [RZ_GPRS] pointed at the relay, and simulated modems kept until the test ends.
class GprsTest : public SendTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loopback relay settings: ephemeral ports, the test's terminal ids allowed with their
    // test secrets, credentials, short
    // registration and idle times, virtual ports in the test's data folder.
    CLedRelaySettings RelaySettings() const;
    RelayRunner& StartRelay(const CLedRelaySettings& settings);
    // Writes [RZ_GPRS] for the relay: address, port, credentials, 1 s reply wait, DataLen.
    void PointAt(const RelayRunner& relay, int dataLen = 1017);
    // A modem registered with the relay carrying a card that matches the screen; the
    // screen is set to GPRS mapping mode `mapping` with the modem's terminal id.
    SimCard& AttachModem(CLedScreenObj& screen, RelayRunner& relay, int mapping, const QString& id);
    // The pauses the GPRS transports took, in milliseconds.
    std::vector<int64_t> Pauses() const;
    void ClearPauses();

    struct PauseLog
    {
        std::mutex mutex;
        std::vector<int64_t> pauses;
    };
    std::shared_ptr<PauseLog> m_pauseLog = std::make_shared<PauseLog>();
    std::vector<std::unique_ptr<RelayRunner>> m_relays;
    std::vector<std::unique_ptr<SimModem>> m_modems;
};

// Raw loopback connections for the hostile cases: a connection to 127.0.0.1:port made from
// the loopback address `source` (another address of 127.0.0.0/8 stands for another host);
// -1 when it cannot be made within 2 s.
int ConnectFrom(const char* source, int port);
bool SendAllTo(int fd, const QByteArray& bytes);
// Reads until `count` bytes came, the peer closed or `ms` passed; what came.
QByteArray ReadUpTo(int fd, int count, int ms, bool* closed = nullptr);
// Whether the peer has closed the connection (end of stream or reset), waiting up to ms.
bool PeerClosed(int fd, int ms = 0);
// Closes every descriptor of the list.
void CloseAll(std::vector<int>& fds);

inline const QString kImeiA = QStringLiteral("860000000000001");
inline const QString kImeiB = QStringLiteral("860000000000002");
inline const QString kImeiC = QStringLiteral("860000000000003");

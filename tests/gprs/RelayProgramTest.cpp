// The relay as its own program: started with a configuration file, it serves clients and
// modems and offers a virtual port per registered terminal.
#include "GprsFixture.h"

#include "comm/gprs/LedDataCenterClient.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

class RelayProgram : public GprsTest
{
protected:
    QString WriteConfig(const QStringList& extra = {})
    {
        const QString ini = m_home.filePath("relay-test.ini");
        WritePrivateProfileString("Relay", "ClientIp", "127.0.0.1", ini);
        WritePrivateProfileString("Relay", "ClientPort", "0", ini);
        WritePrivateProfileString("Relay", "ModemIp", "127.0.0.1", ini);
        WritePrivateProfileString("Relay", "ModemPort", "0", ini);
        WritePrivateProfileString("Relay", "UserId", "4321", ini);
        WritePrivateProfileString("Relay", "Password", "8765", ini);
        WritePrivateProfileString("Relay", "AllowedTerminals", kImeiA + ";" + kImeiB, ini);
        WritePrivateProfileString("Relay", "PortFolder", m_home.filePath("GprsPorts"), ini);
        for (int i = 0; i + 1 < extra.size(); i += 2)
            WritePrivateProfileString("Relay", extra[i], extra[i + 1], ini);
        return ini;
    }
    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
        GprsTest::TearDown();
    }
    QProcess m_process;
};

} // namespace

TEST_F(RelayProgram, ServesClientsAndModems)
{
    m_process.start(QStringLiteral(KORV_RELAY_PROGRAM), {"--config", WriteConfig()});
    ASSERT_TRUE(m_process.waitForStarted(10000));
    QString line;
    while (!line.contains('\n') && m_process.waitForReadyRead(10000))
        line += QString::fromUtf8(m_process.readAllStandardOutput());
    const auto m = QRegularExpression("clients on port (\\d+), modems on port (\\d+)").match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const int clientPort = m.captured(1).toInt();
    const int modemPort = m.captured(2).toInt();

    SimModem a(kImeiA, modemPort);
    ASSERT_EQ(a.WaitRegistered(5000), 1);
    const QString ini = DataPath("SysConfig.ini");
    WritePrivateProfileString("RZ_GPRS", "Ip", "127.0.0.1", ini);
    WritePrivateProfileString("RZ_GPRS", "Port", QString::number(clientPort), ini);
    WritePrivateProfileString("RZ_GPRS", "UserId", "4321", ini);
    WritePrivateProfileString("RZ_GPRS", "Password", "8765", ini);
    CLedDataCenterClient client;
    ASSERT_EQ(client.Open(), 1);
    EXPECT_EQ(client.CheckOnline(kImeiA), 1);
    EXPECT_EQ(client.CheckOnline(kImeiB), 0);
    // The terminal's virtual port is there while it is registered.
    const QFileInfo port(m_home.filePath("GprsPorts/" + kImeiA));
    EXPECT_TRUE(port.isSymLink());
    EXPECT_TRUE(port.symLinkTarget().startsWith("/dev/pts/")) << port.symLinkTarget().toStdString();
}

TEST_F(RelayProgram, RefusesBadArgumentsAndAnUnreadableCertificate)
{
    m_process.start(QStringLiteral(KORV_RELAY_PROGRAM), {"--bogus"});
    ASSERT_TRUE(m_process.waitForFinished(10000));
    EXPECT_EQ(m_process.exitCode(), 2);
    m_process.start(QStringLiteral(KORV_RELAY_PROGRAM),
                    {"--config", WriteConfig({"CertFile", m_home.filePath("none.pem"), "KeyFile",
                                              m_home.filePath("none.key")})});
    ASSERT_TRUE(m_process.waitForFinished(10000));
    EXPECT_EQ(m_process.exitCode(), 1);
}

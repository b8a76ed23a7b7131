#include "SendFixture.h"

#include "comm/commands/LedDataCmdObj.h"
#include "comm/commands/LedNetServer.h"
#include "comm/protocol/LedCommandCodes.h"

#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads what arrives on fd until it has been quiet for `quietMs`.
QByteArray ReadUntilQuiet(int fd, int quietMs)
{
    QByteArray got;
    char buf[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, quietMs) <= 0)
            return got;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            return got;
        got.append(buf, int(n));
    }
}

QByteArray ReadExactly(int fd, int count)
{
    QByteArray got;
    while (got.size() < count) {
        char buf[64];
        ssize_t n = read(fd, buf, size_t(std::min<qsizetype>(count - got.size(), sizeof buf)));
        if (n <= 0)
            break;
        got.append(buf, int(n));
    }
    return got;
}

// A network server holding one card connection under the terminal name; the test keeps
// the card's end.
struct ServerWithCard
{
    CLedNetServer server;
    int cardEnd = -1;
    explicit ServerWithCard(const QString& name)
    {
        int fds[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        auto* entry = new CLedScreenObj(name, 64, 32);
        entry->m_hSocket = fds[0];
        server.m_screens.AddTail(entry);
        cardEnd = fds[1];
        CLedNetServer::SetCurrent(&server);
    }
    ~ServerWithCard()
    {
        CLedNetServer::SetCurrent(nullptr);
        close(cardEnd);
    }
};

} // namespace

using NetServer = SendTest;

TEST_F(NetServer, LookupByExactNameNearestTheTailWins)
{
    CLedNetServer server;
    EXPECT_EQ(server.FindClientSocket(QStringLiteral("T1")), -1);
    EXPECT_EQ(server.GetCount(), 0);
    int sockets[3] = {dup(STDERR_FILENO), -1, dup(STDERR_FILENO)}; // the registry closes them
    for (int i = 0; i < 3; ++i) {
        auto* entry = new CLedScreenObj(i == 1 ? QStringLiteral("T2") : QStringLiteral("T1"), 64, 32);
        entry->m_hSocket = sockets[i];
        server.m_screens.AddTail(entry);
    }
    EXPECT_EQ(server.FindClientSocket(QStringLiteral("T1")), sockets[2]);
    EXPECT_EQ(server.FindClientSocket(QStringLiteral("t1")), -1);
    EXPECT_EQ(server.GetCount(), 3);
}

// With no card connected the command fails at once and sends nothing.
TEST_F(NetServer, NoConnectionFailsAtOnce)
{
    CLedNetServer server;
    CLedNetServer::SetCurrent(&server);
    auto screen = TextScreen(5);
    screen->m_nCommMode = COMM_MODE_NET_SERVER;
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(cmd), 0);
    EXPECT_EQ(Statuses(screen->GetScreenId()), QStringList{QStringLiteral("发送数据失败")});
    EXPECT_TRUE(m_notifier.StatusCodes().empty());
    CLedNetServer::SetCurrent(nullptr);
}

// The card's own connection carries the wake byte, the header and the program data.
TEST_F(NetServer, DataOverTheCardsConnection)
{
    auto screen = TextScreen(5);
    screen->m_nCommMode = COMM_MODE_NET_SERVER;
    ServerWithCard link(screen->m_strName);
    const ExpectedData expected = CompileExpected(*screen, 1);
    QByteArray wakeAndHeader, payload;
    std::thread card([&] {
        wakeAndHeader = ReadExactly(link.cardEnd, 13);
        [[maybe_unused]] ssize_t n = write(link.cardEnd, "\x01", 1);
        payload = ReadUntilQuiet(link.cardEnd, 200);
        n = write(link.cardEnd, "\x01", 1);
    });
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(cmd), 1);
    card.join();
    EXPECT_EQ(Hex(wakeAndHeader.left(4)), "55 01 01 A8");
    EXPECT_EQ(Hex(payload), Hex(expected.data1.Data()));
}

// A connected card that never answers times out like an outgoing connection.
TEST_F(NetServer, SilentCardTimesOut)
{
    auto screen = TextScreen(5);
    screen->m_nCommMode = COMM_MODE_NET_SERVER;
    ServerWithCard link(screen->m_strName);
    CLedDataCmdObj cmd(screen.get(), CMD_DATA, 4315, 4316, 4317);
    EXPECT_EQ(Run(cmd), 0); // after the acknowledgement time, not never
    EXPECT_EQ(Hex(ReadUntilQuiet(link.cardEnd, 50).left(2)), "55 01");
    EXPECT_EQ(SendLogs(screen->GetScreenId()), QStringList{QStringLiteral("发送数据失败")});
}

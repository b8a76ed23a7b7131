// The TCP client against the simulated card's listener on 127.0.0.1.
#include "CommFixture.h"

#include "comm/commands/LedCommSetup.h"
#include "comm/protocol/LedClassicProtocol.h"
#include "comm/transport/LedCancelToken.h"
#include "comm/transport/WSocket.h"

#include <QElapsedTimer>
#include <QThread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The link is built on the card, so the card must stay declared first: members are constructed in
// that order and destroyed in reverse, which keeps the card alive as long as its link.
class SocketTest : public CommTest
{
protected:
    SocketTest() : link(card, SimProtocol::Classic) {}
    SimCard card;
    SimTcpLink link;
};

int FreePort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which makes bind pick an unused one; getsockname then tells which it
    // was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s); // nobody listens there now
    return ntohs(a.sin_port);
}

} // namespace

// The exchange has two steps, each answered by a single byte of value 1: first the 12-byte header,
// then the three-byte payload. The payload may go out only after the first answer.
TEST_F(SocketTest, ClassicExchangeOverTcp)
{
    CWSocket sock;
    ASSERT_EQ(sock.Connect(QStringLiteral("127.0.0.1"), link.Port()), 1);
    const QByteArray header = CLedClassicProtocol::BuildHeader(1, 0xAC, 2, 128, 32, 8);
    ASSERT_EQ(sock.Send(reinterpret_cast<const uint8_t*>(header.constData()), 12), 12);
    uint8_t ack = 0;
    ASSERT_EQ(sock.Receive(&ack, 1, 2), 1);
    EXPECT_EQ(ack, 1);
    const uint8_t payload[] = {0x01, 0xAC, 0xAD};
    ASSERT_EQ(sock.Send(payload, 3), 3);
    ASSERT_TRUE(sock.ReceiveAll(&ack, 1, 2000));
    EXPECT_EQ(ack, 1);
    // The card's own counter shows that the command was carried out once, not merely acknowledged.
    EXPECT_EQ(card.State().resets, 1);
}

TEST_F(SocketTest, SendIsRefusedWhenTheCardSentAByteOrClosed)
{
    const QByteArray header = CLedClassicProtocol::BuildHeader(1, 0xAC, 2, 128, 32, 8);
    {
        CWSocket sock;
        ASSERT_EQ(sock.Connect(QStringLiteral("127.0.0.1"), link.Port()), 1);
        // A TCP connect can succeed before the listener has accepted the connection, so the card's
        // side must be waited for before it writes or hangs up.
        ASSERT_TRUE(link.WaitConnected(2000));
        // The card speaks first; its byte waits in the socket when the PC sends.
        link.WriteRaw(QByteArray(1, char(0x66)));
        // Gives the byte time to reach the client's socket; sent too early, the header would find
        // nothing waiting and go out.
        QThread::msleep(50);
        EXPECT_EQ(sock.Send(reinterpret_cast<const uint8_t*>(header.constData()), 12), -1);
        EXPECT_FALSE(sock.IsConnected());
        link.Disconnect();
        QThread::msleep(50);
        EXPECT_TRUE(card.FramesFromPc(SimFrameKind::ClassicHeader).isEmpty()) << "nothing went out";
    }
    CWSocket sock;
    ASSERT_EQ(sock.Connect(QStringLiteral("127.0.0.1"), link.Port()), 1);
    ASSERT_TRUE(link.WaitConnected(2000));
    link.Disconnect();
    QThread::msleep(50);
    // The first plain send after the peer has closed usually succeeds, because the kernel just
    // queues the data. Getting -1 here therefore depends on Send looking at the connection before
    // it writes.
    EXPECT_EQ(sock.Send(reinterpret_cast<const uint8_t*>(header.constData()), 12), -1);
    EXPECT_FALSE(sock.IsConnected());
}

TEST_F(SocketTest, ReceiveTimesOutClosesAndCanBeCancelled)
{
    CWSocket sock;
    ASSERT_EQ(sock.Connect(QStringLiteral("127.0.0.1"), link.Port()), 1);
    uint8_t b = 0;
    // A timeout also closes the socket, so a late answer cannot be mistaken for the reply to the
    // next request. The same object can connect again afterwards.
    EXPECT_EQ(sock.Receive(&b, 1, 1), -1);
    EXPECT_FALSE(sock.IsConnected());
    EXPECT_EQ(sock.Send(&b, 1), -1);

    ASSERT_EQ(sock.Connect(QStringLiteral("127.0.0.1"), link.Port()), 1);
    CLedCancelToken token;
    sock.SetCancelToken(&token);
    std::thread stopper([&] {
        QThread::msleep(100);
        token.Cancel();
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(sock.Receive(&b, 1, 30), -1);
    EXPECT_LT(t.elapsed(), 5000);
    // The thread uses the local token and must end before it goes away; destroying a std::thread
    // that is still joinable would also terminate the program.
    stopper.join();

    // Fewer bytes than asked for are a failure, not a short success.
    SimCard other;
    SimTcpLink otherLink(other, SimProtocol::Classic);
    CWSocket again;
    ASSERT_EQ(again.Connect(QStringLiteral("127.0.0.1"), otherLink.Port()), 1);
    ASSERT_TRUE(otherLink.WaitConnected(2000));
    otherLink.WriteRaw(QByteArray("abc"));
    uint8_t eight[8];
    // Three of the eight bytes arrive, so the call waits out its 300 ms and then fails.
    EXPECT_FALSE(again.ReceiveAll(eight, 8, 300));
}

TEST_F(SocketTest, ConnectRefused)
{
    CWSocket sock;
    // Nobody listens on the port, so loopback refuses at once. Port 0 below can never be connected
    // to and gives the same result.
    EXPECT_EQ(sock.Connect(QStringLiteral("127.0.0.1"), FreePort()), 0);
    EXPECT_FALSE(sock.IsConnected());
    EXPECT_NE(sock.GetLastError(), 0);
    EXPECT_EQ(sock.Connect(QStringLiteral("127.0.0.1"), 0), 0);
}

// The probe behind CLedScreenObj::IsClientAlive: looks at a card's own connection
// without writing into it or taking what waits in it.
TEST(ClientProbe, SendsNothingAndConsumesNothing)
{
    // This test runs without the fixture, so it does the installation itself.
    InstallLedComm();
    int fds[2];
    // The pair stands in for a card connection: fds[0] is the end being probed, fds[1] the peer,
    // where any byte written by the probe would show up.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    CLedScreenObj s;
    EXPECT_FALSE(s.IsClientAlive()); // no socket
    s.m_hSocket = fds[0];
    EXPECT_TRUE(s.IsClientAlive());
    char byte;
    // With MSG_DONTWAIT an empty but open stream gives -1 at once; 1 would mean a stray byte.
    EXPECT_EQ(recv(fds[1], &byte, 1, MSG_DONTWAIT), -1) << "the probe wrote into the stream";
    ASSERT_EQ(send(fds[1], "k", 1, 0), 1);
    EXPECT_TRUE(s.IsClientAlive());
    EXPECT_EQ(recv(fds[0], &byte, 1, MSG_DONTWAIT), 1) << "the probe consumed data";
    close(fds[1]);
    EXPECT_FALSE(s.IsClientAlive());
    EXPECT_FALSE(s.IsClientAlive()); // no SIGPIPE on a closed peer
    close(fds[0]);
    // The descriptor was closed by hand, so the screen object must not keep its number.
    s.m_hSocket = -1;
}

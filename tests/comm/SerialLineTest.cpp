// The serial layer on pseudo-terminals: byte transparency, exclusive open, rates, the
// port list, and the parity sequence of a classic header through a recording line.
#include "CommFixture.h"

#include "comm/commands/LedTimingCmdObj.h"
#include "comm/protocol/LedCommandCodes.h"
#include "comm/transport/LedPortLocks.h"
#include "comm/transport/LedSerialPort.h"
#include "comm/transport/LedSerialPortList.h"

#include <mutex>

using SerialLineTest = CommTest;

// All 256 values are sent because a terminal in its usual line mode treats some of them specially:
// 0x0D may turn into 0x0A, and 0x11 and 0x13 may be swallowed as flow control. A port that leaves
// such a setting on fails here.
TEST_F(SerialLineTest, AllByteValuesPassUnchangedBothWays)
{
    SimPtyLink& link = NewCard(1).link;
    link.SetSink(true);
    CLedSerialPort port;
    ASSERT_TRUE(port.Open(link.DevicePath(), 115200, ISerialLine::ParityNone, 8, 0, 0));
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    ASSERT_EQ(port.Write(reinterpret_cast<const uint8_t*>(all.constData()), 256), 256);
    // Write only reports that the bytes were accepted; the far end collects them in its own time,
    // so the comparison has to wait for the full count.
    ASSERT_TRUE(link.WaitSinkBytes(256, 3000));
    EXPECT_EQ(link.SinkData(), all);

    link.WriteRaw(all);
    uint8_t back[256] = {};
    ASSERT_EQ(port.Read(back, 256, 3000), 256);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back), 256), all);
}

TEST_F(SerialLineTest, OpenIsExclusiveAndTakesEveryRateAndParity)
{
    SimPtyLink& link = NewCard(1).link;
    // Four rates times five parities make 20 opens of the same device. The port is destroyed at
    // the end of each round, so the next open succeeds only if destruction gives up the exclusive
    // claim.
    for (int rate : {9600, 28800, 57600, 115200}) {
        for (int parity = 0; parity <= 4; ++parity) {
            CLedSerialPort port;
            EXPECT_TRUE(port.Open(link.DevicePath(), rate, parity, 8, 0, 0)) << rate << " parity " << parity;
        }
    }
    CLedSerialPort first;
    ASSERT_TRUE(first.Open(link.DevicePath(), 28800, ISerialLine::ParityMark, 8, 0, 0));
    EXPECT_TRUE(first.SetParity(ISerialLine::ParitySpace));
    // A second object is refused even within the same process, and the refusal lasts until the
    // first one closes. The failed attempt must not spoil the object, which opens normally
    // afterwards.
    CLedSerialPort second;
    EXPECT_FALSE(second.Open(link.DevicePath(), 9600, ISerialLine::ParityNone, 8, 0, 0)) << "port is busy";
    first.Close();
    EXPECT_TRUE(second.Open(link.DevicePath(), 9600, ISerialLine::ParityNone, 8, 0, 0));

    CLedSerialPort none;
    EXPECT_FALSE(none.Open(m_home.filePath("no-such-tty"), 9600, 0, 8, 0, 0));
    EXPECT_FALSE(none.Open(m_home.path(), 9600, 0, 8, 0, 0)) << "not a terminal";
    // Writing to a port whose opens all failed reports 0 bytes, unlike CWSocket::Send, which
    // reports -1 when not connected.
    EXPECT_EQ(none.Write(reinterpret_cast<const uint8_t*>("x"), 1), 0);
}

TEST_F(SerialLineTest, ExtraPortsFollowTheSystemPortsAndIndexesPastTheEndNameNothing)
{
    // The machine's own ports come first and their count varies, so expectations are relative to
    // it. With 2 system ports, a is 2 and b is 3, Number(3) is 4 and Number(4) is 0: numbers count
    // from one, which leaves 0 free to mean no such port.
    const int before = int(CLedSerialPortList::Ports().size());
    const int a = AddPort(QStringLiteral("/dev/pts/900"));
    const int b = AddPort(QStringLiteral("/dev/pts/901"));
    EXPECT_EQ(a, before);
    EXPECT_EQ(b, before + 1);
    EXPECT_EQ(CLedSerialPortList::Name(b), QStringLiteral("/dev/pts/901"));
    EXPECT_TRUE(CLedSerialPortList::Name(b + 1).isEmpty());
    EXPECT_TRUE(CLedSerialPortList::Name(-1).isEmpty());
    EXPECT_EQ(CLedSerialPortList::Number(b), b + 1);
    EXPECT_EQ(CLedSerialPortList::Number(b + 1), 0);
    EXPECT_EQ(CLedSerialPortList::BaudRate(1), 28800);
    EXPECT_EQ(CLedSerialPortList::BaudRate(7), 9600);
}

namespace {

// A serial line that writes through a real port and records the parity every byte went
// out with (a pseudo-terminal itself cannot show parity).
class RecordingLine : public ISerialLine
{
public:
    struct Sent
    {
        uint8_t byte;
        int parity;
    };
    // The log and mutex are borrowed from the test and must outlive the line, which never frees
    // them.
    explicit RecordingLine(std::vector<Sent>* log, std::mutex* mutex) : m_log(log), m_mutex(mutex) {}

    bool Open(const QString& device, int baud, int parity, int dataBits, int stopBits, int flow) override
    {
        m_parity = parity;
        return m_port.Open(device, baud, parity, dataBits, stopBits, flow);
    }
    bool IsOpen() const override { return m_port.IsOpen(); }
    void Close() override { m_port.Close(); }
    bool SetParity(int parity) override
    {
        // The new parity is noted only once the port has taken it, so after a refused change the
        // following bytes are still logged with the old one.
        if (!m_port.SetParity(parity))
            return false;
        m_parity = parity;
        return true;
    }
    int Write(const uint8_t* data, int count) override
    {
        {
            // The lock covers the log alone and is released before the port is written, so a slow
            // write cannot hold up a reader of the log. Bytes are logged before they go out, so
            // those of a failed or short write appear as well.
            std::lock_guard<std::mutex> lock(*m_mutex);
            for (int i = 0; i < count; ++i)
                m_log->push_back({data[i], m_parity});
        }
        return m_port.Write(data, count);
    }
    int Read(uint8_t* buffer, int count, int timeoutMs) override
    {
        return m_port.Read(buffer, count, timeoutMs);
    }
    void DiscardInput() override { m_port.DiscardInput(); }
    void SetCancelToken(const CLedCancelToken* token) override { m_port.SetCancelToken(token); }

private:
    CLedSerialPort m_port;
    int m_parity = 0;
    std::vector<Sent>* m_log;
    std::mutex* m_mutex;
};

} // namespace

// The first header byte carries the address. Model 5 marks it through the parity bit, mark for
// that byte and space for all later ones, while model 12 sends everything without parity.
TEST_F(SerialLineTest, ClassicHeaderAddressByteWithMarkParityTheRestWithSpace)
{
    struct Case
    {
        int model;
        int address;
        int first;
        int rest;
    } cases[] = {{5, 3, ISerialLine::ParityMark, ISerialLine::ParitySpace},
                 {12, 2, ISerialLine::ParityNone, ISerialLine::ParityNone}};
    for (const Case& c : cases) {
        std::vector<RecordingLine::Sent> log;
        std::mutex mutex;
        // The factory has to be set before the command runs, since that is how the recording line
        // takes the place of the ordinary one. Each round installs a new one bound to its own log
        // and mutex.
        ISerialLine::SetFactory([&] { return std::make_unique<RecordingLine>(&log, &mutex); });
        SimCardConfig cfg;
        cfg.address = c.address;
        cfg.classicModel = c.model;
        auto screen = MakeScreen(c.model, c.address, NewCard(0, cfg).port);
        CLedTimingCmdObj cmd(screen.get(), CMD_TIMING, 4318, 4319, 4320);
        ASSERT_EQ(Run(cmd), 1) << "model " << c.model;
        std::lock_guard<std::mutex> lock(mutex);
        // 12 header bytes and 10 more after them make 22. The exact count also shows that nothing
        // was sent twice, and stopping here on a mismatch keeps log[0] from being read out of an
        // empty log.
        ASSERT_EQ(log.size(), 12u + 10u);
        EXPECT_EQ(log[0].byte, c.address);
        EXPECT_EQ(log[0].parity, c.first);
        for (size_t i = 1; i < log.size(); ++i)
            EXPECT_EQ(log[i].parity, c.rest) << "byte " << i << " of model " << c.model;
    }
}

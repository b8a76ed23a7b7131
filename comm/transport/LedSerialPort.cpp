#include "comm/transport/LedSerialPort.h"

#include "comm/transport/LedCancelToken.h"
#include "comm/transport/LedDeadline.h"
#include "comm/transport/LedTiming.h"
#include "comm/transport/SerialLineSettings.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
std::function<std::unique_ptr<ISerialLine>()>& Factory()
{
    static std::function<std::unique_ptr<ISerialLine>()> factory;
    return factory;
}
} // namespace

std::unique_ptr<ISerialLine> ISerialLine::Create()
{
    if (Factory())
        return Factory()();
    return std::make_unique<CLedSerialPort>();
}

void ISerialLine::SetFactory(std::function<std::unique_ptr<ISerialLine>()> factory)
{
    Factory() = std::move(factory);
}

CLedSerialPort::~CLedSerialPort()
{
    Close();
}

bool CLedSerialPort::Open(const QString& device, int baud, int parity, int dataBits, int stopBits, int flow)
{
    Close();
    m_nOpenError = 0;
    if (device.isEmpty()) {
        m_nOpenError = ENOENT;
        return false;
    }
    int fd = open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_nOpenError = errno;
        return false;
    }
    // Exclusive: one advisory lock that every user of the port takes (also root, whom
    // TIOCEXCL does not stop), and TIOCEXCL for other programs.
    if (!isatty(fd)) {
        m_nOpenError = ENOTTY;
        close(fd);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_nOpenError = EBUSY;
        close(fd);
        return false;
    }
    ioctl(fd, TIOCEXCL);
    if (!ApplySerialSettings(fd, baud, parity, dataBits, stopBits, flow, false)) {
        m_nOpenError = EINVAL;
        ioctl(fd, TIOCNXCL);
        close(fd);
        return false;
    }
    FlushSerial(fd, 2);
    m_fd = fd;
    m_baud = baud;
    m_timeoutMs = LedTiming().serialOpenReadTimeoutMs;
    return true;
}

void CLedSerialPort::Close()
{
    if (m_fd < 0)
        return;
    // Discarding what is queued keeps close from waiting for a stalled line.
    FlushSerial(m_fd, 2);
    ioctl(m_fd, TIOCNXCL);
    close(m_fd); // also drops the advisory lock
    m_fd = -1;
}

bool CLedSerialPort::SetParity(int parity)
{
    if (m_fd < 0)
        return false;
    // Wait (cancellably) until the driver has sent what it holds; the switch itself
    // then waits only for the last character to leave the transmitter.
    CLedDeadline deadline(2000 + 11 * 4096 * 1000 / (m_baud > 0 ? m_baud : 9600));
    for (;;) {
        int pending = SerialOutputPending(m_fd);
        if (pending <= 0)
            break;
        if (deadline.Expired() || !LedSleep(m_token, 1))
            return false;
    }
    return ApplySerialParity(m_fd, parity);
}

int CLedSerialPort::Write(const uint8_t* data, int count)
{
    if (m_fd < 0 || count <= 0)
        return 0;
    // Generous limit: twice the time the bytes take at the line's rate, plus two seconds.
    int rate = m_baud > 0 ? m_baud : 9600;
    CLedDeadline deadline(int(2000 + int64_t(count) * 11 * 1000 * 2 / rate));
    int done = 0;
    while (done < count) {
        if (m_token && m_token->IsCancelled())
            break; // after a stop request nothing more goes out
        ssize_t n = write(m_fd, data + done, size_t(count - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            break;
        if (LedWaitFd(m_fd, POLLOUT, deadline, m_token) != 1)
            break;
    }
    return done;
}

int CLedSerialPort::Read(uint8_t* buffer, int count, int timeoutMs)
{
    if (m_fd < 0 || count <= 0)
        return 0;
    CLedDeadline deadline(timeoutMs);
    int done = 0;
    while (done < count) {
        ssize_t n = read(m_fd, buffer + done, size_t(count - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (n < 0 && errno != EAGAIN))
            break; // hang-up or error
        if (LedWaitFd(m_fd, POLLIN, deadline, m_token) != 1)
            break;
    }
    return done;
}

int CLedSerialPort::Read(uint8_t* buffer, int count)
{
    return Read(buffer, count, m_timeoutMs * (count + 1));
}

void CLedSerialPort::DiscardInput()
{
    if (m_fd < 0)
        return;
    FlushSerial(m_fd, 0);
    // Bytes already moved to the line discipline are read and dropped too.
    uint8_t scratch[256];
    while (read(m_fd, scratch, sizeof scratch) > 0) {
    }
}

void CLedSerialPort::SetTimeouts(int ms)
{
    if (m_fd >= 0)
        m_timeoutMs = ms;
}

void CLedSerialPort::SetupBuffers(int, int)
{}

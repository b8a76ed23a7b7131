#include "comm/transport/SerialLineSettings.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace {

void SetParityBits(struct termios2& t, int parity)
{
    t.c_cflag &= ~tcflag_t(PARENB | PARODD | CMSPAR);
    switch (parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | PARODD | CMSPAR; break; // mark: the parity bit is always 1
    case 4: t.c_cflag |= PARENB | CMSPAR; break;          // space: always 0
    default: break;
    }
}

} // namespace

bool ApplySerialSettings(int fd, int baud, int parity, int dataBits, int stopBits, int flow, bool drainFirst)
{
    if (baud <= 0)
        return false;
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;

    // Raw: no translation of any byte, no echo, no signals, no canonical lines;
    // received bytes with parity or framing errors are passed on unchanged.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY |
                           INPCK | IGNPAR | IUCLC | IMAXBEL);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = t.c_ospeed = unsigned(baud);
    switch (dataBits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    if (stopBits != 0)
        t.c_cflag |= CSTOPB;
    if (flow >= 1 && flow <= 4)
        t.c_cflag |= CRTSCTS;
    if (flow == 5) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    SetParityBits(t, parity);
    // One byte satisfies a read, so a non-blocking read without data fails with
    // EAGAIN and a read of 0 means the line hung up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ioctl(fd, drainFirst ? TCSETSW2 : TCSETS2, &t) == 0;
}

bool ApplySerialParity(int fd, int parity)
{
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    SetParityBits(t, parity);
    // TCSETSW2 waits until the output queue has been sent before the change applies.
    return ioctl(fd, TCSETSW2, &t) == 0;
}

void FlushSerial(int fd, int which)
{
    ioctl(fd, TCFLSH, which == 0 ? TCIFLUSH : which == 1 ? TCOFLUSH : TCIOFLUSH);
}

int SerialOutputPending(int fd)
{
    int n = 0;
    if (ioctl(fd, TIOCOUTQ, &n) != 0)
        return -1;
    return n;
}

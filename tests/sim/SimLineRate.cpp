/*
 * Reads c_ospeed, a plain number in bits per second, through TCGETS2.
 */
#include "SimLineRate.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

int SimLineRate(int fd)
{
    struct termios2 t;
    if (fd < 0 || ioctl(fd, TCGETS2, &t) != 0)
        return 0;
    return int(t.c_ospeed);
}

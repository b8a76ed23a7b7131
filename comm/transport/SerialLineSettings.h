#pragma once

// Line settings of a serial device through the kernel's termios2 interface, which
// takes any bit rate (28800 included) and mark and space parity. Kept apart from
// <termios.h>, whose declarations clash with the kernel's.

// Raw mode with the given rate, parity (0 none, 1 odd, 2 even, 3 mark, 4 space), data
// bits, stop bits (0 one, 1 one and a half, 2 two) and flow control (0 none, 1-4 RTS/CTS,
// 5 XON/XOFF). With drainFirst the change waits until all output has left the line.
bool ApplySerialSettings(int fd, int baud, int parity, int dataBits, int stopBits, int flow, bool drainFirst);
// Changes only the parity, after the output has drained.
bool ApplySerialParity(int fd, int parity);
// Discards queued input (which 0), output (1) or both (2).
void FlushSerial(int fd, int which);
// Bytes written and not yet sent by the driver; -1 when unknown.
int SerialOutputPending(int fd);

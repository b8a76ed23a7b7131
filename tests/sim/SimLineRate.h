#pragma once

// The output bit rate a terminal line is set to (any rate, through termios2); 0 when it
// cannot be read. Kept apart from <termios.h>, whose declarations clash with the kernel's.
int SimLineRate(int fd);

#pragma once

#include <cstdint>

// The process's limit on open descriptors (RLIMIT_NOFILE). A server that holds one socket
// per modem raises its soft limit to the hard one at start, and caps its connections below
// what is left, so that a flood of connections cannot take the descriptors its own files,
// pseudo-terminals and links need.
class CLedDescriptorLimit
{
public:
    // Raises the soft limit to the hard one (when it is lower) and returns the soft limit in
    // force afterwards. An unlimited hard limit is taken as 1,048,576.
    static int64_t RaiseToHard();
    // The soft limit in force.
    static int64_t Current();
    // How many connections fit when each takes `perConnection` descriptors and `reserve`
    // descriptors stay free for everything else; at least 1.
    static int Connections(int64_t limit, int perConnection, int64_t reserve);
};

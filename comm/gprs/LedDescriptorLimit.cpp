/*
 * Reads and raises the limit with getrlimit and setrlimit, and turns a limit into a connection
 * count. A limit that cannot be read counts as 1024.
 */
#include "comm/gprs/LedDescriptorLimit.h"

#include <algorithm>
#include <climits>
#include <sys/resource.h>

namespace {
constexpr int64_t kUnlimited = 1 << 20;

int64_t Value(rlim_t v)
{
    return v == RLIM_INFINITY ? kUnlimited : int64_t(std::min<rlim_t>(v, rlim_t(kUnlimited)));
}
} // namespace

int64_t CLedDescriptorLimit::RaiseToHard()
{
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0)
        return 1024;
    if (r.rlim_cur != r.rlim_max) {
        // Raised in a copy, so a refused setrlimit still reports the old soft limit.
        rlimit raised = r;
        raised.rlim_cur = r.rlim_max == RLIM_INFINITY ? rlim_t(kUnlimited) : r.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            r = raised;
    }
    return Value(r.rlim_cur);
}

int64_t CLedDescriptorLimit::Current()
{
    rlimit r{};
    return getrlimit(RLIMIT_NOFILE, &r) == 0 ? Value(r.rlim_cur) : 1024;
}

int CLedDescriptorLimit::Connections(int64_t limit, int perConnection, int64_t reserve)
{
    // 4096 with 2 each and 96 in reserve gives 2000.
    const int64_t n = (limit - reserve) / std::max(1, perConnection);
    return int(std::clamp<int64_t>(n, 1, INT_MAX));
}

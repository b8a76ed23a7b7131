#pragma once
// Runs a reproducer of a hostile input in a child process, so a regression fails the test
// instead of taking the machine's memory or hanging the test program.

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace boundedrun {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Exit codes of the child besides the body's own.
constexpr int kMemoryPassed = 98; // the peak grew by more than allowed
constexpr int kBodyThrew = 99;    // the body threw
constexpr int kSignalled = 100;   // 100 + the signal that ended the child
constexpr int kTimedOut = 100 + SIGALRM;

inline long PeakRssKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs `body` in a child process and returns its exit code (100 and more when it died),
// or kMemoryPassed when the child's peak memory grew by more than `most` bytes. The child's
// address space is capped a little above that, so a regression fails the test without
// taking the machine's memory (the sanitizer's shadow memory cannot live under that cap:
// there only the peak is checked); it is stopped after `seconds`.
inline int RunWithMemoryBound(long most, const std::function<int()>& body, unsigned seconds = 60)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        if (!kAddressSanitizer && pages > 0) {
            const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(most) * 16;
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_AS, &r);
        }
        ::alarm(seconds);
        const long before = PeakRssKb();
        int code = kBodyThrew;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(PeakRssKb() - before > most / 1024 ? kMemoryPassed : code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : kSignalled + WTERMSIG(status);
}

} // namespace boundedrun

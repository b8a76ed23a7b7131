#include "DecoderProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kProgramPrefix[] = "korvelantis-decode-";
// How often a caller's stop request is asked while the decoder runs.
constexpr int kCancelPollMs = 20;
// The descriptor the decoder finds its socket on.
constexpr int kChannelFd = 3;
// How long a decoder that closed its socket may take to exit.
constexpr int kExitGraceMs = 2000;

// A descriptor closed when it goes out of scope.
struct Fd
{
    int fd = -1;
    ~Fd() { reset(); }
    void reset(int to = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = to;
    }
};

// The decoder process: killed and reaped when it goes out of scope still running.
struct Child
{
    pid_t pid = -1;
    bool reaped = false;
    int status = 0;
    ~Child()
    {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            wait();
        }
    }
    void wait()
    {
        int st = 0;
        pid_t r;
        do
            r = ::waitpid(pid, &st, 0);
        while (r < 0 && errno == EINTR);
        reaped = true;
        status = r == pid ? st : 0;
    }
    // Waits at most until the deadline for the process to end, then kills it.
    void finish(const QDeadlineTimer& deadline)
    {
        if (reaped)
            return;
        // A descriptor for the process wakes the wait the moment it ends.
        const int pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
        while (!reaped) {
            int st = 0;
            const pid_t r = ::waitpid(pid, &st, WNOHANG);
            if (r == pid) {
                reaped = true;
                status = st;
            } else if (r < 0 && errno != EINTR) {
                reaped = true; // reaped by someone else: nothing to tell
            } else if (deadline.hasExpired()) {
                ::kill(pid, SIGKILL);
                wait();
            } else if (pidFd >= 0) {
                pollfd p{pidFd, POLLIN, 0};
                ::poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
            } else {
                ::usleep(1000);
            }
        }
        if (pidFd >= 0)
            ::close(pidFd);
    }
};

QString executablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? QString::fromLocal8Bit(buffer, n) : QString();
}

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString programName(const char* decoder)
{
    return QLatin1String(kProgramPrefix) + QLatin1String(decoder);
}

int remainingMs(const QDeadlineTimer& deadline, bool polling)
{
    const qint64 left = std::max<qint64>(deadline.remainingTime(), 0);
    return int(std::min<qint64>(left, polling ? kCancelPollMs : INT_MAX));
}

bool setLimit(pid_t pid, enum __rlimit_resource resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    return ::prlimit(pid, resource, &limit, nullptr) == 0;
}

// The process's end, as the result tells it.
void classify(const Child& child, DecoderProcess::Result& result, bool replied)
{
    if (WIFSIGNALED(child.status)) {
        result.outcome = DecoderProcess::Outcome::Crashed;
        result.signal = WTERMSIG(child.status);
    } else if (WIFEXITED(child.status) && WEXITSTATUS(child.status) != 0) {
        result.outcome = DecoderProcess::Outcome::Failed;
        result.exitCode = WEXITSTATUS(child.status);
    } else {
        result.outcome = replied ? DecoderProcess::Outcome::Replied : DecoderProcess::Outcome::BadReply;
    }
    if (result.outcome != DecoderProcess::Outcome::Replied)
        result.reply.clear();
}

} // namespace

QString DecoderProcess::Program(const char* decoder)
{
    const QString self = executablePath();
    if (self.isEmpty())
        return {};
    const QString beside = QFileInfo(self).absolutePath() + QLatin1Char('/') + programName(decoder);
    if (isProgram(beside))
        return beside;
#if defined(KORV_BUILD_DIR) && defined(KORV_DECODER_BUILD_DIR)
    // A program, test or benchmark run from the build tree uses the decoder built there.
    const QString built = QStringLiteral(KORV_DECODER_BUILD_DIR "/") + programName(decoder);
    if (self.startsWith(QStringLiteral(KORV_BUILD_DIR "/")) && isProgram(built))
        return built;
#endif
    return {};
}

DecoderProcess::Result DecoderProcess::Run(const char* decoder, const QByteArray& request,
                                           const Limits& limits, const CancelCheck& cancel)
{
    Result result;
    result.program = programName(decoder);
    const QString program = Program(decoder);
    if (program.isEmpty()) {
        result.outcome = Outcome::NotInstalled;
        return result;
    }
    if (cancel && cancel()) {
        result.outcome = Outcome::Stopped;
        return result;
    }
    const QDeadlineTimer deadline(std::max(limits.timeoutMs, 1));

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return result;
    Fd ours{pair[0]}, theirs{pair[1]};
    // Above the descriptors the decoder gets: the standard ones are opened on /dev/null first,
    // and a dup2 onto itself would keep close-on-exec.
    if (theirs.fd <= kChannelFd)
        theirs.reset(::fcntl(theirs.fd, F_DUPFD_CLOEXEC, kChannelFd + 1));
    if (theirs.fd < 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, theirs.fd, kChannelFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kChannelFd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGSEGV, SIGBUS, SIGABRT, SIGTERM, SIGCHLD})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The decoder learns whose child it is, so it can tell when that caller has gone.
    const QByteArray path = program.toLocal8Bit();
    const QByteArray parent = QByteArray::number(qint64(::getpid()));
    char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(parent.constData()), nullptr};
    char* envp[] = {nullptr};
    Child child;
    const int spawned = ::posix_spawn(&child.pid, path.constData(), &actions, &attributes, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    theirs.reset();
    if (spawned != 0) {
        child.pid = -1;
        return result;
    }

    // Limited before it reads a byte of the file: memory, processor time (a second more than
    // the deadline; the hard limit kills), and no core file.
    const rlim_t seconds = rlim_t(limits.timeoutMs / 1000 + 2);
    if (!setLimit(child.pid, RLIMIT_AS, rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)) ||
        !setLimit(child.pid, RLIMIT_CPU, seconds, seconds + 1) || !setLimit(child.pid, RLIMIT_CORE, 0, 0) ||
        !setLimit(child.pid, RLIMIT_FSIZE, 0, 0))
        return result;
    ::fcntl(ours.fd, F_SETFL, ::fcntl(ours.fd, F_GETFL) | O_NONBLOCK);

    // Waits for the socket to be ready; false when the deadline passed or the caller stopped,
    // with the outcome set.
    auto waitFor = [&](short events) {
        for (;;) {
            if (cancel && cancel()) {
                result.outcome = Outcome::Stopped;
                return false;
            }
            if (deadline.hasExpired()) {
                result.outcome = Outcome::TimedOut;
                return false;
            }
            pollfd p{ours.fd, events, 0};
            const int r = ::poll(&p, 1, remainingMs(deadline, bool(cancel)));
            if (r > 0)
                return true;
            if (r < 0 && errno != EINTR)
                return true; // the read or write that follows tells what went wrong
        }
    };

    QByteArray frame(4, '\0');
    const quint32 length = quint32(request.size());
    for (int i = 0; i < 4; ++i)
        frame[i] = char((length >> (8 * i)) & 0xFF);
    frame += request;
    qsizetype sent = 0;
    while (sent < frame.size()) {
        if (!waitFor(POLLOUT))
            return result;
        const ssize_t n =
            ::send(ours.fd, frame.constData() + sent, size_t(frame.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // The decoder is gone before it read its request.
            child.finish(QDeadlineTimer(kExitGraceMs));
            classify(child, result, false);
            return result;
        }
    }
    frame = QByteArray();

    // The reply: its length, its bytes, then the end of the stream as the decoder exits.
    char head[4];
    qsizetype headRead = 0;
    qint64 expected = -1;
    char buffer[65536];
    for (;;) {
        if (!waitFor(POLLIN))
            return result;
        ssize_t n;
        if (expected < 0)
            n = ::recv(ours.fd, head + headRead, size_t(4 - headRead), 0);
        else
            n = ::recv(ours.fd, buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            n = 0; // a reset reads as the end
        }
        if (n == 0)
            break;
        if (expected < 0) {
            headRead += n;
            if (headRead == 4) {
                expected = qint64(quint8(head[0])) | qint64(quint8(head[1])) << 8 |
                           qint64(quint8(head[2])) << 16 | qint64(quint8(head[3])) << 24;
                if (expected > limits.maxReplyBytes) {
                    result.outcome = Outcome::BadReply;
                    return result;
                }
                result.reply.reserve(qsizetype(expected));
            }
            continue;
        }
        if (result.reply.size() + n > expected) {
            result.outcome = Outcome::BadReply; // more than it announced
            return result;
        }
        result.reply.append(buffer, n);
    }
    child.finish(QDeadlineTimer(kExitGraceMs));
    classify(child, result, expected >= 0 && result.reply.size() == expected);
    return result;
}

QString DecoderProcess::Describe(const Result& result, const QString& reader, int timeoutMs)
{
    switch (result.outcome) {
    case Outcome::Replied: return {};
    case Outcome::NotInstalled: return QStringLiteral("%1 (%2) is not installed").arg(reader, result.program);
    case Outcome::NotStarted: return QStringLiteral("%1 could not be started").arg(reader);
    case Outcome::Stopped: return QStringLiteral("%1 was stopped").arg(reader);
    case Outcome::TimedOut:
        return QStringLiteral("%1 did not finish within %2 ms").arg(reader).arg(timeoutMs);
    case Outcome::Crashed:
        if (result.signal == SIGXCPU)
            return QStringLiteral("%1 used up its processor time").arg(reader);
        if (result.signal == SIGKILL)
            return QStringLiteral("%1 was killed").arg(reader);
        return QStringLiteral("%1 crashed on the file (signal %2)").arg(reader).arg(result.signal);
    case Outcome::Failed:
        if (result.exitCode == kExitOutOfMemory)
            return QStringLiteral("%1 ran out of the memory it may use").arg(reader);
        if (result.exitCode == 127) // the loader could not start it
            return QStringLiteral("%1 could not be started").arg(reader);
        return QStringLiteral("%1 failed (exit code %2)").arg(reader).arg(result.exitCode);
    case Outcome::BadReply: return QStringLiteral("%1 gave a malformed answer").arg(reader);
    }
    return {};
}

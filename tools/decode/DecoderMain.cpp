// The decoder processes (korvelantis-decode-wmf, korvelantis-decode-xls): each runs one
// third-party decoder of untrusted files for the program, in a process the program has limited
// (address space, processor time, no core file) and kills at its deadline or when it stops.
// One program for each decoder, so that each loads only its own library.
//
//   korvelantis-decode-<decoder> <caller's process id>
//
// Reads one request frame from descriptor 3 and answers one reply frame there (a frame is a
// u32 length, little endian, then that many bytes), then exits. It ends with its caller: the
// kernel kills it when the thread that started it ends, and it exits at once when that caller
// is already gone.
#include "DecoderMain.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kChannel = 3;
// The largest request: a metafile of the largest size a caller may allow, with its head.
constexpr uint64_t kMaxRequest = (uint64_t(256) << 20) + 64;

enum Exit
{
    kDone = 0,
    kUsage = 2,
    kOrphan = 3,
    kNoRequest = 4,
    kNoReply = 5,
    kNoMemory = 6, // DecoderProcess::kExitOutOfMemory
};

bool readAll(char* to, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::read(kChannel, to, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        to += r;
        n -= size_t(r);
    }
    return true;
}

bool writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t r = ::send(kChannel, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        bytes.remove_prefix(size_t(r));
    }
    return true;
}

bool readRequest(std::string& request)
{
    char head[4];
    if (!readAll(head, sizeof head))
        return false;
    uint64_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= uint64_t(uint8_t(head[i])) << (8 * i);
    if (length > kMaxRequest)
        return false;
    request.resize(size_t(length));
    return readAll(request.data(), request.size());
}

bool writeReply(const std::vector<std::string>& pieces)
{
    uint64_t length = 0;
    for (const std::string& piece : pieces)
        length += piece.size();
    if (length > UINT32_MAX)
        return false;
    char head[4];
    for (int i = 0; i < 4; ++i)
        head[i] = char((length >> (8 * i)) & 0xFF);
    if (!writeAll(std::string_view(head, sizeof head)))
        return false;
    for (const std::string& piece : pieces)
        if (!writeAll(piece))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Dies with the caller's thread; a caller already gone leaves this process to init.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 2)
        return kUsage;
    char* end = nullptr;
    const long parent = std::strtol(argv[1], &end, 10);
    if (!end || *end || parent <= 0)
        return kUsage;
    if (::getppid() != pid_t(parent))
        return kOrphan;

    try {
        std::string request;
        if (!readRequest(request))
            return kNoRequest;
        return writeReply(Serve(request)) ? kDone : kNoReply;
    } catch (const std::bad_alloc&) {
        // Over the address-space limit in our own code: the caller reads the exit code.
        return kNoMemory;
    }
}

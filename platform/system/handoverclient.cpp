/*
 * Finds a running instance's socket, connects to it and delivers one record.
 * ConnectToRunningInstance takes the paths from CandidateSockets and tries each with TryConnect;
 * the descriptor it returns goes to SendAndWait, which sends, waits for the answer byte and closes
 * it whatever the outcome. The socket file names are the only register of instances, so the
 * process id in a name decides both whether and when that socket is tried.
 */
#include "platform/system/handoverclient.h"

#include "platform/system/instancefolder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <thread>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace HandOver {

namespace {
void putLE32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}
} // namespace

std::string WireHeader(uint32_t dwData, int32_t cbData)
{
    std::string out;
    out.reserve(kHeaderSize);
    putLE32(out, dwData);
    putLE32(out, uint32_t(cbData));
    return out;
}

std::string WireRecord(uint32_t dwData, std::string_view utf8)
{
    // The length is given explicitly because a view built from "\0" alone would be empty, and the
    // receiver rejects a cbData of 0.
    const std::string_view bytes = utf8.empty() ? std::string_view("\0", 1) : utf8;
    return WireHeader(dwData, int32_t(bytes.size())) + std::string(bytes);
}

std::vector<std::string> CandidateSockets(const std::string& prefix)
{
    const auto folder = InstanceFolder::Path();
    if (!folder)
        return {};
    DIR* dir = ::opendir(folder->c_str());
    if (!dir)
        return {};
    std::vector<std::pair<long long, std::string>> found;
    const std::string stem = prefix + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        // Only directories are ruled out by type, since some file systems report DT_UNKNOWN for
        // every entry.
        if (entry->d_type == DT_DIR || name.size() <= stem.size() || name.substr(0, stem.size()) != stem)
            continue;
        const std::string_view digits = name.substr(stem.size());
        long long pid = 0;
        const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The whole remainder must be a number, so "<prefix>.12x" is skipped. Skipping the own id
        // keeps a process from handing its command line to itself.
        if (err != std::errc() || end != digits.data() + digits.size() || pid == ::getpid())
            continue;
        found.emplace_back(pid, *folder + "/" + std::string(name));
    }
    ::closedir(dir);
    // The pairs sort by numeric id first, so 999 comes before 1000, which sorting the paths as
    // text would reverse.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found)
        paths.push_back(std::move(f.second));
    return paths;
}

int TryConnect(const std::string& path)
{
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // A path of exactly the array's size is refused too, which leaves room for the terminating NUL
    // that the zeroed addr supplies.
    if (path.size() >= sizeof(addr.sun_path))
        return -1;
    std::memcpy(addr.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0)
        return fd;
    // Saved at once because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    // Nobody listens there any more: the instance died without cleaning up.
    if (err == ECONNREFUSED)
        ::unlink(path.c_str());
    return -1;
}

int ConnectToRunningInstance(const std::string& prefix, int waitMs, const std::function<bool()>& starting)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        for (const std::string& path : CandidateSockets(prefix)) {
            const int fd = TryConnect(path);
            if (fd >= 0)
                return fd;
        }
        // Tested after a full pass, so the sockets are searched at least once even with waitMs 0.
        // Without a starting callback there is just that one pass.
        if (!starting || Clock::now() >= deadline || !starting())
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool SendAndWait(int fd, const std::string& wire, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers sending and waiting together, so a slow send shortens the time left for
    // the answer.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto remaining = [&]() {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Clamped because poll takes a negative time-out as waiting for ever.
        return int(std::max<long long>(0, left));
    };
    size_t sent = 0;
    bool ok = true;
    while (ok && sent < wire.size()) {
        // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that would end the
        // process; MSG_DONTWAIT leaves the waiting to poll, which knows the deadline.
        const ssize_t n = ::send(fd, wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd pfd {fd, POLLOUT, 0};
            ok = ::poll(&pfd, 1, remaining()) > 0;
            continue;
        }
        ok = false;
    }
    bool answered = false;
    while (ok) {
        pollfd pfd {fd, POLLIN, 0};
        const int r = ::poll(&pfd, 1, remaining());
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        char ack = 0;
        const ssize_t n = ::recv(fd, &ack, 1, 0);
        // A return of 0 means the peer closed without answering, which counts as failure. The
        // byte's value is not looked at.
        answered = n == 1;
        break;
    }
    ::close(fd);
    return answered;
}

} // namespace HandOver

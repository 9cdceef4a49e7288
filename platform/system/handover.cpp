#include "platform/system/handover.h"

#include "platform/system/instancefolder.h"

#include <QDir>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace HandOver {

namespace {
void putLE32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}
uint32_t getLE32(const char* p)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(p[i])) << (8 * i);
    return v;
}
} // namespace

QByteArray EncodeHeader(uint32_t dwData, int32_t cbData)
{
    QByteArray out;
    out.reserve(kHeaderSize);
    putLE32(out, dwData);
    putLE32(out, uint32_t(cbData));
    return out;
}

QByteArray EncodeRecord(uint32_t dwData, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        bytes = QByteArray(1, '\0');
    return EncodeHeader(dwData, int32_t(bytes.size())) + bytes;
}

QString TextOfRecord(const Record& record)
{
    // A leading U+FEFF is part of the text, not a byte order mark.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(record.data);
    if (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

RecordDecoder::State RecordDecoder::Feed(const QByteArray& bytes)
{
    if (m_state != State::NeedMore)
        return m_state;
    m_buffer.append(bytes);
    if (m_buffer.size() < kHeaderSize)
        return m_state;
    m_record.dwData = getLE32(m_buffer.constData());
    m_record.cbData = int32_t(getLE32(m_buffer.constData() + 4));
    if (m_record.cbData <= 0 || m_record.cbData > kMaxData) {
        m_buffer.clear();
        return m_state = State::Malformed;
    }
    if (m_buffer.size() - kHeaderSize < m_record.cbData)
        return m_state;
    m_record.data = m_buffer.mid(kHeaderSize, m_record.cbData);
    m_buffer.clear();
    return m_state = State::Complete;
}

QList<QString> CandidateSockets(const QString& prefix)
{
    const auto folder = InstanceFolder::Path();
    if (!folder)
        return {};
    QList<std::pair<qint64, QString>> found;
    const QString stem = prefix + ".";
    const QStringList names = QDir(*folder).entryList({stem + "*"}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.mid(stem.size()).toLongLong(&ok);
        if (!ok || pid == ::getpid())
            continue;
        found.append({pid, *folder + "/" + name});
    }
    std::sort(found.begin(), found.end());
    QList<QString> paths;
    for (const auto& f : found)
        paths.append(f.second);
    return paths;
}

int TryConnect(const QString& path)
{
    const QByteArray p = path.toLocal8Bit();
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (size_t(p.size()) >= sizeof(addr.sun_path))
        return -1;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0)
        return fd;
    const int err = errno;
    ::close(fd);
    // Nobody listens there any more: the instance died without cleaning up.
    if (err == ECONNREFUSED)
        ::unlink(p.constData());
    return -1;
}

int ConnectToRunningInstance(const QString& prefix, int waitMs, const std::function<bool()>& starting)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        for (const QString& path : CandidateSockets(prefix)) {
            const int fd = TryConnect(path);
            if (fd >= 0)
                return fd;
        }
        if (!starting || Clock::now() >= deadline || !starting())
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool SendAndWait(int fd, const QByteArray& wire, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto remaining = [&]() {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return int(std::max<long long>(0, left));
    };
    qsizetype sent = 0;
    bool ok = true;
    while (ok && sent < wire.size()) {
        const ssize_t n = ::send(fd, wire.constData() + sent, size_t(wire.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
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
        answered = n == 1;
        break;
    }
    ::close(fd);
    return answered;
}

} // namespace HandOver

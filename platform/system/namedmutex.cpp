/*
 * The open descriptor in m_fd is the lock: Acquire opens and flocks it, Release closes it, and
 * Detach and Adopt pass it on without unlocking.
 */
#include "platform/system/namedmutex.h"

#include "platform/system/instancefolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

NamedMutex::~NamedMutex() { Release(); }

NamedMutex::Result NamedMutex::Acquire(const std::string& name)
{
    // A lock already held goes first, so a failed Acquire leaves nothing held.
    Release();
    const auto folder = InstanceFolder::Path();
    if (!folder)
        return Result::Failed;
    const std::string path = *folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? Result::AlreadyHeld : Result::Failed;
    }
    m_fd = fd;
    return Result::Acquired;
}

void NamedMutex::Release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

int NamedMutex::Detach()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void NamedMutex::Adopt(int fd)
{
    Release();
    m_fd = fd < 0 ? -1 : fd;
}

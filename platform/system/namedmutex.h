#pragma once
// A named, process-wide lock: an exclusive flock on a file in the instance
// folder. The kernel drops it when the holder dies, so a killed instance never
// leaves a stale lock behind. Plain POSIX, no Qt (the launcher takes it).
#include <string>

class NamedMutex
{
public:
    enum class Result { Acquired, AlreadyHeld, Failed };

    NamedMutex() = default;
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Tries to take the lock of that name without waiting.
    Result Acquire(const std::string& name);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // Gives up the held lock's descriptor without unlocking (-1 when none): the
    // lock stays taken for as long as that descriptor is open.
    int Detach();
    // Holds the lock behind a descriptor from Detach (-1: nothing held).
    void Adopt(int fd);

private:
    int m_fd = -1;
};

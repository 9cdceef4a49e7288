#include "core/instancestart.h"

#include "platform/system/handover.h"
#include "platform/system/namedmutex.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

namespace InstanceStart {

intptr_t InstanceMutex = 0;
intptr_t RunningInstanceWindow = 0;

namespace {
NamedMutex& instanceLock()
{
    static NamedMutex lock;
    return lock;
}
} // namespace

bool TakeInstanceLock(const QString& mutexName)
{
    const NamedMutex::Result r = instanceLock().Acquire(mutexName);
    if (r == NamedMutex::Result::AlreadyHeld) {
        InstanceMutex = 0;
        return false;
    }
    InstanceMutex = instanceLock().IsHeld() ? 1 : 0;
    return true;
}

void ReleaseInstanceLock()
{
    if (InstanceMutex != 0) {
        instanceLock().Release();
        InstanceMutex = 0;
    }
}

int DetachInstanceLock()
{
    InstanceMutex = 0;
    return instanceLock().Detach();
}

void AdoptInstanceLock(int fd)
{
    instanceLock().Adopt(fd);
    InstanceMutex = instanceLock().IsHeld() ? 1 : 0;
}

void FindRunningInstance()
{
    // Waits while the instance that holds the lock is still starting; should the
    // lock come free meanwhile, this start has taken it (InstanceMutex is set).
    const int fd = HandOver::ConnectToRunningInstance(kWindowProperty, HandOver::kReadyTimeoutMs,
                                                      [] { return !TakeInstanceLock(kMutexName); });
    // Stored one above the descriptor so that 0 keeps meaning "not found".
    RunningInstanceWindow = fd < 0 ? 0 : intptr_t(fd) + 1;
}

void SendCommandLine(intptr_t window, const QString& text, int32_t length)
{
    if (window <= 0)
        return;
    // dwData is the caller's length in characters.
    HandOver::SendAndWait(int(window - 1), HandOver::EncodeRecord(uint32_t(length), text));
}

QString CommandLine(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString StripCommandQuotes(const QString& text)
{
    if (!text.startsWith(QLatin1Char('"')))
        return text;
    if (text.size() < 2)
        return QString();
    return text.mid(1, text.size() - 2);
}

QString AbsoluteCommandTarget(const QString& text, const QString& workingDir)
{
    if (text.isEmpty())
        return text;
    const QUrl url(text);
    // A query or a fragment belongs to the page; a path would lose it.
    if (url.isLocalFile() && !url.hasQuery() && !url.hasFragment())
        return url.toLocalFile();
    // Only an existing file or folder is a path; "example.com" stays an address.
    if (QDir::isRelativePath(text) && url.scheme().isEmpty()) {
        const QFileInfo fi(QDir(workingDir), text);
        if (fi.exists())
            return fi.absoluteFilePath();
    }
    return text;
}

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<int> HandOverIfRunning(int argc, char** argv)
{
    if (TakeInstanceLock(kMutexName))
        return std::nullopt;
    // A later start: no application object, no window, no engine.
    const QString command =
        AbsoluteCommandTarget(StripCommandQuotes(CommandLine(Arguments(argc, argv))), QDir::currentPath());
    FindRunningInstance();
    if (RunningInstanceWindow != 0) {
        SendCommandLine(RunningInstanceWindow, command, int32_t(command.size()));
        return 0;
    }
    if (InstanceMutex == 0) {
        // The address itself is not repeated: it may carry a password.
        std::fputs("tesvaran: the running instance did not become ready; the command line was not handed over\n",
                   stderr);
        return 1;
    }
    // The instance that was starting ended before it was ready: this start is
    // the first instance now.
    return std::nullopt;
}

} // namespace InstanceStart

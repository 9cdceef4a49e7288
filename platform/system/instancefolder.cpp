#include "platform/system/instancefolder.h"

#include <QByteArray>
#include <QDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace InstanceFolder {
namespace {
bool ensurePrivateDir(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}
} // namespace

std::optional<QString> Path()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        struct stat st {};
        if (::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            const QByteArray p = runtime + "/Tesvaran";
            if (ensurePrivateDir(p))
                return QString::fromLocal8Bit(p);
        }
    }
    const QByteArray p = QDir::tempPath().toLocal8Bit() + "/Tesvaran-" + QByteArray::number(::getuid());
    if (ensurePrivateDir(p))
        return QString::fromLocal8Bit(p);
    return std::nullopt;
}
} // namespace InstanceFolder

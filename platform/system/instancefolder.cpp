/*
 * Tries the runtime directory first and the temporary directory second, handing back a path only
 * once ensurePrivateDir has created or checked the folder on disk; nothing is cached, so each call
 * repeats the checks.
 */
#include "platform/system/instancefolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace InstanceFolder {
namespace {
bool ensurePrivateDir(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat does not follow links, so a symlink under this name fails the S_ISDIR test even when
    // it points to a directory.
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string tempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = tmp && *tmp ? tmp : "/tmp";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

std::optional<std::string> Path()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
            const std::string p = std::string(runtime) + "/Tesvaran";
            if (ensurePrivateDir(p))
                return p;
        }
    }
    // Also reached when the runtime directory exists but its subfolder was refused.
    const std::string p = tempFolder() + "/Tesvaran-" + std::to_string(::getuid());
    if (ensurePrivateDir(p))
        return p;
    return std::nullopt;
}
} // namespace InstanceFolder

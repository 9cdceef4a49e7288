#pragma once
// The private folder that holds the single-instance lock and the hand-over
// sockets: $XDG_RUNTIME_DIR/Tesvaran, or a folder named by the user id in the
// temporary directory ($TMPDIR, else /tmp) when there is no runtime dir. Always
// 0700 and owned by us; a folder that another user owns (or a symlink) is
// refused.
//
// Plain POSIX, no Qt: a later start's launcher finds the running instance here
// before it would load any library it does not need.
#include <optional>
#include <string>

namespace InstanceFolder {
// The folder's path in the file system's bytes.
std::optional<std::string> Path();
}

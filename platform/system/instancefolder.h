#pragma once
// The private folder that holds the single-instance lock and the hand-over
// sockets: $XDG_RUNTIME_DIR/Tesvaran, or a folder named by the user id in the
// temporary directory when there is no runtime dir. Always 0700 and owned by us;
// a folder that another user owns (or a symlink) is refused.
#include <QString>
#include <optional>

namespace InstanceFolder {
std::optional<QString> Path();
}

#pragma once
// The user's special folders, by their folder numbers.
#include <QString>

namespace ShellFolders {

// The user's Favorites folder.
constexpr int CSIDL_FAVORITES = 6;

// The folder's path without a trailing separator, or "" for a number this
// system has no folder for or a folder that cannot be made. Favorites is the
// program folder's "Favorites", created with an empty "Links" on first use.
QString path(int csidl);

} // namespace ShellFolders

#include "platform/system/shellfolders.h"

#include "platform/system/userfiles.h"

#include <QDir>
#include <QFileInfo>

namespace ShellFolders {

QString path(int csidl)
{
    if (csidl != CSIDL_FAVORITES)
        return QString();
    const QString favorites = UserFiles::FavoritesFolder();
    if (QFileInfo(favorites).isDir())
        return favorites;
    // Only a folder that is not there yet gets its Links: one the user emptied stays so.
    if (!QDir().mkpath(favorites + "/Links"))
        return QFileInfo(favorites).isDir() ? favorites : QString();
    return favorites;
}

} // namespace ShellFolders

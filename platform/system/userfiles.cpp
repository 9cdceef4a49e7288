/*
 * Builds each path afresh by joining a fixed name to AppPath(), without touching the disk or
 * checking that anything exists there. Only the favorites cache has a computed name, taken from
 * the running executable.
 */
#include "platform/system/userfiles.h"

#include "platform/system/apppath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace UserFiles {

namespace {
QString InAppPath(const QString& name) { return AppPath() + "/" + name; }
} // namespace

QString BlacklistFile() { return InAppPath(QStringLiteral("blacklist.qvr")); }
QString NotesFile() { return InAppPath(QStringLiteral("notes.qvr")); }
QString BarLayoutFile() { return InAppPath(QStringLiteral("layout.xml")); }
QString FormProfileFile() { return InAppPath(QStringLiteral("form.bin")); }
QString HistoryDatabase() { return InAppPath(QStringLiteral("history.sqlite")); }
QString FavoritesFolder() { return InAppPath(QStringLiteral("Favorites")); }
QString SkinsFolder() { return InAppPath(QStringLiteral("skins")); }

QString FavoritesCacheFile()
{
    // Before a QCoreApplication exists its file path is not known; the process's
    // own link names the same executable.
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                     : QFile::symLinkTarget("/proc/self/exe");
    // completeBaseName drops only the last extension: an executable "app.bin" gives "app.ini", and
    // "app.1.bin" gives "app.1.ini".
    return InAppPath(QFileInfo(exe).completeBaseName() + ".ini");
}

} // namespace UserFiles

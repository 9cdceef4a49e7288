/*
 * Locates the user's data folder and the shipped assets, copies missing assets from the latter
 * into the former, and sets process-wide Qt attributes and environment. The two folder lookups
 * also work before a QCoreApplication exists, and SeedSharedAssets builds on both.
 */
#include "platform/system/apppath.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {
constexpr QFileDevice::Permissions kPrivateDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString dataHome()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    if (!xdg.isEmpty())
        return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + "/.local/share";
}
} // namespace

QString AppPath()
{
    // Not QStandardPaths: it depends on the application name being set, and the
    // later start asks for paths before any QCoreApplication exists.
    const QString path = dataHome() + "/Tesvaran";
    QDir dir(path);
    // The mode is set only on creation, so a folder that already exists keeps the permissions it
    // has.
    if (!dir.exists()) {
        QDir().mkpath(path);
        QFile::setPermissions(path, kPrivateDir);
    }
    return path;
}

namespace AppPaths {

void SetApplicationIdentity()
{
    QCoreApplication::setApplicationName("Tesvaran");
    QCoreApplication::setOrganizationName("Tesvaran");
    QCoreApplication::setApplicationVersion(TESVARAN_VERSION_STRING);
}

void PrepareApplicationAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void PrepareEngineEnvironment()
{
    // A non-empty value already in the environment is left alone, even for root.
    if (geteuid() == 0 && qgetenv("QTWEBENGINE_DISABLE_SANDBOX").isEmpty())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QString SharedAssetDir()
{
    // applicationDirPath needs an application object; without one the executable is found through
    // its /proc link.
    const QString exeDir = QCoreApplication::instance()
                               ? QCoreApplication::applicationDirPath()
                               : QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath();
    // Relative to the executable, so a program in /opt/x/bin looks in /opt/x/share/tesvaran and a
    // moved install tree still works.
    const QString installed = QDir::cleanPath(exeDir + "/../share/tesvaran");
    if (QFileInfo(installed).isDir())
        return installed;
    // A program run from the build folder passes over an installed copy and uses the source tree's
    // assets.
    if (QFileInfo(QStringLiteral(TESVARAN_INSTALL_DATADIR)).isDir()
        && !exeDir.startsWith(QStringLiteral(TESVARAN_BUILD_DIR)))
        return QStringLiteral(TESVARAN_INSTALL_DATADIR);
    return QStringLiteral(TESVARAN_SOURCE_DIR) + "/resources/assets";
}

int SeedSharedAssets()
{
    const QString from = SharedAssetDir();
    const QString to = AppPath();
    int copied = 0;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        // The subfolder is carried over: a/b.png under the asset folder becomes a/b.png under
        // AppPath().
        const QString dst = to + "/" + rel;
        // An asset the user deleted counts as missing and comes back on the next call.
        if (QFileInfo::exists(dst))
            continue;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // A failed copy is left out of the count and does not stop the remaining files.
        if (QFile::copy(src, dst)) {
            // Shipped files are read-only; the user's copies are theirs to change.
            QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner);
            ++copied;
        }
    }
    return copied;
}

} // namespace AppPaths

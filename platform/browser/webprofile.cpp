#include "platform/browser/webprofile.h"

#include "platform/browser/downloads.h"

#include "platform/system/apppath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr QFileDevice::Permissions kPrivateDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString cacheHome()
{
    const QByteArray xdg = qgetenv("XDG_CACHE_HOME");
    return xdg.isEmpty() ? QDir::homePath() + "/.cache" : QString::fromLocal8Bit(xdg);
}

bool makePrivateDir(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path, kPrivateDir);
    return true;
}

// An exclusive lock on path, or -1 when another process holds it (or the file
// cannot be made). Close-on-exec, so the engine's helper processes never
// inherit it.
int takeLock(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int readMarker(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const int bits = f.read(32).trimmed().toInt(&ok);
    return ok ? bits & (WebProfile::CleanCache | WebProfile::CleanCookies | WebProfile::CleanVisitedLinks) : 0;
}

bool removeIfPresent(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

// Deletes what a marker asks for; the marker stays when something could not be
// deleted, so the next start tries again.
void honourMarker(const WebProfile::Paths& paths)
{
    const QString marker = WebProfile::MarkerPath(paths);
    const int bits = readMarker(marker);
    if (!QFileInfo::exists(marker))
        return;
    bool done = true;
    if (bits & WebProfile::CleanCookies) {
        done &= removeIfPresent(paths.storage + "/Cookies");
        done &= removeIfPresent(paths.storage + "/Cookies-journal");
    }
    if (bits & WebProfile::CleanVisitedLinks)
        done &= removeIfPresent(paths.storage + "/Visited Links");
    if ((bits & WebProfile::CleanCache) && !paths.cache.isEmpty() && QDir(paths.cache).exists()
        && QDir(paths.cache).canonicalPath() != QDir::rootPath())
        done &= QDir(paths.cache).removeRecursively();
    if (done)
        QFile::remove(marker);
}

void applyProfileSettings(QWebEngineProfile* profile)
{
    // Script windows must reach the popup killer: with this off the engine
    // itself drops every window a script opens without a user gesture.
    profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    // A page's own save (Save As) goes to the file the user chose. Any other
    // download is saved only where the user says (Downloads): one left
    // unanswered is cancelled, so no page writes files on its own.
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, [](QWebEngineDownloadRequest* request) {
        if (request->isSavePageDownload())
            request->accept();
        else
            Downloads::Start(request);
    });
}
} // namespace

WebProfile::Paths WebProfile::DefaultPaths()
{
    return {AppPath() + "/QtWebEngine/" + kName, cacheHome() + "/Tesvaran/QtWebEngine/" + kName};
}

QString WebProfile::MarkerPath(const Paths& paths) { return paths.storage + "/tesvaran-clean-pending"; }

QString WebProfile::LockPath(const Paths& paths) { return paths.storage + "/tesvaran-profile.lock"; }

QWebEngineProfile* WebProfile::Shared()
{
    static QWebEngineProfile* profile = Open(kName, DefaultPaths(), QCoreApplication::instance());
    return profile;
}

QWebEngineProfile* WebProfile::Open(const QString& name, const Paths& paths, QObject* parent)
{
    const int fd = makePrivateDir(paths.storage) ? takeLock(LockPath(paths)) : -1;
    QWebEngineProfile* profile = nullptr;
    if (fd >= 0) {
        // Before the engine sees the folder: nothing of it is open yet.
        honourMarker(paths);
        makePrivateDir(paths.cache);
        profile = new QWebEngineProfile(name, parent);
        profile->setPersistentStoragePath(paths.storage);
        profile->setCachePath(paths.cache);
        QObject::connect(profile, &QObject::destroyed, [fd]() { ::close(fd); });
    } else {
        profile = new QWebEngineProfile(parent);
    }
    applyProfileSettings(profile);
    return profile;
}

bool WebProfile::ScheduleCleaning(const Paths& paths, int bits)
{
    bits &= CleanCache | CleanCookies | CleanVisitedLinks;
    if (bits == 0)
        return true;
    if (!makePrivateDir(paths.storage))
        return false;
    const QString marker = MarkerPath(paths);
    bits |= readMarker(marker);
    QSaveFile f(marker);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(kPrivateFile);
    f.write(QByteArray::number(bits) + "\n");
    return f.commit();
}

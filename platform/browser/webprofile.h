#pragma once
// The web-engine profile every page of the program shares.
//
// The engine's default profile keeps nothing on disk, so the program uses one
// named, on-disk profile "Tesvaran": storage (cookies, visited links, local
// storage) in AppPath()/QtWebEngine/Tesvaran, the HTTP cache in
// $XDG_CACHE_HOME/Tesvaran/QtWebEngine/Tesvaran.
//
// Two processes must never open the same storage: the engine's databases are
// not made for it. The profile that opens it takes an exclusive flock on a file
// in the storage folder and keeps it as long as the profile lives; a second
// instance (one started while the first hides in the notification area) finds
// it taken and gets an off-the-record profile instead.
//
// A cleaning at exit cannot wait for the engine to finish writing, so it leaves
// a marker in the storage folder; the next process that takes the lock deletes
// the files the marker names (cookies, cache, visited links) before the engine
// opens them, then removes the marker.
#include <QString>

class QObject;
class QWebEngineProfile;

class WebProfile
{
public:
    static constexpr const char* kName = "Tesvaran";

    // Bits of a cleaning marker (the same bits the history cleaner takes).
    enum CleanBits : int { CleanCache = 1, CleanCookies = 2, CleanVisitedLinks = 4 };

    struct Paths {
        QString storage;
        QString cache;
    };

    // The folders of the shared profile.
    static Paths DefaultPaths();

    // The process's profile, made on first use (owned by the application):
    // on disk when its storage lock could be taken, otherwise off the record.
    static QWebEngineProfile* Shared();

    // Opens a profile over paths as Shared() does (lock, marker, settings),
    // owned by parent. The lock goes with the profile.
    static QWebEngineProfile* Open(const QString& name, const Paths& paths, QObject* parent);

    // Leaves (or widens) the marker asking the next opener of paths to delete
    // the files of those bits. False when it cannot be written.
    static bool ScheduleCleaning(const Paths& paths, int bits);

    // The marker's file name inside the storage folder.
    static QString MarkerPath(const Paths& paths);
    // The lock file's name inside the storage folder.
    static QString LockPath(const Paths& paths);
};

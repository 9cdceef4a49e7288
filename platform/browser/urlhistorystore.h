#pragma once
// The visited-address history: one SQLite database, AppPath()/history.sqlite
// (0600), one row per address with its last title and the time of its last
// completed visit. The browser control records into it; the page helper's
// history reader reads snapshots of it.
//
// Addresses are stored without user-info (no "user:password@"). Every
// statement binds its values; nothing from outside becomes SQL text.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class UrlHistoryStore
{
public:
    struct Entry {
        QString title;
        QString url;
        QDateTime visited;
        double ageDays = 0;
    };

    // Snapshots hold at most this many entries (the reader's index is 16-bit).
    static constexpr int kMaxSnapshot = 32767;

    static QString FilePath();

    // Whether an address of this kind is recorded at all (http, https, file).
    static bool IsRecordable(const QUrl& url);

    // Records a completed visit (newest time, this title); written to the file
    // together with the others of the same second, before any read. False when
    // nothing was recorded: not recordable, recording stopped, or the store
    // cannot be opened.
    static bool Record(const QUrl& url, const QString& title, const QDateTime& when = QDateTime::currentDateTimeUtc());
    // The title of an address already recorded follows the page's title.
    static bool UpdateTitle(const QUrl& url, const QString& title);

    // Newest first, at most max entries (1..kMaxSnapshot); age against now.
    // std::nullopt when the store cannot be read.
    static std::optional<QList<Entry>> Snapshot(int max = kMaxSnapshot,
                                                const QDateTime& now = QDateTime::currentDateTimeUtc());

    // Deletes every entry (their bytes are overwritten, not left in free pages).
    static bool Clear();

    // Once an exit cleaning of the history has run, nothing more is recorded in
    // this process; StartRecording undoes it (tests).
    static void StopRecording();
    static void StartRecording();
    static bool IsRecording();

    // Starts opening the database on a thread of its own, so that the first
    // use on this thread does not wait for the file (made and synced on a
    // first run) while the start has other work; the first use then takes the
    // connection over. Nothing when it is open or opening already.
    static void OpenAhead();
    // Closes the database; the next call opens it again.
    static void Close();

    // The address as stored: user-info removed.
    static QString StoredAddress(const QUrl& url);
};

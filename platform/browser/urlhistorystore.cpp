#include "platform/browser/urlhistorystore.h"

#include "platform/system/userfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <future>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// The one wrapper over the SQLite C API: a connection and its prepared
// statements, each released by its owner. Statements take their values only
// through bind().
class Sqlite
{
public:
    class Statement
    {
    public:
        explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
        ~Statement() { sqlite3_finalize(m_stmt); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement(Statement&& other) noexcept : m_stmt(other.m_stmt) { other.m_stmt = nullptr; }

        bool bind(int index, const QString& text)
        {
            const QByteArray utf8 = text.toUtf8();
            return sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        }
        bool bind(int index, qint64 value) { return sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK; }
        // SQLITE_ROW, SQLITE_DONE or an error code.
        int step() { return sqlite3_step(m_stmt); }
        bool run() { return step() == SQLITE_DONE; }
        // Ready to run again with new values.
        void reset()
        {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
        QString text(int column) const
        {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
            return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)) : QString();
        }
        qint64 int64(int column) const { return sqlite3_column_int64(m_stmt, column); }

    private:
        sqlite3_stmt* m_stmt;
    };

    ~Sqlite() { sqlite3_close(m_db); }

    static std::unique_ptr<Sqlite> open(const QString& path)
    {
        // The file is made private before SQLite writes anything into it; its
        // journal files take the database's mode.
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return nullptr;
        ::fchmod(fd, 0600);
        ::close(fd);
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
        std::unique_ptr<Sqlite> conn(new Sqlite(db));
        if (rc != SQLITE_OK)
            return nullptr;
        sqlite3_busy_timeout(db, 2000);
        if (!conn->exec("PRAGMA secure_delete = ON")
            || !conn->exec("CREATE TABLE IF NOT EXISTS visits("
                           "url TEXT PRIMARY KEY NOT NULL, title TEXT NOT NULL DEFAULT '', visited INTEGER NOT NULL)")
            || !conn->exec("CREATE INDEX IF NOT EXISTS visits_by_time ON visits(visited DESC)"))
            return nullptr;
        return conn;
    }

    // Fixed statements only.
    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    std::optional<Statement> prepare(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return std::nullopt;
        }
        return std::optional<Statement>(std::in_place, stmt);
    }

private:
    explicit Sqlite(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
};

std::unique_ptr<Sqlite>& connection()
{
    static std::unique_ptr<Sqlite> conn;
    return conn;
}

// A connection being opened on a thread of its own (OpenAhead).
std::future<std::unique_ptr<Sqlite>>& opening()
{
    static std::future<std::unique_ptr<Sqlite>> f;
    return f;
}

Sqlite* db()
{
    auto& conn = connection();
    // The thread has no other use of the connection: from here on it is this
    // thread's alone.
    if (!conn && opening().valid())
        conn = opening().get();
    if (!conn)
        conn = Sqlite::open(UrlHistoryStore::FilePath());
    return conn.get();
}

bool& recording()
{
    static bool on = true;
    return on;
}

// Every statement outside a transaction is a journal file and its syncs on the
// GUI thread: a page that renames itself many times a second, or fifty saved
// pages completing in one restore, would each pay them. Visits and title
// updates therefore wait here briefly and are written together in one
// transaction, at most once a second; every read, Clear, StopRecording and
// Close writes them first, so no caller sees the difference.
constexpr int kWriteDelayMs = 1000;

struct Visit {
    QString url;
    QString title;
    qint64 visitedMs = 0;
};

struct PendingWrites {
    // In the order recorded (the order the rows get, which ties in time
    // keep), the newest visit of an address in the place of its first.
    QList<Visit> visits;
    QHash<QString, qsizetype> visitAt;
    // Applied after the visits, the newest per address.
    QHash<QString, QString> titles;
    bool scheduled = false;

    bool isEmpty() const { return visits.isEmpty() && titles.isEmpty(); }
};

PendingWrites& pending()
{
    static PendingWrites writes;
    return writes;
}

bool writePending()
{
    PendingWrites& p = pending();
    p.scheduled = false;
    if (p.isEmpty())
        return true;
    const QList<Visit> visits = std::exchange(p.visits, {});
    const QHash<QString, QString> titles = std::exchange(p.titles, {});
    p.visitAt.clear();
    Sqlite* d = db();
    if (!d)
        return false;
    const bool inTransaction = d->exec("BEGIN");
    bool ok = true;
    if (!visits.isEmpty()) {
        auto stmt = d->prepare("INSERT INTO visits(url, title, visited) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(url) DO UPDATE SET title = excluded.title, visited = excluded.visited");
        ok = bool(stmt);
        for (const Visit& v : visits) {
            if (!stmt)
                break;
            ok = stmt->bind(1, v.url) && stmt->bind(2, v.title) && stmt->bind(3, v.visitedMs) && stmt->run() && ok;
            stmt->reset();
        }
    }
    if (!titles.isEmpty()) {
        auto stmt = d->prepare("UPDATE visits SET title = ?1 WHERE url = ?2");
        ok = bool(stmt) && ok;
        for (auto it = titles.cbegin(); stmt && it != titles.cend(); ++it) {
            ok = stmt->bind(1, it.value()) && stmt->bind(2, it.key()) && stmt->run() && ok;
            stmt->reset();
        }
    }
    if (inTransaction)
        ok = d->exec("COMMIT") && ok;
    return ok;
}

void scheduleWrite()
{
    PendingWrites& p = pending();
    if (p.scheduled)
        return;
    auto* app = QCoreApplication::instance();
    if (!app) {
        writePending();
        return;
    }
    static const bool atExit = [] {
        qAddPostRoutine([] { writePending(); });
        return true;
    }();
    (void)atExit;
    p.scheduled = true;
    QTimer::singleShot(kWriteDelayMs, app, [] { writePending(); });
}

void dropPending()
{
    PendingWrites& p = pending();
    p.visits.clear();
    p.visitAt.clear();
    p.titles.clear();
}

} // namespace

QString UrlHistoryStore::FilePath() { return UserFiles::HistoryDatabase(); }

bool UrlHistoryStore::IsRecordable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https" || scheme == "file");
}

QString UrlHistoryStore::StoredAddress(const QUrl& url)
{
    QUrl clean = url;
    clean.setUserInfo(QString());
    return clean.toString(QUrl::FullyEncoded);
}

bool UrlHistoryStore::Record(const QUrl& url, const QString& title, const QDateTime& when)
{
    if (!recording() || !IsRecordable(url))
        return false;
    // Opened now: a store that cannot be opened records nothing, and says so.
    if (!db())
        return false;
    PendingWrites& p = pending();
    const Visit visit{StoredAddress(url), title, when.toMSecsSinceEpoch()};
    // This visit's title replaces any waiting for the address.
    p.titles.remove(visit.url);
    if (const auto at = p.visitAt.constFind(visit.url); at != p.visitAt.cend()) {
        p.visits[*at] = visit;
    } else {
        p.visitAt.insert(visit.url, p.visits.size());
        p.visits.append(visit);
    }
    scheduleWrite();
    return true;
}

bool UrlHistoryStore::UpdateTitle(const QUrl& url, const QString& title)
{
    if (!recording() || !IsRecordable(url))
        return false;
    if (!db())
        return false;
    pending().titles.insert(StoredAddress(url), title);
    scheduleWrite();
    return true;
}

std::optional<QList<UrlHistoryStore::Entry>> UrlHistoryStore::Snapshot(int max, const QDateTime& now)
{
    writePending();
    Sqlite* d = db();
    if (!d)
        return std::nullopt;
    auto stmt = d->prepare("SELECT title, url, visited FROM visits ORDER BY visited DESC, rowid DESC LIMIT ?1");
    if (!stmt || !stmt->bind(1, qint64(qBound(1, max, kMaxSnapshot))))
        return std::nullopt;
    QList<Entry> entries;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    int rc;
    while ((rc = stmt->step()) == SQLITE_ROW) {
        Entry e;
        e.title = stmt->text(0);
        e.url = stmt->text(1);
        const qint64 visited = stmt->int64(2);
        e.visited = QDateTime::fromMSecsSinceEpoch(visited, Qt::UTC);
        e.ageDays = qMax<qint64>(0, nowMs - visited) / 86400000.0;
        entries.append(e);
    }
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return entries;
}

bool UrlHistoryStore::Clear()
{
    // Every row goes, and with it what is still waiting to be written.
    dropPending();
    Sqlite* d = db();
    return d && d->exec("DELETE FROM visits");
}

void UrlHistoryStore::StopRecording()
{
    writePending();
    recording() = false;
}
void UrlHistoryStore::StartRecording() { recording() = true; }
bool UrlHistoryStore::IsRecording() { return recording(); }

void UrlHistoryStore::OpenAhead()
{
    // A connection may move between threads only when SQLite locks for itself.
    if (connection() || opening().valid() || !sqlite3_threadsafe())
        return;
    try {
        opening() = std::async(std::launch::async, [path = FilePath()] { return Sqlite::open(path); });
    } catch (const std::system_error&) {
        // No thread to be had: the first use opens it, as without this.
    }
}

void UrlHistoryStore::Close()
{
    writePending();
    if (opening().valid())
        opening().get();
    connection().reset();
}

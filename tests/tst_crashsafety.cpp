// Files the program writes survive a SIGKILL at the moment it writes them: each
// is the old or the new version, whole, and the next start works. Every run is
// given something new to save (a page handed over as a later start does), so a
// program that never saved, or saved in place, would fail here.
#include "support/testmain.h"

#include "platform/system/apppath.h"
#include "platform/storage/settingsstore.h"
#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/settingsseed.h"

#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <poll.h>
#include <sqlite3.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

using namespace TestSupport;

namespace {
const int kDocs = 3;

QString configFolder() { return QFileInfo(SettingsStore::FilePath()).absolutePath(); }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The black list as a person may have written it (LF ends), big enough that
// writing it takes a moment. The program writes the same entries back with CR LF.
QStringList blacklistEntries(const QString& roundEntry)
{
    QStringList entries{roundEntry};
    for (int i = 0; i < 20000; ++i)
        entries << QString("blocked%1.example").arg(i);
    return entries;
}

// A settings file line that holds the value under the key (its number, when
// the key is one of a numbered list, left open).
QRegularExpression settingsLine(const QString& key, const QString& value)
{
    return QRegularExpression("(^|\\n)" + QRegularExpression::escape(key) + "\\d*=\"?"
                              + QRegularExpression::escape(value) + "\"?\\r?(\\n|$)");
}

QByteArray joined(const QStringList& entries, const char* end)
{
    QByteArray bytes;
    for (const QString& e : entries)
        bytes += e.toUtf8() + end;
    return bytes;
}

// The settings file as another reader sees it.
struct Snapshot {
    QByteArray bytes;
    QStringList keys;
    QStringList documents;
    QString newestTyped; // the top of the typed-address list
    QString problem; // empty when the numbered lists are whole
};

Snapshot readSettings()
{
    Snapshot snap;
    snap.bytes = readAll(SettingsStore::FilePath());
    QTemporaryDir dir;
    const QString copy = dir.path() + "/copy.ini";
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly) || f.write(snap.bytes) != snap.bytes.size()) {
        snap.problem = "no copy";
        return snap;
    }
    f.close();
    QSettings s(copy, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        snap.problem = "settings file unreadable";
        return snap;
    }
    snap.keys = s.allKeys();
    const struct { const char* count; const char* stem; } lists[] = {{"Settings/DocumentCount", "Settings/Document"},
                                                                     {"Settings/HistoryCount", "Settings/HistorySite"}};
    for (const auto& list : lists) {
        const int n = s.value(list.count).toString().toInt();
        for (int i = 1; i <= n; ++i) {
            const QString key = list.stem + QString::number(i);
            if (!s.contains(key))
                snap.problem = key + " is missing";
            else if (list.count == lists[0].count)
                snap.documents << s.value(key).toString();
            else if (i == n)
                snap.newestTyped = s.value(key).toString();
        }
    }
    return snap;
}

// What is wrong with the settings after a kill: they must be the old version,
// or a new one that lost nothing and holds the saved list expected of it.
QString settingsProblem(const Snapshot& old, const Snapshot& now, const QList<QStringList>& allowedDocuments)
{
    if (now.bytes == old.bytes)
        return allowedDocuments.contains(old.documents) ? QString() : "the old version, but a new one was expected";
    if (!now.problem.isEmpty())
        return now.problem;
    for (const QString& key : old.keys)
        if (!now.keys.contains(key))
            return key + " is gone";
    if (!allowedDocuments.contains(now.documents))
        return "saved pages " + now.documents.join(' ');
    return QString();
}

bool historyIntact()
{
    const QString path = AppPath() + "/history.sqlite";
    if (!QFileInfo::exists(path))
        return true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW
        && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// Watches one file's folder from construction on and, once armed, sends SIGKILL
// to a process at a moment of one of the file's next saves: while its bytes are
// written, when a new file appears beside it, or when a new version has taken
// its place. The kill comes from a thread of its own, at once.
class KillAtSave
{
public:
    enum Moment { Writing, NewFileBeside, Replaced };

    KillAtSave(const QString& folder, const QString& file)
        : m_folder(folder), m_file(file), m_inotify(inotify_init1(IN_CLOEXEC)), m_stop(eventfd(0, EFD_CLOEXEC))
    {
        m_watching = inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(),
                                       IN_CREATE | IN_MODIFY | IN_MOVED_TO) >= 0;
        m_thread = std::thread([this] { run(); });
    }
    ~KillAtSave()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stop, &one, sizeof one);
        m_thread.join();
        ::close(m_inotify);
        ::close(m_stop);
    }
    bool watching() const { return m_watching; }
    // The number of times a new version of the file took its place.
    int replaced() const
    {
        QMutexLocker lock(&m_mutex);
        return m_replaced;
    }
    // The kill comes at that moment of the save-th save from now on (1 is the
    // next). At the moment Replaced with mustHold given, only a new version
    // that it matches counts as that save: one that a request from before the
    // arming wrote is let pass.
    void arm(qint64 pid, Moment moment, int save, const QRegularExpression& mustHold = QRegularExpression())
    {
        QMutexLocker lock(&m_mutex);
        m_pid = pid_t(pid);
        m_moment = moment;
        m_fireAfter = m_replaced + save - 1;
        m_mustHold = mustHold;
    }
    bool fired() const { return m_fired; }
    QString seen() const
    {
        QMutexLocker lock(&m_mutex);
        return m_seen.join(", ");
    }

private:
    void run()
    {
        alignas(inotify_event) char buf[8192];
        pollfd fds[2] = {{m_inotify, POLLIN, 0}, {m_stop, POLLIN, 0}};
        while (!m_fired && ::poll(fds, 2, -1) > 0 && !(fds[1].revents & POLLIN)) {
            const ssize_t n = ::read(m_inotify, buf, sizeof buf);
            for (ssize_t off = 0; off < n && !m_fired;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
                off += ssize_t(sizeof(inotify_event) + e->len);
                handle(QFile::decodeName(e->len ? e->name : ""), e->mask);
            }
        }
    }

    void handle(const QString& name, uint32_t mask)
    {
        // The file itself, a temporary one named after it, or an unnamed one
        // (listed as "#<inode>") that becomes it; never its lock file.
        const bool ours = name == m_file || name.startsWith('#')
            || (name.startsWith(m_file + '.') && !name.endsWith(".lock"));
        if (!ours)
            return;
        QMutexLocker lock(&m_mutex);
        m_seen << QString("%1 %2").arg(name, mask & IN_MODIFY ? "written" : mask & IN_CREATE ? "created" : "moved in");
        const bool replacedNow = (mask & IN_MOVED_TO) && name == m_file;
        if (replacedNow && m_pid && m_moment == Replaced && m_replaced == m_fireAfter && !m_mustHold.pattern().isEmpty()
            && !m_mustHold.match(QString::fromUtf8(readAll(m_folder + '/' + m_file))).hasMatch()) {
            m_seen << "(not the awaited version)";
            ++m_fireAfter;
        }
        if (m_pid && m_replaced == m_fireAfter
            && ((m_moment == Writing && (mask & IN_MODIFY)) || (m_moment == NewFileBeside && (mask & IN_CREATE))
                || (m_moment == Replaced && replacedNow))) {
            ::kill(m_pid, SIGKILL);
            m_fired = true;
        }
        if (replacedNow)
            ++m_replaced;
    }

    const QString m_folder;
    const QString m_file;
    const int m_inotify;
    const int m_stop;
    bool m_watching = false;
    std::atomic<bool> m_fired{false};
    mutable QMutex m_mutex;
    pid_t m_pid = 0;
    Moment m_moment = Writing;
    int m_fireAfter = 0;
    int m_replaced = 0;
    QRegularExpression m_mustHold;
    QStringList m_seen;
    std::thread m_thread;
};
} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killedWhileWriting_data();
    void killedWhileWriting();
    void cleanExitWritesTheNewVersion();

private:
    void seed(const QString& roundEntry);
    std::unique_ptr<QProcess> startAndHandOver(const QString& newUrl, const KillAtSave& settingsSaves);
    HttpServer m_http;
    QStringList m_docs;
    int m_round = 0;
};

void TestCrashSafety::initTestCase()
{
    QVERIFY(m_http.start());
    for (int i = 1; i <= kDocs; ++i) {
        const QString path = QString("/doc%1").arg(i);
        m_http.addPage(path, HtmlPage(QString("Doc %1").arg(i), QString::number(i)));
        m_docs << m_http.url(path).toString();
    }
    // The program's own folders exist before anything watches them.
    QVERIFY(SettingsStore::Sync());
    QVERIFY(QFileInfo(AppPath()).isDir());
}

// A stored state whose start opens the same pages every time; each completed
// page rewrites the saved list, and the exit writes everything.
void TestCrashSafety::seed(const QString& roundEntry)
{
    QVERIFY(SeedLaterStart(QList<StoredSetting>{{"General", "SaveDocumentOnExit", "True"},
                                                {"General", "LoadAction", "1"},
                                                {"General", "MinimizeToTray", "False"},
                                                {"Popup", "PopupKillerEnable", "True"}} +
                           SavedList(m_docs)));
    QFile f(AppPath() + "/blacklist.qvr");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(joined(blacklistEntries(roundEntry), "\n"));
}

// Starts the program, waits until it listens, has loaded its saved pages and
// has saved the list, then hands it one more page the way a later start does.
// This process serves no page until the hand-over has been acknowledged, so the
// new page's save always comes after this returns. Pages that finish close
// together share one save, so how many saves the start makes is not fixed: a
// save of the start's own list may still come after this returns, and only a
// kill that must find the new page on disk waits past it (arm's mustHold).
std::unique_ptr<QProcess> TestCrashSafety::startAndHandOver(const QString& newUrl, const KillAtSave& settingsSaves)
{
    const int savesBefore = settingsSaves.replaced();
    QList<int> requestsBefore;
    for (const QString& doc : m_docs)
        requestsBefore << m_http.requestCount(QUrl(doc).path());
    auto p = startProgram({});
    const QString sock = instanceSocket(p->processId());
    [&] { QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(sock), 30000); }();
    for (int i = 0; i < kDocs; ++i)
        [&] { QTRY_VERIFY_WITH_TIMEOUT(m_http.requestCount(QUrl(m_docs[i]).path()) > requestsBefore[i], 30000); }();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(settingsSaves.replaced() > savesBefore, 30000); }();
    auto later = runProgram({newUrl});
    [&] { QCOMPARE(later->exitCode(), 0); }();
    return p;
}

void TestCrashSafety::killedWhileWriting_data()
{
    QTest::addColumn<bool>("atExit");     // else while it runs: the new page's save
    QTest::addColumn<bool>("blacklist");  // else the settings
    QTest::addColumn<int>("save");        // which save of the file from then on
    QTest::addColumn<int>("moment");      // KillAtSave::Moment
    const struct { const char* name; KillAtSave::Moment moment; } moments[] = {
        {"while written", KillAtSave::Writing},
        {"with the new file beside the old", KillAtSave::NewFileBeside},
        {"once replaced", KillAtSave::Replaced}};
    for (const auto& m : moments) {
        QTest::addRow("new page's save, %s", m.name) << false << false << 1 << int(m.moment);
        QTest::addRow("first settings save at exit, %s", m.name) << true << false << 1 << int(m.moment);
        QTest::addRow("last settings save at exit, %s", m.name) << true << false << 2 << int(m.moment);
        QTest::addRow("black list at exit, %s", m.name) << true << true << 1 << int(m.moment);
    }
}

void TestCrashSafety::killedWhileWriting()
{
    QFETCH(bool, atExit);
    QFETCH(bool, blacklist);
    QFETCH(int, save);
    QFETCH(int, moment);
    // What this run is given to save, and the black list it is to write back.
    const int round = ++m_round;
    const QString newUrl = m_http.url(QString("/new%1").arg(round)).toString();
    m_http.addPage(QUrl(newUrl).path(), HtmlPage("New", "new"));
    const QString entry = QString("round%1.example").arg(round);
    seed(entry);
    if (QTest::currentTestFailed())
        return;
    Snapshot old = readSettings();
    const QByteArray oldBlacklist = readAll(AppPath() + "/blacklist.qvr");
    const QByteArray newBlacklist = joined(blacklistEntries(entry), "\r\n");
    const QStringList withNew = m_docs + QStringList{newUrl};

    KillAtSave settingsSaves(configFolder(), QFileInfo(SettingsStore::FilePath()).fileName());
    QVERIFY(settingsSaves.watching());
    auto p = startAndHandOver(newUrl, settingsSaves);
    if (QTest::currentTestFailed())
        return;
    std::unique_ptr<KillAtSave> blacklistSaves;
    KillAtSave* killer = &settingsSaves;
    if (!atExit) {
        killer->arm(p->processId(), KillAtSave::Moment(moment), save, settingsLine("Document", newUrl));
    } else {
        // The run has saved its new page; what the exit writes is new again.
        QTRY_COMPARE_WITH_TIMEOUT(readSettings().documents, withNew, 15000);
        old = readSettings();
        if (blacklist) {
            blacklistSaves = std::make_unique<KillAtSave>(AppPath(), "blacklist.qvr");
            killer = blacklistSaves.get();
            QVERIFY(killer->watching());
        }
        // A save the run still had pending may come before the exit's: the
        // exit's last save is the one that writes the typed addresses.
        const bool lastSettingsSave = !blacklist && save == 2;
        killer->arm(p->processId(), KillAtSave::Moment(moment), save,
                    lastSettingsSave ? settingsLine("HistorySite", newUrl) : QRegularExpression());
        p->terminate();
    }
    QTRY_VERIFY2_WITH_TIMEOUT(killer->fired(), qPrintable("changes seen: " + killer->seen()), 15000);
    QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(20000));
    QCOMPARE(p->exitStatus(), QProcess::CrashExit); // the kill came before the end

    const Snapshot now = readSettings();
    const QString problem = settingsProblem(old, now, atExit ? QList<QStringList>{withNew} : QList<QStringList>{m_docs, withNew});
    QVERIFY2(problem.isEmpty(), qPrintable(problem + "; changes seen: " + killer->seen()));
    const QByteArray bytes = readAll(AppPath() + "/blacklist.qvr");
    QVERIFY2(bytes == oldBlacklist || bytes == newBlacklist,
             qPrintable(QString("black list of %1 bytes; changes seen: %2").arg(bytes.size()).arg(killer->seen())));
    if (moment == KillAtSave::Replaced) {
        // A kill after the new version took its place keeps that version.
        if (blacklist)
            QCOMPARE(bytes, newBlacklist);
        else
            QCOMPARE(now.documents, withNew);
        if (!blacklist && save == 2) // the exit's settings save writes the typed addresses
            QCOMPARE(now.newestTyped, newUrl);
    }
    QVERIFY2(historyIntact(), "history store damaged");
}

void TestCrashSafety::cleanExitWritesTheNewVersion()
{
    // After all those kills the next start works, and its exit writes what it
    // was given: the handed-over page, and the black list in its own form.
    const QString newUrl = m_http.url("/last").toString();
    m_http.addPage("/last", HtmlPage("Last", "last"));
    seed("last.example");
    KillAtSave settingsSaves(configFolder(), QFileInfo(SettingsStore::FilePath()).fileName());
    auto p = startAndHandOver(newUrl, settingsSaves);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(readSettings().documents, m_docs + QStringList{newUrl}, 15000);
    stopProgram(p.get(), 60000);
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    const Snapshot now = readSettings();
    QVERIFY2(now.problem.isEmpty(), qPrintable(now.problem));
    QCOMPARE(now.documents, m_docs + QStringList{newUrl});
    QCOMPARE(now.newestTyped, newUrl);
    QCOMPARE(readAll(AppPath() + "/blacklist.qvr"), joined(blacklistEntries("last.example"), "\r\n"));
    QVERIFY(historyIntact());
}

TESVARAN_TEST_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"

#include "support/testmain.h"

#include "platform/browser/historycleaner.h"
#include "platform/browser/urlhistorystore.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webprofile.h"
#include "support/httpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace TestSupport;

namespace {
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

QStringList urlsOf(const QList<UrlHistoryStore::Entry>& entries)
{
    QStringList urls;
    for (const auto& e : entries)
        urls.append(e.url);
    return urls;
}

const QDateTime kBase = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// The rows in the file as another reader sees them, or -1 when it cannot be read.
int rowsOnDisk()
{
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(UrlHistoryStore::FilePath());
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* st = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM visits", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

bool completeLoad(WebBrowser& browser, const QUrl& url)
{
    QSignalSpy done(&browser, &WebBrowser::DocumentComplete);
    browser.Navigate2(url.toString());
    return done.wait(30000);
}
} // namespace

class TestUrlHistory : public QObject
{
    Q_OBJECT
private slots:
    void init();

    // The store.
    void snapshotIsNewestFirstWithTitleAndAge();
    void revisitKeepsOneEntryWithTheNewTitleAndTime();
    void titleFollowsOnlyRecordedAddresses();
    void userInfoIsNeverStored();
    void onlyWebAndFileAddressesAreRecorded_data();
    void onlyWebAndFileAddressesAreRecorded();
    void textsAreStoredAsGiven_data();
    void textsAreStoredAsGiven();
    void snapshotIsBounded();
    void fileIsPrivate();
    void openedAheadIsTheSameStore_data();
    void openedAheadIsTheSameStore();
    void stoppedRecordingRecordsNothing();
    void damagedFileFailsWithoutCrashing();
    void visitsReachTheFileWithoutARead();
    void visitsWrittenTogetherKeepTheirOrder();
    void clearDropsVisitsNotYetWritten();

    // The cleaner and the profile it works on.
    void unknownFlagsDoNothing();
    void cleaningHistoryEmptiesStoreAndVisitedLinks();
    void cleaningCookiesDeletesThem();
    void exitCleaningLeavesMarkerAndStopsRecording();
    void markerIsHonouredBeforeTheProfileOpens();
    void secondOpenerGetsAnOffTheRecordProfile();

private:
    HttpServer m_http;
};

void TestUrlHistory::init()
{
    if (!m_http.port())
        QVERIFY(m_http.start());
    UrlHistoryStore::StartRecording();
    QVERIFY(UrlHistoryStore::Clear());
}

void TestUrlHistory::snapshotIsNewestFirstWithTitleAndAge()
{
    QVERIFY(UrlHistoryStore::Record(QUrl("http://a.example/"), "A", kBase.addDays(-3)));
    QVERIFY(UrlHistoryStore::Record(QUrl("https://b.example/x"), "B", kBase.addSecs(-6 * 3600)));
    QVERIFY(UrlHistoryStore::Record(QUrl("file:///tmp/c.html"), "C", kBase.addDays(-1)));

    const auto snap = UrlHistoryStore::Snapshot(UrlHistoryStore::kMaxSnapshot, kBase);
    QVERIFY(snap);
    QCOMPARE(urlsOf(*snap), QStringList({"https://b.example/x", "file:///tmp/c.html", "http://a.example/"}));
    QCOMPARE(snap->at(0).title, QString("B"));
    QCOMPARE(snap->at(0).ageDays, 0.25);
    QCOMPARE(snap->at(1).ageDays, 1.0);
    QCOMPARE(snap->at(2).ageDays, 3.0);
    QCOMPARE(snap->at(2).visited, kBase.addDays(-3));
}

void TestUrlHistory::revisitKeepsOneEntryWithTheNewTitleAndTime()
{
    QVERIFY(UrlHistoryStore::Record(QUrl("http://a.example/"), "Old", kBase.addDays(-5)));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://b.example/"), "B", kBase.addDays(-2)));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://a.example/"), "New", kBase.addDays(-1)));

    const auto snap = UrlHistoryStore::Snapshot(100, kBase);
    QVERIFY(snap);
    QCOMPARE(urlsOf(*snap), QStringList({"http://a.example/", "http://b.example/"}));
    QCOMPARE(snap->at(0).title, QString("New"));
    QCOMPARE(snap->at(0).ageDays, 1.0);
}

void TestUrlHistory::titleFollowsOnlyRecordedAddresses()
{
    QVERIFY(UrlHistoryStore::Record(QUrl("http://a.example/"), "a.example/", kBase));
    QVERIFY(UrlHistoryStore::UpdateTitle(QUrl("http://a.example/"), "Real title"));
    QVERIFY(UrlHistoryStore::UpdateTitle(QUrl("http://never.example/"), "Ghost"));
    const auto snap = UrlHistoryStore::Snapshot(100, kBase);
    QVERIFY(snap);
    QCOMPARE(snap->size(), 1);
    QCOMPARE(snap->at(0).title, QString("Real title"));
}

void TestUrlHistory::userInfoIsNeverStored()
{
    QVERIFY(UrlHistoryStore::Record(QUrl("http://alice:secret@host.example/p?q=1"), "T", kBase));
    const auto snap = UrlHistoryStore::Snapshot(100, kBase);
    QVERIFY(snap);
    QCOMPARE(urlsOf(*snap), QStringList({"http://host.example/p?q=1"}));
    QFile raw(UrlHistoryStore::FilePath());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(!raw.readAll().contains("secret"));
    // The stripped and the full form are one address.
    QVERIFY(UrlHistoryStore::UpdateTitle(QUrl("http://bob:other@host.example/p?q=1"), "T2"));
    QCOMPARE(UrlHistoryStore::Snapshot(100, kBase)->at(0).title, QString("T2"));
}

void TestUrlHistory::onlyWebAndFileAddressesAreRecorded_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("http") << "http://x.example/" << true;
    QTest::newRow("https") << "HTTPS://x.example/" << true;
    QTest::newRow("file") << "file:///home/u/page.html" << true;
    QTest::newRow("about") << "about:blank" << false;
    QTest::newRow("data") << "data:text/html,hello" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("view-source") << "view-source:http://x.example/" << false;
    QTest::newRow("ftp") << "ftp://x.example/" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUrlHistory::onlyWebAndFileAddressesAreRecorded()
{
    QFETCH(QString, url);
    QFETCH(bool, recorded);
    QCOMPARE(UrlHistoryStore::Record(QUrl(url), "T", kBase), recorded);
    QCOMPARE(UrlHistoryStore::Snapshot(100, kBase)->size(), recorded ? 1 : 0);
}

void TestUrlHistory::textsAreStoredAsGiven_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("path");
    QTest::newRow("sql in both") << "'); DROP TABLE visits; --" << "/a'b\"c;--";
    QTest::newRow("unicode") << QString::fromUtf8("Grüße — 東京 🌍") << QString::fromUtf8("/straße");
    QTest::newRow("empty title") << "" << "/e";
    QTest::newRow("newlines") << "line1\nline2\r\n" << "/n";
    QTest::newRow("nul inside") << QString("before") + QChar(0) + "after" << "/z";
    QTest::newRow("long") << QString(10000, 'x') << "/" + QString(5000, 'y');
}

void TestUrlHistory::textsAreStoredAsGiven()
{
    QFETCH(QString, title);
    QFETCH(QString, path);
    const QUrl url("http://t.example" + path);
    QVERIFY(UrlHistoryStore::Record(url, title, kBase));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://other.example/"), "other", kBase.addSecs(-1)));
    const auto snap = UrlHistoryStore::Snapshot(100, kBase);
    QVERIFY(snap);
    QCOMPARE(snap->size(), 2);
    QCOMPARE(snap->at(0).title, title);
    QCOMPARE(QUrl(snap->at(0).url), url);
}

void TestUrlHistory::snapshotIsBounded()
{
    for (int i = 0; i < 30; ++i)
        QVERIFY(UrlHistoryStore::Record(QUrl(QString("http://h.example/%1").arg(i)), "t", kBase.addSecs(i)));
    const auto ten = UrlHistoryStore::Snapshot(10, kBase);
    QVERIFY(ten);
    QCOMPARE(ten->size(), 10);
    QCOMPARE(ten->first().url, QString("http://h.example/29"));
    QCOMPARE(ten->last().url, QString("http://h.example/20"));
    QCOMPARE(UrlHistoryStore::Snapshot(0, kBase)->size(), 1);
    QCOMPARE(UrlHistoryStore::Snapshot(1000000, kBase)->size(), 30);
}

void TestUrlHistory::fileIsPrivate()
{
    QVERIFY(UrlHistoryStore::Record(QUrl("http://p.example/"), "p", kBase));
    QCOMPARE(modeOf(UrlHistoryStore::FilePath()), 0600);
    // A file left with wider rights is made private when it is opened again.
    UrlHistoryStore::Close();
    QVERIFY(QFile::setPermissions(UrlHistoryStore::FilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                   | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    QVERIFY(UrlHistoryStore::Snapshot(10, kBase));
    QCOMPARE(modeOf(UrlHistoryStore::FilePath()), 0600);
}

void TestUrlHistory::openedAheadIsTheSameStore_data()
{
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<bool>("closedWhileOpening");
    QTest::newRow("a first run makes the file") << true << false;
    QTest::newRow("the file of an earlier run") << false << false;
    QTest::newRow("closed before its first use") << false << true;
}

void TestUrlHistory::openedAheadIsTheSameStore()
{
    QFETCH(bool, fresh);
    QFETCH(bool, closedWhileOpening);
    QVERIFY(UrlHistoryStore::Record(QUrl("http://earlier.example/"), "earlier", kBase.addDays(-1)));
    UrlHistoryStore::Close();
    if (fresh)
        QVERIFY(QFile::remove(UrlHistoryStore::FilePath()));

    UrlHistoryStore::OpenAhead();
    // Asked again while it opens: still the one connection.
    UrlHistoryStore::OpenAhead();
    if (closedWhileOpening) {
        UrlHistoryStore::Close();
        UrlHistoryStore::OpenAhead();
    }
    QVERIFY(UrlHistoryStore::Record(QUrl("http://now.example/"), "now", kBase));
    QCOMPARE(modeOf(UrlHistoryStore::FilePath()), 0600);
    const QStringList expected = fresh ? QStringList{"http://now.example/"}
                                       : QStringList{"http://now.example/", "http://earlier.example/"};
    QCOMPARE(urlsOf(*UrlHistoryStore::Snapshot(10, kBase)), expected);
    // What was written is in the file, not only in that connection.
    UrlHistoryStore::Close();
    QCOMPARE(urlsOf(*UrlHistoryStore::Snapshot(10, kBase)), expected);
}

void TestUrlHistory::stoppedRecordingRecordsNothing()
{
    QVERIFY(UrlHistoryStore::Record(QUrl("http://before.example/"), "b", kBase));
    UrlHistoryStore::StopRecording();
    QVERIFY(!UrlHistoryStore::IsRecording());
    QVERIFY(!UrlHistoryStore::Record(QUrl("http://after.example/"), "a", kBase));
    QVERIFY(!UrlHistoryStore::UpdateTitle(QUrl("http://before.example/"), "changed"));
    UrlHistoryStore::StartRecording();
    const auto snap = UrlHistoryStore::Snapshot(10, kBase);
    QCOMPARE(urlsOf(*snap), QStringList({"http://before.example/"}));
    QCOMPARE(snap->at(0).title, QString("b"));
}

void TestUrlHistory::damagedFileFailsWithoutCrashing()
{
    UrlHistoryStore::Close();
    const QString path = UrlHistoryStore::FilePath();
    QFile::remove(path);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
    }
    QVERIFY(!UrlHistoryStore::Record(QUrl("http://x.example/"), "x", kBase));
    QVERIFY(!UrlHistoryStore::Snapshot(10, kBase));
    QVERIFY(!UrlHistoryStore::Clear());
    // The damaged file is the user's: it is not replaced behind their back.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(4096, '\x5a'));
    f.close();

    QVERIFY(QFile::remove(path));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://x.example/"), "x", kBase));
    QCOMPARE(UrlHistoryStore::Snapshot(10, kBase)->size(), 1);
}

void TestUrlHistory::visitsReachTheFileWithoutARead()
{
    // Many pages completing at once are written together, soon, with no read
    // or exit to make them: another reader of the file sees every one.
    for (int i = 0; i < 50; ++i)
        QVERIFY(UrlHistoryStore::Record(QUrl(QString("http://many.example/%1").arg(i)), "m", kBase.addSecs(i)));
    QTRY_COMPARE_WITH_TIMEOUT(rowsOnDisk(), 50, 10000);
    QVERIFY(UrlHistoryStore::UpdateTitle(QUrl("http://many.example/7"), "renamed"));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://many.example/late"), "late", kBase.addSecs(100)));
    QTRY_COMPARE_WITH_TIMEOUT(rowsOnDisk(), 51, 10000);
    UrlHistoryStore::Close();
    const auto snap = UrlHistoryStore::Snapshot(100, kBase);
    QCOMPARE(snap->size(), 51);
    QCOMPARE(snap->first().url, QString("http://many.example/late"));
    QCOMPARE(snap->at(51 - 1 - 7).title, QString("renamed"));
}

void TestUrlHistory::visitsWrittenTogetherKeepTheirOrder()
{
    // Visits of the same moment read back newest recorded first; a revisit
    // keeps the address's place and takes the new title; a title change
    // after a visit follows it, one before a visit is replaced by it.
    QVERIFY(UrlHistoryStore::Record(QUrl("http://a.example/"), "a1", kBase));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://b.example/"), "b1", kBase));
    QVERIFY(UrlHistoryStore::UpdateTitle(QUrl("http://b.example/"), "b2"));
    QVERIFY(UrlHistoryStore::UpdateTitle(QUrl("http://a.example/"), "stale"));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://a.example/"), "a2", kBase));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://c.example/"), "c1", kBase));
    const auto snap = UrlHistoryStore::Snapshot(10, kBase);
    QVERIFY(snap);
    QCOMPARE(urlsOf(*snap), QStringList({"http://c.example/", "http://b.example/", "http://a.example/"}));
    QCOMPARE(snap->at(1).title, QString("b2"));
    QCOMPARE(snap->at(2).title, QString("a2"));
}

void TestUrlHistory::clearDropsVisitsNotYetWritten()
{
    QVERIFY(UrlHistoryStore::Record(QUrl("http://written.example/"), "w", kBase));
    QCOMPARE(UrlHistoryStore::Snapshot(10, kBase)->size(), 1);
    QVERIFY(UrlHistoryStore::Record(QUrl("http://waiting.example/"), "w", kBase));
    QVERIFY(UrlHistoryStore::UpdateTitle(QUrl("http://written.example/"), "renamed"));
    QVERIFY(UrlHistoryStore::Clear());
    QCOMPARE(UrlHistoryStore::Snapshot(10, kBase)->size(), 0);
    UrlHistoryStore::Close();
    QCOMPARE(rowsOnDisk(), 0);
}

void TestUrlHistory::unknownFlagsDoNothing()
{
    QVERIFY(UrlHistoryStore::Record(QUrl("http://keep.example/"), "k", kBase));
    QVERIFY(HistoryCleaner::clean(0));
    QVERIFY(HistoryCleaner::clean(8 | 16));
    QCOMPARE(UrlHistoryStore::Snapshot(10, kBase)->size(), 1);
}

void TestUrlHistory::cleaningHistoryEmptiesStoreAndVisitedLinks()
{
    m_http.addPage("/visited.html", HtmlPage("Visited", "v"));
    const QUrl url = m_http.url("/visited.html");
    {
        WebBrowser browser;
        QVERIFY(completeLoad(browser, url));
    }
    QWebEngineProfile* profile = WebProfile::Shared();
    QTRY_VERIFY_WITH_TIMEOUT(profile->visitedLinksContainsUrl(url), 30000);
    QCOMPARE(UrlHistoryStore::Snapshot(10)->size(), 1);

    QVERIFY(HistoryCleaner::clean(HistoryCleaner::History));
    QVERIFY(!profile->visitedLinksContainsUrl(url));
    QCOMPARE(UrlHistoryStore::Snapshot(10)->size(), 0);
    QVERIFY(UrlHistoryStore::IsRecording());
}

void TestUrlHistory::cleaningCookiesDeletesThem()
{
    m_http.addPage("/cookie.html", "<html><head><title>C</title><script>document.cookie = 'flavour=oat; max-age=3600';"
                                   "</script></head><body>c</body></html>");
    QWebEngineCookieStore* store = WebProfile::Shared()->cookieStore();
    QSignalSpy added(store, &QWebEngineCookieStore::cookieAdded);
    QSignalSpy removed(store, &QWebEngineCookieStore::cookieRemoved);
    {
        WebBrowser browser;
        QVERIFY(completeLoad(browser, m_http.url("/cookie.html")));
        QTRY_VERIFY_WITH_TIMEOUT(!added.isEmpty(), 30000);
    }
    QCOMPARE(added.first().first().value<QNetworkCookie>().name(), QByteArray("flavour"));

    QVERIFY(HistoryCleaner::clean(HistoryCleaner::Cookies));
    QTRY_VERIFY_WITH_TIMEOUT(!removed.isEmpty(), 30000);
    QCOMPARE(removed.first().first().value<QNetworkCookie>().name(), QByteArray("flavour"));
}

void TestUrlHistory::exitCleaningLeavesMarkerAndStopsRecording()
{
    const WebProfile::Paths paths = WebProfile::DefaultPaths();
    QFile::remove(WebProfile::MarkerPath(paths));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://gone.example/"), "g", kBase));

    QVERIFY(HistoryCleaner::clean(HistoryCleaner::Cookies | HistoryCleaner::History, HistoryCleaner::When::AtExit));
    QCOMPARE(UrlHistoryStore::Snapshot(10)->size(), 0);
    QVERIFY(!UrlHistoryStore::IsRecording());
    QVERIFY(!UrlHistoryStore::Record(QUrl("http://late.example/"), "l", kBase));

    QFile marker(WebProfile::MarkerPath(paths));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll().trimmed(), QByteArray("6"));
    marker.close();
    QCOMPARE(modeOf(marker.fileName()), 0600);

    // A second exit cleaning widens the marker, never narrows it.
    QVERIFY(HistoryCleaner::clean(HistoryCleaner::TemporaryFiles, HistoryCleaner::When::AtExit));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll().trimmed(), QByteArray("7"));
    marker.close();
    QFile::remove(WebProfile::MarkerPath(paths));
}

void TestUrlHistory::markerIsHonouredBeforeTheProfileOpens()
{
    QTemporaryDir dir;
    const WebProfile::Paths paths{dir.path() + "/storage", dir.path() + "/cache"};
    touch(paths.storage + "/Cookies");
    touch(paths.storage + "/Cookies-journal");
    touch(paths.storage + "/Visited Links");
    touch(paths.storage + "/Local Storage/keep");
    touch(paths.cache + "/Cache/data_0");
    QVERIFY(WebProfile::ScheduleCleaning(paths, WebProfile::CleanCookies | WebProfile::CleanCache));

    QObject owner;
    QWebEngineProfile* profile = WebProfile::Open("MarkerTest", paths, &owner);
    QVERIFY(!profile->isOffTheRecord());
    QCOMPARE(profile->persistentStoragePath(), paths.storage);
    QVERIFY(!QFileInfo::exists(paths.storage + "/Cookies"));
    QVERIFY(!QFileInfo::exists(paths.storage + "/Cookies-journal"));
    QVERIFY(!QFileInfo::exists(paths.cache + "/Cache/data_0"));
    QVERIFY(QFileInfo::exists(paths.storage + "/Visited Links"));
    QVERIFY(QFileInfo::exists(paths.storage + "/Local Storage/keep"));
    QVERIFY(!QFileInfo::exists(WebProfile::MarkerPath(paths)));
}

void TestUrlHistory::secondOpenerGetsAnOffTheRecordProfile()
{
    QTemporaryDir dir;
    const WebProfile::Paths paths{dir.path() + "/storage", dir.path() + "/cache"};
    auto* first = new QObject;
    QVERIFY(!WebProfile::Open("LockTestA", paths, first)->isOffTheRecord());

    // The second opener must not touch what the first has open, marker or not.
    touch(paths.storage + "/Cookies");
    QVERIFY(WebProfile::ScheduleCleaning(paths, WebProfile::CleanCookies));
    QObject second;
    QVERIFY(WebProfile::Open("LockTestB", paths, &second)->isOffTheRecord());
    QVERIFY(QFileInfo::exists(paths.storage + "/Cookies"));

    // The lock goes with the profile that held it.
    delete first;
    QObject third;
    QVERIFY(!WebProfile::Open("LockTestC", paths, &third)->isOffTheRecord());
    QVERIFY(!QFileInfo::exists(paths.storage + "/Cookies"));
}

TESVARAN_TEST_MAIN(TestUrlHistory)
#include "tst_urlhistory.moc"

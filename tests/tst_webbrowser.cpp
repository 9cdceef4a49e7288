/*
 * Tests the browser control's events, commands and saved state in two halves. In the first, a
 * ScriptedBackend handed to the control plays the engine: a test emits engine reports in a chosen
 * order, then compares the control's events, its state and the calls the backend received. In the
 * second, a control built without a backend runs the real engine, mostly against pages served
 * locally, and the test waits for its events. EventLog turns events into strings, so a whole
 * sequence can be compared as one list. The HTTP server lives for the whole run, while the visit
 * history is emptied before each test.
 */
#include "support/testmain.h"

#include "platform/forms/msgbox.h"
#include "platform/browser/findbar.h"
#include "platform/browser/pageproperties.h"
#include "platform/browser/printing.h"
#include "tests/support/scriptedbackend.h"
#include "platform/browser/urlhistorystore.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webenginebackend.h"
#include "support/httpserver.h"

#include <QDir>
#include <QBuffer>
#include <QTcpServer>
#include <QLineEdit>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace TestSupport;

namespace {
// In milliseconds. The waits end as soon as their condition holds, so a generous limit costs time
// only when a test fails.
constexpr int kEngineTimeout = 30000;

// Every event of a control as one line, in the order raised.
class EventLog : public QObject
{
public:
    // The log is the context object of its connections, so they end with whichever goes first, log
    // or control. Tests that declare the log after a control on the stack lose the log first, and
    // nothing raised while the control is torn down reaches it.
    explicit EventLog(WebBrowser* b)
    {
        connect(b, &WebBrowser::BeforeNavigate2, this,
                [this](WebBrowser*, const QString& url, int, const QString&, const QByteArray&, const QString&,
                       bool* cancel) {
                    // Logged before the refusal is asked for, so a refused navigation still leaves
                    // its "before" line.
                    events.append("before " + url);
                    if (refuse && refuse(url))
                        *cancel = true;
                });
        // Completion has no name of its own here: the control reports it as progress with a
        // maximum of 0, which reads "progress 0/0".
        connect(b, &WebBrowser::ProgressChange, this,
                [this](int p, int max) { events.append(QString("progress %1/%2").arg(p).arg(max)); });
        connect(b, &WebBrowser::TitleChange, this, [this](const QString& t) { events.append("title " + t); });
        connect(b, &WebBrowser::StatusTextChange, this, [this](const QString& t) { events.append("status " + t); });
        // The bool is written as a number, so command 2 switched on reads "command 2=1".
        connect(b, &WebBrowser::CommandStateChange, this,
                [this](int c, bool on) { events.append(QString("command %1=%2").arg(c).arg(on)); });
        connect(b, &WebBrowser::SetSecureLockIcon, this, [this](int v) { events.append(QString("secure %1").arg(v)); });
        connect(b, &WebBrowser::NavigateComplete2, this,
                [this](WebBrowser*, const QString& url) { events.append("navigated " + url); });
        connect(b, &WebBrowser::DocumentComplete, this,
                [this](WebBrowser*, const QString& url) { events.append("complete " + url); });
        // The second argument is left alone: the log only watches a closing and gives no answer to
        // it.
        connect(b, &WebBrowser::WindowClosing, this, [this](bool child, bool*) {
            events.append(QString("closing %1").arg(child));
        });
    }

    // Picks events by the start of their line and keeps their order, so one kind can be compared
    // without fixing where the others fall between them.
    QStringList starting(const QString& prefix) const
    {
        QStringList out;
        for (const QString& e : events)
            if (e.startsWith(prefix))
                out.append(e);
        return out;
    }
    // Matches the whole line, not a prefix: "progress 0/100" is the start of a load and must not
    // count. Clearing events restarts the count at 0.
    int completions() const { return int(events.count("progress 0/0")); }

    // Open to the tests, which clear it between phases and add lines of their own, such as
    // "crashed".
    QStringList events;
    // Returns true for an address to be refused. An empty function lets everything through, so
    // setting it to nullptr ends the refusing.
    std::function<bool(const QString&)> refuse;
};

// Tracks "is the page loading" as a document window does: from a navigation
// let through or a progress report until the completion.
struct LoadingState {
    // The lambdas hold this, so an instance must stay where it was built and must not be copied
    // while the control can still raise events.
    explicit LoadingState(WebBrowser* b)
    {
        QObject::connect(b, &WebBrowser::BeforeNavigate2,
                         [this](WebBrowser*, const QString&, int, const QString&, const QByteArray&, const QString&,
                                bool* cancel) {
                             // Slots run in the order they were connected. An EventLog built
                             // earlier on the same control has therefore already written its
                             // refusal to *cancel when it is read here.
                             if (!*cancel)
                                 loading = true;
                         });
        // Any report with a maximum other than 0 counts as loading: 40/100 sets the flag, 0/0
        // clears it.
        QObject::connect(b, &WebBrowser::ProgressChange, [this](int, int max) { loading = max != 0; });
    }
    bool loading = false;
};

// Encodes a valid one-pixel image at run time for the server to hand out, so no image file has to
// lie beside the test.
QByteArray pngPixel()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, because a buffer has no file suffix to take it from.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. initTestCase runs once before them all, and init before each test function and each row.
class TestWebBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    // The mapping, driven through the scripted backend.
    void scriptedSequenceReachesTheEvents();
    void progressAfterCompletionIsDropped();
    void refusedNavigationRaisesNoLoadEvents();
    void refusalDuringALoadLeavesItsCompletion();
    void navigationOverlappingARefusalCompletesOnce_data();
    void navigationOverlappingARefusalCompletesOnce();
    void reloadRaisesNoBeforeNavigate2();
    void earlyAddressWaitsForItsNavigation();
    void refreshLevels_data();
    void refreshLevels();
    void navigationWithoutALoadStillCompletes_data();
    void navigationWithoutALoadStillCompletes();
    void secureLockIcon_data();
    void secureLockIcon();
    void engineFailedSecureLoadShowsNoLock();
    void statusTextAndCommandState();
    void pageMessagesGoThroughTheHook_data();
    void pageMessagesGoThroughTheHook();
    void contentSwitches_data();
    void contentSwitches();
    void navigateArguments_data();
    void navigateArguments();
    void newWindowGoesToTheSuppliedControl();
    void completedLoadsAreRecorded();
    void saveAsName_data();
    void saveAsName();
    void saveAsFollowsTheChosenType_data();
    void saveAsFollowsTheChosenType();
    void commands();
    void pageZoomAndTextSize();
    void pageKeysAndFindBar();
    void windowClosingIsRaised();
    void crashedRendererEndsTheLoad();

    // The real engine, against pages served here.
    void engineNavigationTitleAndProgressInOrder();
    void engineFrameNavigatingAfterLoadLeavesNothingOpen();
    void engineRefusedNavigationRaisesNoProgress();
    void engineScriptWindowOpensInSuppliedControlAndClosesItself();
    void engineScriptsSwitch_data();
    void engineScriptsSwitch();
    void engineImagesSwitch_data();
    void engineImagesSwitch();
    void engineConfirmReturnsTheHookAnswer_data();
    void engineConfirmReturnsTheHookAnswer();
    void engineTravelLog();
    void engineVisitIsRecorded();
    void engineLocalPageGoesOnToTheWeb_data();
    void engineLocalPageGoesOnToTheWeb();
    void engineNoReadFromCacheAsksAnew();
    void engineRefreshRaisesProgressOnly();

private:
    // One server for the whole run. init() does not reset it, so pages added and requests counted
    // by one test are still there for the next; tests that ask what was requested use paths of
    // their own or compare with an earlier count.
    HttpServer m_http;
};

// A failure here makes Qt Test skip the test functions, so none of them has to check for itself
// that the server is up.
void TestWebBrowser::initTestCase() { QVERIFY(m_http.start()); }

// Empties the visit history, so tests can compare exact sizes: a visit left by an earlier row
// would turn an expected 1 into 2.
void TestWebBrowser::init()
{
    UrlHistoryStore::StartRecording();
    QVERIFY(UrlHistoryStore::Clear());
}

// --- scripted ---------------------------------------------------------------------------

void TestWebBrowser::scriptedSequenceReachesTheEvents()
{
    // The backend is handed to the control, and no test here deletes it. The pointer is kept to
    // emit reports and to read back the calls.
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    const QUrl a("http://a.example/");

    QVERIFY(s->emitNavigation(a));
    // Permission to navigate changes no state yet; the move to LOADING comes with the engine's own
    // report of a start.
    QCOMPARE(b.ReadyState(), int(WebBrowser::READYSTATE_UNINITIALIZED));
    s->emitLoadStarted(a);
    QCOMPARE(b.ReadyState(), int(WebBrowser::READYSTATE_LOADING));
    QVERIFY(b.Busy());
    s->emitLoadProgress(0);
    // The changed address is the commit: it raises NavigateComplete2 and moves the state to
    // INTERACTIVE while the load is still running.
    s->emitUrlChanged(a);
    QCOMPARE(b.ReadyState(), int(WebBrowser::READYSTATE_INTERACTIVE));
    s->emitTitleChanged("a.example/");
    s->emitTitleChanged("Page A");
    s->emitLoadProgress(55);
    s->emitLoadProgress(100);
    s->emitLoadFinished(a, true);
    QCOMPARE(b.ReadyState(), int(WebBrowser::READYSTATE_COMPLETE));
    QVERIFY(!b.Busy());
    // Runs whatever was posted for later, so that a stray second completion would show up in the
    // list below.
    QCoreApplication::processEvents();

    // DocumentComplete comes before the closing 0/0, so a listener that waits for 0/0 has already
    // seen the document event. Progress of 100 is an ordinary report and ends nothing.
    QCOMPARE(log.events, QStringList({"before http://a.example/", "progress 0/100", "navigated http://a.example/",
                                      "title a.example/", "title Page A", "progress 55/100", "progress 100/100",
                                      "complete http://a.example/", "progress 0/0"}));
    QCOMPARE(b.LocationURL(), QString("http://a.example/"));
    // Both titles are passed on as they come; the name kept is the last one.
    QCOMPARE(b.LocationName(), QString("Page A"));
}

// A load is closed by its first finish report, even one with ok false, and that finish raises
// DocumentComplete too. The 100 and the second finish then find no open load and are dropped,
// which leaves 40/100 and a single 0/0.
void TestWebBrowser::progressAfterCompletionIsDropped()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    const QUrl a("http://a.example/");
    // No navigation was asked about first: a start report alone is enough to open a load.
    s->emitLoadStarted(a);
    s->emitLoadProgress(40);
    s->emitLoadFinished(a, false);
    s->emitLoadProgress(100);
    s->emitLoadFinished(a, true);
    QCOMPARE(log.starting("progress"), QStringList({"progress 40/100", "progress 0/0"}));
    QCOMPARE(log.starting("complete").size(), 1);
}

// After a refusal the engine may still report a start, progress and a failed finish for the
// refused address. The control has to swallow all of it, or a listener would see a load it had
// just forbidden.
void TestWebBrowser::refusedNavigationRaisesNoLoadEvents()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    log.refuse = [](const QString& url) { return url.contains("blocked"); };
    const QUrl blocked("http://blocked.example/");

    // emitNavigation returns the control's verdict, so false means the refusal reached the engine.
    QVERIFY(!s->emitNavigation(blocked));
    // What the engine reports after a refusal.
    s->emitLoadStarted(blocked);
    s->emitLoadProgress(0);
    s->emitLoadProgress(100);
    s->emitLoadFinished(blocked, false);
    // The control can also raise a completion later, from the event loop, for a navigation that
    // starts no load. Running the loop shows that a refusal does not lead to one.
    QCoreApplication::processEvents();
    QCOMPARE(log.events, QStringList({"before http://blocked.example/"}));

    // The same address later loads normally.
    log.refuse = nullptr;
    // The refusal belongs to that one navigation, not to the address: once let through, the same
    // address has its progress and completion again.
    QVERIFY(s->emitNavigation(blocked));
    s->emitLoadStarted(blocked);
    s->emitLoadProgress(100);
    s->emitLoadFinished(blocked, true);
    QCOMPARE(log.starting("progress"), QStringList({"progress 100/100", "progress 0/0"}));
}

// A refusal in the middle of another page's load must neither end that load nor leave a mark
// behind that would swallow a later one.
void TestWebBrowser::refusalDuringALoadLeavesItsCompletion()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    log.refuse = [](const QString& url) { return url.contains("blocked"); };
    const QUrl a("http://a.example/");
    const QUrl blocked("http://blocked.example/");
    s->emitLoadStarted(a);
    s->emitLoadProgress(10);
    QVERIFY(!s->emitNavigation(blocked)); // the engine reports nothing for it
    s->emitLoadProgress(100);
    s->emitLoadFinished(a, true);
    // A later load of the refused address is not mistaken for the refusal.
    QVERIFY(s->emitNavigation(QUrl("http://c.example/")));
    // The start names the address refused earlier, although another address was asked about in
    // between. It has to count as a real load, so its 30/100 and its 0/0 are expected below.
    s->emitLoadStarted(blocked);
    s->emitLoadProgress(30);
    s->emitLoadFinished(blocked, true);
    QCOMPARE(log.starting("progress"), QStringList({"progress 10/100", "progress 100/100", "progress 0/0",
                                                    "progress 30/100", "progress 0/0"}));
}

// A step is a verb, then an address letter or a number, and for a finish the outcome. r is the
// address that gets refused and c the one that follows it.
void TestWebBrowser::navigationOverlappingARefusalCompletesOnce_data()
{
    // What the engine reports when a navigation follows a refused one at once.
    QTest::addColumn<QStringList>("steps");
    // This row and the next have no "start c": only r is reported as started, and the control must
    // still treat c's commit, progress and finish as a load.
    QTest::newRow("next let through inside the refused report")
        << QStringList{"refuse r", "start r", "progress 0", "nav c", "finish r fail", "commit c", "progress 70",
                       "finish c ok"};
    QTest::newRow("next let through before the refused report")
        << QStringList{"refuse r", "nav c", "start r", "progress 0", "progress 100", "finish r fail", "commit c",
                       "progress 70", "finish c ok"};
    QTest::newRow("refused report ends before the next starts")
        << QStringList{"refuse r", "start r", "finish r fail", "nav c", "start c", "commit c", "progress 70",
                       "finish c ok"};
    // Here the failed finish of r arrives while c is already open. Taking it for c's finish would
    // complete c too early, before its 70.
    QTest::newRow("next let through, refused report after its start")
        << QStringList{"refuse r", "start r", "nav c", "start c", "finish r fail", "commit c", "progress 70",
                       "finish c ok"};
}

// Plays each row's script against the control and expects the same outcome whatever the overlap:
// one completion, for c, with r leaving no trace beyond its question.
void TestWebBrowser::navigationOverlappingARefusalCompletesOnce()
{
    QFETCH(QStringList, steps);
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    log.refuse = [](const QString& url) { return url.contains("refused"); };
    const auto url = [](const QString& name) {
        return QUrl(name == "r" ? "http://refused.example/" : "http://c.example/");
    };
    for (const QString& step : steps) {
        // Splits on spaces: "finish r fail" gives the verb "finish" and the argument "r", and the
        // ending is looked at only for a finish, where anything but "ok" means failure.
        const QString verb = step.section(' ', 0, 0);
        const QString arg = step.section(' ', 1, 1);
        if (verb == "refuse")
            QVERIFY(!s->emitNavigation(url(arg)));
        else if (verb == "nav")
            QVERIFY(s->emitNavigation(url(arg)));
        else if (verb == "start")
            s->emitLoadStarted(url(arg));
        else if (verb == "progress")
            s->emitLoadProgress(arg.toInt());
        else if (verb == "commit")
            s->emitUrlChanged(url(arg));
        else if (verb == "finish")
            s->emitLoadFinished(url(arg), step.endsWith("ok"));
    }
    QCoreApplication::processEvents();
    // The rows hold two finish reports each, one for r and one for c, but only c's may close a
    // load.
    QCOMPARE(log.completions(), 1);
    QCOMPARE(log.starting("complete"), QStringList({"complete http://c.example/"}));
    QCOMPARE(log.events.last(), QString("progress 0/0"));
    // Shows that c's progress was not swallowed along with the refused report.
    QVERIFY(log.events.contains("progress 70/100"));
    QVERIFY(!b.Busy());
    // One visit for c; the refused address must not enter the history.
    QCOMPARE(UrlHistoryStore::Snapshot()->size(), 1);
}

// The third argument marks the navigation as a reload. The log would refuse anything it was asked
// about, so the true result shows the question was never put.
void TestWebBrowser::reloadRaisesNoBeforeNavigate2()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    log.refuse = [](const QString&) { return true; };
    QVERIFY(s->emitNavigation(QUrl("http://a.example/"), true, true));
    QVERIFY(log.starting("before").isEmpty());
}

// The engine may report a new address before it asks whether it may go there. The control has to
// hold such an address back until the answer: let through, it becomes a commit; refused, it is
// forgotten.
void TestWebBrowser::earlyAddressWaitsForItsNavigation()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    log.refuse = [](const QString& url) { return url.contains("refused"); };
    const QUrl a("https://a.example/");
    const QUrl b2("https://b.example/");
    const QUrl refused("http://refused.example/");
    s->setLoading(true); // no completions of the control's own in between
    QVERIFY(s->emitNavigation(a));
    s->emitUrlChanged(a);
    // The lock icon is raised before NavigateComplete2, so a listener that updates on the latter
    // already knows the new lock state.
    QCOMPARE(log.events, QStringList({"before https://a.example/", "secure 2", "navigated https://a.example/"}));
    log.events.clear();

    // The engine shows a typed address before it asks about it.
    s->emitUrlChanged(b2);
    QVERIFY(log.events.isEmpty());
    QVERIFY(s->emitNavigation(b2));
    // The held address is not committed inside the question itself. It follows from the event
    // loop, which is why the next check waits; no "secure" line appears because the lock stays as
    // it was.
    QCOMPARE(log.events, QStringList({"before https://b.example/"}));
    QTRY_COMPARE(log.events, QStringList({"before https://b.example/", "navigated https://b.example/"}));
    log.events.clear();

    // Refused, the early address never counts, and the way back is no event.
    s->emitUrlChanged(refused);
    QVERIFY(!s->emitNavigation(refused));
    s->emitUrlChanged(b2);
    QCoreApplication::processEvents();
    QCOMPARE(log.events, QStringList({"before http://refused.example/"}));
    log.events.clear();

    // An in-page jump asks nothing and commits at once.
    s->emitUrlChanged(QUrl("https://b.example/#part"));
    QCOMPARE(log.events, QStringList({"navigated https://b.example/#part"}));
}

// Only REFRESH_COMPLETELY may go past the cache. The plain 2 stands among the levels that must
// not.
void TestWebBrowser::refreshLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("bypassCache");
    QTest::newRow("normal") << int(WebBrowser::REFRESH_NORMAL) << false;
    QTest::newRow("if expired") << int(WebBrowser::REFRESH_IFEXPIRED) << false;
    QTest::newRow("continue") << 2 << false;
    QTest::newRow("completely") << int(WebBrowser::REFRESH_COMPLETELY) << true;
}

void TestWebBrowser::refreshLevels()
{
    QFETCH(int, level);
    QFETCH(bool, bypassCache);
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    // Drops whatever calls building the control caused, so the lists below hold only what the test
    // itself set off.
    s->clearCalls();
    b.Refresh2(level);
    QCOMPARE(s->callNames(), QStringList({"reload"}));
    QCOMPARE(s->calls().first().args.first().toBool(), bypassCache);
    s->clearCalls();
    // Refresh() without a level behaves like the normal one and leaves the cache in use.
    b.Refresh();
    QCOMPARE(s->calls().first().args.first().toBool(), false);
}

// Two ways for a navigation to be let through without a load starting after it: in a frame of a
// finished page, and in the main frame.
void TestWebBrowser::navigationWithoutALoadStillCompletes_data()
{
    QTest::addColumn<bool>("mainFrame");
    QTest::newRow("frame after completion") << false;
    QTest::newRow("main frame, engine starts nothing") << true;
}

// A window that shows "loading" from the moment a navigation is let through would stay so for ever
// if no load followed. The control therefore raises a completion itself, from the event loop,
// unless a load is running whose own finish will do it.
void TestWebBrowser::navigationWithoutALoadStillCompletes()
{
    QFETCH(bool, mainFrame);
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    LoadingState state(&b);
    const QUrl a("http://a.example/");
    s->emitLoadStarted(a);
    s->emitLoadFinished(a, true);
    QCOMPARE(log.completions(), 1);

    QVERIFY(s->emitNavigation(QUrl("http://a.example/frame"), mainFrame));
    // The flag is already set by BeforeNavigate2, although the engine has reported no start.
    QVERIFY(state.loading);
    QTRY_VERIFY(!state.loading);
    QCOMPARE(log.completions(), 2);
    QCOMPARE(log.events.last(), QString("progress 0/0"));

    // During a load, the load's own completion is the only one.
    s->emitLoadStarted(a);
    QVERIFY(s->emitNavigation(QUrl("http://a.example/frame2"), false));
    // Gives a completion of the control's own the chance to come. The count must stay at 2, since
    // the load opened just above is still running.
    QCoreApplication::processEvents();
    QCOMPARE(log.completions(), 2);
    s->emitLoadFinished(a, true);
    QCOMPARE(log.completions(), 3);
}

// The expected lists hold changes only: 2 when the lock appears, 0 when it goes. A control begins
// without a lock, so a plain http page raises nothing at first, but raises 0 when it follows an
// https page.
void TestWebBrowser::secureLockIcon_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("https") << QStringList{"nav https://s.example/", "commit https://s.example/"}
                           << QStringList{"secure 2"};
    QTest::newRow("http") << QStringList{"nav http://p.example/", "commit http://p.example/"} << QStringList{};
    // The error is known before the address is committed, so the lock never appears and there is
    // nothing to take back; after the commit, the same error has to withdraw a lock already shown.
    QTest::newRow("certificate error before commit")
        << QStringList{"nav https://bad.example/", "certerror", "commit https://bad.example/"} << QStringList{};
    QTest::newRow("certificate error after commit")
        << QStringList{"nav https://s.example/", "commit https://s.example/", "certerror"}
        << QStringList{"secure 2", "secure 0"};
    QTest::newRow("https then http")
        << QStringList{"nav https://s.example/", "commit https://s.example/", "nav http://p.example/",
                       "commit http://p.example/"}
        << QStringList{"secure 2", "secure 0"};
    // The error belongs to one main-frame navigation. The next one starts without it, so only the
    // second page raises 2.
    QTest::newRow("a new navigation forgets the old error")
        << QStringList{"nav https://bad.example/", "certerror", "commit https://bad.example/",
                       "nav https://s.example/", "commit https://s.example/"}
        << QStringList{"secure 2"};
    // The frame's question comes between the error and the commit. If it reset the error as a
    // main-frame navigation does, the commit would wrongly show a lock.
    QTest::newRow("a frame's navigation keeps the page's error")
        << QStringList{"nav https://s.example/", "certerror", "frame https://s.example/f", "commit https://s.example/"}
        << QStringList{};
    QTest::newRow("upper-case scheme") << QStringList{"nav HTTPS://s.example/", "commit HTTPS://s.example/"}
                                       << QStringList{"secure 2"};
    // The commit raises the lock before the failure is known, so the failure has to withdraw it:
    // 2, then 0.
    QTest::newRow("error page")
        << QStringList{"nav https://down.example/", "start https://down.example/", "commit https://down.example/",
                       "failed https://down.example/"}
        << QStringList{"secure 2", "secure 0"};
    QTest::newRow("a new navigation forgets the error page")
        << QStringList{"nav https://down.example/", "start https://down.example/", "commit https://down.example/",
                       "failed https://down.example/", "nav https://s.example/", "start https://s.example/",
                       "commit https://s.example/"}
        << QStringList{"secure 2", "secure 0", "secure 2"};
    // A finish with ok false is not by itself a failed page. The committed document came from the
    // secure server and keeps its lock.
    QTest::newRow("a stopped load keeps the lock")
        << QStringList{"nav https://s.example/", "start https://s.example/", "commit https://s.example/",
                       "stopped https://s.example/"}
        << QStringList{"secure 2"};
}

void TestWebBrowser::secureLockIcon()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    for (const QString& step : steps) {
        const QString verb = step.section(' ', 0, 0);
        // Takes everything after the first space. For "certerror" that is empty, and the step uses
        // the backend's current address instead.
        const QUrl url(step.section(' ', 1));
        if (verb == "nav")
            QVERIFY(s->emitNavigation(url));
        else if (verb == "frame")
            QVERIFY(s->emitNavigation(url, false));
        else if (verb == "commit")
            s->emitUrlChanged(url);
        else if (verb == "certerror")
            s->emitCertificateError(s->url());
        else if (verb == "start")
            s->emitLoadStarted(url);
        else if (verb == "failed")
            s->emitLoadFailed(url);
        else if (verb == "stopped")
            s->emitLoadFinished(url, false);
    }
    QCOMPARE(log.starting("secure"), expected);
}

// An https address whose server cannot be reached ends on the engine's error
// page, which came from no secure server: no lock.
void TestWebBrowser::engineFailedSecureLoadShowsNoLock()
{
    // Listening without a port number lets the system choose a free one. Closing the server again
    // leaves a port with nothing behind it, so the connection should fail quickly.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    WebBrowser b;
    EventLog log(&b);
    b.Navigate2(QStringLiteral("https://127.0.0.1:%1/").arg(port));
    QTRY_VERIFY_WITH_TIMEOUT(log.completions() == 1, kEngineTimeout);
    const QStringList icons = log.starting("secure");
    // Either no lock was ever raised, or the last report took it back. Both are accepted, so the
    // test does not depend on whether the engine commits the address before it gives up.
    QVERIFY2(icons.isEmpty() || icons.last() == "secure 0", qPrintable(log.events.join(", ")));
}

void TestWebBrowser::statusTextAndCommandState()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    s->emitLinkHovered("http://link.example/");
    // Leaving a link is reported as empty text and passed on, since a status bar would otherwise
    // keep showing the old address.
    s->emitLinkHovered("");
    s->emitHistoryChanged(true, false);
    s->emitHistoryChanged(true, false);
    s->emitHistoryChanged(true, true);
    s->emitHistoryChanged(false, false);
    // Command 2 follows the first flag, back, and command 1 the second, forward. Only changes are
    // raised: the repeated (true, false) adds nothing, and the last call switches both off, 2
    // before 1.
    QCOMPARE(log.events, QStringList({"status http://link.example/", "status ", "command 2=1", "command 1=1",
                                      "command 2=0", "command 1=0"}));
}

// A value of -1 for the buttons means the hook is never called, and an answer of 0 means the
// handler leaves the result as it found it.
void TestWebBrowser::pageMessagesGoThroughTheHook_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("buttons");
    QTest::newRow("alert") << false << false << int(MsgBoxResult::OK) << false
                           << (MsgBoxStyle::OKOnly | MsgBoxStyle::Exclamation);
    QTest::newRow("confirm OK") << true << false << int(MsgBoxResult::OK) << true
                                << (MsgBoxStyle::OKCancel | MsgBoxStyle::Question);
    QTest::newRow("confirm Cancel") << true << false << int(MsgBoxResult::Cancel) << false
                                    << (MsgBoxStyle::OKCancel | MsgBoxStyle::Question);
    // No answer counts as no: a page's confirm is true only when a handler says OK.
    QTest::newRow("confirm unanswered") << true << false << 0 << false
                                        << (MsgBoxStyle::OKCancel | MsgBoxStyle::Question);
    // The handler would say OK, but silence comes first: it is not asked, and the page gets false.
    QTest::newRow("confirm while silent") << true << true << int(MsgBoxResult::OK) << false << -1;
    QTest::newRow("alert while silent") << false << true << int(MsgBoxResult::OK) << false << -1;
}

void TestWebBrowser::pageMessagesGoThroughTheHook()
{
    QFETCH(bool, confirm);
    QFETCH(bool, silent);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(int, buttons);
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    b.SetSilent(silent);
    // Silence is also handed down to the backend, not only checked when a message arrives.
    QCOMPARE(s->dialogsSuppressed(), silent);
    int seenButtons = -1;
    QString seenPrompt;
    bool inside = false;
    connect(&b, &WebBrowser::ShowMessage,
            [&](const QString& prompt, int btn, const QString&, const QString&, int, int* res) {
                seenPrompt = prompt;
                seenButtons = btn;
                // Read inside the handler, where the flag must be set; the check at the end shows
                // that it is cleared once the message is answered.
                inside = WebBrowser::InsideEngineCallback();
                if (answer)
                    *res = answer;
            });
    const auto kind = confirm ? BrowserBackend::DialogKind::Confirm : BrowserBackend::DialogKind::Alert;
    QCOMPARE(s->emitScriptDialog(kind, "Go on?\nReally?"), result);
    QCOMPARE(seenButtons, buttons);
    if (!silent) {
        QCOMPARE(seenPrompt, QString("Go on?\nReally?"));
        QVERIFY(inside);
    }
    QVERIFY(!WebBrowser::InsideEngineCallback());
}

// Compared with 0x70, adding 0x80 turns off scripts alone, 0x200 plugins alone, and 0x500 changes
// nothing. Images, sound and video work the other way round: their bits must be present, so 0x780,
// which has none of 0x70, loses them as well.
void TestWebBrowser::contentSwitches_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("images");
    QTest::addColumn<bool>("scripts");
    QTest::addColumn<bool>("plugins");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<bool>("blockMedia");
    QTest::newRow("all on (0x70)") << 0x70 << true << true << true << false << false;
    QTest::newRow("all off (0x780)") << 0x780 << false << false << false << true << true;
    QTest::newRow("images only") << 0x10 << true << true << true << true << true;
    // Media is let through although it is muted: sound and video are separate switches.
    QTest::newRow("video without sound") << 0x20 << false << true << true << true << false;
    QTest::newRow("no scripts") << 0xF0 << true << false << true << false << false;
    QTest::newRow("java and download bits mean nothing") << 0x570 << true << true << true << false << false;
    QTest::newRow("no running controls") << 0x270 << true << true << false << false << false;
}

void TestWebBrowser::contentSwitches()
{
    QFETCH(int, flags);
    QFETCH(bool, images);
    QFETCH(bool, scripts);
    QFETCH(bool, plugins);
    QFETCH(bool, muted);
    QFETCH(bool, blockMedia);
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    // The value in force before anyone sets one.
    QCOMPARE(b.AmbientDownloadControl(), 0x70);
    // The extra high bit must change none of the switches, yet has to come back unaltered when the
    // value is read.
    b.SetAmbientDownloadControl(flags | 0x40000000);
    QCOMPARE(b.AmbientDownloadControl(), flags | 0x40000000);
    QCOMPARE(s->content().images, images);
    QCOMPARE(s->content().scripts, scripts);
    QCOMPARE(s->content().plugins, plugins);
    QCOMPARE(s->content().audioMuted, muted);
    QCOMPARE(s->content().blockMedia, blockMedia);
    // Kept as given, never applied.
    b.SetAmbientUserAgent("Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0)");
    QCOMPARE(b.AmbientUserAgent(), QString("Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0)"));
}

void TestWebBrowser::navigateArguments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("postData");
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("bypassCache");
    QTest::addColumn<QStringList>("headerLines");
    // An empty address is no error: it opens the blank page.
    QTest::newRow("empty") << "" << 0 << QByteArray() << "" << QUrl("about:blank") << false << QStringList();
    // A host typed without a scheme gets http. This is also the one row whose flag asks for the
    // cache to be passed over.
    QTest::newRow("typed host, no cache") << "www.example.com" << int(WebBrowser::navNoReadFromCache)
                                          << QByteArray() << "" << QUrl("http://www.example.com") << true
                                          << QStringList();
    QTest::newRow("other flags") << "http://x.example/a?b=c" << 0x1 + 0x2 + 0x8 << QByteArray() << ""
                                 << QUrl("http://x.example/a?b=c") << false << QStringList();
    // Blanks around the address go. The headers are split into lines, the empty line and the one
    // without a colon are dropped, and blanks around a value are trimmed: "X-Two:  two words "
    // becomes "X-Two: two words".
    QTest::newRow("post and headers") << " https://x.example/form " << 0 << QByteArray("a=1&b=2")
                                      << "X-One: 1\r\nX-Two:  two words \r\n\r\nbroken line" << QUrl("https://x.example/form")
                                      << false << QStringList({"X-One: 1", "X-Two: two words"});
    // An absolute path becomes a file address and must not be taken for a host name.
    QTest::newRow("absolute path") << "/tmp/page.html" << 0 << QByteArray() << "" << QUrl("file:///tmp/page.html")
                                   << false << QStringList();
}

// Navigate2 and Navigate must lead to the same backend call, so both are made and the loop holds
// each to the same four arguments: address, cache, post data and header lines.
void TestWebBrowser::navigateArguments()
{
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QByteArray, postData);
    QFETCH(QString, headers);
    QFETCH(QUrl, url);
    QFETCH(bool, bypassCache);
    QFETCH(QStringList, headerLines);
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    s->clearCalls();
    b.Navigate2(text, flags, QString(), postData, headers);
    b.Navigate(text, flags, QString(), postData, headers);
    QCOMPARE(s->callNames(), QStringList({"navigate", "navigate"}));
    for (const auto& call : s->calls()) {
        QCOMPARE(call.args[0].toUrl(), url);
        QCOMPARE(call.args[1].toBool(), bypassCache);
        QCOMPARE(call.args[2].toByteArray(), postData);
        QCOMPARE(call.args[3].toStringList(), headerLines);
    }
}

// The control raises NewWindow2 when a page wants a window, and the handler may supply another
// control. The engine then gets that control's backend as the place for the new page.
void TestWebBrowser::newWindowGoesToTheSuppliedControl()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    WBCustomizer helper;
    helper.SetBrowser(&b);
    auto* hostBackend = new ScriptedBackend;
    WebBrowser host(hostBackend);
    hostBackend->clearCalls();

    // Starts as true, so that the false expected after the first request can only have come from
    // the handler.
    bool seenUserInitiated = true;
    bool cancel = false;
    bool supply = true;
    connect(&b, &WebBrowser::NewWindow2, [&](WebBrowser** ppDisp, bool* Cancel) {
        // The helper is read inside the handler, the moment at which a host has to decide whether
        // to allow the window.
        seenUserInitiated = helper.UserInitiated();
        QVERIFY(WebBrowser::InsideEngineCallback());
        if (supply)
            *ppDisp = &host;
        *Cancel = cancel;
    });

    const QUrl popup("http://pop.example/");
    QCOMPARE(s->emitNewWindow(popup, false), static_cast<BrowserBackend*>(hostBackend));
    QVERIFY(!seenUserInitiated);
    // The supplied control is also sent to the address by an ordinary navigate call, which its own
    // backend records.
    QCOMPARE(hostBackend->callNames(), QStringList({"navigate"}));
    QCOMPARE(hostBackend->calls().first().args.first().toUrl(), popup);

    // The flag is the helper's until its caller resets it.
    QVERIFY(s->emitNewWindow(popup, true));
    QVERIFY(seenUserInitiated);
    QVERIFY(helper.UserInitiated());
    helper.SetUserInitiated(false);
    QVERIFY(!helper.UserInitiated());

    // A cancel wins even though a control is still supplied. Supplying none, without a cancel,
    // gives the engine nothing either.
    cancel = true;
    QVERIFY(!s->emitNewWindow(popup, false));
    cancel = false;
    supply = false;
    QVERIFY(!s->emitNewWindow(popup, false));
    // Only the two accepted requests reached the host; the cancelled one and the one without a
    // control sent it nowhere.
    QCOMPARE(hostBackend->callNames().size(), 2);
}

// Of the four loads only two may be recorded: the blank page and the failed load are left out. The
// user name and password are cut from the address before it is kept.
void TestWebBrowser::completedLoadsAreRecorded()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    // Plays one whole load in the order the engine reports it, with the title before the finish,
    // so that a completed visit can be stored with its name.
    auto load = [&](const QUrl& url, const QString& title, bool ok) {
        QVERIFY(s->emitNavigation(url));
        s->emitLoadStarted(url);
        s->emitUrlChanged(url);
        s->emitTitleChanged(title);
        s->emitLoadFinished(url, ok);
    };
    load(QUrl("file:///tmp/local.html"), "Local", true);
    load(QUrl("about:blank"), "about:blank", true);
    load(QUrl("http://failed.example/"), "Failed", false);
    load(QUrl("http://user:pw@late.example/"), "late.example/", true);
    // The title follows the page after its completion.
    s->emitTitleChanged("Late title");

    const auto snap = UrlHistoryStore::Snapshot();
    QVERIFY(snap);
    // The newest visit comes first, so the page loaded last is at 0.
    QCOMPARE(snap->size(), 2);
    QCOMPARE(snap->at(0).url, QString("http://late.example/"));
    QCOMPARE(snap->at(0).title, QString("Late title"));
    QCOMPARE(snap->at(1).url, QString("file:///tmp/local.html"));
    QCOMPARE(snap->at(1).title, QString("Local"));

    // A title of another page never lands on the recorded one.
    QVERIFY(s->emitNavigation(QUrl("http://next.example/")));
    // This page is committed but not finished, so it has no entry of its own yet. Its title must
    // not be written over the newest entry, which belongs to the page before it.
    s->emitUrlChanged(QUrl("http://next.example/"));
    s->emitTitleChanged("Next");
    QCOMPARE(UrlHistoryStore::Snapshot()->at(0).title, QString("Late title"));
}

// The name comes from the title, failing that from the last path segment, failing that from the
// host. With none of them it stays empty and gets no extension either.
void TestWebBrowser::saveAsName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("title") << "Front page" << "http://a.example/x.php" << "Front page.html";
    // Characters that cannot stand in a file name become blanks, runs of blanks shrink to one, and
    // the ends are trimmed: "a/b\c: d?*" ends as "a b c d".
    QTest::newRow("path characters") << "a/b\\c: d?*" << "" << "a b c d.html";
    // Dots and blanks go from both ends, so a title cannot produce a hidden file or a name with
    // two dots before the extension.
    QTest::newRow("dots") << "..hidden. " << "" << "hidden.html";
    QTest::newRow("control characters") << "one\ttwo\nthree" << "" << "one two three.html";
    // The segment loses its query and its own extension before the new one is added:
    // "guide.htm?x=1" becomes "guide", then "guide.html". A host name, in the next row, keeps its
    // dots.
    QTest::newRow("no title: last segment") << "" << "http://a.example/docs/guide.htm?x=1" << "guide.html";
    QTest::newRow("no title, no segment") << "" << "http://a.example/" << "a.example.html";
    QTest::newRow("nothing") << "" << "" << "";
    QTest::newRow("escaped segment") << "" << "http://a.example/my%20notes" << "my notes.html";
    // The limit of 120 characters applies to the name before its extension, so the result is 125
    // long.
    QTest::newRow("long title") << QString(300, QChar('x')) << "" << QString(120, QChar('x')) + ".html";
}

void TestWebBrowser::saveAsName()
{
    QFETCH(QString, title);
    QFETCH(QString, url);
    QFETCH(QString, name);
    QCOMPARE(WebBrowser::SaveAsName(title, QUrl(url), "html"), name);
}

// An extension that belongs to the other type is exchanged, one that already fits is kept, and a
// missing one is added. An extension of neither type is the user's own choice and stays.
void TestWebBrowser::saveAsFollowsTheChosenType_data()
{
    QTest::addColumn<bool>("archive");
    QTest::addColumn<QString>("answered");
    QTest::addColumn<QString>("saved");
    QTest::newRow("archive chosen, offered name") << true << "/tmp/Page.html" << "/tmp/Page.mht";
    // Extensions are compared without regard to case, so .HTM counts as a page name.
    QTest::newRow("archive chosen, short page name") << true << "/tmp/Page.HTM" << "/tmp/Page.mht";
    QTest::newRow("archive chosen, archive name") << true << "/tmp/Page.mhtml" << "/tmp/Page.mhtml";
    QTest::newRow("page chosen, archive name") << false << "/tmp/Page.mht" << "/tmp/Page.html";
    QTest::newRow("page chosen, page name") << false << "/tmp/Page.html" << "/tmp/Page.html";
    QTest::newRow("no extension") << true << "/tmp/Page" << "/tmp/Page.mht";
    // A final dot counts as no extension, and the result must not have two dots.
    QTest::newRow("ending in a dot") << false << "/tmp/Page." << "/tmp/Page.html";
    QTest::newRow("the user's own extension") << true << "/tmp/Page.txt" << "/tmp/Page.txt";
    // Only the file name is searched for an extension. The dot in "v1.2" belongs to the folder and
    // must not be cut at.
    QTest::newRow("dotted folder, no extension") << false << "/tmp/v1.2/Page" << "/tmp/v1.2/Page.html";
}

// The page is saved as the type chosen in the dialog, whatever extension the
// offered name still had.
void TestWebBrowser::saveAsFollowsTheChosenType()
{
    QFETCH(bool, archive);
    QFETCH(QString, answered);
    QFETCH(QString, saved);
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    s->clearCalls();
    QString filters;
    // The second of the four handlers answers file dialogs. The filter text joins the offered
    // types with ";;", page first and archive second, so section 0 or 1 gives back exactly the
    // entry a user would have picked.
    Dialogs::SetResponder({nullptr, [&](const Dialogs::FileRequest& r) {
                               filters = r.filter;
                               if (r.selectedFilter)
                                   *r.selectedFilter = r.filter.section(";;", archive ? 1 : 0, archive ? 1 : 0);
                               return std::optional<QString>(answered);
                           }, nullptr, nullptr});
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_SAVEAS, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    // The responder is global and its lambda refers to locals of this function, so it has to be
    // taken out before they are gone.
    Dialogs::SetResponder({});
    // One separator means that two types were offered.
    QCOMPARE(filters.count(";;"), 1);
    QCOMPARE(s->callNames(), QStringList({"savePage"}));
    QCOMPARE(s->calls()[0].args.first().toString(), saved);
}

void TestWebBrowser::commands()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    s->clearCalls();

    // With a path and no prompting, saving goes straight to the backend; no responder is installed
    // at this point to answer a dialog.
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_SAVEAS, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, "/tmp/saved.mht"));
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER));
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_PRINTPREVIEW, 0));
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_PAGESETUP, 0));
    // An unknown command is refused and leaves no call behind, as the list of names below shows.
    QVERIFY(!b.ExecWB(12345, 0));
    QVERIFY(b.Exec(WebBrowser::IDM_SELECTALL, 1, 2));
    // Neither reaches the page: the frame opens the source itself, and there
    // are no Internet options.
    QVERIFY(!b.Exec(WebBrowser::IDM_VIEWSOURCE, 0));
    QVERIFY(!b.Exec(WebBrowser::IDM_INTERNETOPTIONS, 0));
    // Printing, preview and page setup are the same backend call and differ only in the mode
    // passed, which is why the arguments are compared one by one below.
    QCOMPARE(s->callNames(), QStringList({"savePage", "print", "print", "print", "print", "pageAction"}));
    QCOMPARE(s->calls()[0].args.first().toString(), QString("/tmp/saved.mht"));
    QCOMPARE(s->calls()[1].args.first().toInt(), int(BrowserBackend::PrintMode::NoPrompt));
    QCOMPARE(s->calls()[2].args.first().toInt(), int(BrowserBackend::PrintMode::Prompt));
    QCOMPARE(s->calls()[3].args.first().toInt(), int(BrowserBackend::PrintMode::Preview));
    QCOMPARE(s->calls()[4].args.first().toInt(), int(BrowserBackend::PrintMode::PageSetup));
    QCOMPARE(s->calls()[5].args.first().toInt(), int(BrowserBackend::PageAction::SelectAll));

    // Properties: our own dialog, over the committed page, owned by the
    // control's window; OK closes it.
    s->clearCalls();
    QVERIFY(s->emitNavigation(QUrl("https://secure.example/a")));
    s->emitUrlChanged(QUrl("https://secure.example/a"));
    // Markup in a title must be shown as plain text; the dialog is expected to give it back
    // unchanged.
    s->setTitle("A & <b>B</b>");
    QStringList shown;
    QWidget* owner = nullptr;
    // Stands in for running the dialog modally, which would block the test. The value returned is
    // the dialog's result and decides what ExecWB reports.
    Printing::SetDialogRunner([&](QDialog& dialog) {
        // If another kind of dialog came, shown would stay empty and value() would give empty
        // strings, so the comparisons fail instead of reading past the end.
        auto* p = qobject_cast<PageProperties*>(&dialog);
        if (p)
            shown = QStringList({p->TitleText(), p->AddressText(), p->SecurityText()});
        owner = dialog.parentWidget();
        return int(QDialog::Accepted);
    });
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_PROPERTIES, 0));
    QCOMPARE(shown.value(0), QString("A & <b>B</b>"));
    QCOMPARE(shown.value(1), QString("https://secure.example/a"));
    QVERIFY2(shown.value(2).startsWith("Secure"), qPrintable(shown.value(2)));
    QCOMPARE(owner, static_cast<QWidget*>(&b));
    // The address is still https, but a certificate error on the committed page has to turn the
    // wording when the dialog is opened again.
    s->emitCertificateError(QUrl("https://secure.example/a"));
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_PROPERTIES, 0));
    QVERIFY2(shown.value(2).startsWith("Not secure"), qPrintable(shown.value(2)));
    // A dialog that is dismissed makes the command report false.
    Printing::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    QVERIFY(!b.ExecWB(WebBrowser::OLECMDID_PROPERTIES, 0));
    Printing::SetDialogRunner({});
    QVERIFY(s->calls().isEmpty() || !s->callNames().contains("print"));

    // Save As with a prompt asks for the file; a cancelled dialog saves nothing.
    s->clearCalls();
    Dialogs::FileRequest asked;
    // The handler captures this by reference, so the test changes the answer between the two
    // dialogs without installing a new responder.
    std::optional<QString> answer = QString("/tmp/chosen.html");
    Dialogs::SetResponder({nullptr, [&](const Dialogs::FileRequest& r) {
                               asked = r;
                               return answer;
                           }, nullptr, nullptr});
    s->setTitle("News: today's <b>page</b>");
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_SAVEAS, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QVERIFY(asked.save);
    // The dialog offers a name made from the page, in the home folder.
    QCOMPARE(asked.directory, QDir::home().filePath("News today's b page b.html"));
    // An empty optional stands for a cancelled dialog.
    answer.reset();
    QVERIFY(!b.ExecWB(WebBrowser::OLECMDID_SAVEAS, WebBrowser::OLECMDEXECOPT_PROMPTUSER));
    Dialogs::SetResponder({});
    QCOMPARE(s->callNames(), QStringList({"savePage"}));
    QCOMPARE(s->calls()[0].args.first().toString(), QString("/tmp/chosen.html"));

    // Back and forward report whether there was somewhere to go.
    QVERIFY(!b.GoBack());
    // One entry behind and none ahead, so going back succeeds and going forward has nowhere to go.
    s->setHistory({{"A", QUrl("http://a.example/")}}, {});
    QVERIFY(b.GoBack());
    QVERIFY(!b.GoForward());
}

// Two zooms share the backend's one factor: the ExecWB text size, counted in steps, and the
// helper's zoom in percent.
void TestWebBrowser::pageZoomAndTextSize()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    QVariant step;
    // With an empty input and somewhere to write, the command reads the current step. The middle
    // step, 2, is the normal size with factor 1.0.
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, QVariant(), &step));
    QCOMPARE(step.toInt(), 2);
    QCOMPARE(s->zoomFactor(), 1.0);

    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, 4, nullptr));
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, QVariant(), &step));
    QCOMPARE(step.toInt(), 4);
    QCOMPARE(s->zoomFactor(), 1.3);
    // Steps past either end and values that are no number are refused, not pulled into range.
    QVERIFY(!b.ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, 5, nullptr));
    QVERIFY(!b.ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, -1, nullptr));
    QVERIFY(!b.ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, "big", nullptr));
    // Back to the middle step, so that the percent zoom below starts from the normal size.
    QVERIFY(b.ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, 2, nullptr));

    WBCustomizer helper;
    // Without a browser the helper reads 0, a value no page can have since SetZoom(0) is refused,
    // and setting fails.
    QCOMPARE(helper.Zoom(), int16_t(0));
    QVERIFY(!helper.SetZoom(120));
    helper.SetBrowser(&b);
    QVERIFY(helper.SetZoom(150));
    QCOMPARE(helper.Zoom(), int16_t(150));
    QCOMPARE(s->zoomFactor(), 1.5);
    // The factor stops at 5.0, but the percentage is kept as given: 10000 is still what Zoom()
    // returns further down.
    QVERIFY(helper.SetZoom(10000));
    QCOMPARE(s->zoomFactor(), 5.0);
    QVERIFY(!helper.SetZoom(0));
    // A page's own frames keep the zoom; a new page starts at 100.
    QVERIFY(s->emitNavigation(QUrl("http://a.example/f"), false));
    QCOMPARE(helper.Zoom(), int16_t(10000));
    QVERIFY(s->emitNavigation(QUrl("http://a.example/")));
    // Both the remembered percentage and the factor in the backend have to go back; resetting one
    // alone would leave them at odds.
    QCOMPARE(helper.Zoom(), int16_t(100));
    QCOMPARE(s->zoomFactor(), 1.0);
}

void TestWebBrowser::pageKeysAndFindBar()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    b.resize(600, 400);
    b.show();
    // The find bar counts as visible only while the window around it is shown, so the control has
    // to be on screen before the checks below.
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    s->clearCalls();

    // The edit keys the frame's Cut, Copy and Paste send to the page; other
    // modifiers are the page's own.
    QTest::keyClick(&b, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(&b, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(&b, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&b, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&b, Qt::Key_Delete);
    QTest::keyClick(&b, Qt::Key_Insert);
    // Six key presses but three calls: Insert with both modifiers, plain Delete and plain Insert
    // must set off no action of the control.
    QCOMPARE(s->callNames(), QStringList({"pageAction", "pageAction", "pageAction"}));
    QCOMPARE(s->calls()[0].args.first().toInt(), int(BrowserBackend::PageAction::Cut));
    QCOMPARE(s->calls()[1].args.first().toInt(), int(BrowserBackend::PageAction::Copy));
    QCOMPARE(s->calls()[2].args.first().toInt(), int(BrowserBackend::PageAction::Paste));

    // F5 reloads, Ctrl+F5 past the cache; Shift+F5 is the page's own.
    s->clearCalls();
    QTest::keyClick(&b, Qt::Key_F5);
    QTest::keyClick(&b, Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(&b, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(s->callNames(), QStringList({"reload", "reload"}));
    QCOMPARE(s->calls()[0].args, QVariantList{QVariant(false)});
    QCOMPARE(s->calls()[1].args, QVariantList{QVariant(true)});

    // Ctrl+F opens the bar; each change of its text searches; the answer of a
    // search overtaken by a later one is dropped.
    s->clearCalls();
    FindBar* bar = b.FindBarWidget();
    QTest::keyClick(&b, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    // With Shift added, the key belongs to the page and the bar stays closed.
    QVERIFY(bar->isHidden());
    QTest::keyClick(&b, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    // What the scripted backend will answer to the searches that follow: the current match and the
    // total.
    s->setFindResult(2, 5);
    QTest::keyClicks(bar->TextBox(), "ab");
    // Typing two letters makes two searches, "a" and "ab". The first is overtaken by the second,
    // and the count waited for belongs to the second.
    QCOMPARE(s->callNames(), QStringList({"findText", "findText"}));
    QCOMPARE(s->calls()[1].args, QVariantList({"ab", false}));
    QTRY_COMPARE(bar->CountText(), QString("2 of 5"));
    QSignalSpy found(bar, &FindBar::Found);
    // Shift+Return searches backwards, which is the true in the second argument.
    QTest::keyClick(bar->TextBox(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(s->calls().last().args, QVariantList({"ab", true}));
    QVERIFY(found.wait());
    s->setFindResult(0, 0);
    // Return searches for "ab" again, and the Backspace right after it searches for "a" before
    // that answer is in. The first answer is dropped, so Found is raised only once more and the
    // spy ends at 2, not 3.
    QTest::keyClick(bar->TextBox(), Qt::Key_Return);
    QTest::keyClick(bar->TextBox(), Qt::Key_Backspace);
    QTRY_COMPARE(bar->CountText(), QString("No matches"));
    QCOMPARE(found.size(), 2);
    // An emptied box clears the highlight and the count.
    QTest::keyClick(bar->TextBox(), Qt::Key_Backspace);
    QCOMPARE(s->calls().last().args, QVariantList({"", false}));
    // Checked without waiting: an emptied box clears the count at once and does not depend on an
    // answer.
    QVERIFY(bar->CountText().isEmpty());

    // Esc closes the bar and clears the highlight.
    QTest::keyClicks(bar->TextBox(), "c");
    s->clearCalls();
    QTest::keyClick(bar->TextBox(), Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    QCOMPARE(s->callNames(), QStringList({"findText"}));
    QCOMPARE(s->calls()[0].args, QVariantList({"", false}));
}

void TestWebBrowser::windowClosingIsRaised()
{
    auto* s = new ScriptedBackend;
    // On the heap, because the handler below gets rid of the control while the test goes on.
    auto* b = new WebBrowser(s);
    QPointer<WebBrowser> guard(b);
    EventLog log(b);
    // The control is still in the middle of raising this event, so it must be deleted later, from
    // the event loop, and not on the spot.
    connect(b, &WebBrowser::WindowClosing, b, [b](bool, bool*) { b->deleteLater(); });
    s->emitWindowCloseRequested();
    QCOMPARE(log.events, QStringList({"closing 0"}));
    QTRY_VERIFY(guard.isNull());
}

// After a crash no finish report will come, so the control has to close the open load itself. It
// does so before raising PageCrashed, and a listener that hears of the crash no longer counts the
// page as loading.
void TestWebBrowser::crashedRendererEndsTheLoad()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    EventLog log(&b);
    connect(&b, &WebBrowser::PageCrashed, &log, [&log] { log.events.append("crashed"); });
    const QUrl a("http://a.example/");
    QVERIFY(s->emitNavigation(a));
    s->emitLoadStarted(a);
    s->emitLoadProgress(40);
    // The renderer takes the load with it; the engine reports no end of it.
    s->emitRenderProcessGone();
    QCOMPARE(log.starting("progress"), QStringList({"progress 40/100", "progress 0/0"}));
    QCOMPARE(log.events.last(), QString("crashed"));
    // Loading it again is a load like any other.
    s->emitLoadStarted(a);
    s->emitLoadProgress(50);
    s->emitLoadFinished(a, true);
    // One completion for the load the crash cut short and one for the load after it.
    QCOMPARE(log.completions(), 2);
}

// --- engine -------------------------------------------------------------------------------

void TestWebBrowser::engineNavigationTitleAndProgressInOrder()
{
    m_http.addPage("/order.html", HtmlPage("Order page", "<p>text</p>"));
    const QUrl url = m_http.url("/order.html");
    WebBrowser b;
    EventLog log(&b);
    b.Navigate2(url.toString());
    QTRY_VERIFY_WITH_TIMEOUT(log.completions() == 1, kEngineTimeout);

    const QStringList& ev = log.events;
    // Nothing may come before the question about the navigation, and nothing after the closing
    // 0/0.
    QCOMPARE(ev.first(), "before " + url.toString());
    QCOMPARE(ev.last(), QString("progress 0/0"));
    const auto indexOf = [&](const QString& e) { return ev.indexOf(e); };
    QVERIFY(indexOf("title Order page") > 0);
    QVERIFY(indexOf("navigated " + url.toString()) > 0);
    // Commit, then title, then completion. Their positions are compared rather than the whole
    // list, since the real engine may report progress and status at moments the test cannot fix.
    QVERIFY(indexOf("navigated " + url.toString()) < indexOf("title Order page"));
    QVERIFY(indexOf("title Order page") < indexOf("complete " + url.toString()));
    // Second from the end, directly before the closing 0/0.
    QCOMPARE(indexOf("complete " + url.toString()), int(ev.size()) - 2);
    int last = -1;
    for (const QString& p : log.starting("progress")) {
        if (p == "progress 0/0")
            continue;
        QVERIFY2(p.endsWith("/100"), qPrintable(p));
        // "progress 55/100" gives "55/100" and then 55. The values may repeat but must never fall.
        const int value = p.section(' ', 1).section('/', 0, 0).toInt();
        QVERIFY(value >= last);
        last = value;
    }
    // Still -1 if no progress was reported at all, in which case the loop would have checked
    // nothing.
    QVERIFY(last >= 0);
    QCOMPARE(b.LocationURL(), url.toString());
    QCOMPARE(b.LocationName(), QString("Order page"));
    QVERIFY(!b.Busy());
    QCOMPARE(b.ReadyState(), int(WebBrowser::READYSTATE_COMPLETE));
}

void TestWebBrowser::engineFrameNavigatingAfterLoadLeavesNothingOpen()
{
    m_http.addPage("/frame1.html", HtmlPage("F1", "one"));
    m_http.addPage("/frame2.html", HtmlPage("F2", "two"));
    // The script changes the frame's address 100 ms after the page has loaded, so the frame
    // navigates when the page's own load is already over.
    m_http.addPage("/framed.html",
                   HtmlPage("Framed", "<iframe id='f' src='/frame1.html'></iframe><script>"
                                      "window.onload = function () { setTimeout(function () {"
                                      "document.getElementById('f').src = '/frame2.html'; }, 100); };</script>"));
    WebBrowser b;
    EventLog log(&b);
    LoadingState state(&b);
    b.Navigate2(m_http.url("/framed.html").toString());
    QTRY_VERIFY_WITH_TIMEOUT(log.events.contains("before " + m_http.url("/frame2.html").toString()), kEngineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!state.loading, kEngineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/frame2.html"), kEngineTimeout);
    // One completion for the page and one for the frame's later navigation, while
    // DocumentComplete, checked last, is raised for the page alone.
    QCOMPARE(log.completions(), 2);
    QCOMPARE(log.events.last(), QString("progress 0/0"));
    QVERIFY(!b.Busy());
    QCOMPARE(log.starting("complete").size(), 1);
}

void TestWebBrowser::engineRefusedNavigationRaisesNoProgress()
{
    m_http.addPage("/start.html", HtmlPage("Start"));
    m_http.addPage("/refused.html", HtmlPage("Refused"));
    WebBrowser b;
    EventLog log(&b);
    b.Navigate2(m_http.url("/start.html").toString());
    QTRY_VERIFY_WITH_TIMEOUT(log.completions() == 1, kEngineTimeout);

    log.events.clear();
    log.refuse = [](const QString& url) { return url.contains("refused"); };
    b.Navigate2(m_http.url("/refused.html").toString());
    QTRY_VERIFY_WITH_TIMEOUT(!log.events.isEmpty(), kEngineTimeout);
    // A later load shows that everything the engine had to say has come.
    log.refuse = nullptr;
    // The query makes this address differ from the first page's, so it is a new navigation that
    // can be told apart in the log.
    b.Navigate2(m_http.url("/start.html?again").toString());
    QTRY_VERIFY_WITH_TIMEOUT(log.completions() == 1, kEngineTimeout);
    QCOMPARE(log.events.first(), "before " + m_http.url("/refused.html").toString());
    // The two questions follow each other directly, so the refused address caused no event between
    // them.
    QCOMPARE(log.events.at(1), "before " + m_http.url("/start.html?again").toString());
    QVERIFY(!m_http.wasRequested("/refused.html"));
    QCOMPARE(b.LocationURL(), m_http.url("/start.html?again").toString());
}

void TestWebBrowser::engineScriptWindowOpensInSuppliedControlAndClosesItself()
{
    // The window is opened by the load handler and not by a click, so the helper has to report
    // that no user asked for it.
    m_http.addPage("/opener.html", "<html><head><title>Opener</title></head>"
                                   "<body onload=\"window.open('/child.html')\">opener</body></html>");
    // The child closes itself 200 ms after its load, which leaves time for its completion to be
    // seen first.
    m_http.addPage("/child.html", HtmlPage("Child", "child<script>window.onload = function () {"
                                                    "setTimeout(function () { window.close(); }, 200); };</script>"));
    WebBrowser opener;
    // Becomes null when the control is deleted, which lets the test wait for the child both to
    // appear and to go.
    QPointer<WebBrowser> child;
    bool userInitiated = true;
    QString childCompleted;
    bool childClosing = false;
    WBCustomizer helper;
    helper.SetBrowser(&opener);
    connect(&opener, &WebBrowser::NewWindow2, [&](WebBrowser** ppDisp, bool*) {
        userInitiated = helper.UserInitiated();
        helper.SetUserInitiated(false);
        // Made inside the handler, as a host window would do it, and handed back through the
        // pointer before the handler returns.
        child = new WebBrowser;
        child->resize(400, 300);
        connect(child, &WebBrowser::DocumentComplete,
                [&](WebBrowser*, const QString& url) { childCompleted = url; });
        connect(child, &WebBrowser::WindowClosing, child, [&](bool, bool*) {
            childClosing = true;
            child->deleteLater();
        });
        *ppDisp = child;
    });
    opener.Navigate2(m_http.url("/opener.html").toString());
    QTRY_VERIFY_WITH_TIMEOUT(child, kEngineTimeout);
    QVERIFY(!userInitiated);
    QTRY_COMPARE_WITH_TIMEOUT(childCompleted, m_http.url("/child.html").toString(), kEngineTimeout);
    QVERIFY(m_http.wasRequested("/child.html"));
    QTRY_VERIFY_WITH_TIMEOUT(childClosing, kEngineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(child.isNull(), kEngineTimeout);

    // The opener lives on.
    QSignalSpy done(&opener, &WebBrowser::DocumentComplete);
    m_http.addPage("/after.html", HtmlPage("After"));
    opener.Navigate2(m_http.url("/after.html").toString());
    QVERIFY(done.wait(kEngineTimeout));
}

// The page's own title is "static" and its script changes it, so the title tells whether the
// script ran.
void TestWebBrowser::engineScriptsSwitch_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");
    QTest::newRow("scripts on") << 0x70 << "script ran";
    QTest::newRow("scripts off") << (0x70 | int(WebBrowser::DLCTL_NO_SCRIPTS)) << "static";
}

void TestWebBrowser::engineScriptsSwitch()
{
    QFETCH(int, flags);
    QFETCH(QString, title);
    // The flags go into the path in decimal, 112 for 0x70, so each row loads an address of its
    // own.
    const QString path = QString("/script%1.html").arg(flags);
    m_http.addPage(path, HtmlPage("static", "<script>document.title = 'script ran';</script>"));
    WebBrowser b;
    b.SetAmbientDownloadControl(flags);
    QSignalSpy done(&b, &WebBrowser::DocumentComplete);
    b.Navigate2(m_http.url(path).toString());
    QVERIFY(done.wait(kEngineTimeout));
    QTRY_COMPARE_WITH_TIMEOUT(b.LocationName(), title, kEngineTimeout);
}

void TestWebBrowser::engineImagesSwitch_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("requested");
    QTest::newRow("images on") << 0x70 << true;
    // 0x60 is 0x70 without 0x10, the bit whose presence lets images load.
    QTest::newRow("images off") << 0x60 << false;
}

void TestWebBrowser::engineImagesSwitch()
{
    QFETCH(int, flags);
    QFETCH(bool, requested);
    // The server's record of requests outlives a row. With separate names, /pixel112.png and
    // /pixel96.png, a request made in one row cannot pass for one made in the other.
    const QString image = QString("/pixel%1.png").arg(flags);
    const QString path = QString("/images%1.html").arg(flags);
    m_http.addPage(image, pngPixel(), "image/png");
    // The image is used twice, as an element and as a style sheet background, because the switch
    // has to stop both. The "?css" makes the second a request of its own in the server's record.
    m_http.addPage(path, HtmlPage("Images", QString("<img src='%1' width=20 height=20>"
                                                    "<div style=\"background-image:url('%1?css');width:20px;height:20px\">"
                                                    "</div>")
                                                .arg(image)));
    WebBrowser b;
    b.SetAmbientDownloadControl(flags);
    QSignalSpy done(&b, &WebBrowser::DocumentComplete);
    b.Navigate2(m_http.url(path).toString());
    QVERIFY(done.wait(kEngineTimeout));
    QVERIFY(m_http.wasRequested(path));
    // Images belong to the page's load, so their requests have been made by the time the document
    // is complete.
    QCOMPARE(m_http.wasRequested(image), requested);
    QCOMPARE(m_http.wasRequested(image + "?css"), requested);
}

// The page shows an alert and then a confirm, so the hook is asked twice. In silence it is never
// asked, and the confirm is false whatever the handler would have said.
void TestWebBrowser::engineConfirmReturnsTheHookAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("asked");
    QTest::newRow("OK") << int(MsgBoxResult::OK) << false << "yes" << 2;
    QTest::newRow("Cancel") << int(MsgBoxResult::Cancel) << false << "no" << 2;
    QTest::newRow("silent") << int(MsgBoxResult::OK) << true << "no" << 0;
}

void TestWebBrowser::engineConfirmReturnsTheHookAnswer()
{
    QFETCH(int, answer);
    QFETCH(bool, silent);
    QFETCH(QString, title);
    QFETCH(int, asked);
    // The script writes the result of confirm into the title, which brings the answer the page
    // received back to the test.
    m_http.addPage("/confirm.html", HtmlPage("asking", "<script>window.onload = function () { alert('Note');"
                                                       "document.title = confirm('Proceed?') ? 'yes' : 'no'; };</script>"));
    WebBrowser b;
    b.SetSilent(silent);
    QStringList prompts;
    QList<int> buttons;
    connect(&b, &WebBrowser::ShowMessage,
            [&](const QString& prompt, int btn, const QString&, const QString&, int, int* result) {
                prompts.append(prompt);
                buttons.append(btn);
                *result = answer;
            });
    b.Navigate2(m_http.url("/confirm.html").toString());
    QTRY_COMPARE_WITH_TIMEOUT(b.LocationName(), title, kEngineTimeout);
    QCOMPARE(prompts.size(), asked);
    if (asked) {
        // The prompts in the order the page raised them, each with the buttons of its kind.
        QCOMPARE(prompts, QStringList({"Note", "Proceed?"}));
        QCOMPARE(buttons, QList<int>({MsgBoxStyle::OKOnly | MsgBoxStyle::Exclamation,
                                      MsgBoxStyle::OKCancel | MsgBoxStyle::Question}));
    }
}

void TestWebBrowser::engineTravelLog()
{
    for (const char* name : {"A", "B", "C"})
        m_http.addPage(QString("/travel%1.html").arg(name), HtmlPage(QString("Page %1").arg(name)));
    WebBrowser b;
    EventLog log(&b);
    WBCustomizer helper;
    helper.SetBrowser(&b);
    for (const char* name : {"A", "B", "C"}) {
        const int before = log.completions();
        b.Navigate2(m_http.url(QString("/travel%1.html").arg(name)).toString());
        // Waits for each page to finish before asking for the next, so that every page gets its
        // own place in the history.
        QTRY_VERIFY_WITH_TIMEOUT(log.completions() == before + 1, kEngineTimeout);
    }
    QCOMPARE(helper.BackCount(), 2);
    QCOMPARE(helper.ForwardCount(), 0);
    QString title, url;
    // Entries are counted from the current page outwards, starting at 1: from C, 1 back is B and 2
    // back is A. Zero and anything past the end are refused.
    QVERIFY(helper.GetHistoryElement(true, 1, title, url));
    QCOMPARE(title, QString("Page B"));
    QCOMPARE(url, m_http.url("/travelB.html").toString());
    QVERIFY(helper.GetHistoryElement(true, 2, title, url));
    QCOMPARE(title, QString("Page A"));
    QVERIFY(!helper.GetHistoryElement(true, 3, title, url));
    QVERIFY(!helper.GetHistoryElement(true, 0, title, url));
    QVERIFY(!helper.GetHistoryElement(false, 1, title, url));
    QVERIFY(log.events.contains("command 2=1"));

    const int before = log.completions();
    QVERIFY(b.GoBack());
    QTRY_VERIFY_WITH_TIMEOUT(log.completions() == before + 1, kEngineTimeout);
    // Now at B, with A behind and C ahead, so both directions give one entry each.
    QCOMPARE(b.LocationURL(), m_http.url("/travelB.html").toString());
    QCOMPARE(helper.BackCount(), 1);
    QCOMPARE(helper.ForwardCount(), 1);
    QVERIFY(helper.GetHistoryElement(false, 1, title, url));
    QCOMPARE(title, QString("Page C"));
    QVERIFY(helper.GetHistoryElement(true, 1, title, url));
    QCOMPARE(title, QString("Page A"));
    // Waited for, because the forward command may be reported only after the completion.
    QTRY_VERIFY_WITH_TIMEOUT(log.events.contains("command 1=1"), kEngineTimeout);
}

void TestWebBrowser::engineVisitIsRecorded()
{
    m_http.addPage("/visit.html", HtmlPage("Visited page"));
    WebBrowser b;
    EventLog log(&b);
    b.Navigate2(m_http.url("/visit.html").toString());
    QTRY_VERIFY_WITH_TIMEOUT(log.completions() == 1, kEngineTimeout);
    // The blank page completes as well but must not be recorded, so one visit is expected after
    // two loads.
    b.Navigate2("about:blank");
    QTRY_VERIFY_WITH_TIMEOUT(log.completions() == 2, kEngineTimeout);
    QCOMPARE(b.LocationURL(), QString("about:blank"));

    const auto snap = UrlHistoryStore::Snapshot();
    QVERIFY(snap);
    QCOMPARE(snap->size(), 1);
    QCOMPARE(snap->first().url, m_http.url("/visit.html").toString());
    QCOMPARE(snap->first().title, QString("Visited page"));
    // 0.01 of a day is 14.4 minutes: the visit is stamped with the present time, with ample room
    // for a slow run.
    QVERIFY(snap->first().ageDays < 0.01);
}

void TestWebBrowser::engineLocalPageGoesOnToTheWeb_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("its script") << "script";
    QTest::newRow("its link") << "link";
}

// A page opened from a file (a saved page, a local help file) goes on to the
// web addresses it links to: the engine keeps local content from reaching
// the network by itself.
void TestWebBrowser::engineLocalPageGoesOnToTheWeb()
{
    QFETCH(QString, way);
    // A path for each way, so that the request made by the script cannot pass for the one made by
    // the link.
    const QString path = "/reached-by-" + way + ".html";
    m_http.addPage(path, HtmlPage("Reached"));
    const QByteArray target = m_http.url(path).toEncoded();
    // Removes the folder at the end of the test, so it has to outlive the control's use of the
    // page.
    QTemporaryDir dir;
    QFile file(dir.path() + "/local.html");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(way == "script" ? "<html><body><script>location.href = '" + target + "';</script></body></html>"
                               : "<html><body><a id='l' href='" + target + "'>go</a></body></html>");
    // Closing writes the text out to disk before the engine reads it.
    file.close();
    WebBrowser b;
    EventLog log(&b);
    b.resize(400, 300);
    b.show();
    b.Navigate2(QUrl::fromLocalFile(file.fileName()).toString());
    if (way == "link") {
        // The link exists only once the page has loaded, so the click has to wait; the script way
        // needs no help.
        QTRY_VERIFY_WITH_TIMEOUT(log.completions() >= 1, kEngineTimeout);
        b.Backend()->runIsolatedScript("document.getElementById('l').click()", [](const QVariant&) {});
    }
    // The request shows that the network was reached, the checks after it that the control ended
    // up on the new page.
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested(path), kEngineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(b.LocationURL(), QString::fromLatin1(target), kEngineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(b.LocationName(), QString("Reached"), kEngineTimeout);
}

void TestWebBrowser::engineNoReadFromCacheAsksAnew()
{
    m_http.addPage("/fresh.html", HtmlPage("Fresh"));
    WebBrowser b;
    QSignalSpy done(&b, &WebBrowser::DocumentComplete);
    b.Navigate2(m_http.url("/fresh.html").toString(), WebBrowser::navNoReadFromCache);
    QVERIFY(done.wait(kEngineTimeout));
    const auto& requests = m_http.requests();
    // Looks for the page by its path, since the shared server also holds requests of earlier tests
    // and may hold others the engine made.
    const auto it = std::find_if(requests.begin(), requests.end(),
                                 [](const HttpRequest& r) { return r.path == "/fresh.html"; });
    QVERIFY(it != requests.end());
    // This header is how a load that passes over the cache shows itself to the server.
    QCOMPARE(it->headers.value("cache-control"), QByteArray("no-cache"));
}

void TestWebBrowser::engineRefreshRaisesProgressOnly()
{
    m_http.addPage("/refresh.html", HtmlPage("Refresh me"));
    WebBrowser b;
    EventLog log(&b);
    b.Navigate2(m_http.url("/refresh.html").toString());
    QTRY_VERIFY_WITH_TIMEOUT(log.completions() == 1, kEngineTimeout);
    // Taken after the first load is complete, so that exactly one more request can be put down to
    // the refresh.
    const int requestsBefore = m_http.requestCount("/refresh.html");
    log.events.clear();
    b.Refresh2(WebBrowser::REFRESH_COMPLETELY);
    QTRY_VERIFY_WITH_TIMEOUT(log.completions() == 1, kEngineTimeout);
    // The page was fetched from the server again and not taken from the cache.
    QCOMPARE(m_http.requestCount("/refresh.html"), requestsBefore + 1);
    QVERIFY(log.starting("before").isEmpty());
}

// The test class is declared in this source file, so the code moc generates for it is included
// below the class to be compiled along with it.
TESVARAN_TEST_MAIN(TestWebBrowser)
#include "tst_webbrowser.moc"

// The side bar's cleaning box with the real engine: a cookie a page set is not
// sent any more after "clean cookies", and a visited page leaves the history
// tree after "clean history".
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "interface/cleaningbox.h"
#include "interface/historytree.h"
#include "platform/browser/webbrowser.h"
#include "support/framefixture.h"
#include "support/httpserver.h"
#include "support/settingsseed.h"
#include "support/responder.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace TestSupport;

// Each test builds a frame, loads pages with load(), clears one kind of data with cleanSelected()
// and then looks at what is left: the headers the server recorded, or the history tree. The server
// and the responder are made once and serve both tests, so requests and messages add up from test
// to test. A check of a request therefore uses a path nobody asked for before.
class TestHistoryEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cookieGoneAfterCleanCookies();
    void visitGoneAfterCleanHistory();

private:
    void makeFrame();
    // Opens path in the active document (a new one when there is none) and
    // waits for it to complete.
    bool load(const QString& path);
    QByteArray cookieSentFor(const QString& path) const;
    void cleanSelected(QCheckBox* box);
    HttpServer m_http;
    DialogResponder* m_responder = nullptr;
};

void TestHistoryEngine::initTestCase()
{
    QVERIFY(m_http.start());
    // The cookie is set by script, not by a header. It lives an hour, far longer than the test,
    // and path=/ makes it go with /check1 and /check2 too.
    m_http.addPage("/set", "<html><head><title>Set</title><script>document.cookie = 'kept=yes; max-age=3600; path=/';"
                           "</script></head><body>set</body></html>");
    for (const char* p : {"/check1", "/check2", "/visited"})
        m_http.addPage(p, HtmlPage(QString("Page %1").arg(p), "x"));
    SeedQuietStart();
    m_responder = new DialogResponder;
}

void TestHistoryEngine::cleanup()
{
    if (fMain) {
        // Takes the first document until there is none, waiting for each to be really destroyed
        // before the frame goes.
        while (frmDocument* doc = fMain->DocumentAt(1)) {
            QPointer<frmDocument> gone(doc);
            doc->Unload();
            QTRY_VERIFY(!gone);
        }
    }
    DestroyFrame();
}

void TestHistoryEngine::makeFrame()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->resize(1000, 700);
    fMain->show();
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
}

bool TestHistoryEngine::load(const QString& path)
{
    const QString url = m_http.url(path).toString();
    frmDocument* doc = fMain->ActiveDocument();
    if (!doc) {
        fMain->LoadNewDoc(url);
        doc = fMain->ActiveDocument();
    }
    if (!doc)
        return false;
    QSignalSpy complete(doc->WebBrowser1, &WebBrowser::DocumentComplete);
    // A page reused from an earlier load, as from /set to /check1, is sent on here; one already at
    // url is not loaded twice.
    if (doc->LocationURL() != url)
        doc->NavigateDoc(url);
    // A completion that came before the spy existed is missed, so after the wait the address
    // decides.
    return complete.wait(30000) || doc->LocationURL() == url;
}

QByteArray TestHistoryEngine::cookieSentFor(const QString& path) const
{
    // Tells a path never requested from one requested without a cookie, which gives an empty
    // array. With several requests for a path the last one counts.
    QByteArray cookie = "<not requested>";
    for (const HttpRequest& r : m_http.requests())
        if (r.path == path)
            cookie = r.headers.value("cookie");
    return cookie;
}

void TestHistoryEngine::cleanSelected(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // Messages of earlier calls stay in the list, so the click must add exactly one.
    const int before = m_responder->messages().size();
    QTest::mouseClick(fMain->Picture4->btnCleanSel, Qt::LeftButton);
    QCOMPARE(m_responder->messages().size(), before + 1);
    QCOMPARE(m_responder->messages().last().prompt, QString("Successfully cleaned history"));
    // Unticks the box again, so the next call starts from an unticked one.
    QTest::mouseClick(box, Qt::LeftButton);
}

void TestHistoryEngine::cookieGoneAfterCleanCookies()
{
    makeFrame();
    QVERIFY(load("/set"));
    QVERIFY(load("/check1"));
    // Shows that the cookie was really being sent; without this the empty result for /check2 would
    // prove nothing.
    QCOMPARE(cookieSentFor("/check1"), QByteArray("kept=yes"));
    cleanSelected(fMain->Picture4->chkManCookies);
    // The engine deletes on its own thread; the next request goes out after it.
    QVERIFY(load("/check2"));
    QCOMPARE(cookieSentFor("/check2"), QByteArray());
}

void TestHistoryEngine::visitGoneAfterCleanHistory()
{
    makeFrame();
    QVERIFY(load("/visited"));
    QVERIFY(fMain->RefreshHistory());
    QTreeWidgetItem* visit = fMain->HistoryView()->Node("History0");
    QVERIFY(visit);
    // The title can reach the history after the visit itself. Each try refreshes the tree and
    // looks the node up again instead of keeping the earlier pointer.
    QTRY_VERIFY_WITH_TIMEOUT(fMain->RefreshHistory() && fMain->HistoryView()->Node("History0")
                                 && fMain->HistoryView()->Node("History0")->text(0) == "Page /visited",
                             10000);
    cleanSelected(fMain->Picture4->chkManHistory);
    int entries = 0;
    // Visits are children of the top-level nodes, so their sum must be 0 while the Today node
    // itself stays.
    for (int i = 0; i < fMain->TreeView2->topLevelItemCount(); ++i)
        entries += fMain->TreeView2->topLevelItem(i)->childCount();
    QCOMPARE(entries, 0);
    QVERIFY(fMain->HistoryView()->Node("Today"));
}

TESVARAN_TEST_MAIN(TestHistoryEngine)
#include "tst_historyengine.moc"

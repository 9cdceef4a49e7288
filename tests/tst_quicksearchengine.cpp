// The quick-search window on the frame with the real engine: a search opens one
// new tab at the service's address, here a server of the test's own.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "interface/frmqsearch.h"
#include "platform/browser/webbrowser.h"
#include "platform/widgets/comboex.h"
#include "support/framefixture.h"
#include "support/httpserver.h"
#include "support/settingsseed.h"

#include <QLineEdit>

using namespace TestSupport;

// One server serves both data rows, and its request counts run on from row to row. Each row
// therefore asks for a path of its own, so an exact count of 1 holds in both.
class TestQuickSearchEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void searchOpensOneTab_data();
    void searchOpensOneTab();

private:
    HttpServer m_http;
};

void TestQuickSearchEngine::initTestCase()
{
    QVERIFY(m_http.start());
    const QString host = m_http.url("").toString(QUrl::StripTrailingSlash);
    // Both entries are the same server, so the two kinds of search can be told apart by their
    // paths alone, /search and /groups.
    frmQSearch::SetSearchHosts({host, host});
    // The typed text "c++ & more" in form encoding: each plus is %2B, each space is + and the
    // ampersand is %26, so it cannot be read as the start of another parameter.
    m_http.addPage("/search?hl=en&lr=&ie=UTF-8&oe=UTF-8&q=c%2B%2B+%26+more",
                   HtmlPage("Web results", "web"));
    m_http.addPage("/groups?hl=en&lr=&ie=UTF-8&oe=UTF-8&tab=nf&q=c%2B%2B+%26+more&sa=N&tab=fg",
                   HtmlPage("Group results", "groups"));
    SeedQuietStart();
}

void TestQuickSearchEngine::searchOpensOneTab_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("web") << 0 << "/search?hl=en&lr=&ie=UTF-8&oe=UTF-8&q=c%2B%2B+%26+more" << "Web results";
    QTest::newRow("groups") << 1 << "/groups?hl=en&lr=&ie=UTF-8&oe=UTF-8&tab=nf&q=c%2B%2B+%26+more&sa=N&tab=fg"
                            << "Group results";
}

void TestQuickSearchEngine::searchOpensOneTab()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, title);
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
    // Tabs may already be open after Load, so the search is measured as a difference from this
    // count.
    const int before = fMain->DocumentCount();

    QTest::keyClick(fMain, Qt::Key_F9);
    frmQSearch* q = ExistingInstance<frmQSearch>();
    QVERIFY(q);
    QTRY_VERIFY(q->isVisible());
    q->vbalCboEx2->SetListIndex(kind);
    QWidget* edit = q->vbalCboEx1->lineEdit();
    edit->setFocus();
    // Selects what the field already holds, so that the typed text replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "c++ & more");
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!q->isVisible());

    QCOMPARE(fMain->DocumentCount(), before + 1);
    frmDocument* doc = fMain->ActiveDocument();
    QVERIFY(doc);
    QTRY_COMPARE_WITH_TIMEOUT(m_http.requestCount(path), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(doc->LocationName(), title, 30000);
    // Fully encoded parts keep %2B and %26 as they were sent; decoded ones would not match the
    // path.
    QCOMPARE(QUrl(doc->LocationURL()).path(QUrl::FullyEncoded) + "?" + QUrl(doc->LocationURL()).query(QUrl::FullyEncoded),
             path);
    // Counted again once the page has loaded, to catch a second tab opened on the way.
    QCOMPARE(fMain->DocumentCount(), before + 1);

    // Without the frame's own unload, which ends the engine's part of the process.
    while (frmDocument* d = fMain->DocumentAt(1)) {
        // Waits until the document is destroyed, so that the next DocumentAt(1) does not find one
        // still on its way out.
        QPointer<frmDocument> gone(d);
        d->Unload();
        QTRY_VERIFY(!gone);
    }
    DestroyFrame();
}

TESVARAN_TEST_MAIN(TestQuickSearchEngine)
#include "tst_quicksearchengine.moc"

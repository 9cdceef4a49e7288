// The frame's menu commands with the real engine: the source view opens in a
// tab of its own and shows the page's markup.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webenginebackend.h"
#include "platform/widgets/popupmenu.h"
#include "support/framefixture.h"
#include "support/httpserver.h"
#include "support/settingsseed.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QWebEnginePage>

using namespace TestSupport;

class TestMenusEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sourceTabShowsMarkup();

private:
    HttpServer m_http;
};

void TestMenusEngine::initTestCase()
{
    QVERIFY(m_http.start());
    m_http.addPage("/page", HtmlPage("Marked", "<p class=\"marker\">Seen in the source</p>"));
    SeedQuietStart();
}

void TestMenusEngine::sourceTabShowsMarkup()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    fMain->LoadNewDoc(m_http.url("/page").toString());
    frmDocument* doc = fMain->ActiveDocument();
    QVERIFY(doc);
    QSignalSpy complete(doc->WebBrowser1, &WebBrowser::DocumentComplete);
    QVERIFY(complete.wait(30000));

    // View > Source, chosen as a click on it does.
    PopupMenu* m = fMain->m_cMenu;
    const int item = m->IndexForKey("mnuViewSource");
    emit m->menuFor(m->ParentIndex(item))->aboutToShow();
    QSignalSpy clicked(m, &PopupMenu::Click);
    m->actionFor(item)->trigger();
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(fMain->DocumentCount(), 2);
    frmDocument* source = fMain->ActiveDocument();
    QVERIFY(source != doc);

    auto* page = static_cast<WebEngineBackend*>(source->WebBrowser1->Backend())->page();
    // The page's text, asked for again until the source view has drawn it.
    QString text;
    int answers = 0;
    const auto ask = [&] {
        page->toPlainText([&](const QString& t) {
            text = t;
            ++answers;
        });
    };
    ask();
    QTRY_VERIFY_WITH_TIMEOUT(
        (answers > 0 && !text.contains("<p class=\"marker\">Seen in the source</p>") ? (answers = 0, ask(), false)
                                                                                      : answers > 0),
        30000);

    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    DestroyFrame();
}

TESVARAN_TEST_MAIN(TestMenusEngine)
#include "tst_menusengine.moc"

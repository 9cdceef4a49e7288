// The frame with the real engine: travel-log menus, and the exit cleaning of
// cookies seen across two starts of the real program.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/maincode.h"
#include "platform/instancefolder.h"
#include "platform/settingsstore.h"
#include "platform/wbcustomizer.h"
#include "platform/webbrowser.h"
#include "support/framefixture.h"
#include "support/httpserver.h"
#include "support/launcher.h"

using namespace TestSupport;

class TestFrameEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void travelLogMenus();
    void cookiesGoneAfterExitCleaning();

private:
    HttpServer m_http;
};

void TestFrameEngine::initTestCase()
{
    QVERIFY(m_http.start());
    for (const char* p : {"A", "B", "C"})
        m_http.addPage(QString("/%1").arg(p), QString("<html><head><title>%1</title></head><body>%1</body></html>").arg(p).toUtf8());
    SaveSetting("Settings", "FirstTime", "False");
    SaveSetting("General", "LoadAction", "3");
    SaveSetting("General", "MinimizeToTray", "False");
    SettingsStore::Sync();
}

void TestFrameEngine::travelLogMenus()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    fMain->LoadNewDoc(m_http.url("/A").toString());
    frmDocument* doc = fMain->ActiveDocument();
    QVERIFY(doc);
    QSignalSpy complete(doc->WebBrowser1, &WebBrowser::DocumentComplete);
    QVERIFY(complete.wait(30000));
    for (const char* p : {"/B", "/C"}) {
        doc->NavigateDoc(m_http.url(p).toString());
        QVERIFY(complete.wait(30000));
    }
    QStringList shown;
    MainCode::SetTravelLogChooser([&](const QStringList& titles) {
        shown = titles;
        return 2;
    });
    MainCode::ShowTravelLogMenu(true, 0, 0);
    QCOMPARE(shown, (QStringList{"B", "A"})); // nearest first
    QTRY_COMPARE_WITH_TIMEOUT(doc->LocationURL(), m_http.url("/A").toString(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(doc->CustomWB->BackCount(), 3, 30000);
    // The chosen entry is opened as a new navigation: the back list grows and
    // nothing is left forward, so the forward menu does not appear at all.
    shown.clear();
    MainCode::ShowTravelLogMenu(false, 0, 0);
    QVERIFY(shown.isEmpty());
    MainCode::ShowTravelLogMenu(true, 0, 0);
    QCOMPARE(shown, (QStringList{"C", "B", "A"}));
    QTRY_COMPARE_WITH_TIMEOUT(doc->LocationURL(), m_http.url("/B").toString(), 30000);
    MainCode::SetTravelLogChooser({});
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    DestroyFrame();
}

void TestFrameEngine::cookiesGoneAfterExitCleaning()
{
    m_http.addPage("/set", "<html><head><title>set</title><script>document.cookie='kept=yes; max-age=86400; path=/';"
                           "location.href='/echo1';</script></head><body>set</body></html>");
    m_http.addPage("/echo1", "<html><head><title>echo</title></head><body>1</body></html>");
    m_http.addPage("/echo2", "<html><head><title>echo</title></head><body>2</body></html>");
    SaveSetting("History", "CleanCookies", "True");
    SettingsStore::Sync();
    auto first = startProgram({m_http.url("/set").toString()});
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/echo1"), 60000);
    bool cookieSent = false;
    for (const HttpRequest& r : m_http.requests())
        cookieSent = cookieSent || (r.path == "/echo1" && r.headers.value("cookie").contains("kept=yes"));
    QVERIFY2(cookieSent, "the page's cookie was not stored");
    first->terminate();
    QVERIFY(first->waitForFinished(60000));
    QCOMPARE(first->exitCode(), 0);

    auto second = startProgram({m_http.url("/echo2").toString()});
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/echo2"), 60000);
    for (const HttpRequest& r : m_http.requests())
        if (r.path == "/echo2")
            QVERIFY2(!r.headers.value("cookie").contains("kept=yes"), r.headers.value("cookie").constData());
    stopProgram(second.get(), 60000);
    SaveSetting("History", "CleanCookies", "False");
    SettingsStore::Sync();
}

TESVARAN_TEST_MAIN(TestFrameEngine)
#include "tst_frameengine.moc"

// The frame with the real engine: travel-log menus, a key typed into a page, a
// page's box, a page's crash, and the exit cleaning of cookies seen across two
// starts of the real program.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/maincode.h"
#include "platform/widgets/comboex.h"
#include "platform/system/instancefolder.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/toolbarex.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "support/framefixture.h"
#include "support/httpserver.h"
#include "support/settingsseed.h"
#include "support/launcher.h"
#include "support/responder.h"

#include <QDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QFile>
#include <QTimer>

using namespace TestSupport;

namespace {
// Counts the F4 presses a page hands back to its control.
struct KeyCopies : QObject {
    int f4 = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && qobject_cast<WebBrowser*>(watched)
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4)
            ++f4;
        return false;
    }
};
} // namespace

class TestFrameEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ctrlF4InPageClosesOne();
    void closeDuringPageBox();
    void crashedPageSaysSoAndReloads();
    void travelLogMenus();
    void cookiesGoneAfterExitCleaning();
    void scriptAddressesFromOutsideNeverRun();
    void typedTextBecomesAnAddress();
    void barFollowsTravelUntilEdited();
    void unansweredPageNamedByItsAddress();
    void stoppedLoadNamesThePageAgain();
    void fragmentOfTheSamePageKeepsItsName();
    void backgroundPageAsksInFront();

private:
    void makeFrame();
    // A shown, active frame with one document whose page at path on the test
    // server has loaded; null when the frame or the page did not get there.
    frmDocument* activeFrameOn(const QString& path);
    void endFrame();
    // Clicks into the address bar, types over it and presses Enter, as a
    // person does; the bar's focused editor, null when it never took the focus.
    QWidget* enterAddress(const QString& text);
    HttpServer m_http;
};

void TestFrameEngine::initTestCase()
{
    QVERIFY(m_http.start());
    for (const char* p : {"A", "B", "C"})
        m_http.addPage(QString("/%1").arg(p), HtmlPage(p, p));
    SeedQuietStart();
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

void TestFrameEngine::makeFrame()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
}

frmDocument* TestFrameEngine::activeFrameOn(const QString& path)
{
    makeFrame();
    fMain->activateWindow();
    if (!QTest::qWaitForWindowActive(fMain))
        return nullptr;
    fMain->LoadNewDoc(m_http.url(path).toString());
    QPointer<frmDocument> doc = fMain->ActiveDocument();
    if (!doc)
        return nullptr;
    QSignalSpy complete(doc->WebBrowser1, &WebBrowser::DocumentComplete);
    if (!QTest::qWaitFor([&] { return !doc || complete.count() > 0; }, 30000))
        return nullptr;
    return doc;
}

QWidget* TestFrameEngine::enterAddress(const QString& text)
{
    QTest::mouseClick(fMain->AddressBar->lineEdit(), Qt::LeftButton);
    if (!QTest::qWaitFor([] { return fMain && fMain->g_Focus; }, 5000))
        return nullptr;
    QWidget* bar = QApplication::focusWidget();
    QTest::keyClick(bar, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(bar, text);
    QTest::keyClick(bar, Qt::Key_Return);
    return bar;
}

void TestFrameEngine::endFrame()
{
    // Without the frame's own unload, which ends the engine's part of the
    // process: the next test opens pages again.
    while (frmDocument* doc = fMain->DocumentAt(1)) {
        QPointer<frmDocument> gone(doc);
        doc->Unload();
        QTRY_VERIFY(!gone);
    }
    DestroyFrame();
}

void TestFrameEngine::ctrlF4InPageClosesOne()
{
    // The page hands keys it does not use back to its control, as copies,
    // after the key was first seen (to the control of the page that is active
    // by then): one press still closes one page.
    makeFrame();
    for (const char* p : {"/A", "/B", "/C"}) {
        fMain->LoadNewDoc(m_http.url(p).toString());
        QSignalSpy complete(fMain->ActiveDocument()->WebBrowser1, &WebBrowser::DocumentComplete);
        QVERIFY(complete.wait(30000));
    }
    QPointer<frmDocument> third = fMain->ActiveDocument();
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
    third->WebBrowser1->setFocus();
    QTRY_VERIFY(third->WebBrowser1->focusProxy()->hasFocus());
    KeyCopies copies;
    qApp->installEventFilter(&copies);
    QTest::keyClick(fMain->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(!third);
    QTRY_VERIFY_WITH_TIMEOUT(copies.f4 > 0, 10000);
    qApp->removeEventFilter(&copies);
    QCOMPARE(fMain->DocumentCount(), 2);
    QCOMPARE(fMain->vbalDTabControl1->Count(), 2);
    endFrame();
}

void TestFrameEngine::closeDuringPageBox()
{
    m_http.addPage("/alert", HtmlPage("alert", "<script>alert('hello')</script>"));
    makeFrame();
    fMain->LoadNewDoc(m_http.url("/A").toString());
    fMain->LoadNewDoc(m_http.url("/alert").toString());
    QPointer<frmDocument> doc = fMain->ActiveDocument();
    QVERIFY(doc);
    // The box runs its own event loop inside the page's callback: everything
    // happens from a timer while it is open.
    bool boxSeen = false;
    int docsAfterKey = -1;
    bool keptWhileOpen = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        poll.stop();
        boxSeen = true;
        // Ctrl+F4 typed into the box, as the display delivers it.
        QTest::keyClick(box->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        docsAfterKey = fMain->DocumentCount();
        // A close asked for meanwhile waits for the box.
        if (doc)
            doc->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keptWhileOpen = doc && fMain->DocumentCount() == 2;
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    QTRY_VERIFY_WITH_TIMEOUT(boxSeen, 30000);
    QCOMPARE(docsAfterKey, 2);
    QVERIFY(keptWhileOpen);
    // Once the box is answered and the page's callback has returned, the close
    // goes ahead, and the frame goes on working.
    QTRY_VERIFY_WITH_TIMEOUT(!doc, 10000);
    QCOMPARE(fMain->DocumentCount(), 1);
    QCOMPARE(fMain->vbalDTabControl1->Count(), 1);
    fMain->LoadNewDoc(m_http.url("/B").toString());
    QSignalSpy complete(fMain->ActiveDocument()->WebBrowser1, &WebBrowser::DocumentComplete);
    QVERIFY(complete.wait(30000));
    endFrame();
}

void TestFrameEngine::crashedPageSaysSoAndReloads()
{
    makeFrame();
    fMain->LoadNewDoc(m_http.url("/A").toString());
    QPointer<frmDocument> doc = fMain->ActiveDocument();
    QVERIFY(doc);
    QSignalSpy complete(doc->WebBrowser1, &WebBrowser::DocumentComplete);
    QVERIFY(complete.wait(30000));
    QTRY_COMPARE(doc->Caption(), QString("A"));
    // The engine kills the page's renderer on this address.
    doc->NavigateDoc("chrome://crash");
    QTRY_VERIFY_WITH_TIMEOUT(doc->Caption().contains("crashed"), 30000);
    QVERIFY(fMain->vbalStatusBar1->PanelText("Item1").contains("crashed"));
    QVERIFY(!doc->IsLoading);
    // Refresh loads it again.
    const int fetched = m_http.requestCount("/A");
    complete.clear();
    doc->RefreshDoc();
    QVERIFY(complete.wait(30000));
    QVERIFY(m_http.requestCount("/A") > fetched);
    QTRY_COMPARE(doc->Caption(), QString("A"));
    QCOMPARE(fMain->vbalStatusBar1->PanelText("Item1"), QString());
    // The frame goes on working.
    fMain->LoadNewDoc(m_http.url("/B").toString());
    QSignalSpy second(fMain->ActiveDocument()->WebBrowser1, &WebBrowser::DocumentComplete);
    QVERIFY(second.wait(30000));
    QCOMPARE(fMain->DocumentCount(), 2);
    endFrame();
}

void TestFrameEngine::cookiesGoneAfterExitCleaning()
{
    m_http.addPage("/set", "<html><head><title>set</title><script>document.cookie='kept=yes; max-age=86400; path=/';"
                           "location.href='/echo1';</script></head><body>set</body></html>");
    m_http.addPage("/echo1", HtmlPage("echo", "1"));
    m_http.addPage("/echo2", HtmlPage("echo", "2"));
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

// A script address on the command line, handed over by a later start, or in a
// shortcut file named so, is not opened (it would fetch its page) nor kept in
// the typed list.
void TestFrameEngine::scriptAddressesFromOutsideNeverRun()
{
    for (const char* p : {"/ran1", "/ran2", "/ran3", "/seen"})
        m_http.addPage(p, HtmlPage("page", "page"));
    auto script = [&](const char* path) { return QString("javascript:location.href='%1'").arg(m_http.url(path).toString()); };
    const QString shortcut = QDir::homePath() + "/script.url";
    {
        QFile f(shortcut);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[InternetShortcut]\r\nURL=" + script("/ran3") + "\r\n").toUtf8());
    }
    auto first = startProgram({script("/ran1")});
    // The first start has its frame up once it listens for hand-overs.
    const auto folder = InstanceFolder::Path();
    QVERIFY(folder);
    const QString socket = QString::fromStdString(*folder) + "/TesvaranV100_APPLICATION." + QString::number(first->processId());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 60000);
    for (const QString& handed : {script("/ran2"), shortcut, m_http.url("/seen").toString()}) {
        auto later = runProgram({handed});
        QCOMPARE(later->exitCode(), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/seen"), 60000);
    stopProgram(first.get(), 60000);
    QFile::remove(shortcut);
    for (const char* p : {"/ran1", "/ran2", "/ran3"})
        QVERIFY2(!m_http.wasRequested(p), p);
    SettingsStore::Sync();
    const int count = GetSetting("Settings", "HistoryCount", "0").toInt();
    QVERIFY(count >= 1);
    QCOMPARE(GetSetting("Settings", QString("HistorySite%1").arg(count), ""), m_http.url("/seen").toString());
    for (int i = 1; i <= count; ++i) {
        const QString entry = GetSetting("Settings", QString("HistorySite%1").arg(i), "");
        QVERIFY2(!entry.contains("javascript", Qt::CaseInsensitive), qPrintable(entry));
    }
}

// Typed into the bar of the active tab and entered: the text is made into an
// address; a failure shows the engine's own error page, not a silent blank
// one; after the load the bar shows the page's real address.
void TestFrameEngine::typedTextBecomesAnAddress()
{
    frmDocument* doc = activeFrameOn("/A");
    QVERIFY(doc);
    QSignalSpy complete(doc->WebBrowser1, &WebBrowser::DocumentComplete);

    struct Case {
        QString typed;
        QString path; // fetched from the test server; empty: an address that fails
    };
    const QList<Case> cases{{QString("127.0.0.1:%1/B").arg(m_http.port()), "/B"},
                            {"no such words", ""},
                            {"nosuchhostname", ""}};
    for (const Case& c : cases) {
        const int before = m_http.requestCount(c.path);
        const int completed = complete.count();
        QTest::mouseClick(fMain->AddressBar->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(fMain->g_Focus);
        QWidget* bar = QApplication::focusWidget();
        QTest::keyClick(bar, Qt::Key_Home);
        QTest::keyClick(bar, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(bar, c.typed);
        QTest::keyClick(bar, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(complete.count() > completed, 30000);
        if (!c.path.isEmpty()) {
            QCOMPARE(m_http.requestCount(c.path), before + 1);
            QTRY_COMPARE_WITH_TIMEOUT(fMain->AddressBar->Text(), m_http.url(c.path).toString(), 10000);
            continue;
        }
        // The engine's error page names the address it could not open.
        const QString host = c.typed.section(' ', 0, 0);
        QTRY_VERIFY2_WITH_TIMEOUT(doc->LocationName().contains(host), qPrintable(doc->LocationName()), 10000);
        QVERIFY2(doc->LocationURL() != "about:blank", qPrintable(doc->LocationURL()));
        // The bar shows the failed page's address, or keeps the words when the
        // engine has none to show.
        QCOMPARE(fMain->AddressBar->Text(), doc->LocationURL().isEmpty() ? c.typed : doc->LocationURL());
    }
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    DestroyFrame();
}

// The focus stays in the bar after Enter: Back and Forward clicked on the
// toolbar still show where they went, until the user edits the text.
void TestFrameEngine::barFollowsTravelUntilEdited()
{
    frmDocument* doc = activeFrameOn("/A");
    QVERIFY(doc);
    QSignalSpy complete(doc->WebBrowser1, &WebBrowser::DocumentComplete);

    // Typed without the scheme, so the page's real address differs from it.
    QWidget* bar = enterAddress(QString("127.0.0.1:%1/B").arg(m_http.port()));
    QVERIFY(bar);
    QTRY_VERIFY_WITH_TIMEOUT(complete.count() == 1, 30000);
    QTRY_COMPARE(fMain->AddressBar->Text(), m_http.url("/B").toString());
    QVERIFY(fMain->g_Focus);

    const auto click = [](QToolButton* button) {
        QVERIFY(button);
        QTRY_VERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    };
    click(fMain->Toolbar1->Button(fMain->Toolbar1->ButtonIndex("Back")));
    QTRY_VERIFY_WITH_TIMEOUT(complete.count() == 2, 30000);
    QTRY_COMPARE(fMain->AddressBar->Text(), m_http.url("/A").toString());
    QVERIFY(fMain->g_Focus);

    // Typed words survive a page that moves on by itself.
    QTest::keyClick(bar, Qt::Key_End);
    QTest::keyClicks(bar, "x");
    click(fMain->Toolbar1->Button(fMain->Toolbar1->ButtonIndex("Forward")));
    QTRY_VERIFY_WITH_TIMEOUT(complete.count() == 3, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(doc->LocationURL(), m_http.url("/B").toString(), 10000);
    QCOMPARE(fMain->AddressBar->Text(), m_http.url("/A").toString() + "x");

    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    DestroyFrame();
}

// A page whose server has not answered yet is named by its address on its
// tab, in its navigator row and in the frame's caption, not by nothing.
void TestFrameEngine::unansweredPageNamedByItsAddress()
{
    SilentServer silent;
    QVERIFY(silent.start());
    frmDocument* first = activeFrameOn("/A");
    QVERIFY(first);

    const QString address = silent.url("/never");
    QTest::mouseClick(fMain->goNew, Qt::LeftButton, {}, QPoint(4, fMain->goNew->height() / 2));
    QVERIFY(fMain->goNew->isChecked());
    QVERIFY(enterAddress(address));
    QCOMPARE(fMain->DocumentCount(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections() > 0, 30000);
    frmDocument* waiting = fMain->DocumentAt(2);
    QVERIFY(waiting);
    QVERIFY(waiting->WebBrowser1->Busy());
    QCOMPARE(fMain->vbalDTabControl1->Caption(2), address);
    QVERIFY2(!waiting->LocationName().isEmpty(), "no name");
    QVERIFY2(fMain->windowTitle().contains(address), qPrintable(fMain->windowTitle()));

    // Shrinking and restoring the tab names it the same way.
    fMain->mnuViewTabsShrinkAll();
    QCOMPARE(fMain->vbalDTabControl1->Caption(2), address.left(3));
    fMain->mnuViewTabsResetAll();
    QCOMPARE(fMain->vbalDTabControl1->Caption(2), address);
    endFrame();
}

// Enter empties the page's caption for the coming page; Stop before it answers
// leaves the frame's caption naming the page again, not the program alone.
void TestFrameEngine::stoppedLoadNamesThePageAgain()
{
    SilentServer silent;
    QVERIFY(silent.start());
    frmDocument* doc = activeFrameOn("/A");
    QVERIFY(doc);
    const QString frameOnly = fMain->windowTitle().section(" - [", 0, 0);

    QVERIFY(enterAddress(silent.url("/never")));
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections() > 0, 30000);
    QVERIFY(doc->WebBrowser1->Busy());

    QToolButton* stop = fMain->Toolbar1->Button(fMain->Toolbar1->ButtonIndex("Stop"));
    QVERIFY(stop);
    QTRY_VERIFY(stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton, {}, QPoint(8, stop->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(!doc->WebBrowser1->Busy(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!doc->Caption().isEmpty(), 10000);
    QCOMPARE(doc->Caption(), doc->LocationName());
    QVERIFY2(fMain->windowTitle() != frameOnly, qPrintable(fMain->windowTitle()));
    QVERIFY2(fMain->windowTitle().contains(doc->Caption()), qPrintable(fMain->windowTitle()));
    endFrame();
}

// A jump within the page (an address with only another fragment) loads
// nothing: the page keeps its name in the caption and the frame's title.
void TestFrameEngine::fragmentOfTheSamePageKeepsItsName()
{
    frmDocument* doc = activeFrameOn("/A");
    QVERIFY(doc);
    QCOMPARE(doc->Caption(), QString("A"));

    QVERIFY(enterAddress(m_http.url("/A").toString() + "#part"));
    QTRY_VERIFY_WITH_TIMEOUT(doc->LocationURL().endsWith("#part"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(doc->Caption(), QString("A"), 10000);
    QVERIFY2(fMain->windowTitle().contains("[A]"), qPrintable(fMain->windowTitle()));

    // The page jumps by itself, as a link to a fragment does: the bar shows
    // where it is now.
    doc->WebBrowser1->Backend()->runIsolatedScript("location.hash = 'end'", [](const QVariant&) {});
    QTRY_VERIFY_WITH_TIMEOUT(doc->LocationURL().endsWith("#end"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(fMain->AddressBar->Text(), doc->LocationURL(), 10000);
    QCOMPARE(doc->Caption(), QString("A"));
    endFrame();
}

// A page in a background tab that asks a question comes to the front first:
// the user sees which page asks before answering.
void TestFrameEngine::backgroundPageAsksInFront()
{
    DialogResponder responder;
    frmDocument* asker = activeFrameOn("/A");
    QVERIFY(asker);
    fMain->LoadNewDoc(m_http.url("/B").toString());
    frmDocument* front = fMain->ActiveDocument();
    QVERIFY(front && front != asker);
    QSignalSpy completeFront(front->WebBrowser1, &WebBrowser::DocumentComplete);
    QTRY_VERIFY_WITH_TIMEOUT(completeFront.count() == 1, 30000);
    QVERIFY(!asker->IsActive);

    frmDocument* activeWhenAsked = nullptr;
    responder.queueAnswer(MsgBoxResult::OK);
    QObject::connect(asker->WebBrowser1, &WebBrowser::ShowMessage, asker, [&] {
        // Runs after the document's own handler has shown (and the responder
        // answered) the box: the box was shown over whatever is active now.
        activeWhenAsked = fMain->ActiveDocument();
    });
    asker->WebBrowser1->Backend()->runIsolatedScript("setTimeout(function() { confirm('Background asks'); }, 0)",
                                                     [](const QVariant&) {});
    QTRY_COMPARE_WITH_TIMEOUT(responder.messages().size(), 1, 30000);
    QCOMPARE(responder.messages().first().prompt, QString("Background asks"));
    QCOMPARE(activeWhenAsked, asker);
    QVERIFY(asker->IsActive);
    endFrame();
}

TESVARAN_TEST_MAIN(TestFrameEngine)
#include "tst_frameengine.moc"

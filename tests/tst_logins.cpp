// Sites behind HTTP authentication: the login dialog, the credentials kept for
// the run, refused and cancelled logins, and a page closed under its dialog.
#include "support/testmain.h"

#include "platform/browser/logindialog.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webenginebackend.h"
#include "support/httpserver.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineProfile>

#include <memory>

using namespace TestSupport;

namespace {
constexpr int kEngineTimeout = 30000;
const QByteArray kInside = HtmlPage("Inside", "inside");
const QString kRefused = QStringLiteral("Login required");

QList<LoginDialog*> openDialogs()
{
    QList<LoginDialog*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<LoginDialog*>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    return dialogs;
}

LoginDialog* openDialog()
{
    const QList<LoginDialog*> dialogs = openDialogs();
    return dialogs.size() == 1 ? dialogs.first() : nullptr;
}

QString labelText(QWidget* dialog, const char* name)
{
    auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}
} // namespace

class TestLogins : public QObject
{
    Q_OBJECT

private:
    HttpServer m_server;
    // Each test's pages share an engine profile of their own, so the engine's
    // own memory of logins starts empty.
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWidget> m_window;
    QVBoxLayout* m_layout = nullptr;

    WebBrowser* addBrowser()
    {
        auto* browser = new WebBrowser(new WebEngineBackend(m_profile.get()), m_window.get());
        m_layout->addWidget(browser);
        return browser;
    }

    // A new page loading path, which the server guards with realm.
    WebBrowser* openProtected(const QString& path, const QByteArray& realm, const QByteArray& user,
                              const QByteArray& password, const QByteArray& body = kInside)
    {
        m_server.addProtectedPage(path, realm, user, password, body);
        WebBrowser* browser = addBrowser();
        browser->Navigate(m_server.url(path).toString());
        return browser;
    }

    static bool waitForDialog() { return QTest::qWaitFor([]() { return openDialog() != nullptr; }, kEngineTimeout); }

    // Types into the one open dialog as a person does: user name, Tab,
    // password, then Return (OK) or Escape (Cancel); waits until it is gone.
    static void answer(const QString& user, const QString& password, bool ok)
    {
        QVERIFY(waitForDialog());
        QPointer<LoginDialog> dialog(openDialog());
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_VERIFY(dialog->focusWidget() && dialog->focusWidget()->objectName() == QLatin1String("loginUser"));
        QTest::keyClicks(dialog->focusWidget(), user);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        QCOMPARE(dialog->focusWidget()->objectName(), QStringLiteral("loginPassword"));
        QTest::keyClicks(dialog->focusWidget(), password);
        QTest::keyClick(dialog->focusWidget(), ok ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
    }

    // Answers the dialog with OK and waits for browser's page to come in.
    static void logIn(WebBrowser* browser, const QString& user, const QString& password)
    {
        answer(user, password, true);
        if (!QTest::currentTestFailed())
            QTRY_COMPARE_WITH_TIMEOUT(browser->Backend()->title(), QStringLiteral("Inside"), kEngineTimeout);
    }

    int authorizedRequests(const QString& path) const
    {
        int n = 0;
        for (const HttpRequest& request : m_server.requests())
            n += request.path == path && request.headers.contains("authorization") ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // The server is the proxy too: the engine sends it what is not on
        // this machine (addresses of 127.0.0.1 go there directly).
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", m_server.port()));
    }

    void init()
    {
        m_profile = std::make_unique<QWebEngineProfile>();
        m_window = std::make_unique<QWidget>();
        m_layout = new QVBoxLayout(m_window.get());
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The pages go before their profile.
        m_window.reset();
        m_profile.reset();
        QTRY_VERIFY(openDialogs().isEmpty());
    }

    void rightCredentialsLoadThePage()
    {
        WebBrowser* browser = openProtected("/right/page", "Staff", "alice", "s3cret");
        QVERIFY(waitForDialog());
        LoginDialog* dialog = openDialog();
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->parentWidget(), m_window.get());
        QCOMPARE(labelText(dialog, "loginHost"), QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
        QCOMPARE(labelText(dialog, "loginRealm"), QStringLiteral("Staff"));
        QVERIFY(!dialog->findChild<QLabel*>("loginFailed"));
        QCOMPARE(dialog->findChild<QLineEdit*>("loginPassword")->echoMode(), QLineEdit::Password);
        // Until the user answers, the page shows the server's own answer.
        QTRY_COMPARE_WITH_TIMEOUT(browser->Backend()->title(), kRefused, kEngineTimeout);

        logIn(browser, "alice", "s3cret");
        QVERIFY(authorizedRequests("/right/page") >= 1);
        QVERIFY(openDialogs().isEmpty());
    }

    void wrongCredentialsAskAgain()
    {
        WebBrowser* browser = openProtected("/wrong/page", "Wrong ones", "bob", "good");
        answer("bob", "bad", true);
        if (QTest::currentTestFailed())
            return;
        // The refused login brings a new dialog that says so.
        QTRY_VERIFY_WITH_TIMEOUT(openDialog() && openDialog()->findChild<QLabel*>("loginFailed"), kEngineTimeout);
        QCOMPARE(authorizedRequests("/wrong/page"), 1);
        QCOMPARE(labelText(openDialog(), "loginRealm"), QStringLiteral("Wrong ones"));
        QTRY_COMPARE_WITH_TIMEOUT(browser->Backend()->title(), kRefused, kEngineTimeout);

        logIn(browser, "bob", "good");
        QVERIFY(openDialogs().isEmpty());
    }

    void cancelLeavesTheServersAnswer()
    {
        WebBrowser* browser = openProtected("/cancel/page", "Cancelled", "carol", "pw");
        answer("carol", "typed but cancelled", false);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(browser->Backend()->title(), kRefused, kEngineTimeout);
        QCOMPARE(authorizedRequests("/cancel/page"), 0);

        // The page loading itself again asks nobody: its load ends with no
        // dialog (one would have been asked for before the load ended).
        const int before = m_server.requestCount("/cancel/page");
        // Only the end of the load the reload starts counts: the cancelled
        // load's own end may still be on its way.
        bool started = false, reloaded = false;
        QObject scope;
        QObject::connect(browser->Backend(), &BrowserBackend::loadStarted, &scope, [&] { started = true; });
        QObject::connect(browser->Backend(), &BrowserBackend::loadFinished, &scope, [&] { reloaded = started; });
        browser->Backend()->runIsolatedScript("location.reload()", {});
        QTRY_VERIFY_WITH_TIMEOUT(reloaded, kEngineTimeout);
        QCOMPARE(m_server.requestCount("/cancel/page"), before + 1);
        QCoreApplication::processEvents();
        QVERIFY(openDialogs().isEmpty());
        QCOMPARE(browser->Backend()->title(), kRefused);

        // The user reloading asks again.
        browser->Refresh();
        logIn(browser, "carol", "pw");
    }

    void secondPageOfTheRealmNeedsNoPrompt()
    {
        m_server.addProtectedPage("/realm/two/deeper", "Shared realm", "dave", "pw",
                                  HtmlPage("Second", "second"));
        WebBrowser* browser = openProtected("/realm/one", "Shared realm", "dave", "pw");
        logIn(browser, "dave", "pw");

        // Another page of the realm, in the same page and in a new one.
        browser->Navigate(m_server.url("/realm/two/deeper").toString());
        QTRY_COMPARE_WITH_TIMEOUT(browser->Backend()->title(), QStringLiteral("Second"), kEngineTimeout);
        WebBrowser* other = addBrowser();
        other->Navigate(m_server.url("/realm/two/deeper?again").toString());
        QTRY_COMPARE_WITH_TIMEOUT(other->Backend()->title(), QStringLiteral("Second"), kEngineTimeout);
        QCoreApplication::processEvents();
        QVERIFY(openDialogs().isEmpty());
        QVERIFY(authorizedRequests("/realm/two/deeper?again") >= 1);
    }

    void oneDialogForPagesAskingTogether()
    {
        WebBrowser* first = openProtected("/together/page", "Together", "erin", "pw");
        WebBrowser* second = addBrowser();
        second->Navigate(m_server.url("/together/page?second").toString());
        // Both asked (and were refused) before either load ended.
        QTRY_COMPARE_WITH_TIMEOUT(first->Backend()->title(), kRefused, kEngineTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(second->Backend()->title(), kRefused, kEngineTimeout);
        QCoreApplication::processEvents();
        QCOMPARE(openDialogs().size(), 1);

        logIn(first, "erin", "pw");
        QTRY_COMPARE_WITH_TIMEOUT(second->Backend()->title(), QStringLiteral("Inside"), kEngineTimeout);
        QVERIFY(openDialogs().isEmpty());
    }

    void outsideTextShowsAsPlainText()
    {
        const QByteArray realm = "<b>Bold</b> <img src=x> &amp; <a href='http://x/'>link</a>";
        openProtected("/markup/page", realm, "frank", "pw");
        QVERIFY(waitForDialog());
        LoginDialog* dialog = openDialog();
        for (const char* name : {"loginHost", "loginRealm"}) {
            auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
            QVERIFY(label);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QCOMPARE(labelText(dialog, "loginRealm"), QString::fromLatin1(realm));
    }

    void longRealmKeepsTheDialogOnTheScreen()
    {
        const QString realm(5000, QLatin1Char('W'));
        LoginDialog dialog("example.test", realm, false, false, m_window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(labelText(&dialog, "loginRealm").size() < 100);
        QVERIFY(labelText(&dialog, "loginRealm").startsWith(realm.left(10)));
        QVERIFY(dialog.width() <= dialog.screen()->availableGeometry().width());
        QVERIFY(dialog.height() <= dialog.screen()->availableGeometry().height());
    }

    void proxyAsksForALogin()
    {
        m_server.setProxyLogin("Gateway", "pat", "pw");
        m_server.addPage("http://proxied.test/page", kInside);
        WebBrowser* browser = addBrowser();
        browser->Navigate("http://proxied.test/page");
        QVERIFY(waitForDialog());
        LoginDialog* dialog = openDialog();
        QCOMPARE(labelText(dialog, "loginHost"), QStringLiteral("127.0.0.1"));
        QCOMPARE(labelText(dialog, "loginRealm"), QStringLiteral("Gateway"));
        QTRY_COMPARE_WITH_TIMEOUT(browser->Backend()->title(), QStringLiteral("Proxy login required"), kEngineTimeout);
        logIn(browser, "pat", "pw");
        QVERIFY(m_server.wasRequested("http://proxied.test/page"));
    }

    void closingThePageUnderItsDialog()
    {
        WebBrowser* browser = openProtected("/closed/page", "Closed", "grace", "pw");
        QVERIFY(waitForDialog());
        QPointer<LoginDialog> dialog(openDialog());
        // Typed into, not answered, when the page goes (as a tab closes:
        // deleted from the event loop).
        QTest::keyClicks(dialog->findChild<QLineEdit*>("loginUser"), "grace");
        browser->deleteLater();
        QTRY_VERIFY(!dialog);
        QVERIFY(!QApplication::activeModalWidget());

        // Nothing of the closed page's dialog stands in the way of the next.
        WebBrowser* again = addBrowser();
        again->Navigate(m_server.url("/closed/page").toString());
        logIn(again, "grace", "pw");
    }
};

TESVARAN_TEST_MAIN(TestLogins)
#include "tst_logins.moc"

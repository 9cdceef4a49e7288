// The frame window under a real window manager (Xvfb with openbox): its stored
// geometry over several starts, the maximized state at start and after the first
// page, minimise with tray operation on, and a stored position off the screen.
#include "support/testmain.h"

#include "platform/storage/settingsstore.h"
#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/settingsseed.h"
#include "support/x11display.h"

#include <QStandardPaths>

using namespace TestSupport;

namespace {
const QString kFrameTitle = QStringLiteral("Tesvaran v2.0");

// Not the very first start; no page of its own at start; no tray; the pages
// open at the exit are kept. The values given come on top.
void seedLaterStart(const QList<StoredSetting>& values = {})
{
    SeedQuietStart(QList<StoredSetting>{{"General", "SaveDocumentOnExit", "True"}} + values);
}

// The frame's stored geometry keys with their values.
QList<StoredSetting> geometry(const QStringList& keys, const QStringList& values)
{
    QList<StoredSetting> settings;
    for (int i = 0; i < keys.size(); ++i)
        settings.append({"Settings", keys[i], values[i]});
    return settings;
}

// The window manager's frame around a client: its outer rectangle.
QRect outerRect(const X11Display& x, const QString& window)
{
    const QRect inner = x.windowRect(window);
    const QString out = x.tool("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
    const int eq = out.indexOf('=');
    if (inner.isNull() || eq < 0)
        return {};
    const QStringList v = out.mid(eq + 1).split(',', Qt::SkipEmptyParts);
    if (v.size() != 4)
        return {};
    const int left = v[0].trimmed().toInt(), right = v[1].trimmed().toInt();
    const int top = v[2].trimmed().toInt(), bottom = v[3].trimmed().toInt();
    return inner.adjusted(-left, -top, right, bottom);
}

bool isMaximized(const X11Display& x, const QString& window)
{
    const QStringList s = x.netWmState(window);
    return s.contains("_NET_WM_STATE_MAXIMIZED_VERT") && s.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

// ICCCM WM_STATE: "Normal", "Iconic" or "Withdrawn" (empty when not managed).
QString wmState(const X11Display& x, const QString& window)
{
    const QString out = x.tool("xprop", {"-id", window, "WM_STATE"});
    const QRegularExpression re(QStringLiteral("window state:\\s*(\\w+)"));
    const QString s = re.match(out).captured(1);
    return s.isEmpty() ? QStringLiteral("Withdrawn") : s;
}

// Closes the frame as a user does and waits for the program to end. A key sent
// while the window manager is still settling the new window can go nowhere; the
// user presses it again.
bool closeLikeAUser(const X11Display& x, const QString& window, QProcess* program)
{
    for (int attempt = 0; attempt < 3 && program->state() != QProcess::NotRunning; ++attempt) {
        x.focus(window);
        x.key("alt+F4");
        program->waitForFinished(attempt < 2 ? 10000 : 60000);
    }
    return program->state() == QProcess::NotRunning && program->exitStatus() == QProcess::NormalExit;
}
} // namespace

class TestX11Frame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void geometryStaysOverThreeStarts();
    void firstStartIsMaximized();
    void startWithAddressIsMaximized();
    void firstTypedAddressKeepsTheWindow();
    void handOverRestoresTheNormalGeometry();
    void minimiseWithTrayOnHidesInTheArea();
    void positionOffTheScreenComesBack();

private:
    X11Display m_x;
    HttpServer m_http;
};

void TestX11Frame::initTestCase()
{
    QVERIFY(m_x.start(true));
    QVERIFY(m_http.start());
    m_http.addPage("/page.html", HtmlPage("Page", "page"));
    m_http.addPage("/typed.html", HtmlPage("Typed", "typed"));
}

void TestX11Frame::init() { ClearSettings(); }

void TestX11Frame::geometryStaysOverThreeStarts()
{
    // 1000 twips is no whole number of pixels: what was loaded is what is stored.
    const QStringList keys{"MainLeft", "MainTop", "MainWidth", "MainHeight", "MainMaximized"};
    const QStringList seeded{"1000", "1200", "9000", "7000", "False"};
    seedLaterStart(geometry(keys, seeded));
    // Twips at 96 dpi: 15 per pixel.
    const QRect expected(67, 80, 600, 467);
    for (int start = 1; start <= 3; ++start) {
        auto p = startProgram({}, m_x.environment());
        const QString w = m_x.waitForWindow(kFrameTitle);
        QVERIFY2(!w.isEmpty(), qPrintable(QString("start %1").arg(start)));
        QTRY_COMPARE_WITH_TIMEOUT(outerRect(m_x, w), expected, 20000);
        QVERIFY(!isMaximized(m_x, w));
        QVERIFY2(closeLikeAUser(m_x, w, p.get()), qPrintable(QString("start %1").arg(start)));
        SettingsStore::Sync();
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(GetSetting("Settings", keys[i]), seeded[i]);
    }
}

void TestX11Frame::firstStartIsMaximized()
{
    // No settings at all: the quick tour opens and the frame is maximized.
    auto p = startProgram({}, m_x.environment());
    const QString w = m_x.waitForWindow(kFrameTitle);
    QVERIFY(!w.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(isMaximized(m_x, w), 20000);
    QVERIFY(m_x.isViewable(w));
    QVERIFY(isMaximized(m_x, w));
    QCOMPARE(m_x.visibleWindows(kFrameTitle), QStringList{w});
    QVERIFY(closeLikeAUser(m_x, w, p.get()));
    SettingsStore::Sync();
    QCOMPARE(GetSetting("Settings", "MainMaximized"), QString("True"));
    // The normal geometry of the defaults, not the maximized rectangle.
    QCOMPARE(GetSetting("Settings", "MainLeft"), QString("1000"));
    QCOMPARE(GetSetting("Settings", "MainHeight"), QString("6500"));
}

void TestX11Frame::startWithAddressIsMaximized()
{
    seedLaterStart();
    auto p = startProgram({m_http.url("/page.html").toString()}, m_x.environment());
    const QString w = m_x.waitForWindow(kFrameTitle);
    QVERIFY(!w.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(m_http.requestCount("/page.html") > 0, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(isMaximized(m_x, w), 20000);
    QVERIFY(m_x.isViewable(w));
    QCOMPARE(m_x.visibleWindows(kFrameTitle), QStringList{w});
    QVERIFY(closeLikeAUser(m_x, w, p.get()));
}

void TestX11Frame::firstTypedAddressKeepsTheWindow()
{
    // An empty frame: the first page view it gets must not make a new native window.
    seedLaterStart();
    auto p = startProgram({}, m_x.environment());
    const QString w = m_x.waitForWindow(kFrameTitle);
    QVERIFY(!w.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(isMaximized(m_x, w), 20000);
    m_x.focus(w);
    QTRY_COMPARE_WITH_TIMEOUT(m_x.tool("xdotool", {"getactivewindow"}), w, 20000);
    // Alt+D moves the focus through another control, running pending events on
    // the way: keys typed meanwhile may land there, so a lost try is typed again.
    const QString address = m_http.url("/typed.html").toString();
    for (int attempt = 0; attempt < 5 && !m_http.wasRequested("/typed.html"); ++attempt) {
        m_x.key("alt+d");
        m_x.key("ctrl+a");
        m_x.type(address);
        m_x.key("Return");
        [[maybe_unused]] const bool got = QTest::qWaitFor([&] { return m_http.wasRequested("/typed.html"); }, 10000);
    }
    QVERIFY(m_http.wasRequested("/typed.html"));
    // The page has its view (made before it navigates): the frame's window is
    // the one it was, still maximized.
    QVERIFY(m_x.isViewable(w));
    QVERIFY(isMaximized(m_x, w));
    QCOMPARE(m_x.visibleWindows(kFrameTitle), QStringList{w});
    QVERIFY(closeLikeAUser(m_x, w, p.get()));
}

void TestX11Frame::handOverRestoresTheNormalGeometry()
{
    // A hand-over makes a maximized frame normal: it comes back where it was
    // stored, and the exit stores that again.
    const QStringList keys{"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    const QStringList seeded{"1500", "1200", "9000", "7000"};
    seedLaterStart(geometry(keys, seeded));
    auto p = startProgram({}, m_x.environment());
    const QString w = m_x.waitForWindow(kFrameTitle);
    QVERIFY(!w.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(isMaximized(m_x, w), 20000);
    auto later = runProgram({m_http.url("/page.html").toString()}, 60000, m_x.environment());
    QCOMPARE(later->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!isMaximized(m_x, w), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(outerRect(m_x, w), QRect(100, 80, 600, 467), 20000);
    QVERIFY(closeLikeAUser(m_x, w, p.get()));
    SettingsStore::Sync();
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(GetSetting("Settings", keys[i]), seeded[i]);
    QCOMPARE(GetSetting("Settings", "MainMaximized"), QString("False"));
}

void TestX11Frame::minimiseWithTrayOnHidesInTheArea()
{
    // With a notification area the icon is there, so the frame leaves the task bar.
    if (QStandardPaths::findExecutable("trayer").isEmpty())
        QSKIP("trayer (the notification area) is not installed");
    QProcess tray;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_x.name());
    tray.setProcessEnvironment(env);
    tray.start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120"});
    QVERIFY(tray.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(m_x.tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")
                                 && !m_x.tool("xdotool", {"search", "--class", "trayer"}).isEmpty(), 20000);

    seedLaterStart({{"General", "MinimizeToTray", "True"}, {"Settings", "MainMaximized", "False"}});
    auto p = startProgram({}, m_x.environment());
    const QString w = m_x.waitForWindow(kFrameTitle);
    QVERIFY(!w.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(wmState(m_x, w), QString("Normal"), 20000);
    m_x.tool("xdotool", {"windowminimize", "--sync", w});
    QTRY_COMPARE_WITH_TIMEOUT(wmState(m_x, w), QString("Withdrawn"), 20000);
    // Without a tray password the lock stays: a later start hands over, and the
    // frame comes back with it.
    auto later = runProgram({}, 60000, m_x.environment());
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_x.isViewable(w), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(wmState(m_x, w), QString("Normal"), 20000);
    QVERIFY(closeLikeAUser(m_x, w, p.get()));
    tray.terminate();
    tray.waitForFinished(5000);
}

void TestX11Frame::positionOffTheScreenComesBack()
{
    seedLaterStart(
        {{"Settings", "MainLeft", "30000"}, {"Settings", "MainTop", "-32767"}, {"Settings", "MainMaximized", "False"}});
    auto p = startProgram({}, m_x.environment());
    const QString w = m_x.waitForWindow(kFrameTitle);
    QVERIFY(!w.isEmpty());
    const QRect screen(0, 0, 1280, 1024);
    QTRY_VERIFY_WITH_TIMEOUT(screen.contains(outerRect(m_x, w)), 20000);
    QCOMPARE(outerRect(m_x, w).size(), QSize(433, 433));
    QVERIFY(closeLikeAUser(m_x, w, p.get()));
}

TESVARAN_TEST_MAIN(TestX11Frame)
#include "tst_x11frame.moc"

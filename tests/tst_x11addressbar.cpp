// The address bar on a real display, driven by real keys and clicks: switching
// tabs loads nothing and keeps what was typed into a page; Alt+D then typing
// an address replaces the bar's text.
#include "support/testmain.h"

#include "platform/storage/settingsstore.h"
#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/settingsseed.h"
#include "support/x11display.h"

#include <QImage>

using namespace TestSupport;

namespace {
const QString kFrameTitle = QStringLiteral("Tesvaran v2.0");

// A page that is one big text field (no caret blink, so screenshots settle).
const QByteArray kFormPage = "<html><head><title>form</title></head><body style='margin:0'>"
                             "<input id='f' style='position:absolute;left:0;top:0;width:100%;height:100%;"
                             "font-size:24px;caret-color:transparent'></body></html>";
// Whether anything but the background is drawn.
bool hasText(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
    return false;
}
} // namespace

class TestX11AddressBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tabSwitchesLoadNothingAndKeepTypedText();
    void altDReplacesTheAddress();

private:
    // Starts the program on a fresh display with the page, waits for its frame.
    bool startWith(const QString& path);
    // Reads the frame's rectangle once two reads agree (a hand-over restores
    // a maximised frame, which then moves).
    bool settleFrame();
    // The page area of the active tab as it stands once two grabs agree.
    QImage settledPage() const;
    QPoint inPage() const { return {m_frame.right() - 60, m_frame.bottom() - 120}; }

    HttpServer m_http;
    std::unique_ptr<X11Display> m_display;
    std::unique_ptr<QProcess> m_program;
    QString m_window;
    QRect m_frame;
};

void TestX11AddressBar::initTestCase()
{
    QVERIFY(m_http.start());
    m_http.addPage("/form.html", kFormPage);
    m_http.addPage("/other.html", HtmlPage("other", "other"));
    m_http.addPage("/typed.html", HtmlPage("typed", "typed"));
}

void TestX11AddressBar::init()
{
    ClearSettings();
    SeedQuietStart({{"General", "SaveDocumentOnExit", "False"}});
}

void TestX11AddressBar::cleanup()
{
    stopProgram(m_program.get(), 60000);
    m_program.reset();
    m_display.reset();
}

bool TestX11AddressBar::startWith(const QString& path)
{
    m_display = std::make_unique<X11Display>();
    if (!m_display->start(true))
        return false;
    m_program = startProgram({m_http.url(path).toString()}, m_display->environment());
    if (m_display->waitForWindow(kFrameTitle).isEmpty()
        || !QTest::qWaitFor([&] { return m_http.wasRequested(path); }, 60000))
        return false;
    // The splash is gone once the frame is the one window of ours.
    if (!QTest::qWaitFor([&] { return m_display->visibleWindows(kFrameTitle).size() == 1; }, 30000))
        return false;
    m_window = m_display->visibleWindows(kFrameTitle).first();
    m_display->focus(m_window);
    return settleFrame();
}

bool TestX11AddressBar::settleFrame()
{
    m_frame = m_display->settledWindowRect(m_window, 10000);
    return m_frame.isValid();
}

QImage TestX11AddressBar::settledPage() const
{
    // The page's own area, right of the side bar, below the tab strip, inside
    // the focus frame a field may draw at the page's edges.
    const QRect page(m_frame.left() + 245, m_frame.top() + 169, m_frame.width() - 255, m_frame.height() - 231);
    QImage last = m_display->grab().copy(page);
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(100);
        QImage next = m_display->grab().copy(page);
        if (next == last)
            return next;
        last = next;
    }
    return last;
}

void TestX11AddressBar::tabSwitchesLoadNothingAndKeepTypedText()
{
    QVERIFY(startWith("/form.html"));
    // A later start hands the second page over: it opens in a second tab.
    auto later = runProgram({m_http.url("/other.html").toString()}, 60000, m_display->environment());
    QCOMPARE(later->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/other.html"), 60000);
    QVERIFY(settleFrame());
    QTRY_VERIFY_WITH_TIMEOUT(hasText(settledPage()), 30000); // the second page is drawn
    const QImage other = settledPage();

    m_display->key("ctrl+Tab"); // wraps to the first tab
    QTRY_VERIFY_WITH_TIMEOUT(settledPage() != other, 10000);
    const QImage empty = settledPage();
    m_display->click(inPage().x(), inPage().y());
    m_display->type("kept");
    QTRY_VERIFY_WITH_TIMEOUT(settledPage() != empty, 10000);
    const QImage typed = settledPage();
    const int formFetches = m_http.requestCount("/form.html");
    const int otherFetches = m_http.requestCount("/other.html");

    for (int round = 0; round < 2; ++round) {
        m_display->key("ctrl+Tab");
        QTRY_VERIFY_WITH_TIMEOUT(settledPage() == other, 10000);
        m_display->key("ctrl+Tab");
        QTRY_VERIFY_WITH_TIMEOUT(settledPage() == typed, 10000);
    }
    // Clicks on the tabs: the first tab sits at the left of the strip under
    // the address bar, the second beside it.
    const QPoint firstTab(m_frame.left() + 30, m_frame.top() + 143);
    const QPoint secondTab(m_frame.left() + 105, m_frame.top() + 143);
    m_display->click(secondTab.x(), secondTab.y());
    QTRY_VERIFY_WITH_TIMEOUT(settledPage() == other, 10000);
    m_display->click(firstTab.x(), firstTab.y());
    QTRY_VERIFY_WITH_TIMEOUT(settledPage() == typed, 10000);

    QCOMPARE(m_http.requestCount("/form.html"), formFetches);
    QCOMPARE(m_http.requestCount("/other.html"), otherFetches);
}

void TestX11AddressBar::altDReplacesTheAddress()
{
    QVERIFY(startWith("/form.html"));
    const QString typed = QString("127.0.0.1:%1/typed.html").arg(m_http.port());
    m_display->click(inPage().x(), inPage().y()); // the focus in the page
    m_display->key("alt+d");
    m_display->type(typed);
    m_display->key("Return");
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/typed.html"), 30000);
    for (const HttpRequest& r : m_http.requests())
        QVERIFY2(!r.path.contains("typed") || r.path == "/typed.html", qPrintable(r.path));
    // The bar held exactly the typed text: Enter keeps it in the typed list as
    // it was, which the exit writes.
    stopProgram(m_program.get(), 60000);
    SettingsStore::Sync();
    const QString count = GetSetting("Settings", "HistoryCount", "0");
    QCOMPARE(GetSetting("Settings", "HistorySite" + count, ""), typed);
}

TESVARAN_TEST_MAIN(TestX11AddressBar)
#include "tst_x11addressbar.moc"

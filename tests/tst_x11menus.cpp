// The frame's menu bar on a real display, with real clicks: File > New opens a
// tab at the first home page; the Window menu lists the open pages and a click
// on one brings it to the front.
#include "support/testmain.h"

#include "platform/storage/settingsstore.h"
#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/settingsseed.h"
#include "support/x11display.h"

#include <QImage>

#include <utility>

using namespace TestSupport;

namespace {
const QString kFrameTitle = QStringLiteral("Tesvaran v2.0");
} // namespace

class TestX11Menus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void fileNewAndWindowMenu();

private:
    // Clicks at the point of the frame's client area, then waits until the
    // region (in the same coordinates) shows something else: the menu it opened.
    // The region lies over the bands, which no page load redraws.
    bool clickAndWaitForChange(const QPoint& at, const QRect& region);

    HttpServer m_http;
    std::unique_ptr<X11Display> m_display;
    std::unique_ptr<QProcess> m_program;
    QRect m_frame;
};

void TestX11Menus::initTestCase()
{
    QVERIFY(m_http.start());
    m_http.addPage("/alpha.html", HtmlPage("Alpha", "alpha"));
    m_http.addPage("/home.html", HtmlPage("Homepage", "home"));
    ClearSettings();
    SeedQuietStart({{"General", "SaveDocumentOnExit", "False"},
                    {"Sites", "SitesHome1", m_http.url("/home.html").toString()}});
}

void TestX11Menus::cleanup()
{
    stopProgram(m_program.get(), 60000);
    m_program.reset();
    m_display.reset();
}

bool TestX11Menus::clickAndWaitForChange(const QPoint& at, const QRect& region)
{
    const QRect onScreen = region.translated(m_frame.topLeft());
    const QImage before = m_display->grab().copy(onScreen);
    m_display->click(m_frame.left() + at.x(), m_frame.top() + at.y());
    return QTest::qWaitFor([&] { return m_display->grab().copy(onScreen) != before; }, 10000);
}

void TestX11Menus::fileNewAndWindowMenu()
{
    m_display = std::make_unique<X11Display>();
    QVERIFY(m_display->start(true));
    m_program = startProgram({m_http.url("/alpha.html").toString()}, m_display->environment());
    const QString window = m_display->waitForWindow(kFrameTitle);
    QVERIFY(!window.isEmpty());
    m_display->focus(window);
    m_frame = m_display->settledWindowRect(window);
    QVERIFY(m_frame.isValid());

    // The address bar, in its band below the menu bar and the toolbars: it
    // shows the address of the page in front.
    const QRect addressBar = QRect(5, 98, 600, 16).translated(m_frame.topLeft());
    // What it shows once two reads half a second apart agree (the page's
    // icon comes after the address).
    const auto settledAddress = [&] {
        QImage last = m_display->grab().copy(addressBar);
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(500);
            const QImage now = m_display->grab().copy(addressBar);
            if (std::exchange(last, now) == now)
                break;
        }
        return last;
    };
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/alpha.html"), 30000);
    const QImage alphaAddress = settledAddress();

    // The menu bar runs along the top of the frame, in its band: File, then
    // its first item, New.
    QVERIFY(clickAndWaitForChange({20, 10}, {5, 22, 170, 50}));
    m_display->click(m_frame.left() + 45, m_frame.top() + 30);
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/home.html"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(m_display->grab().copy(addressBar) != alphaAddress, 30000);
    const QImage homeAddress = settledAddress();

    // Window lists the active page first, then the other; the second entry
    // brings Alpha back to the front: the address bar shows its address again.
    QVERIFY(clickAndWaitForChange({280, 10}, {255, 22, 180, 50}));
    m_display->click(m_frame.left() + 320, m_frame.top() + 211);
    QTRY_VERIFY_WITH_TIMEOUT(m_display->grab().copy(addressBar) != homeAddress, 30000);
}

TESVARAN_TEST_MAIN(TestX11Menus)
#include "tst_x11menus.moc"

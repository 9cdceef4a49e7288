// Tabs and documents on a real display: what the page area shows after a page
// is closed, Ctrl+F4 pressed once, and a clicked target=_blank link. The real
// program, real keys and clicks; the area is read back from the screen.
#include "support/testmain.h"

#include "platform/storage/settingsstore.h"
#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/settingsseed.h"
#include "support/x11display.h"

#include <QDeadlineTimer>

using namespace TestSupport;

namespace {
const char* kFrameTitle = "Tesvaran v2.0";

QByteArray solidPage(const QString& title, const QString& colour, const QString& extra = QString())
{
    return QString("<html><head><title>%1</title></head>"
                   "<body style='margin:0;background:%2;height:100vh'>%3</body></html>")
        .arg(title, colour, extra)
        .toUtf8();
}
} // namespace

class TestX11Tabs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void closingLeavesNextPageShown();
    void ctrlF4ClosesOne_data();
    void ctrlF4ClosesOne();
    void blankTargetLinkGivesSelectedTab();

private:
    // Starts the program on the display with the first page, hands the others
    // over as a later start does, and waits for each to fill the area.
    bool openPages(const QStringList& paths, const QList<QColor>& colours);
    // The page area's colour, when every sampled point of it shows one colour;
    // invalid otherwise.
    QColor areaColour() const;
    bool waitForArea(const QColor& colour, int timeoutMs = 60000) const;
    void saveScreen(const char* name) const;

    HttpServer m_http;
    std::unique_ptr<X11Display> m_display;
    std::unique_ptr<QProcess> m_program;
    QString m_frame;
};

void TestX11Tabs::initTestCase()
{
    QVERIFY(m_http.start());
    m_http.addPage("/red", solidPage("red", "#ff0000"));
    m_http.addPage("/green", solidPage("green", "#00ff00"));
    m_http.addPage("/blue", solidPage("blue", "#0000ff"));
    // A click anywhere on the page closes its window (a page may close only a
    // window that a page opened).
    // It turns magenta once it listens.
    m_http.addPage("/closer", solidPage("closer", "#ffffff",
                                        "<script>document.onmousedown=()=>window.close();"
                                        "document.body.style.background='#ff00ff'</script>"));
    // One link over the whole page, opening in a new window.
    const QString link = "<a href='%1' target='_blank' style='display:block;width:100%;height:100vh'>&nbsp;</a>";
    m_http.addPage("/opener", solidPage("opener", "#ffff00", link.arg("/green")));
    m_http.addPage("/tocloser", solidPage("tocloser", "#00ffff", link.arg("/closer")));
    SeedQuietStart({{"General", "SaveDocumentOnExit", "False"}});
}

void TestX11Tabs::cleanup()
{
    if (QTest::currentTestFailed())
        saveScreen(QTest::currentDataTag() ? QTest::currentDataTag() : QTest::currentTestFunction());
    stopProgram(m_program.get(), 30000);
    m_program.reset();
    if (m_display)
        m_display->stop();
    m_display.reset();
}

bool TestX11Tabs::openPages(const QStringList& paths, const QList<QColor>& colours)
{
    m_program = startProgram({m_http.url(paths.first()).toString()}, m_display->environment());
    m_frame = m_display->waitForWindow(kFrameTitle);
    if (m_frame.isEmpty()) {
        qWarning("no frame window");
        return false;
    }
    for (int i = 0; i < paths.size(); ++i) {
        if (i > 0) {
            auto later = runProgram({m_http.url(paths[i]).toString()}, 60000, m_display->environment());
            if (later->exitCode() != 0) {
                qWarning("the later start failed");
                return false;
            }
        }
        if (!waitForArea(colours[i])) {
            qWarning("page %s not shown", qPrintable(paths[i]));
            return false;
        }
    }
    return true;
}

QColor TestX11Tabs::areaColour() const
{
    // The lower right of the frame is page area whatever the bars above and
    // the side bar on the left take; the status bar is left out.
    const QRect frame = m_display->windowRect(m_frame);
    const QImage screen = m_display->grab();
    if (frame.isNull() || screen.isNull())
        return {};
    const QRect area(frame.left() + frame.width() * 3 / 4, frame.top() + frame.height() / 2,
                     frame.width() / 4 - 10, frame.height() / 2 - 60);
    QColor seen;
    for (int x = area.left(); x <= area.right(); x += area.width() / 8) {
        for (int y = area.top(); y <= area.bottom(); y += area.height() / 8) {
            const QColor c = screen.pixelColor(x, y);
            if (!seen.isValid())
                seen = c;
            else if (c != seen)
                return {};
        }
    }
    return seen;
}

bool TestX11Tabs::waitForArea(const QColor& colour, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (areaColour() != colour) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

void TestX11Tabs::saveScreen(const char* name) const
{
    if (!m_display)
        return;
    const QString path = QDir::temp().filePath(QString("tst_x11tabs-%1.png").arg(QString(name).replace(' ', '_')));
    m_display->grab().save(path);
    qWarning("screen saved to %s", qPrintable(path));
}

void TestX11Tabs::closingLeavesNextPageShown()
{
    m_display = std::make_unique<X11Display>();
    QVERIFY(m_display->start(true));
    QVERIFY(openPages({"/red", "/tocloser"}, {Qt::red, Qt::cyan}));
    const QRect frame = m_display->windowRect(m_frame);
    const QPoint inPage(frame.left() + frame.width() * 3 / 4, frame.top() + frame.height() * 2 / 3);
    m_display->click(inPage.x(), inPage.y());
    QVERIFY(waitForArea(Qt::magenta, 30000));
    // The page closes its own window on a real click (away from the first
    // one, so it is no double click): the page that was active before it
    // fills the area, not a grey one.
    // A view shown a moment ago may miss its very first click: a few tries.
    bool closed = false;
    for (int i = 0; i < 3 && !closed; ++i) {
        m_display->click(inPage.x() + 40 * (i + 1), inPage.y() - 60);
        closed = waitForArea(Qt::cyan, 10000);
    }
    QVERIFY(closed);
    // And again, by the key: the first page shows.
    m_display->focus(m_frame);
    m_display->key("ctrl+F4");
    QVERIFY(waitForArea(Qt::red, 30000));
}

void TestX11Tabs::ctrlF4ClosesOne_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("openbox") << true;
    QTest::newRow("no window manager") << false;
}

void TestX11Tabs::ctrlF4ClosesOne()
{
    QFETCH(bool, windowManager);
    m_display = std::make_unique<X11Display>();
    QVERIFY(m_display->start(windowManager));
    QVERIFY(openPages({"/red", "/green", "/blue"}, {Qt::red, Qt::green, Qt::blue}));
    m_display->focus(m_frame);
    m_display->key("ctrl+F4");
    // One press closes the blue page only: the green one shows ...
    QVERIFY(waitForArea(Qt::green, 30000));
    // ... and the next press the green one, leaving the red one.
    m_display->key("ctrl+F4");
    QVERIFY(waitForArea(Qt::red, 30000));
}

void TestX11Tabs::blankTargetLinkGivesSelectedTab()
{
    m_display = std::make_unique<X11Display>();
    QVERIFY(m_display->start(true));
    QVERIFY(openPages({"/opener"}, {Qt::yellow}));
    const QRect frame = m_display->windowRect(m_frame);
    m_display->click(frame.left() + frame.width() * 3 / 4, frame.top() + frame.height() * 2 / 3);
    // The new page has its own tab and fills the area.
    QVERIFY(waitForArea(Qt::green, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/green"), 10000);
    // Its tab is the selected one: the next tab after it is the opener's
    // (Ctrl+Tab wraps from the last tab to the first).
    m_display->focus(m_frame);
    m_display->key("ctrl+Tab");
    QVERIFY(waitForArea(Qt::yellow, 30000));
    // And Ctrl+F4 there closes the opener, leaving the new page.
    m_display->key("ctrl+F4");
    QVERIFY(waitForArea(Qt::green, 30000));
}

TESVARAN_TEST_MAIN(TestX11Tabs)
#include "tst_x11tabs.moc"

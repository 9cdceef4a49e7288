// The start and the end of a session of the real program on a real display with
// a window manager: the questions of the start, the end of the session while one
// is open, and later starts that come while the first is still starting.
#include "support/testmain.h"

#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/settingsseed.h"
#include "support/x11display.h"


using namespace TestSupport;

namespace {
// Settings as a user has them after some use: not the first start, and with the
// given values; everything else at its default.
void seedSettings(const QList<StoredSetting>& values)
{
    ClearSettings();
    SeedLaterStart(values);
}

// The titles of the windows of the process that are on the screen.
QStringList visibleWindowTitles(const X11Display& display, qint64 pid)
{
    QStringList titles;
    for (const QString& id : display.windowsOf(pid, true))
        titles << display.tool("xdotool", {"getwindowname", id});
    return titles;
}
} // namespace

class TestX11Startup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void endOfSessionWhileAStartQuestionIsOpen_data();
    void endOfSessionWhileAStartQuestionIsOpen();
    void laterStartsWhileTheFirstIsStarting();
    void addressGivenWithTheLoadQuestion();

private:
    HttpServer m_http;
};

void TestX11Startup::initTestCase()
{
    QVERIFY(m_http.start());
    m_http.addPage("/kept.html", HtmlPage("Kept page", "kept"));
}

void TestX11Startup::endOfSessionWhileAStartQuestionIsOpen_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("question");
    // Default settings with a page saved: the load question.
    QTest::newRow("load question") << QString() << "Load Saved Documents";
    // A skin that is gone: its message first; the load question would follow
    // and closes at once, since the session is ending.
    QTest::newRow("missing-skin message") << "gone-skin" << "Tesvaran";
}

void TestX11Startup::endOfSessionWhileAStartQuestionIsOpen()
{
    QFETCH(QString, skin);
    QFETCH(QString, question);
    X11Display display;
    QVERIFY(display.start(true));
    QList<StoredSetting> values = SavedList({m_http.url("/kept.html").toString()});
    if (!skin.isEmpty())
        values.append({"Skins", "CurrentSkin", skin});
    seedSettings(values);
    QVERIFY(StoredInFile("Settings", "MainWidth").isEmpty());

    auto program = startProgram({}, display.environment());
    const QString dialog = display.waitForWindow(question, 120000);
    QVERIFY2(!dialog.isEmpty(), "the start-up question never appeared");
    QVERIFY(display.isViewable(dialog));
    // The frame is not on the screen yet: the question stands in the middle of
    // the screen (1280x1024), not over the frame's stored corner.
    const QRect placed = display.settledWindowRect(dialog);
    QVERIFY2(qAbs(placed.center().x() - 640) <= 64 && qAbs(placed.center().y() - 512) <= 64,
             qPrintable(QString("placed at %1,%2 %3x%4").arg(placed.x()).arg(placed.y())
                            .arg(placed.width()).arg(placed.height())));
    // Nothing of ours covers it: the splash has stepped aside.
    QStringList shown;
    const bool alone = QTest::qWaitFor([&] {
        shown = visibleWindowTitles(display, program->processId());
        return shown == QStringList{question};
    }, 10000);

    program->terminate();
    QVERIFY2(program->waitForFinished(20000), "still running after the end of the session");
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
    // The unload ran: it wrote the frame's settings and freed the instance folder.
    QVERIFY(!StoredInFile("Settings", "MainWidth").isEmpty());
    QVERIFY(!QFileInfo::exists(instanceSocket(program->processId())));
    QVERIFY(!m_http.wasRequested("/kept.html"));
    // The saved session was never shown, so the exit kept it as it was.
    QCOMPARE(StoredInFile("Settings", "DocumentCount"), QString("1"));
    QCOMPARE(StoredInFile("Settings", "Document1"), m_http.url("/kept.html").toString());
    QVERIFY2(alone, qPrintable("shown beside the question: " + shown.join(" | ")));
}

void TestX11Startup::laterStartsWhileTheFirstIsStarting()
{
    X11Display display;
    QVERIFY(display.start(true));
    seedSettings({{"General", "LoadAction", "3"}});
    const QStringList pages{"/first.html", "/second.html", "/third.html"};
    for (const QString& page : pages)
        m_http.addPage(page, HtmlPage(page.mid(1), "p"));

    // Three links opened one after the other, a tenth of a second apart: the
    // first start is still starting when the others come (the delays make the
    // case, they wait for nothing). Which of them wins the lock is the system's
    // affair; the other two hand over and end.
    std::vector<std::unique_ptr<QProcess>> starts;
    for (const QString& page : pages) {
        if (!starts.empty())
            QTest::qWait(100);
        starts.push_back(startProgram({m_http.url(page).toString()}, display.environment()));
    }
    const auto running = [&] {
        return std::count_if(starts.begin(), starts.end(), [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };
    QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 90000);
    for (const auto& p : starts) {
        if (p->state() != QProcess::NotRunning)
            continue;
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    for (const QString& page : pages)
        QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested(page), 60000);
    for (const QString& page : pages)
        QCOMPARE(m_http.requestCount(page), 1);
    for (const auto& p : starts)
        if (p->state() != QProcess::NotRunning) {
            stopProgram(p.get(), 30000);
            QCOMPARE(p->exitCode(), 0);
        }
}

void TestX11Startup::addressGivenWithTheLoadQuestion()
{
    X11Display display;
    QVERIFY(display.start(true));
    seedSettings(SavedList({m_http.url("/kept.html").toString()}) +
                 QList<StoredSetting>{{"Sites", "SitesHome1", m_http.url("/home.html").toString()}});
    m_http.addPage("/given.html", HtmlPage("Given page", "given"));
    m_http.addPage("/home.html", HtmlPage("Home page", "home"));
    const int keptBefore = m_http.requestCount("/kept.html");

    auto program = startProgram({m_http.url("/given.html").toString()}, display.environment());
    const QString dialog = display.waitForWindow("Load Saved Documents", 120000);
    QVERIFY(!dialog.isEmpty());
    // The person loads the saved pages (the first choice, the default button).
    display.focus(dialog);
    display.key("Return");
    QTRY_COMPARE_WITH_TIMEOUT(m_http.requestCount("/kept.html"), keptBefore + 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/given.html"), 60000);

    // The tab in front is the given address: Alt+Home takes the tab in front to
    // the home page, and the save after that page completes shows which tab
    // that was.
    const QString frame = display.waitForWindow("Tesvaran v2.0", 60000);
    QVERIFY(!frame.isEmpty());
    display.focus(frame);
    display.key("alt+Home");
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/home.html"), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(StoredInFile("Settings", "Document2"), m_http.url("/home.html").toString(), 60000);
    QCOMPARE(StoredInFile("Settings", "DocumentCount"), QString("2"));
    QCOMPARE(StoredInFile("Settings", "Document1"), m_http.url("/kept.html").toString());
    stopProgram(program.get(), 30000);
    QCOMPARE(program->exitCode(), 0);
}

TESVARAN_TEST_MAIN(TestX11Startup)
#include "tst_x11startup.moc"

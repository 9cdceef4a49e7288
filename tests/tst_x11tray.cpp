// The notification-area icon of the real program on a real display, with a small
// notification area (trayer) and a window manager: minimising hides the frame
// behind the tray password, a start meanwhile runs as its own instance, and the
// password brings the frame back, after which starts hand over again.
#include "support/testmain.h"

#include "platform/storage/passwordhash.h"
#include "platform/storage/settingsstore.h"
#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/settingsseed.h"
#include "support/x11display.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace TestSupport;

namespace {

// The process's icon embedded in the notification area: its rectangle on the
// screen, null while there is none.
QRect trayIconOf(const X11Display& display, qint64 pid)
{
    QStringList ids;
    for (const QString& id : display.windowsOf(pid, false))
        ids << QString::number(id.toULongLong(), 16);
    const QStringList panels = display.tool("xdotool", {"search", "--class", "trayer"}).split('\n', Qt::SkipEmptyParts);
    // A child line of xwininfo -tree: 0x60001f "Tesvaran": (...)  22x22+0+0  +1257+1
    static const QRegularExpression line(R"(0x([0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)");
    for (const QString& panel : panels) {
        const QStringList tree = display.tool("xwininfo", {"-id", panel, "-tree"}).split('\n');
        for (const QString& text : tree) {
            const auto m = line.match(text.trimmed());
            if (m.hasMatch() && ids.contains(m.captured(1)))
                return QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        }
    }
    return {};
}

// The frame: the process's visible window carrying the program's caption.
QString frameOf(const X11Display& display, qint64 pid)
{
    for (const QString& id : display.windowsOf(pid, true))
        if (display.tool("xdotool", {"getwindowname", id}).startsWith("Tesvaran v"))
            return id;
    return {};
}

} // namespace

class TestX11Tray : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lockedFrameInTheNotificationArea();

private:
    HttpServer m_http;
};

void TestX11Tray::initTestCase()
{
    QVERIFY(m_http.start());
    for (const char* name : {"first", "meanwhile", "later"})
        m_http.addPage(QString("/%1.html").arg(name), HtmlPage(name, name));
}

void TestX11Tray::lockedFrameInTheNotificationArea()
{
    X11Display display;
    QVERIFY(display.start(true));
    QProcess trayer;
    trayer.setProcessEnvironment(display.environment());
    trayer.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200",
                            "--height", "24", "--SetDockType", "true"});
    QVERIFY(trayer.waitForStarted(10000));
    QVERIFY(QTest::qWaitFor([&] { return !display.tool("xdotool", {"search", "--class", "trayer"}).isEmpty(); }, 20000));

    ClearSettings();
    SeedQuietStart({{"General", "SaveDocumentOnExit", "False"},
                    {"General", "MinimizeToTray", "True"},
                    // One iteration keeps the check quick; the rule is the same.
                    {"General", "TrayPassword", *PasswordHash::make("secret", 1)}});

    auto first = startProgram({m_http.url("/first.html").toString()}, display.environment());
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/first.html"), 120000);
    QString frame;
    QVERIFY(QTest::qWaitFor([&] { return !(frame = frameOf(display, first->processId())).isEmpty(); }, 60000));
    QRect icon;
    QVERIFY2(QTest::qWaitFor([&] { return !(icon = trayIconOf(display, first->processId())).isNull(); }, 30000),
             "the icon never showed in the notification area");

    // Minimised, the frame leaves the screen and gives up the lock.
    display.tool("xdotool", {"windowminimize", frame});
    QTRY_VERIFY_WITH_TIMEOUT(!display.isViewable(frame), 20000);
    // The window manager takes the window off the screen before the program
    // hears of the minimise; the mark goes with the lock.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(instanceSocket(first->processId())), 20000);
    QVERIFY(display.tool("xprop", {"-id", frame, "WM_STATE"}).contains("not found"));

    // A start now runs on its own, with its own frame.
    auto meanwhile = startProgram({m_http.url("/meanwhile.html").toString()}, display.environment());
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/meanwhile.html"), 120000);
    QVERIFY(QTest::qWaitFor([&] { return !frameOf(display, meanwhile->processId()).isEmpty(); }, 60000));
    QCOMPARE(meanwhile->state(), QProcess::Running);
    QVERIFY(!display.isViewable(frame));
    stopProgram(meanwhile.get());
    QCOMPARE(meanwhile->exitStatus(), QProcess::NormalExit);

    // A double click on the icon asks for the password; the right one brings
    // the frame back.
    display.tool("xdotool", {"mousemove", "--sync", QString::number(icon.center().x()),
                             QString::number(icon.center().y()), "click", "--repeat", "2", "--delay", "80", "1"});
    const QString dialog = display.waitForWindow("Enter Password", 20000);
    QVERIFY2(!dialog.isEmpty(), "no password dialog after the double click");
    QVERIFY(!display.isViewable(frame));
    display.focus(dialog);
    display.type("secret");
    display.key("Return");
    QTRY_VERIFY_WITH_TIMEOUT(display.isViewable(frame), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!display.isViewable(dialog), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(instanceSocket(first->processId())), 20000);

    // The lock and the mark are back: a later start hands over and ends.
    auto later = runProgram({m_http.url("/later.html").toString()}, 60000, display.environment());
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/later.html"), 30000);
    QCOMPARE(first->state(), QProcess::Running);

    stopProgram(first.get());
    QCOMPARE(first->exitCode(), 0);
    trayer.terminate();
    if (!trayer.waitForFinished(5000))
        trayer.kill();
}

TESVARAN_TEST_MAIN(TestX11Tray)
#include "tst_x11tray.moc"

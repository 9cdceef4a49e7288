/*
 * Starts a private Xvfb server and, on request, openbox, then drives and inspects the windows
 * there by running command-line X tools as child processes. start() has to succeed first, since it
 * sets m_name, which the tools and environment() take as DISPLAY. Most questions and input go
 * through tool(), which blocks until one process ends and returns its text for the callers to
 * parse. Waits for a state to come about run through waitFor(), which keeps the Qt event loop
 * turning. stop() ends both processes and also runs from the destructor.
 */
#include "x11display.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QtTest>

#include <utility>

namespace TestSupport {

namespace {
// Polls the condition while the event loop runs; true once it holds.
template <typename Pred> bool waitFor(Pred pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it runs at least once, and a slow condition
    // can overrun the timeout by its own running time.
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}
} // namespace

X11Display::~X11Display() { stop(); }

bool X11Display::start(bool windowManager)
{
    m_server = std::make_unique<QProcess>();
    // Separate channels keep the server's error text out of standard output, from which the
    // display number is read.
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd: the server takes a free display number itself and writes it
    // to standard output once it accepts clients, so parallel tests never race.
    m_server->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    if (!m_server->waitForStarted(10000))
        return false;
    QByteArray out;
    const bool ready = waitFor([&] {
        // The number may arrive in pieces, so the output is collected until its newline: "99\n"
        // becomes ":99". A server that exits also ends the wait, hence the second look at its
        // state below.
        out += m_server->readAllStandardOutput();
        return out.contains('\n') || m_server->state() == QProcess::NotRunning;
    }, 20000);
    if (!ready || m_server->state() == QProcess::NotRunning)
        return false;
    m_name = ":" + QString::fromLatin1(out.trimmed());
    if (!windowManager)
        return true;
    m_wm = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_name);
    m_wm->setProcessEnvironment(env);
    m_wm->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_wm->start("openbox", {"--sm-disable"});
    if (!m_wm->waitForStarted(10000))
        return false;
    // openbox is managing once it has put its check window on the root.
    return waitFor([&] {
        return tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
    }, 20000);
}

void X11Display::stop()
{
    // The window manager goes first because it is a client of the server. Each process gets five
    // seconds to end by itself before it is killed.
    for (auto* p : {m_wm.get(), m_server.get()}) {
        if (!p || p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    m_wm.reset();
    m_server.reset();
}

QProcessEnvironment X11Display::environment() const
{
    // Holds these two variables only and inherits nothing from this process, such as PATH or HOME.
    QProcessEnvironment env;
    env.insert("DISPLAY", m_name);
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

QString X11Display::tool(const QString& program, const QStringList& arguments, bool* ok, int timeoutMs) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_name);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    // A program that cannot be started fails the first wait, one that hangs fails the second; both
    // end with ok false.
    const bool finished = p.waitForStarted(5000) && p.waitForFinished(timeoutMs);
    if (!finished) {
        p.kill();
        p.waitForFinished(2000);
    }
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // Whatever was printed is returned even after a failure or a timeout, so a caller that must
    // tell the cases apart has to pass ok.
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QStringList X11Display::visibleWindows(const QString& title) const
{
    // A window that goes while xdotool walks the tree (a splash, a tooltip)
    // ends it with an X error and no output, exactly like "none found": an
    // empty answer is asked for twice more before it counts.
    QStringList found;
    // xdotool reads the name as a regular expression; escaping makes a title such as "a.b" match
    // literally.
    for (int attempt = 0; attempt < 3 && found.isEmpty(); ++attempt)
        found = tool("xdotool", {"search", "--onlyvisible", "--name", QRegularExpression::escape(title)})
                    .split('\n', Qt::SkipEmptyParts);
    return found;
}

QStringList X11Display::windowsOf(qint64 pid, bool onlyVisible) const
{
    QStringList arguments{"search"};
    if (onlyVisible)
        arguments << "--onlyvisible";
    arguments << "--pid" << QString::number(pid);
    // One empty answer counts here; there is no second try as in visibleWindows().
    return tool("xdotool", arguments).split('\n', Qt::SkipEmptyParts);
}

QRect X11Display::settledWindowRect(const QString& window, int timeoutMs) const
{
    QRect last = windowRect(window);
    QRect settled;
    waitFor([&] {
        QTest::qWait(250);
        const QRect before = std::exchange(last, windowRect(window));
        // A missing window gives the same null rectangle twice, so equality alone would pass for
        // settled; the rectangle must be valid too.
        if (before == last && last.isValid())
            settled = last;
        return settled.isValid();
    }, timeoutMs);
    return settled;
}

QString X11Display::waitForWindow(const QString& title, int timeoutMs) const
{
    QString found;
    waitFor([&] {
        const QStringList ids = visibleWindows(title);
        found = ids.isEmpty() ? QString() : ids.first();
        return !found.isEmpty();
    }, timeoutMs);
    return found;
}

QRect X11Display::windowRect(const QString& window) const
{
    bool ok = false;
    const QString info = tool("xwininfo", {"-id", window}, &ok);
    if (!ok)
        return {};
    auto field = [&](const char* name) {
        // The sign is allowed because a window can start left of or above the screen. A label that
        // is not found reads as 0.
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

bool X11Display::isViewable(const QString& window) const
{
    return tool("xwininfo", {"-id", window}).contains("IsViewable");
}

QStringList X11Display::netWmState(const QString& window) const
{
    const QString out = tool("xprop", {"-id", window, "_NET_WM_STATE"});
    // xprop prints "_NET_WM_STATE(ATOM) = A, B" for a set property and no equals sign for an
    // absent one.
    const int eq = out.indexOf('=');
    if (eq < 0)
        return {};
    QStringList atoms;
    for (const QString& a : out.mid(eq + 1).split(',', Qt::SkipEmptyParts))
        atoms << a.trimmed();
    return atoms;
}

void X11Display::focus(const QString& window) const
{
    // windowactivate is a request that a window manager has to carry out, so without one it would
    // have no effect.
    if (m_wm)
        tool("xdotool", {"windowactivate", "--sync", window});
    else
        tool("xdotool", {"windowfocus", window});
}

void X11Display::key(const QString& keys) const { tool("xdotool", {"key", "--clearmodifiers", keys}); }

void X11Display::type(const QString& text) const { tool("xdotool", {"type", "--delay", "20", text}); }

void X11Display::click(int x, int y) const
{
    // --sync holds the click back until the pointer has arrived.
    tool("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"});
}

QImage X11Display::grab() const
{
    // tool() is no use here: it decodes the output as text and trims it, which would damage the
    // PNG bytes.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_name);
    p.setProcessEnvironment(env);
    p.start("import", {"-window", "root", "png:-"});
    if (!p.waitForStarted(5000) || !p.waitForFinished(20000))
        return {};
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

} // namespace TestSupport

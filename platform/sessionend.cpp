/*
 * Turns termination signals and the session manager's commit request into a call of one stored
 * handler. The signal handler only writes a byte into a socket pair; a notifier on the other end
 * drains it and calls run() from the event loop. The pair has to exist before the signals are
 * hooked up.
 */
#include "sessionend.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace SessionEnd {
namespace {
int g_pipe[2] = {-1, -1};
std::function<void()>& handler()
{
    static std::function<void()> h;
    return h;
}

void onSignal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &c, 1);
}

void run()
{
    // Never reset, so the handler runs at most once, however many signals follow.
    static bool running = false;
    if (running || !handler())
        return;
    running = true;
    handler()();
}
} // namespace

void Install(std::function<void()> h)
{
    handler() = std::move(h);
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
            return;
        auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
            char buf[16];
            // The socket is non-blocking, so this ends once it is empty; several queued signals
            // collapse into one run().
            while (::read(g_pipe[1], buf, sizeof buf) > 0) {
            }
            run();
        });
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int sig : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(sig, &sa, nullptr);
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) { run(); });
        }
    }
}
} // namespace SessionEnd

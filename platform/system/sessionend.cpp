#include "platform/system/sessionend.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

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

bool g_ending = false;

// A dialog that opens once the session is ending is cancelled from inside its
// own modal loop, as soon as that loop runs.
class DialogCanceller : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow() && dialog->isModal())
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }
};

void cancelOpenDialogs()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Modal ones only: a tool window that is a dialog is not a question.
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
}

// No modal loop of a dialog or a menu is running: the caller of each has got
// its answer back.
bool backAtTopLevel()
{
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget()
        && QThread::currentThread()->loopLevel() <= 1;
}

void runOnceDialogsHaveClosed()
{
    cancelOpenDialogs();
    if (!backAtTopLevel()) {
        QTimer::singleShot(20, qApp, runOnceDialogsHaveClosed);
        return;
    }
    if (handler())
        handler()();
}

void run()
{
    if (g_ending)
        return;
    g_ending = true;
    qApp->installEventFilter(new DialogCanceller(qApp));
    // Later, not here: this may be a signal of a dialog's own loop.
    QTimer::singleShot(0, qApp, runOnceDialogsHaveClosed);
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
bool Ending() { return g_ending; }

} // namespace SessionEnd

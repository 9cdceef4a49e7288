// The floor the browser is measured against: the web engine's part of the same
// work and nothing else. One window whose pages are bare QWebEngineViews stacked
// like tabs (the newest in front), all on one named on-disk profile set up as the
// browser's is. Pages come from the command line at start and, while it runs, one
// address per line on standard input; each is answered on standard output with
// "opened <n>" once its view exists and its load has begun (as the browser's
// hand-over acknowledges after opening the tab), and "loaded <n>" on its
// loadFinished. The end of the input ends the program.
#include <QApplication>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QTextStream>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The same process set-up as the browser: no sandbox as root, shared GL contexts.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tesvaran"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tesvaran"));

    auto* profile = new QWebEngineProfile(QStringLiteral("Tesvaran"));
    profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    auto window = std::make_unique<QStackedWidget>();
    window->resize(1000, 700);

    QTextStream out(stdout);
    int opened = 0;
    auto open = [&](const QString& address) {
        const int n = ++opened;
        auto* view = new QWebEngineView(window.get());
        view->setPage(new QWebEnginePage(profile, view));
        QObject::connect(view, &QWebEngineView::loadFinished, view, [&out, n](bool ok) {
            out << "loaded " << n << (ok ? "" : " failed") << "\n";
            out.flush();
        });
        window->addWidget(view);
        window->setCurrentWidget(view);
        view->load(QUrl::fromUserInput(address));
        out << "opened " << n << "\n";
        out.flush();
    };
    for (const QString& address : app.arguments().mid(1))
        open(address);
    window->showMaximized();

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            if (!line.isEmpty())
                open(line);
        }
    });

    const int rc = app.exec();
    // Pages go before their profile.
    window.reset();
    delete profile;
    return rc;
}

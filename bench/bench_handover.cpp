// Wall time of a later start, from exec to exit, against /bin/true started the
// same way. The later start must not load the widget platform or the engine.
#include "benchutil.h"

#include "core/maincode.h"
#include "platform/instancefolder.h"
#include "platform/namedmutex.h"
#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/testhome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {
double timeRun(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(TestSupport::programEnvironment());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(60000);
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    QApplication app(argc, argv);
    TestSupport::HttpServer http;
    http.start();
    http.addPage("/p.html", "<html><head><title>p</title></head><body>p</body></html>");

    auto first = TestSupport::startProgram({});
    const QString sock = *InstanceFolder::Path() + "/" + MainCode::kWindowProperty + "." + QString::number(first->processId());
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(sock); }, 120000)) {
        QTextStream(stderr) << "first instance did not come up\n";
        return 0;
    }
    const int runs = 15;
    QList<double> ours, floor;
    timeRun(TestSupport::programPath(), {http.url("/p.html").toString()}); // warm-up
    for (int i = 0; i < runs; ++i) {
        ours.append(timeRun(TestSupport::programPath(), {http.url("/p.html").toString()}));
        floor.append(timeRun("/bin/true", {}));
    }
    Bench::reportPairs("later start exec to exit", ours, floor, "ms", "/bin/true");
    TestSupport::stopProgram(first.get());

    // The start's own cost: the lock is held but no frame is marked yet (a first
    // instance still loading), so the later start decides and ends at once.
    NamedMutex loading;
    loading.Acquire(MainCode::kMutexName);
    QList<double> own, floor2;
    for (int i = 0; i < runs; ++i) {
        own.append(timeRun(TestSupport::programPath(), {http.url("/p.html").toString()}));
        floor2.append(timeRun("/bin/true", {}));
    }
    Bench::reportPairs("later start own cost (no hand-over)", own, floor2, "ms", "/bin/true");
    return 0;
}

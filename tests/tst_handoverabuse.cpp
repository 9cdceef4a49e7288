// The running instance under abuse of its hand-over channel, with the real program.
#include "support/testmain.h"

#include "platform/system/handover.h"
#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/settingsseed.h"

#include <QSet>

#include <atomic>
#include <thread>
#include <unistd.h>

using namespace TestSupport;

namespace {
QByteArray header(uint32_t dwData, int32_t cbData) { return HandOver::EncodeHeader(dwData, cbData); }
} // namespace

class TestHandOverAbuse : public QObject
{
    Q_OBJECT
private slots:
    void manyStartsAndBadClients();
};

void TestHandOverAbuse::manyStartsAndBadClients()
{
    HttpServer http;
    QVERIFY(http.start());
    // No start-up question about the pages kept from the last run.
    SeedLaterStart({{"General", "LoadAction", "3"}});
    auto first = startProgram({});
    const QString sock = instanceSocket(first->processId());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(sock), 120000);

    // Clients that misbehave, held open while the good starts come in.
    std::atomic<bool> release{false};
    std::vector<std::thread> bad;
    // None of these is a whole record: nothing at all, a negative length, a length of 2147483647
    // that no data follows, and a header that announces 40 bytes with only the 4 of "half" behind
    // it.
    const QList<QByteArray> badWires{QByteArray(), header(1, -7), header(1, 0x7FFFFFFF), header(40, 40) + "half"};
    for (const QByteArray& wire : badWires) {
        // The wire is copied into each thread because the loop variable is gone after its round;
        // the socket name and the release flag are shared by reference.
        bad.emplace_back([&, wire] {
            const int fd = HandOver::TryConnect(sock.toStdString());
            if (fd < 0)
                return;
            if (!wire.isEmpty())
                [[maybe_unused]] const ssize_t n = ::write(fd, wire.constData(), size_t(wire.size()));
            // The connection stays open and silent until the flag is set, so the good starts have
            // to be served beside it rather than after it.
            while (!release)
                std::this_thread::yield();
            ::close(fd);
        });
    }

    const int kStarts = 30;
    std::vector<std::unique_ptr<QProcess>> later;
    for (int i = 0; i < kStarts; ++i) {
        const QString path = QString("/page%1.html").arg(i);
        http.addPage(path, HtmlPage(QString("P%1").arg(i), QString::number(i)));
        // The page is registered before the program that asks for it starts, so a fast hand-over
        // cannot arrive too early.
        later.push_back(startProgram({http.url(path).toString()}));
    }
    for (auto& p : later) {
        // A later start must end by itself with code 0, its address left to the first instance.
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
    }
    // Exactly the pages of the well-formed records, each once.
    for (int i = 0; i < kStarts; ++i) {
        const QString path = QString("/page%1.html").arg(i);
        QTRY_VERIFY_WITH_TIMEOUT(http.wasRequested(path), 120000);
    }
    release = true;
    for (auto& t : bad)
        t.join();
    // Counted only after every page has been seen and the bad clients have closed, so a record
    // handled twice shows as 2.
    for (int i = 0; i < kStarts; ++i)
        QCOMPARE(http.requestCount(QString("/page%1.html").arg(i)), 1);
    QSet<QString> unexpected;
    // The browser may ask for the icon on its own; another path would mean an address was made
    // from a malformed record.
    for (const HttpRequest& r : http.requests())
        if (!r.path.startsWith("/page") && r.path != "/favicon.ico")
            unexpected.insert(r.path);
    QVERIFY2(unexpected.isEmpty(), qPrintable(QStringList(unexpected.values()).join(',')));

    // Still answering afterwards.
    http.addPage("/after.html", "<html><body>after</body></html>");
    auto after = runProgram({http.url("/after.html").toString()});
    QCOMPARE(after->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(http.wasRequested("/after.html"), 60000);
    QCOMPARE(first->state(), QProcess::Running);
    stopProgram(first.get(), 60000);
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
}

TESVARAN_TEST_MAIN(TestHandOverAbuse)
#include "tst_handoverabuse.moc"

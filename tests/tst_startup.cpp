// Start-up as a single instance, end to end with the real program.
#include "support/testmain.h"

#include "core/maincode.h"
#include "platform/system/handover.h"
#include "platform/system/handoverserver.h"
#include "platform/system/instancefolder.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/system/libcrypto.h"
#include "platform/system/namedmutex.h"
#include "support/httpserver.h"
#include "support/launcher.h"
#include "support/settingsseed.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

Q_DECLARE_METATYPE(HandOver::Record)

using namespace TestSupport;

namespace {
// A first instance that has finished loading (it is marked).
std::unique_ptr<QProcess> startFirstInstance(const QStringList& args = {})
{
    auto p = startProgram(args);
    const QString sock = instanceSocket(p->processId());
    [[maybe_unused]] const bool up =
        QTest::qWaitFor([&] { return QFileInfo::exists(sock) || p->state() == QProcess::NotRunning; }, 120000);
    return p;
}

// A socket file nobody listens on, as a killed instance leaves it. A later start
// that searches for the frame removes it: its absence shows that it has searched.
QString placeStaleSocket()
{
    const QString path = instanceSocket(2147483600);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, path.toLocal8Bit().constData(), sizeof addr.sun_path);
    [[maybe_unused]] const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    return path;
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void laterStartHandsOverAndExits();
    void laterStartsArgumentAsTheFrameReadsIt_data();
    void laterStartsArgumentAsTheFrameReadsIt();
    void firstPageLoadsWithoutTheCryptoLibrary();
    void laterStartWaitsForTheStartingInstance();
    void laterStartGivesUpOnAnInstanceThatNeverGetsReady();
    void laterStartTakesOverWhenTheStartingInstanceEnds();
    void killedInstanceIsReplaced();
    void addressOpensBesideTheSavedSession();
    void sigtermRunsTheUnload();
    void messageBoxStandsOverTheShownWindow();
    void messageBoxWideEnoughForItsCaption();

private:
    HttpServer m_http;
};

void TestStartup::init()
{
    // Not the very first start, which would open only the quick tour, and no
    // start-up question about the pages kept from the last run.
    SeedLaterStart({{"General", "LoadAction", "3"}});
    if (!m_http.port())
        QVERIFY(m_http.start());
}

void TestStartup::laterStartHandsOverAndExits()
{
    auto first = startFirstInstance();
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(QFileInfo::exists(instanceSocket(first->processId())));
    m_http.addPage("/handed.html", HtmlPage("Handed", "over"));

    // Plugin loading is logged; a later start must load no platform plugin at all.
    // The loader logs every library it maps: no Qt library at all.
    QProcessEnvironment debug;
    debug.insert("QT_DEBUG_PLUGINS", "1");
    debug.insert("LD_DEBUG", "files");
    QSignalSpy fetched(&m_http, &HttpServer::requestReceived);
    auto second = runProgram({m_http.url("/handed.html").toString()}, 60000, debug);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    const QByteArray secondErr = second->readAllStandardError();
    QVERIFY2(!secondErr.contains("platforms"), secondErr.constData());
    QVERIFY2(!secondErr.contains("WebEngine"), secondErr.constData());
    QVERIFY2(secondErr.contains("libc.so"), "the loader's trace is missing");
    QVERIFY2(!secondErr.contains("libQt6"), secondErr.constData());

    // The running instance opens the handed-over page in a document window.
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/handed.html"), 60000);
    QCOMPARE(first->state(), QProcess::Running);
    stopProgram(first.get());
}

void TestStartup::laterStartsArgumentAsTheFrameReadsIt_data()
{
    // The running frame has another working folder: what a later start hands
    // over must not depend on it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("workingDir"); // below the test's folder
    QTest::addColumn<QString>("text");       // "<dir>" stands for the test's folder
    QTest::newRow("quoted address") << QStringList{"\"http://127.0.0.1/a b\""} << "" << "http://127.0.0.1/a b";
    QTest::newRow("arguments joined") << QStringList{"http://127.0.0.1/a", "b"} << "" << "http://127.0.0.1/a b";
    QTest::newRow("relative file with steps") << QStringList{"./sub dir/../sub dir/local.html"} << ""
                                              << "<dir>/sub dir/local.html";
    QTest::newRow("relative file from below") << QStringList{"../sub dir/local.html"} << "sub dir"
                                              << "<dir>/sub dir/local.html";
    QTest::newRow("relative name of no file") << QStringList{"sub dir/none.html"} << "" << "sub dir/none.html";
    QTest::newRow("file URL with an escaped blank") << QStringList{"file://<dir>/sub%20dir/local.html"} << ""
                                                    << "<dir>/sub dir/local.html";
    QTest::newRow("letters beyond ASCII") << QStringList{QString::fromUtf8("http://127.0.0.1/\xC3\xA9t\xC3\xA9")}
                                          << "" << QString::fromUtf8("http://127.0.0.1/\xC3\xA9t\xC3\xA9");
    QTest::newRow("no argument") << QStringList{} << "" << "";
}

void TestStartup::laterStartsArgumentAsTheFrameReadsIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, workingDir);
    QFETCH(QString, text);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("sub dir"));
    QFile page(folder.path() + "/sub dir/local.html");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    for (QString& argument : arguments)
        argument.replace("<dir>", folder.path());
    text.replace("<dir>", folder.path());

    // This test is the running instance: it holds the lock and listens.
    NamedMutex running;
    QCOMPARE(running.Acquire(MainCode::kMutexName), NamedMutex::Result::Acquired);
    HandOver::Server frame;
    QSignalSpy received(&frame, &HandOver::Server::RecordReceived);
    QVERIFY(frame.Listen(MainCode::kWindowProperty));
    auto later = startProgram(arguments, {}, folder.path() + "/" + workingDir);
    QVERIFY(received.wait(30000));
    const auto record = received.at(0).at(0).value<HandOver::Record>();
    QCOMPARE(HandOver::TextOfRecord(record), text);
    QCOMPARE(qsizetype(record.dwData), text.size());
    QVERIFY(later->waitForFinished(30000));
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
}

void TestStartup::firstPageLoadsWithoutTheCryptoLibrary()
{
    // Only passwords and the form data's encryption need it: a start never does.
    m_http.addPage("/plain.html", "<html><head><title>Plain</title></head><body>text</body></html>");
    auto first = startFirstInstance({m_http.url("/plain.html").toString()});
    QCOMPARE(first->state(), QProcess::Running);
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/plain.html"), 60000);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(first->processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY2(mapped.contains("tesvaran-browser.so"), "the browser module is not in the maps read");
    QVERIFY2(!mapped.contains(LibCrypto::FileName().toLocal8Bit()), mapped.constData());
    stopProgram(first.get());
}

void TestStartup::laterStartWaitsForTheStartingInstance()
{
    // Holding the lock without a listening frame is what a first instance does
    // while its load handler (and any start-up question) is still running.
    NamedMutex loading;
    QCOMPARE(loading.Acquire(MainCode::kMutexName), NamedMutex::Result::Acquired);
    const QString marker = placeStaleSocket();
    const QString address = m_http.url("/waited.html").toString();
    auto later = startProgram({address});
    // It has looked for the frame once (and cleared the dead socket), found none,
    // and waits.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(marker), 30000);
    QCOMPARE(later->state(), QProcess::Running);

    // The frame becomes ready: the record arrives and the later start ends well.
    HandOver::Server frame;
    QSignalSpy received(&frame, &HandOver::Server::RecordReceived);
    QVERIFY(frame.Listen(MainCode::kWindowProperty));
    QVERIFY(received.wait(30000));
    QCOMPARE(HandOver::TextOfRecord(received.at(0).at(0).value<HandOver::Record>()), address);
    QVERIFY(later->waitForFinished(30000));
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
}

void TestStartup::laterStartGivesUpOnAnInstanceThatNeverGetsReady()
{
    NamedMutex hung;
    QCOMPARE(hung.Acquire(MainCode::kMutexName), NamedMutex::Result::Acquired);
    m_http.addPage("/lost.html", "<html><body>never</body></html>");
    auto later = runProgram({m_http.url("/lost.html").toString()}, 120000);
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QVERIFY(later->exitCode() != 0);
    // Says so; never opens the page itself while another instance holds the lock.
    QVERIFY(!later->readAllStandardError().trimmed().isEmpty());
    QVERIFY(!QFileInfo::exists(instanceSocket(later->processId())));
    QVERIFY(!m_http.wasRequested("/lost.html"));
}

void TestStartup::laterStartTakesOverWhenTheStartingInstanceEnds()
{
    // The first instance ends (or dies) before its frame was ever ready: the
    // waiting start is then the first instance and opens its page itself.
    auto loading = std::make_unique<NamedMutex>();
    QCOMPARE(loading->Acquire(MainCode::kMutexName), NamedMutex::Result::Acquired);
    const QString marker = placeStaleSocket();
    m_http.addPage("/taken-over.html", HtmlPage("Taken", "own"));
    auto later = startProgram({m_http.url("/taken-over.html").toString()});
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(marker), 30000);
    QCOMPARE(later->state(), QProcess::Running);
    loading.reset();
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/taken-over.html"), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(instanceSocket(later->processId())), 60000);
    QCOMPARE(later->state(), QProcess::Running);
    stopProgram(later.get());
}

void TestStartup::killedInstanceIsReplaced()
{
    auto first = startFirstInstance();
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(QFileInfo::exists(instanceSocket(first->processId())));
    const QString staleSocket = instanceSocket(first->processId());
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(20000));
    QVERIFY(QFileInfo::exists(staleSocket)); // nothing cleaned up after a SIGKILL

    m_http.addPage("/after-kill.html", HtmlPage("After", "new"));
    auto next = startProgram({m_http.url("/after-kill.html").toString()});
    // The new start is a first instance: it loads the page itself and stays.
    QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested("/after-kill.html"), 120000);
    QCOMPARE(next->state(), QProcess::Running);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(instanceSocket(next->processId())), 60000);
    stopProgram(next.get());
}

void TestStartup::addressOpensBesideTheSavedSession()
{
    const QStringList kept{m_http.url("/kept1.html").toString(), m_http.url("/kept2.html").toString()};
    const QString given = m_http.url("/given.html").toString();
    const QStringList pages{"/kept1.html", "/kept2.html", "/given.html"};
    for (const QString& path : pages)
        m_http.addPage(path, HtmlPage(path.mid(1), "p"));
    SeedLaterStart(QList<StoredSetting>{{"General", "SaveDocumentOnExit", "True"}, {"General", "LoadAction", "1"}} +
                   SavedList(kept));

    auto first = startProgram({given});
    for (const QString& path : pages)
        QTRY_VERIFY_WITH_TIMEOUT(m_http.wasRequested(path), 60000);
    // The saves after each completed page keep the whole session: the saved
    // pages in their order, then the address, opened last (the active tab).
    const auto stored = [](const QString& key) { return StoredInFile("Settings", key); };
    QTRY_COMPARE_WITH_TIMEOUT(stored("DocumentCount"), QString("3"), 60000);
    QCOMPARE(stored("Document1"), kept[0]);
    QCOMPARE(stored("Document2"), kept[1]);
    QTRY_COMPARE_WITH_TIMEOUT(stored("Document3"), given, 60000);
    stopProgram(first.get(), 60000);
    QCOMPARE(first->exitCode(), 0);
    QCOMPARE(stored("DocumentCount"), QString("3"));

    // The next tests start without a saved session.
    SeedLaterStart(SavedList({}));
}

void TestStartup::sigtermRunsTheUnload()
{
    auto first = startFirstInstance();
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(QFileInfo::exists(instanceSocket(first->processId())));
    const QString sock = instanceSocket(first->processId());
    first->terminate();
    QVERIFY(first->waitForFinished(60000));
    // Ended by its own unload (exit code 0), not by the signal; the unload
    // withdrew the mark and released the lock.
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QVERIFY(!QFileInfo::exists(sock));
    NamedMutex lock;
    QCOMPARE(lock.Acquire(MainCode::kMutexName), NamedMutex::Result::Acquired);
}

void TestStartup::messageBoxStandsOverTheShownWindow()
{
    // The program's window is up while the user works in another application.
    QMainWindow frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!QApplication::activeWindow());
    QPointer<QWidget> parent;
    QWindow* transientParent = nullptr;
    QTimer::singleShot(0, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        parent = box->parentWidget();
        transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(MsgBox("A message from a page"), int(MsgBoxResult::OK));
    QCOMPARE(parent.data(), &frame);
    QCOMPARE(transientParent, frame.windowHandle());
}

void TestStartup::messageBoxWideEnoughForItsCaption()
{
    QMainWindow frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        width = box->width();
        needed = Forms::CaptionWidth(box, box->windowTitle());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // A page's short message under the program's caption.
    QCOMPARE(MsgBox("Hi", MsgBoxStyle::OKOnly | MsgBoxStyle::Exclamation, "Tesvaran"), int(MsgBoxResult::OK));
    QVERIFY(needed > 0);
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
}

TESVARAN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"

// Downloads of files the engine does not show, over the real engine and the
// test server: a click on a link asks where to save, the file arrives with
// the server's bytes, and every way a download does not end whole (Cancel in
// the dialog, Cancel in its window, a cut-off answer, the window's owner
// going away) leaves no file behind.
#include "support/testmain.h"

#include "platform/browser/downloads.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webenginebackend.h"
#include "support/httpserver.h"
#include "support/responder.h"

#include <QDir>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <memory>

using namespace TestSupport;

namespace {
constexpr int kEngineTimeout = 30000;

// Bytes no text encoding or compression would pass through unchanged.
QByteArray noise(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

// A page that is one link, over the whole view when alone; side by side when
// there are two. Its title turns "Ready" once it has drawn a frame: the
// engine takes no input for a new page before.
QByteArray linkPage(const QStringList& targets)
{
    QByteArray body = "<html><head><title>Links</title><style>body{margin:0;display:flex;height:100vh}"
                      "a{flex:1;display:block}</style></head><body>";
    for (const QString& t : targets)
        body += "<a href='" + t.toUtf8() + "'>" + t.toUtf8() + "</a>";
    return body
        + "<script>requestAnimationFrame(() => requestAnimationFrame(() => { document.title = 'Ready'; }));"
          "</script></body></html>";
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The browser control inside a window of its own, as a tab sits in the frame.
struct PageInWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<WebBrowser> browser = new WebBrowser(window.get());

    bool show(const QUrl& url)
    {
        window->resize(800, 400);
        browser->setGeometry(0, 0, 800, 400);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        return open(url);
    }
    // Loads url and waits until its page takes clicks.
    bool open(const QUrl& url)
    {
        QSignalSpy done(browser.data(), &WebBrowser::DocumentComplete);
        browser->Navigate2(url.toString());
        return done.wait(kEngineTimeout)
            && QTest::qWaitFor([this]() { return browser->LocationName() == "Ready"; }, kEngineTimeout);
    }
    // Shows url and clicks its link at x.
    bool showAndClick(const QUrl& url, double x) { return show(url) && click(x); }
    // A real click at a point of the page (x as a share of its width).
    bool click(double x)
    {
        auto* engine = qobject_cast<WebEngineBackend*>(browser->Backend());
        QWidget* target = engine ? engine->view()->focusProxy() : nullptr;
        if (!target)
            return false;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(int(target->width() * x), target->height() / 2));
        return true;
    }
};

DownloadWindow* windowFor(const QString& path)
{
    for (DownloadWindow* w : DownloadWindow::Open())
        if (w->Path() == path)
            return w;
    return nullptr;
}
} // namespace

class TestDownloads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void linkSavesTheFileWhereChosen_data();
    void linkSavesTheFileWhereChosen();
    void cancelInTheDialogDownloadsNothing();
    void cancelInTheWindowRemovesThePartialFile();
    void cutOffAnswerReportsAndLeavesNothing();
    void eachDownloadHasItsWindowAndOutlivesItsPage();
    void wholeFileReplacesAChosenOneOnlyAtTheEnd();

private:
    // Answers the next save dialog with path, then clicks the link of page at x.
    bool saveFromLink(DialogResponder& responder, PageInWindow& p, const QString& path, const QString& page, double x)
    {
        responder.queueFile(path);
        return p.showAndClick(m_http.url(page), x);
    }

    HttpServer m_http;
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_zip = noise(300 * 1024, 7);
};

void TestDownloads::initTestCase()
{
    QVERIFY(m_http.start());
    m_http.addAnswer("/files/attached", m_zip, "application/octet-stream",
                     {"Content-Disposition: attachment; filename=\"quarterly report.zip\""});
    m_http.addAnswer("/files/archive.zip", m_zip, "application/zip", {});
    m_http.addAnswer("/files/odd", m_zip, "application/octet-stream",
                     {"Content-Disposition: attachment; filename=\"../up <b>bold</b>.zip\""});
    m_http.addAnswer("/files/cut.bin", noise(20000, 3), "application/octet-stream",
                     {"Content-Disposition: attachment; filename=\"cut.bin\""}, HttpServer::Ending::Cut, 200000);
    m_http.addAnswer("/files/cut-over.bin", noise(20000, 4), "application/octet-stream", {}, HttpServer::Ending::Cut,
                     200000);
    for (const char* name : {"/files/held-a.bin", "/files/held-b.bin"})
        m_http.addAnswer(name, noise(64 * 1024, 5), "application/octet-stream", {"Content-Disposition: attachment"},
                         HttpServer::Ending::Hold, 4 * 1024 * 1024);
    m_http.addPage("/attached.html", linkPage({"/files/attached"}));
    m_http.addPage("/archive.html", linkPage({"/files/archive.zip"}));
    m_http.addPage("/odd.html", linkPage({"/files/odd"}));
    m_http.addPage("/cut.html", linkPage({"/files/cut.bin"}));
    m_http.addPage("/cut-over.html", linkPage({"/files/cut-over.bin"}));
    m_http.addPage("/held.html", linkPage({"/files/held-a.bin", "/files/held-b.bin"}));
}

void TestDownloads::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDownloads::cleanup()
{
    for (DownloadWindow* w : DownloadWindow::Open())
        delete w;
    m_http.releaseHeld();
}

void TestDownloads::linkSavesTheFileWhereChosen_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("attachment") << "/attached.html"
                                << "quarterly report.zip";
    QTest::newRow("archive link") << "/archive.html"
                                  << "archive.zip";
    // The server's name stays one name in the folder.
    QTest::newRow("name with folders") << "/odd.html"
                                       << ".._up <b>bold<_b>.zip";
}

void TestDownloads::linkSavesTheFileWhereChosen()
{
    QFETCH(QString, page);
    QFETCH(QString, suggested);
    DialogResponder responder;
    const QString chosen = m_dir->filePath("saved.zip");
    responder.queueFile(chosen);
    PageInWindow p;
    QVERIFY(p.showAndClick(m_http.url(page), 0.5));

    QTRY_COMPARE_WITH_TIMEOUT(responder.fileRequests().size(), 1, kEngineTimeout);
    const Dialogs::FileRequest asked = responder.fileRequests().first();
    QVERIFY(asked.save);
    // In the download folder, with the engine's name, over the page's window.
    QCOMPARE(asked.directory, QDir(Downloads::StartFolder()).filePath(suggested));
    QCOMPARE(asked.owner, p.window.get());
    QTRY_VERIFY_WITH_TIMEOUT(DownloadWindow::Open().isEmpty(), kEngineTimeout);
    QCOMPARE(contents(chosen), m_zip);
    QCOMPARE(entries(m_dir->path()), QStringList({"saved.zip"}));
    QVERIFY(responder.messages().isEmpty());
}

void TestDownloads::cancelInTheDialogDownloadsNothing()
{
    DialogResponder responder; // nothing queued: the dialog is cancelled
    const QStringList downloadsBefore = entries(Downloads::StartFolder());
    PageInWindow p;
    QVERIFY(p.showAndClick(m_http.url("/attached.html"), 0.5));
    QTRY_COMPARE_WITH_TIMEOUT(responder.fileRequests().size(), 1, kEngineTimeout);
    QVERIFY(DownloadWindow::Open().isEmpty());
    // A round trip through the page: anything the engine would still write
    // has had its turn.
    QVERIFY(p.open(m_http.url("/cut.html")));
    QCOMPARE(entries(Downloads::StartFolder()), downloadsBefore);
    QCOMPARE(entries(m_dir->path()), QStringList());
    QVERIFY(responder.messages().isEmpty());
}

void TestDownloads::cancelInTheWindowRemovesThePartialFile()
{
    DialogResponder responder;
    PageInWindow p;
    const QString chosen = m_dir->filePath("big.bin");
    QVERIFY(saveFromLink(responder, p, chosen, "/held.html", 0.25));
    QTRY_VERIFY_WITH_TIMEOUT(windowFor(chosen), kEngineTimeout);
    DownloadWindow* w = windowFor(chosen);
    QPointer<DownloadWindow> alive(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->parentWidget(), p.window.get());
    // Part of the file has arrived; it does not bear the chosen name yet.
    QTRY_VERIFY_WITH_TIMEOUT(w->ProgressText().contains(QLocale().formattedDataSize(64 * 1024)), kEngineTimeout);
    QVERIFY2(w->ProgressText().contains(QLocale().formattedDataSize(4 * 1024 * 1024)), qPrintable(w->ProgressText()));
    QTRY_VERIFY_WITH_TIMEOUT(!entries(m_dir->path()).isEmpty(), kEngineTimeout);
    QVERIFY(!QFileInfo::exists(chosen));

    auto* cancel = w->findChild<QPushButton*>("cancel");
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!alive, kEngineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(entries(m_dir->path()), QStringList(), kEngineTimeout);
    QVERIFY(responder.messages().isEmpty());
}

void TestDownloads::cutOffAnswerReportsAndLeavesNothing()
{
    DialogResponder responder;
    PageInWindow p;
    const QString chosen = m_dir->filePath("cut.bin");
    QVERIFY(saveFromLink(responder, p, chosen, "/cut.html", 0.5));
    QTRY_COMPARE_WITH_TIMEOUT(responder.messages().size(), 1, kEngineTimeout);
    const Dialogs::MessageSeen seen = responder.messages().first();
    // The reason first, then the file on a line of its own.
    const QStringList lines = seen.prompt.split('\n');
    QVERIFY2(lines.first().contains("failed") && lines.last() == chosen, qPrintable(seen.prompt));
    QCOMPARE(seen.style & 0x70, int(MsgBoxStyle::Critical));
    QTRY_VERIFY_WITH_TIMEOUT(DownloadWindow::Open().isEmpty(), kEngineTimeout);
    QCOMPARE(entries(m_dir->path()), QStringList());
}

void TestDownloads::eachDownloadHasItsWindowAndOutlivesItsPage()
{
    DialogResponder responder;
    const QString first = m_dir->filePath("a.bin");
    const QString second = m_dir->filePath("b.bin");
    responder.queueFile(first);
    responder.queueFile(second);
    PageInWindow p;
    QVERIFY(p.showAndClick(m_http.url("/held.html"), 0.25));
    QTRY_VERIFY_WITH_TIMEOUT(windowFor(first), kEngineTimeout);
    QVERIFY(p.click(0.75));
    QTRY_VERIFY_WITH_TIMEOUT(windowFor(second), kEngineTimeout);
    QCOMPARE(DownloadWindow::Open().size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(entries(m_dir->path()).size(), 2, kEngineTimeout);

    // The close box cancels that download alone.
    QPointer<DownloadWindow> a(windowFor(first));
    QPointer<DownloadWindow> b(windowFor(second));
    QVERIFY(a->close());
    QTRY_VERIFY_WITH_TIMEOUT(!a, kEngineTimeout);
    QCOMPARE(DownloadWindow::Open(), QList<DownloadWindow*>({b.data()}));

    // The page goes (its tab closed): the download runs on.
    delete p.browser.data();
    QVERIFY(!p.browser);
    QVERIFY(b && b->isVisible());
    QCOMPARE(entries(m_dir->path()).size(), 1);

    // The window it belongs to goes: the download ends with it, nothing left.
    p.window.reset();
    QVERIFY(!b);
    QTRY_COMPARE_WITH_TIMEOUT(entries(m_dir->path()), QStringList(), kEngineTimeout);
    QVERIFY(responder.messages().isEmpty());
}

void TestDownloads::wholeFileReplacesAChosenOneOnlyAtTheEnd()
{
    const QString chosen = m_dir->filePath("kept.bin");
    {
        QFile old(chosen);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the user's own file");
    }
    DialogResponder responder;
    responder.queueFile(chosen);
    PageInWindow p;
    QVERIFY(p.showAndClick(m_http.url("/cut-over.html"), 0.5));
    QTRY_COMPARE_WITH_TIMEOUT(responder.messages().size(), 1, kEngineTimeout);
    // A failed download leaves the file the user chose to overwrite as it was.
    QTRY_COMPARE_WITH_TIMEOUT(entries(m_dir->path()), QStringList({"kept.bin"}), kEngineTimeout);
    QCOMPARE(contents(chosen), QByteArray("the user's own file"));

    // A whole one replaces it.
    responder.queueFile(chosen);
    QVERIFY(p.open(m_http.url("/attached.html")));
    QVERIFY(p.click(0.5));
    QTRY_COMPARE_WITH_TIMEOUT(responder.fileRequests().size(), 2, kEngineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(DownloadWindow::Open().isEmpty(), kEngineTimeout);
    QCOMPARE(contents(chosen), m_zip);
    QCOMPARE(entries(m_dir->path()), QStringList({"kept.bin"}));
}

TESVARAN_TEST_MAIN(TestDownloads)
#include "tst_downloads.moc"

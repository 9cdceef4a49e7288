// The document commands over the real engine: save as, print to a PDF file,
// the print dialogs, select all and the edit keys, the find bar, the page
// properties and the text size across sites.
#include "support/testmain.h"

#include "platform/browser/findbar.h"
#include "platform/browser/pageproperties.h"
#include "platform/browser/printing.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webenginebackend.h"
#include "platform/browser/webprofile.h"
#include "platform/forms/msgbox.h"
#include "support/httpserver.h"

#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>

using namespace TestSupport;

namespace {
// In milliseconds, and only an upper bound: the waits that use it end as soon as their condition
// holds, so a large value costs time only when something fails.
constexpr int kEngineTimeout = 30000;

// A shown control with its page loaded.
struct LoadedPage {
    std::unique_ptr<WebBrowser> browser = std::make_unique<WebBrowser>();
    // True once a DocumentComplete arrives while the event loop runs inside wait(). A signal
    // emitted within Navigate2 itself would not count, because wait() looks only for new
    // emissions. The signal's arguments are not looked at, so a caller that cares which page
    // arrived has to check that itself.
    bool load(const QUrl& url)
    {
        QSignalSpy done(browser.get(), &WebBrowser::DocumentComplete);
        browser->Navigate2(url.toString());
        return done.wait(kEngineTimeout);
    }
    // Null if the control runs on another kind of backend. The callers dereference the result
    // directly, so these tests presume the web engine backend.
    WebEngineBackend* engine() const { return qobject_cast<WebEngineBackend*>(browser->Backend()); }
    bool pageHasFocus() const
    {
        // focusWidget() is null while no widget of the application has the focus. The ancestor
        // test accepts a widget nested inside the view, since the engine may give the focus to an
        // inner widget of its own.
        return QApplication::focusWidget() && engine()->view()->isAncestorOf(QApplication::focusWidget());
    }
    // Shown in an active window, url loaded, the focus in the page.
    bool showFocused(const QUrl& url)
    {
        browser->resize(800, 600);
        browser->show();
        browser->activateWindow();
        // The window has to be active before setFocus() below, as a widget in an inactive window
        // does not become the application's focus widget.
        if (!QTest::qWaitForWindowActive(browser.get()) || !load(url))
            return false;
        browser->setFocus();
        // The focus may reach the engine's inner widget only after more events, so it is polled
        // for instead of read once.
        return QTest::qWaitFor([this]() { return pageHasFocus(); }, kEngineTimeout);
    }
};

// The result of a script in the page's own world, waited for.
QVariant evaluate(WebBrowser& b, const QString& script)
{
    auto* engine = qobject_cast<WebEngineBackend*>(b.Backend());
    QVariant result;
    bool done = false;
    engine->page()->runJavaScript(script, [&](const QVariant& r) {
        result = r;
        done = true;
    });
    return QTest::qWaitFor([&]() { return done; }, kEngineTimeout) ? result : QVariant();
}

// The "-" sends the extracted text to standard output, where it is read back. A tool that does not
// start, runs too long or exits with an error gives an empty string, so a caller's contains()
// check fails on it.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(kEngineTimeout) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Keys typed as the display delivers them (through the window's shortcut
// handling to the focused widget).
void typeInto(QWindow* window, const QString& text)
{
    // toLatin1() turns a character outside Latin-1 into 0, so only plain text can be typed this
    // way.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// The engine writes a saved page in steps: true once the file holds text.
bool fileHolds(const QString& path, const QByteArray& text)
{
    // The file is opened afresh on each call, so polling sees what was written since the last try.
    // A file that does not exist yet simply counts as not holding the text.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
}

// The session printer back to a printer that cannot print without asking.
void resetPrinter()
{
    // There is one session printer for all the pages, so an output file set by one test would
    // still be there for the next. The page orientation is not touched here; a test that changes
    // it has to put it back.
    QPrinter* printer = Printing::SessionPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString());
}
} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around each test function. The
// functions share the server and its pages, while each builds its own browsers and gets a new
// directory, so none relies on what an earlier one left behind.
class TestDocumentCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveAsWritesThePage();
    void printToPdfHoldsThePageText();
    void secondPrintDoesNotStartWhileOneRuns();
    void printDialogsAnswerAndCancel();
    void selectAllThenEditKeys();
    void findBarFindsCountsAndCloses();
    void propertiesShowTheDocument();
    void sourceAndInternetOptionsOpenNothing();
    void textSizeSurvivesAnotherSite();

private:
    HttpServer m_http;
    // Replaced by init(), which deletes the previous directory with its files. What a test wrote
    // therefore lasts until the next test starts or this object goes.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocumentCommands::initTestCase()
{
    QVERIFY(m_http.start());
    // The linked style sheet gives the page a second file, which a complete save has to put into
    // its folder.
    m_http.addPage("/words.html", HtmlPage("Words page", "<link rel='stylesheet' href='/words.css'>"
                                                         "<p id='text'>Quokka lantern seventeen</p>"));
    m_http.addPage("/words.css", "p { color: navy; }", "text/css");
    // A content type the engine does not display, so navigating to it becomes a download.
    m_http.addPage("/data.bin", QByteArray(4096, 'x'), "application/octet-stream");
    // Three times "apple" is what the find counts rest on, and the empty field is where the edit
    // keys paste and cut.
    m_http.addPage("/fruit.html", HtmlPage("Fruit", "<p>apple banana apple cherry apple</p><input id='box' value=''>"));
    m_http.addPage("/plain.html", HtmlPage("Plain", "<p>Plain text</p>"));
}

void TestDocumentCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    resetPrinter();
}

void TestDocumentCommands::cleanup()
{
    // The runner and responder lambdas capture locals of the test by reference. A failed QVERIFY
    // returns from the test early, but cleanup() still runs, so dropping them here keeps a later
    // dialog from calling into a finished function.
    Printing::SetDialogRunner({});
    Dialogs::SetResponder({});
    resetPrinter();
}

void TestDocumentCommands::saveAsWritesThePage()
{
    LoadedPage page;
    QVERIFY(page.load(m_http.url("/words.html")));

    // Without a prompt: complete HTML, the page's files in a folder beside it.
    const QString html = m_dir->filePath("saved.html");
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_SAVEAS, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, html));
    // ExecWB returning true means the save was taken on, not that it is finished, so the file and
    // its folder are both polled for.
    QTRY_VERIFY_WITH_TIMEOUT(fileHolds(html, "Quokka lantern seventeen"), kEngineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(m_dir->filePath("saved_files")).entryList(QDir::Files).isEmpty(), kEngineTimeout);

    // With the prompt: the file the user chose, as one archive file.
    const QString archive = m_dir->filePath("chosen.mht");
    Dialogs::FileRequest asked;
    // The file handler is the second of the four; the others stay unset. Returning a path stands
    // for the user choosing it, and std::nullopt for cancelling.
    Dialogs::SetResponder({nullptr, [&](const Dialogs::FileRequest& r) -> std::optional<QString> {
                               asked = r;
                               return archive;
                           }, nullptr, nullptr});
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_SAVEAS, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QVERIFY(asked.save);
    QVERIFY(asked.filter.contains("*.html"));
    // One word is enough here: an archive may wrap its encoded text, which could split a longer
    // phrase.
    QTRY_VERIFY_WITH_TIMEOUT(fileHolds(archive, "Quokka"), kEngineTimeout);

    // The profile takes a page's own save as it comes; a download the page
    // starts is asked about first, and the dialog cancelled leaves it
    // unaccepted: the engine drops it and no file is written.
    QList<Dialogs::FileRequest> downloadAsks;
    Dialogs::SetResponder({nullptr, [&](const Dialogs::FileRequest& r) -> std::optional<QString> {
                               downloadAsks.append(r);
                               return std::nullopt;
                           }, nullptr, nullptr});
    QList<QPair<bool, int>> requests;
    QMetaObject::Connection watch = connect(
        WebProfile::Shared(), &QWebEngineProfile::downloadRequested, this, [&](QWebEngineDownloadRequest* r) {
            // The state is read while the signal is being delivered. A save the engine already
            // runs shows as in progress, while a download nobody accepted still shows as
            // requested.
            requests.append({r->isSavePageDownload(), int(r->state())});
        });
    // Listed before the download and compared at the end, so files already in that folder do not
    // matter.
    const QStringList downloadsBefore = QDir(WebProfile::Shared()->downloadPath()).entryList(QDir::Files);
    page.browser->Navigate2(m_http.url("/data.bin").toString());
    QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, kEngineTimeout);
    QCOMPARE(requests.first(), qMakePair(false, int(QWebEngineDownloadRequest::DownloadRequested)));
    QCOMPARE(downloadAsks.size(), 1);
    // The directory field carries the full suggested path, file name included, not just a folder.
    QVERIFY(downloadAsks.first().directory.endsWith("/data.bin"));
    // A navigation that turns into a download leaves the current document in place, so this saves
    // the words page, which is why "Quokka" is looked for below.
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_SAVEAS, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER,
                                 m_dir->filePath("again.mht")));
    QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 2, kEngineTimeout);
    QCOMPARE(requests.last(), qMakePair(true, int(QWebEngineDownloadRequest::DownloadInProgress)));
    // The shared profile outlives this function, and the slot writes to a local list.
    disconnect(watch);
    QTRY_VERIFY_WITH_TIMEOUT(fileHolds(m_dir->filePath("again.mht"), "Quokka"), kEngineTimeout);
    QCOMPARE(QDir(WebProfile::Shared()->downloadPath()).entryList(QDir::Files), downloadsBefore);

    // A cancelled dialog saves nothing.
    Dialogs::SetResponder({nullptr, [](const Dialogs::FileRequest&) { return std::optional<QString>(); }, nullptr,
                           nullptr});
    // By now the directory holds the earlier saves, so the test is that the listing stays the
    // same, not that it is empty.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QVERIFY(!page.browser->ExecWB(WebBrowser::OLECMDID_SAVEAS, WebBrowser::OLECMDEXECOPT_PROMPTUSER));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestDocumentCommands::printToPdfHoldsThePageText()
{
    // A missing tool fails the test instead of skipping it, as the text in the PDF could not be
    // checked otherwise.
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
    LoadedPage page;
    page.browser->resize(800, 600);
    page.browser->show();
    QVERIFY(page.load(m_http.url("/words.html")));

    // Nowhere to print without asking: it fails, and nothing starts.
    QSignalSpy finished(page.browser->Backend(), &BrowserBackend::printFinished);
    QVERIFY(!page.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER));
    // The refused print must not leave the printer marked as taken, or the real one below would be
    // refused too.
    QVERIFY(!Printing::Busy());

    const QString pdf = m_dir->filePath("page.pdf");
    // QPrinter switches to PDF output by itself for a file name ending in .pdf. With a file set
    // there is somewhere to print, so the same command now succeeds without asking.
    Printing::SessionPrinter()->setOutputFileName(pdf);
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER));
    QVERIFY(finished.wait(kEngineTimeout));
    // The first record is read, so a printFinished(false) from the refused attempt would show up
    // here as a failure.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!Printing::Busy());
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("Quokka lantern seventeen"),
             qPrintable(QString("%1 bytes: %2").arg(QFileInfo(pdf).size()).arg(text)));
}

void TestDocumentCommands::secondPrintDoesNotStartWhileOneRuns()
{
    LoadedPage first;
    LoadedPage second;
    first.browser->show();
    second.browser->show();
    QVERIFY(first.load(m_http.url("/words.html")));
    QVERIFY(second.load(m_http.url("/plain.html")));
    Printing::SessionPrinter()->setOutputFileName(m_dir->filePath("first.pdf"));
    int dialogs = 0;
    // This runner would accept whatever it is given. A refusal below therefore cannot come from a
    // cancelled dialog, and a count of 0 shows that the busy check comes before a dialog is made.
    Printing::SetDialogRunner([&](QDialog&) {
        ++dialogs;
        return int(QDialog::Accepted);
    });

    QSignalSpy finished(first.browser->Backend(), &BrowserBackend::printFinished);
    QSignalSpy secondFinished(second.browser->Backend(), &BrowserBackend::printFinished);
    QVERIFY(first.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER));
    QVERIFY(Printing::Busy());
    // Refused, in this page and any other, dialogs included: the printer is
    // the one being printed into.
    QVERIFY(!first.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER));
    QVERIFY(!second.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER));
    QVERIFY(!second.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QVERIFY(!second.browser->ExecWB(WebBrowser::OLECMDID_PRINTPREVIEW, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QVERIFY(!second.browser->ExecWB(WebBrowser::OLECMDID_PAGESETUP, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QCOMPARE(dialogs, 0);
    QVERIFY(finished.wait(kEngineTimeout));
    // Two prints were asked of the first page, but only the one that started reports an end.
    QCOMPARE(finished.size(), 1);
    QVERIFY(secondFinished.isEmpty());

    // Once it ended, the next one starts.
    Printing::SessionPrinter()->setOutputFileName(m_dir->filePath("second.pdf"));
    QVERIFY(second.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER));
    QVERIFY(secondFinished.wait(kEngineTimeout));
    QVERIFY(QFileInfo(m_dir->filePath("second.pdf")).size() > 0);

    // A page closed while it prints finishes that print first, and keeps the
    // printer until then.
    const QString gone = m_dir->filePath("gone.pdf");
    Printing::SessionPrinter()->setOutputFileName(gone);
    QVERIFY(second.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER));
    // Counted while the second window still exists, so the target below is one less: with just
    // these two windows, 2 goes to 1. A helper window that kept the closing page alive after its
    // print would hold the count up.
    const qsizetype topLevels = QApplication::topLevelWidgets().size();
    // Destroys the control right after its print began. The checks that follow need the print to
    // hold the printer without it.
    second.browser.reset();
    QVERIFY(Printing::Busy());
    QVERIFY(!first.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER));
    QTRY_VERIFY_WITH_TIMEOUT(!Printing::Busy(), kEngineTimeout);
    QVERIFY(QFileInfo(gone).size() > 0);
    // The page went with its print: nothing of it is left among the windows.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().size() == topLevels - 1, kEngineTimeout);
}

void TestDocumentCommands::printDialogsAnswerAndCancel()
{
    LoadedPage page;
    page.browser->resize(800, 600);
    page.browser->show();
    QVERIFY(page.load(m_http.url("/words.html")));
    QSignalSpy finished(page.browser->Backend(), &BrowserBackend::printFinished);

    // The print dialog cancelled: nothing printed.
    QStringList seen;
    Printing::SetDialogRunner([&](QDialog& dialog) {
        // The command's dialogs all go through the one runner, so the class name tells which of
        // them was asked for.
        seen.append(dialog.metaObject()->className());
        return int(QDialog::Rejected);
    });
    QVERIFY(!page.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QVERIFY(!page.browser->ExecWB(WebBrowser::OLECMDID_PAGESETUP, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QCOMPARE(seen, QStringList({"QPrintDialog", "QPageSetupDialog"}));
    QVERIFY(!Printing::Busy());

    // The print dialog answered with a file: it prints there.
    const QString pdf = m_dir->filePath("asked.pdf");
    Printing::SetDialogRunner([&](QDialog& dialog) {
        // A dialog of another type is rejected, which makes the command return false and the test
        // fail.
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_PRINT, WebBrowser::OLECMDEXECOPT_PROMPTUSER));
    QVERIFY(finished.wait(kEngineTimeout));
    QVERIFY(QFileInfo(pdf).size() > 0);

    // Page setup changes the printer every later print uses.
    Printing::SetDialogRunner([](QDialog& dialog) {
        auto* setup = qobject_cast<QPageSetupDialog*>(&dialog);
        if (!setup)
            return int(QDialog::Rejected);
        // Stands in for what the user would pick. The check after the command shows that the
        // dialog works on the session printer and not on a copy.
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_PAGESETUP, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QCOMPARE(Printing::SessionPrinter()->pageLayout().orientation(), QPageLayout::Landscape);
    // Put back by hand, since resetPrinter() leaves the orientation alone and later tests share
    // this printer.
    Printing::SessionPrinter()->setPageOrientation(QPageLayout::Portrait);

    // The preview draws the page's pages while it is open; the page keeps the
    // printer until it closes.
    int pages = -1;
    bool busyMeanwhile = false;
    Printing::SetDialogRunner([&](QDialog& dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        // QPrintPreviewDialog has no accessor for its preview widget, so it is looked up among the
        // children.
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        // The runner takes the place of exec(), so the dialog has to be shown here for its preview
        // to be drawn. The wait then runs the event loop while the page is rendered.
        dialog.show();
        if (QTest::qWaitFor([&]() { return widget && widget->pageCount() > 0; }, kEngineTimeout))
            pages = widget->pageCount();
        busyMeanwhile = Printing::Busy();
        dialog.hide();
        return int(QDialog::Accepted);
    });
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_PRINTPREVIEW, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QVERIFY(pages > 0);
    QVERIFY(busyMeanwhile);
    QVERIFY(!Printing::Busy());
    // Still only the print to asked.pdf: the cancelled dialogs, the page setup and the preview add
    // no printFinished.
    QCOMPARE(finished.size(), 1);
}

void TestDocumentCommands::selectAllThenEditKeys()
{
    LoadedPage page;
    QVERIFY(page.showFocused(m_http.url("/fruit.html")));
    // The native window exists only once the control has been shown, so this comes after
    // showFocused().
    QWindow* window = page.browser->windowHandle();
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Select All, then Ctrl+Insert: the page's text on the clipboard.
    clipboard->setText("old");
    QVERIFY(page.browser->Exec(WebBrowser::IDM_SELECTALL, 1, 2));
    QTest::keyClick(window, Qt::Key_Insert, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(clipboard->text().contains("apple banana apple cherry apple"), kEngineTimeout);

    // Shift+Insert pastes into the page's field, Shift+Delete cuts from it.
    evaluate(*page.browser, "document.getElementById('box').focus()");
    clipboard->setText("pasted-44");
    QTest::keyClick(window, Qt::Key_Insert, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(*page.browser, "document.getElementById('box').value").toString(),
                              QString("pasted-44"), kEngineTimeout);
    clipboard->setText("other");
    // The whole value is selected, so the cut has to move all of it to the clipboard and leave the
    // field empty.
    evaluate(*page.browser, "document.getElementById('box').select()");
    QTest::keyClick(window, Qt::Key_Delete, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(clipboard->text(), QString("pasted-44"), kEngineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(*page.browser, "document.getElementById('box').value").toString(), QString(),
                              kEngineTimeout);
    // Plain Delete is the page's own key again (nothing of ours).
    clipboard->setText("kept");
    QTest::keyClick(window, Qt::Key_Delete);
    QCOMPARE(clipboard->text(), QString("kept"));
}

void TestDocumentCommands::findBarFindsCountsAndCloses()
{
    LoadedPage page;
    QVERIFY(page.showFocused(m_http.url("/fruit.html")));
    QWindow* window = page.browser->windowHandle();
    FindBar* bar = page.browser->FindBarWidget();
    // The bar exists from the start and is only hidden, so this pointer holds across opening and
    // closing.
    QVERIFY(bar->isHidden());

    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar->TextBox()));
    // One row below the page; the page keeps the rest of the control.
    QTRY_VERIFY(bar->geometry().top() >= page.engine()->view()->geometry().bottom());
    QVERIFY2(bar->height() < 60, qPrintable(QString::number(bar->height())));
    // Ten pixels are left for borders and spacing: in a control 600 high, the view and the bar
    // must fill at least 590.
    QVERIFY(page.engine()->view()->height() + bar->height() >= page.browser->height() - 10);

    typeInto(window, "apple");
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountText(), QString("1 of 3"), kEngineTimeout);
    // Return goes to the next match and Shift+Return to the previous one. From 1 the count goes to
    // 2, back to 1, and then wraps around to 3.
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountText(), QString("2 of 3"), kEngineTimeout);
    QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountText(), QString("1 of 3"), kEngineTimeout);
    QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountText(), QString("3 of 3"), kEngineTimeout);

    // The page keeps working while the bar is open.
    QCOMPARE(evaluate(*page.browser, "document.title").toString(), QString("Fruit"));

    // Without the selection the new word would be added to the old one and search for
    // "appledurian".
    bar->TextBox()->selectAll();
    typeInto(window, "durian");
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountText(), QString("No matches"), kEngineTimeout);

    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    // Closing clears the count, so the "No matches" after reopening has to come from a new search.
    QVERIFY(bar->CountText().isEmpty());
    QTRY_VERIFY(page.pageHasFocus());

    // Opened again: the last text, selected, searched again.
    page.browser->ShowFindBar();
    QCOMPARE(bar->TextBox()->selectedText(), QString("durian"));
    QTRY_COMPARE_WITH_TIMEOUT(bar->CountText(), QString("No matches"), kEngineTimeout);
}

void TestDocumentCommands::propertiesShowTheDocument()
{
    QWidget frame;
    LoadedPage page;
    // The frame is now the browser's parent while the unique_ptr still owns it. As page is
    // declared after frame, it is destroyed first even when a check fails, and the browser leaves
    // its parent before the frame would delete its children.
    page.browser->setParent(&frame);
    page.browser.get()->show();
    QVERIFY(page.load(m_http.url("/words.html")));
    QString title, address, security;
    QWidget* owner = nullptr;
    bool modal = false;
    Printing::SetDialogRunner([&](QDialog& dialog) {
        auto* properties = qobject_cast<PageProperties*>(&dialog);
        if (!properties)
            return int(QDialog::Rejected);
        // The values are copied out while the dialog is open, as nothing here keeps it alive after
        // the command returns.
        title = properties->TitleText();
        address = properties->AddressText();
        security = properties->SecurityText();
        owner = dialog.parentWidget();
        modal = dialog.isModal();
        return int(QDialog::Accepted);
    });
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_PROPERTIES, WebBrowser::OLECMDEXECOPT_DODEFAULT));
    QCOMPARE(title, QString("Words page"));
    QCOMPARE(address, m_http.url("/words.html").toString());
    QVERIFY2(security.contains("Not secure"), qPrintable(security));
    // The dialog belongs to the window around the browser, not to the browser control itself.
    QCOMPARE(owner, &frame);
    QVERIFY(modal);
    page.browser->setParent(nullptr);
}

void TestDocumentCommands::sourceAndInternetOptionsOpenNothing()
{
    LoadedPage page;
    QVERIFY(page.load(m_http.url("/plain.html")));
    // The spies are made after the page has loaded, so its own navigation is not counted.
    QSignalSpy windows(page.browser.get(), &WebBrowser::NewWindow2);
    QSignalSpy navigations(page.browser.get(), &WebBrowser::BeforeNavigate2);
    QVERIFY(!page.browser->Exec(WebBrowser::IDM_VIEWSOURCE, 0));
    QVERIFY(!page.browser->Exec(WebBrowser::IDM_INTERNETOPTIONS, 0));
    // A round trip through the page: anything the engine was asked for has
    // reached us by then.
    QCOMPARE(evaluate(*page.browser, "document.title").toString(), QString("Plain"));
    QVERIFY(windows.isEmpty());
    QVERIFY(navigations.isEmpty());
    QCOMPARE(page.browser->LocationURL(), m_http.url("/plain.html").toString());
}

void TestDocumentCommands::textSizeSurvivesAnotherSite()
{
    LoadedPage page;
    page.browser->resize(800, 600);
    page.browser->show();
    QVERIFY(page.load(m_http.url("/plain.html")));
    // The ratio includes the screen's scale as well as the zoom, so it is measured before zooming
    // and later values are compared with it. At a base of 1 the target is 1.3, at a base of 2 it
    // is 2.6.
    const qreal base = evaluate(*page.browser, "window.devicePixelRatio").toReal();
    QVERIFY(base > 0);

    // Step 4 is the zoom factor 1.3. The page takes it over a little later, hence the polling.
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, 4));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(evaluate(*page.browser, "window.devicePixelRatio").toReal() - 1.3 * base) < 0.01,
                             kEngineTimeout);

    // Another site (another host name for the same server).
    QUrl other = m_http.url("/words.html");
    // Chromium remembers zoom by host name, so a new host starts from its own level unless the
    // control applies its step again.
    other.setHost("localhost");
    QVERIFY(page.load(other));
    QCOMPARE(QUrl(page.browser->LocationURL()).host(), QString("localhost"));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(evaluate(*page.browser, "window.devicePixelRatio").toReal() - 1.3 * base) < 0.01,
                             kEngineTimeout);
    QCOMPARE(page.engine()->page()->zoomFactor(), 1.3);
    QVariant step;
    // An invalid input value leaves the step as it is; the current one comes back through the last
    // argument.
    QVERIFY(page.browser->ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, QVariant(),
                                 &step));
    QCOMPARE(step.toInt(), 4);

    // The page helper's zoom multiplies the step and goes with the page; the
    // step stays with the document.
    WBCustomizer helper;
    helper.SetBrowser(page.browser.get());
    // The helper counts in percent: 200 doubles the step's factor, and 2 x 1.3 gives the 2.6
    // expected below.
    QVERIFY(helper.SetZoom(200));
    QTRY_COMPARE_WITH_TIMEOUT(page.engine()->page()->zoomFactor(), 2.6, kEngineTimeout);
    QVERIFY(page.load(m_http.url("/plain.html")));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(evaluate(*page.browser, "window.devicePixelRatio").toReal() - 1.3 * base) < 0.01,
                             kEngineTimeout);
    // The new page has dropped the helper's zoom to 100 while step 4 still applies, so the ratio
    // is back at 1.3 times the base. The cast is there because QCOMPARE needs both sides to have
    // the same type.
    QCOMPARE(helper.Zoom(), int16_t(100));
}

TESVARAN_TEST_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"

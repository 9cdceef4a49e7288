// The frame's status bar with scripted documents: the panels after the frame's
// load, the drawn progress against what the progress bar itself renders, double
// clicks on the panels, the clock and showing or hiding the bar.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "interface/cmediaprogress.h"
#include "interface/framestatusbar.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/vbtimer.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/comboex.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/statusbar.h"
#include "support/responder.h"
#include "support/framefixture.h"
#include "tests/support/scriptedbackend.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusTipEvent>

namespace {

// The cast is unchecked. It holds because initTestCase installs a factory that makes
// ScriptedBackend objects, so a test that sets another factory must not use this helper.
ScriptedBackend* backendOf(frmDocument* doc) { return static_cast<ScriptedBackend*>(doc->WebBrowser1->Backend()); }

// Looked up through fMain on each call, so the result follows the frame of the current test. Call
// it only between makeFrame and the frame's unloading.
StatusBarEx* bar() { return fMain->vbalStatusBar1; }
// A panel is found as a child widget whose object name is its key. An unknown key gives null,
// which the callers here dereference.
QWidget* panel(const QString& key) { return bar()->findChild<QWidget*>(key); }

// Qt compares images of different formats as unequal, and RGB32 carries no alpha. The fixed format
// therefore makes == between a grabbed and an expected picture a matter of size and colour.
QImage grabPanel(const QString& key)
{
    return panel(key)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The frame's window coordinates of a panel's centre: where a person clicks.
QPoint panelCentre(const QString& key) { return bar()->mapTo(fMain, bar()->PanelRect(key).center()); }

// A picture of one colour only.
bool isUniform(const QImage& image)
{
    // Compares with the top left pixel and stops at the first difference. An image without pixels
    // never enters the loops and counts as uniform, so progressPanel checks the size before it
    // relies on this.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

// The background with the bar that cMediaProgress renders for these values
// drawn over it at the top left, as the frame's bar is set up.
QImage withBar(const QImage& background, int value, bool showPercentage, const QString& text)
{
    // The expected picture is rendered at run time rather than stored, so it follows the fonts of
    // the machine that runs the test. What is compared is where and with which values the frame
    // draws its bar.
    cMediaProgress reference;
    reference.SetMin(0);
    reference.SetMax(100);
    // The same width that panelsAfterBuild expects of Item6; the two numbers have to change
    // together.
    reference.SetWidth(172);
    reference.SetValue(value);
    reference.SetShowPercentage(showPercentage);
    reference.SetText(text);
    // The copy shares its pixels with the background until the painter writes to it. The caller's
    // picture stays as it was and can be used for the next expectation.
    QImage picture = background;
    QPainter painter(&picture);
    reference.Draw(painter, 0, 0);
    return picture;
}

} // namespace

// Each test builds a frame of its own with makeFrame, drives it through scripted page events,
// mouse events or direct calls, and reads the result back from the bar, either as panel values or
// as grabbed pictures. The clock's time and the options command are replaced through members of
// StatusPanels().
class TestFrameStatusBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // A slot ending in _data fills the table for the slot of the same name. That slot then runs
    // once per row, with init and cleanup around each row.
    void panelsAfterBuild_data();
    void panelsAfterBuild();
    void iconsAreTheFramesOwn();
    void messagesNeverHidePanels();
    void progressPanel_data();
    void progressPanel();
    void documentsWriteTheirPanels();
    void doubleClicks_data();
    void doubleClicks();
    void killerPanelFlipsTwiceBack();
    void clockInLocaleFormat_data();
    void clockInLocaleFormat();
    void clockReadsTheTimeOnce();
    void clockGrowsToItsText();
    void hiddenBarKeepsItsClock();
    void viewCommandShowsAndHides();

private:
    bool makeFrame();
    frmDocument* open(const QString& url);
    // Made by init and deleted by cleanup, so it lives for one test or one data row.
    TestSupport::DialogResponder* m_responder = nullptr;
};

void TestFrameStatusBar::initTestCase()
{
    // Set before the first frame exists, so that the documents opened later get the backend that
    // backendOf casts to.
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
    IsWinXP = true;
}

// Runs before each test and each data row. The globals are put back here because tests change
// them: doubleClicks, for one, leaves the popup killer switched off in one of its rows.
void TestFrameStatusBar::init()
{
    TestSupport::resetHome();
    OptPopup = {};
    OpenDocumentCount = 0;
    TestSupport::SeedQuietStart();
    m_responder = new TestSupport::DialogResponder;
}

void TestFrameStatusBar::cleanup()
{
    // Some tests unload the frame themselves, and makeFrame may not have been reached, so there
    // may be nothing left to unload.
    if (fMain)
        fMain->Unload();
    // The frame need not be gone when Unload returns. The macro keeps processing events until
    // fMain is null, or fails after its default five seconds.
    QTRY_VERIFY(!fMain);
    delete m_responder;
    // These flags belong to the process, not to the frame, and the next test builds another frame
    // in the same process.
    Forms::SetClosing(false);
    NoModalDialog = true;
}

bool TestFrameStatusBar::makeFrame()
{
    // Nothing in the tests deletes this object. It ends through Unload, after which fMain is
    // expected to become null.
    fMain = new frmMain();
    fMain->Load();
    // The fixed size leaves the spring panel room to grow. The other panels ask for 145 + 3 * 16 +
    // 172 + 16 = 381 pixels, so Item1 gets roughly 600 of the 1000, well over its own 145.
    fMain->resize(1000, 600);
    fMain->show();
    // Mouse events are sent to the native window and pictures are grabbed from it, so a test may
    // go on only when the window is really on screen.
    return QTest::qWaitForWindowExposed(fMain);
}

// Returns whatever document is active after the load, so it relies on a new document becoming the
// active one. Where two are open, the caller checks that it got a different one.
frmDocument* TestFrameStatusBar::open(const QString& url)
{
    fMain->LoadNewDoc(url);
    return fMain->ActiveDocument();
}

void TestFrameStatusBar::panelsAfterBuild_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("spring");
    QTest::addColumn<QString>("toolTip");
    // Icons count from 0, and 0 is a real picture, the one in Item3. That is why "no icon" is -1.
    QTest::addColumn<int>("icon");

    // The killer is on by default: its indicator shows icon 3.
    QTest::newRow("status text") << "Item1" << 1 << 145 << 0 << true << QString() << -1;
    // For the clock the width is a lower bound and the empty tooltip is not used: the test
    // compares the tooltip with the panel's text instead.
    QTest::newRow("clock") << "Item2" << 2 << 145 << 0 << false << QString() << -1;
    QTest::newRow("options") << "Item3" << 3 << 16 << 2304 << false << "Double click to view options" << 0;
    QTest::newRow("popup killer") << "Item4" << 4 << 16 << 2304 << false
                                  << "Double click to toggle popup-kill on/off" << 3;
    QTest::newRow("security") << "Item5" << 5 << 16 << 2304 << false << "Security Status" << -1;
    QTest::newRow("progress") << "Item6" << 6 << 172 << 4096 << false << QString() << -1;
    QTest::newRow("end") << "Item7" << 7 << 16 << 256 << false << QString() << -1;
}

void TestFrameStatusBar::panelsAfterBuild()
{
    QFETCH(QString, key);
    QFETCH(int, position);
    QFETCH(int, width);
    QFETCH(int, style);
    QFETCH(bool, spring);
    QFETCH(QString, toolTip);
    QFETCH(int, icon);

    QVERIFY(makeFrame());
    QCOMPARE(bar()->PanelCount(), 7);
    QCOMPARE(bar()->PanelIndex(key), position);
    // The clock may have grown to its first text already.
    QCOMPARE(bar()->PanelWidth(key), key == "Item2" ? std::max(width, bar()->FitWidth(key)) : width);
    QCOMPARE(bar()->PanelStyle(key), style);
    QCOMPARE(bar()->PanelSpring(key), spring);
    // The real clock is running here, so no fixed text can be expected. Tooltip and text have to
    // agree with each other, whether or not a tick has come yet.
    QCOMPARE(bar()->PanelToolTip(key), key == "Item2" ? bar()->PanelText("Item2") : toolTip);
    QCOMPARE(bar()->PanelIcon(key), icon);
    if (key != "Item2")
        QCOMPARE(bar()->PanelText(key), QString());
    // Laid out as asked: the spring panel takes what the others leave.
    const QRect rect = bar()->PanelRect(key);
    // For the spring panel 145 is just the width asked for. The layout must give it more, while
    // PanelWidth still reports 145 as checked above.
    if (spring)
        QVERIFY2(rect.width() > width, qPrintable(QString::number(rect.width())));
    else
        QCOMPARE(rect.width(), bar()->PanelWidth(key));
}

void TestFrameStatusBar::iconsAreTheFramesOwn()
{
    QVERIFY(makeFrame());
    const ImageList& icons = fMain->miscIL;
    // Six pictures, at positions 0 to 5. The tables in this test use 0, 1, 2 and 3 of them.
    QCOMPARE(icons.Count(), 6);
    QList<QImage> pictures;
    for (const QIcon& icon : icons) {
        QVERIFY(!icon.isNull());
        const QImage picture = icon.pixmap(16, 16).toImage();
        QCOMPARE(picture.size(), QSize(16, 16));
        // A picture that failed to load or was drawn blank would have one colour, and the null
        // check above would not notice it.
        QVERIFY(!isUniform(picture));
        QVERIFY2(!pictures.contains(picture), "two positions show the same picture");
        pictures.append(picture);
    }
    // The bar and the typed addresses of the address bar share the list.
    QCOMPARE(bar()->Images().Count(), 6);
    QCOMPARE(fMain->AddressBar->Images().Count(), 6);
    // Equal cache keys mean that both lists hold the same icon data, not just pictures that look
    // alike.
    QCOMPARE(bar()->Images().Icon(2).cacheKey(), icons.Icon(2).cacheKey());
    QCOMPARE(fMain->AddressBar->Images().Icon(4).cacheKey(), icons.Icon(4).cacheKey());

    // The icons show in their panels.
    QTRY_VERIFY(!isUniform(grabPanel("Item3")));
    // The counterpart to the check on Item3: a panel without an icon is one colour, so a border or
    // a shadow cannot be what made Item3 pass.
    QVERIFY(isUniform(grabPanel("Item5")));
    // Position 2 is the icon that an https page puts here, see documentsWriteTheirPanels.
    bar()->SetPanelIcon("Item5", 2);
    QTRY_VERIFY(!isUniform(grabPanel("Item5")));
}

// A plain QStatusBar hides its normal widgets while a temporary message shows, and a QMainWindow
// turns status tips into such messages. Here the seven panels must stay visible and the status
// text must survive both.
void TestFrameStatusBar::messagesNeverHidePanels()
{
    QVERIFY(makeFrame());
    bar()->SetPanelText("Item1", "Done");
    // What a menu item's hover tip does, and a message of its own.
    QStatusTipEvent tip("Opens a new window");
    // sendEvent delivers before it returns, so the tip has been handled when the panels are
    // checked.
    QCoreApplication::sendEvent(fMain, &tip);
    bar()->showMessage("A message");
    // Panel positions start at 1, unlike the icon positions.
    for (int i = 1; i <= 7; ++i)
        QVERIFY2(panel(bar()->PanelKey(i))->isVisible(), qPrintable(bar()->PanelKey(i)));
    QCOMPARE(bar()->PanelText("Item1"), QString("Done"));
}

// The tag is the progress as text. 37 draws a bar with or without a document. "0" and the empty
// text depend on the document: with one open they mean a finished page and draw a full bar,
// without one they draw nothing.
void TestFrameStatusBar::progressPanel_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("showPercentage");
    QTest::addColumn<QString>("text");

    QTest::newRow("37, loading") << "37" << true << true << 37 << true << "Loading";
    QTest::newRow("37, no document") << "37" << false << true << 37 << true << "Loading";
    QTest::newRow("100") << "100" << true << true << 100 << false << "Complete";
    QTest::newRow("0 with a document") << "0" << true << true << 100 << false << "Complete";
    // Where nothing is drawn, value, showPercentage and text are fillers that the test does not
    // read.
    QTest::newRow("0 without") << "0" << false << false << 0 << false << QString();
    QTest::newRow("idle with a document") << "" << true << true << 100 << false << "Complete";
    QTest::newRow("idle without") << "" << false << false << 0 << false << QString();
}

void TestFrameStatusBar::progressPanel()
{
    QFETCH(QString, tag);
    QFETCH(bool, withDocument);
    QFETCH(bool, drawn);
    QFETCH(int, value);
    QFETCH(bool, showPercentage);
    QFETCH(QString, text);

    QVERIFY(makeFrame());
    // Nothing open: the panel shows only its background.
    const QImage empty = grabPanel("Item6");
    QCOMPARE(empty.size(), bar()->PanelRect("Item6").size());
    QVERIFY(isUniform(empty));

    if (withDocument)
        QVERIFY(open("http://127.0.0.1/page"));
    // Set after the document is open, because documents write this same tag and would otherwise
    // overwrite the row's value.
    bar()->SetTag(tag);
    bar()->Redraw("Item6");

    const QImage expected = drawn ? withBar(empty, value, showPercentage, text) : empty;
    // Checks the expectation itself. If withBar drew nothing, an empty panel would pass a row that
    // asks for a bar; this line fails first, because drawn is true and expected equals empty.
    QVERIFY(drawn != (expected == empty));
    QCOMPARE(grabPanel("Item6"), expected);
}

void TestFrameStatusBar::documentsWriteTheirPanels()
{
    QVERIFY(makeFrame());
    // Taken before any document opens. It is the background for the expected pictures below and
    // also the state the panel must return to at the end.
    const QImage empty = grabPanel("Item6");
    QVERIFY(isUniform(empty));
    frmDocument* doc = open("https://127.0.0.1/page");
    QVERIFY(doc);
    ScriptedBackend* page = backendOf(doc);
    const QUrl url("https://127.0.0.1/page");
    // The signals come in the order of a page load: navigation, start, address, progress. The
    // progress of 37 then arrives in the tag as the text "37".
    page->emitNavigation(url);
    page->emitLoadStarted(url);
    page->emitUrlChanged(url);
    page->emitLoadProgress(37);
    QCOMPARE(bar()->Tag(), QString("37"));

    const QImage loading = withBar(empty, 37, true, "Loading");
    QCOMPARE(grabPanel("Item6"), loading);

    page->emitLinkHovered("https://127.0.0.1/next");
    QCOMPARE(bar()->PanelText("Item1"), QString("https://127.0.0.1/next"));
    // The lock comes from the page's https address. The http page further down leads to -1 in the
    // same panel.
    QCOMPARE(bar()->PanelIcon("Item5"), 2);

    page->emitLoadFinished(url, true);
    // A finished load writes "0", not "100". With a document open that still draws the full bar,
    // as in the row "0 with a document".
    QCOMPARE(bar()->Tag(), QString("0"));
    // Completed: "Complete" over a full bar.
    const QImage complete = withBar(empty, 100, false, "Complete");
    // If the two pictures were equal, the next comparison could not tell a repainted panel from
    // one that still shows the loading state.
    QVERIFY(complete != loading);
    QCOMPARE(grabPanel("Item6"), complete);

    // A plain page in another tab: no lock, and its own progress.
    frmDocument* plain = open("http://127.0.0.1/plain");
    QVERIFY(plain && plain != doc);
    backendOf(plain)->emitNavigation(QUrl("http://127.0.0.1/plain"));
    backendOf(plain)->emitLoadStarted(QUrl("http://127.0.0.1/plain"));
    backendOf(plain)->emitUrlChanged(QUrl("http://127.0.0.1/plain"));
    // The panels belong to the active document. The second tab's load replaces the lock, and the
    // link text that the first tab's hover left in Item1 is gone.
    QCOMPARE(bar()->PanelIcon("Item5"), -1);
    QCOMPARE(bar()->PanelText("Item1"), QString());

    // Closing the last documents empties the panel.
    plain->Unload();
    doc->Unload();
    QTRY_VERIFY(!fMain->ActiveDocument());
    // The same tag as after the finished load. The panel is empty this time because no document is
    // open, not because the tag changed.
    QCOMPARE(bar()->Tag(), QString("0"));
    QTRY_COMPARE(grabPanel("Item6"), empty);
}

void TestFrameStatusBar::doubleClicks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("optionsShown");
    QTest::addColumn<bool>("killerAfter");
    QTest::addColumn<int>("iconAfter");

    // The killer is on at the start, so rows that must not touch it expect true and icon 3. The
    // row for Item4 alone expects the flip to false and icon 1.
    QTest::newRow("options") << "Item3" << 1 << true << 3;
    QTest::newRow("popup killer") << "Item4" << 0 << false << 1;
    // The remaining five panels must ignore a double click.
    for (const char* key : {"Item1", "Item2", "Item5", "Item6", "Item7"})
        QTest::newRow(key) << key << 0 << true << 3;
}

void TestFrameStatusBar::doubleClicks()
{
    QFETCH(QString, key);
    QFETCH(int, optionsShown);
    QFETCH(bool, killerAfter);
    QFETCH(int, iconAfter);

    QVERIFY(makeFrame());
    // The precondition for the killerAfter column: from an off state the expected values would be
    // reversed.
    QVERIFY(OptPopup.PopupKillerEnable);
    int shown = 0;
    // Counts the calls in place of the real options command. The lambda refers to a local
    // variable, so Item3 must not be double clicked once this function has returned.
    fMain->StatusPanels()->ShowOptions = [&shown] { ++shown; };

    // Sent to the frame's window rather than to the panel, so Qt's own hit testing has to find the
    // panel under the point. That is why panelCentre gives frame coordinates.
    QTest::mouseDClick(fMain->windowHandle(), Qt::LeftButton, {}, panelCentre(key));
    QCOMPARE(shown, optionsShown);
    QCOMPARE(OptPopup.PopupKillerEnable, killerAfter);
    QCOMPARE(bar()->PanelIcon("Item4"), iconAfter);
}

void TestFrameStatusBar::killerPanelFlipsTwiceBack()
{
    // Stored before makeFrame, because the frame takes the option from the settings as it loads.
    // The assertion on icon 1 below depends on this order.
    SaveSetting("Popup", "PopupKillerEnable", "False");
    SettingsStore::Sync();
    QVERIFY(makeFrame());
    QCOMPARE(bar()->PanelIcon("Item4"), 1);
    const QImage off = grabPanel("Item4");

    QTest::mouseDClick(fMain->windowHandle(), Qt::LeftButton, {}, panelCentre("Item4"));
    QVERIFY(OptPopup.PopupKillerEnable);
    QCOMPARE(bar()->PanelIcon("Item4"), 3);
    QTRY_VERIFY(grabPanel("Item4") != off);

    QTest::mouseDClick(fMain->windowHandle(), Qt::LeftButton, {}, panelCentre("Item4"));
    QVERIFY(!OptPopup.PopupKillerEnable);
    QCOMPARE(bar()->PanelIcon("Item4"), 1);
    QTRY_COMPARE(grabPanel("Item4"), off);

    // Kept in memory, and written with the other options at exit.
    QTest::mouseDClick(fMain->windowHandle(), Qt::LeftButton, {}, panelCentre("Item4"));
    // Three flips from off lead through on and off to on, yet the store still holds the seeded
    // "False". The default "unset" would show up if the key were missing altogether.
    QCOMPARE(GetSetting("Popup", "PopupKillerEnable", "unset"), QString("False"));
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QCOMPARE(GetSetting("Popup", "PopupKillerEnable", "unset"), QString("True"));
}

void TestFrameStatusBar::clockInLocaleFormat_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // The moment is chosen to expose mix-ups: 19 cannot be a month, so a swapped date order shows,
    // and 22 hours tells the 12-hour form from the 24-hour one. Four spaces separate date and
    // time.
    QTest::newRow("en_US") << "en_US" << "12/19/26    10:50:32 PM";
    QTest::newRow("de_DE") << "de_DE" << "19.12.26    22:50:32";
    QTest::newRow("en_GB") << "en_GB" << "19/12/2026    22:50:32";
}

void TestFrameStatusBar::clockInLocaleFormat()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QVERIFY(makeFrame());
    FrameStatusBar* panels = fMain->StatusPanels();
    panels->Locale = QLocale(locale);
    panels->Now = [] { return QDateTime(QDate(2026, 12, 19), QTime(22, 50, 32)); };
    // The test never writes the clock panel itself, so with a stopped timer the wait below could
    // only time out.
    QVERIFY(fMain->tmrClock->Enabled());
    // The next tick of the frame's own clock writes it.
    QTRY_COMPARE_WITH_TIMEOUT(bar()->PanelText("Item2"), expected, 3000);
    QCOMPARE(bar()->PanelToolTip("Item2"), expected);
}

void TestFrameStatusBar::clockReadsTheTimeOnce()
{
    QVERIFY(makeFrame());
    FrameStatusBar* panels = fMain->StatusPanels();
    panels->Locale = QLocale("de_DE");
    // Each reading a day and a second later: text and tooltip still agree.
    auto moment = std::make_shared<QDateTime>(QDate(2026, 12, 31), QTime(23, 59, 59));
    // The lambda shares ownership of the moment, because the clock may go on ticking after this
    // function's locals are gone.
    panels->Now = [moment] {
        // Hands out the current moment and then moves it on. The first reading is 31.12.26
        // 23:59:59 and the second 02.01.27 00:00:00, so a tick that read the time twice would show
        // two different days.
        const QDateTime now = *moment;
        *moment = moment->addDays(1).addSecs(1);
        return now;
    };
    // Made after Now is replaced, with no events processed in between, so the first tick it counts
    // already reads the scripted time.
    QSignalSpy ticks(fMain->tmrClock, &VbTimer::Timer);
    // Polled, not waited in a nested loop: a frame unloaded earlier in this
    // process has asked the application to exit, which ends such loops at once.
    QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 3000);
    // The first scripted moment is still shown, so there has been one reading. A second would have
    // written 02.01.27 and midnight.
    QCOMPARE(bar()->PanelText("Item2"), QString("31.12.26    23:59:59"));
    QCOMPARE(bar()->PanelToolTip("Item2"), bar()->PanelText("Item2"));
}

void TestFrameStatusBar::clockGrowsToItsText()
{
    QVERIFY(makeFrame());
    FrameStatusBar* panels = fMain->StatusPanels();
    panels->Locale = QLocale("de_DE");
    panels->Now = [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); };
    QTRY_COMPARE_WITH_TIMEOUT(bar()->PanelText("Item2"), QString("02.01.26    03:04:05"), 3000);
    const int built = bar()->PanelWidth("Item2");
    // The panel never gets narrower than the 145 pixels it was built with; a longer text widens it
    // to its fitting width.
    QCOMPARE(built, std::max(145, bar()->FitWidth("Item2")));

    // In a large font the same text no longer fits 145 pixels: the next tick
    // widens the panel to show it whole, taken from the status text's panel.
    QFont large = bar()->font();
    large.setPixelSize(40);
    bar()->setFont(large);
    // Makes sure the font is really large enough to force growth; otherwise the checks below would
    // pass without any.
    QVERIFY(bar()->FitWidth("Item2") > 145);
    const int statusWidth = bar()->PanelRect("Item1").width();
    // One second later than before, so the text differs. With the old time the wait below would be
    // satisfied at once by the text already there, before any tick in the large font.
    panels->Now = [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 6)); };
    QTRY_COMPARE_WITH_TIMEOUT(bar()->PanelText("Item2"), QString("02.01.26    03:04:06"), 3000);
    QCOMPARE(bar()->PanelWidth("Item2"), bar()->FitWidth("Item2"));
    // PanelWidth is the width asked for and PanelRect the one laid out. The layout may follow
    // later, hence the retry.
    QTRY_COMPARE(bar()->PanelRect("Item2").width(), bar()->PanelWidth("Item2"));
    QVERIFY(bar()->PanelRect("Item1").width() < statusWidth);
}

void TestFrameStatusBar::hiddenBarKeepsItsClock()
{
    QVERIFY(makeFrame());
    FrameStatusBar* panels = fMain->StatusPanels();
    panels->Locale = QLocale("de_DE");
    fMain->mnuViewStatusBar();
    QVERIFY(!bar()->Visible());
    // Set only after the bar is hidden, so this text can come from nothing but a tick that ran
    // while it was hidden.
    panels->Now = [] { return QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)); };
    QTRY_COMPARE_WITH_TIMEOUT(bar()->PanelText("Item2"), QString("02.01.27    03:04:05"), 3000);
}

void TestFrameStatusBar::viewCommandShowsAndHides()
{
    QVERIFY(makeFrame());
    // The View menu's item, where the menus do not have it yet.
    PopupMenu* menu = fMain->m_cMenu;
    // IndexForKey gives 0 for an unknown key, as positions start at 1.
    if (menu->IndexForKey("mnuViewStatusBar") == 0)
        menu->AddItem("Status Bar", QString(), 0, 0, -1, true, true, "mnuViewStatusBar");
    const int item = menu->IndexForKey("mnuViewStatusBar");
    QVERIFY(item != 0);
    QVERIFY(bar()->isVisible());

    fMain->mnuViewStatusBar();
    QVERIFY(!bar()->isVisible());
    // isVisible() would also be false if the frame itself were hidden, so the bar's own Visible()
    // is checked as well.
    QVERIFY(!bar()->Visible());
    QVERIFY(!menu->Checked(item));

    fMain->mnuViewStatusBar();
    QVERIFY(bar()->isVisible());
    QVERIFY(menu->Checked(item));

    // The last state is the next start's.
    fMain->mnuViewStatusBar();
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QCOMPARE(GetSetting("Settings", "StatusBarVisible", "unset"), QString("False"));
    // A second frame within the same test: init does not run in between, so the settings written
    // by the first one are still there to be read.
    QVERIFY(makeFrame());
    QVERIFY(!bar()->Visible());
    // An item added by hand above went with the first frame's menu. If this menu has none, the
    // index is 0 and the check is skipped.
    if (const int again = fMain->m_cMenu->IndexForKey("mnuViewStatusBar"))
        QVERIFY(!fMain->m_cMenu->Checked(again));
}

// The class is declared in a source file, so the code that moc generates for it has to be included
// here, after the class.
TESVARAN_TEST_MAIN(TestFrameStatusBar)
#include "tst_framestatusbar.moc"

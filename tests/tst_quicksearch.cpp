// The quick-search window on the frame with scripted documents: the addresses it
// builds, its history and place across starts, its keys, the shortcuts while it
// shows, the privacy cleaning of its list; and the about box.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "interface/frmabout.h"
#include "interface/frmqsearch.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/twips.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/comboex.h"
#include "support/framefixture.h"
#include "support/modalanswer.h"
#include "support/responder.h"
#include "tests/support/scriptedbackend.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace TestSupport;

namespace {
// Made-up hosts under the reserved test domain, handed to the window in initTestCase and used to
// build the expected addresses.
const QString kWeb = "http://web.test";
const QString kGroups = "http://groups.test";
const QString kWebPath = "/search?hl=en&lr=&ie=UTF-8&oe=UTF-8&q=";
// Groups addresses go on after the query with a fixed tail, so tab occurs twice there, once on
// each side of the text.
const QString kGroupsPath = "/groups?hl=en&lr=&ie=UTF-8&oe=UTF-8&tab=nf&q=";

// The default makes a key that was never written distinguishable from one stored as an empty text.
QString setting(const char* key) { return GetSetting("Settings", key, "<missing>"); }

// Walks the recorded calls from the newest back and returns an empty address if the page was never
// sent anywhere. The cast holds only because initTestCase makes every backend a ScriptedBackend.
QUrl lastNavigation(frmDocument* doc)
{
    auto* page = static_cast<ScriptedBackend*>(doc->WebBrowser1->Backend());
    // The index is signed, so the loop can end at -1 and an empty list is skipped.
    for (qsizetype i = page->calls().size() - 1; i >= 0; --i)
        if (page->calls().at(i).name == "navigate")
            return page->calls().at(i).args.first().toUrl();
    return {};
}

// Looks the window up without creating it, so null means it has not been loaded in this run.
frmQSearch* window() { return ExistingInstance<frmQSearch>(); }
} // namespace

// Every test starts from a fresh home and fresh option records, seeds its settings, and only then
// calls makeFrame, because stored values are read as the frame and the window load.
class TestQuickSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void address_data();
    void address();
    void searchPutsRawTextOnTopAndOpensOneTab();
    void keysInBothCombos_data();
    void keysInBothCombos();
    void buttonFollowsText();
    void emptyEnterSearchesEmpty();
    void closeBoxHides();
    void shortcutsOffWhileShown();
    void historySurvivesRestart();
    void storedKind_data();
    void storedKind();
    void position_data();
    void position();
    void cleaningAtExitEmptiesList();
    void cleaningWhileLoadedEmptiesList();
    void aboutBox();
    void aboutFromTheFrame();

private:
    void makeFrame();
    void restartFrame();
    // F9 on the frame, as the user presses it; the window then has the focus.
    void pressF9();
    // Typed into the query box over whatever stood there.
    void typeQuery(const QString& text);
    // Lives for one test: made in init and deleted in cleanup after the frame is gone.
    DialogResponder* m_responder = nullptr;
};

void TestQuickSearch::initTestCase()
{
    // Has to come before the first document is made, so that pages record their calls instead of
    // loading anything.
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    frmQSearch::SetSearchHosts({kWeb, kGroups});
}

void TestQuickSearch::init()
{
    resetHome();
    // These records are globals and would otherwise carry one test's options into the next.
    OptHistory = {};
    OptGeneral = {};
    TestSupport::SeedQuietStart();
    m_responder = new DialogResponder;
}

void TestQuickSearch::cleanup()
{
    QVERIFY(TestSupport::UnloadFrame());
    DestroyFrame();
    delete m_responder;
    m_responder = nullptr;
    // This flag is global too, and false means a dialog is showing. A test that stopped halfway
    // must not leave it false.
    NoModalDialog = true;
}

// A failed check in a helper returns from the helper only, and the test itself goes on.
void TestQuickSearch::makeFrame()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    fMain->activateWindow();
    // Keys and focus depend on the active window, so nothing is pressed before the frame is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(fMain));
}

void TestQuickSearch::restartFrame()
{
    // Answers the history cleaner with true whatever number it is given, so the unload goes on.
    fMain->HistoryCleanerHook = [](int) { return true; };
    // Unloading writes the settings that the next frame reads, which makes this a restart as far
    // as the store is concerned.
    fMain->Unload();
    // The unload may finish later, and the global pointer turns null when it has.
    QTRY_VERIFY(!fMain);
    DestroyFrame();
    makeFrame();
}

void TestQuickSearch::pressF9()
{
    // Through the frame's window, as the display delivers it (stamped, to the
    // focus widget).
    QTest::keyClick(fMain->windowHandle(), Qt::Key_F9);
    // The first press creates the window, so it is checked for null before its members are used.
    QVERIFY(window());
    QTRY_VERIFY(window()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window()->vbalCboEx1));
}

void TestQuickSearch::typeQuery(const QString& text)
{
    QWidget* edit = window()->vbalCboEx1->lineEdit();
    edit->setFocus();
    // Select all and Delete clear the box through real key presses, so the window sees the same
    // text changes as from a user.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QCOMPARE(window()->vbalCboEx1->Text(), text);
}

void TestQuickSearch::address_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two words") << "a b" << false << kWeb + kWebPath + "a+b";
    QTest::newRow("spaces around") << " a b " << false << kWeb + kWebPath + "a+b";
    // Only outer spaces are trimmed. Each inner one becomes its own plus sign, so two spaces give
    // two.
    QTest::newRow("two spaces") << "a  b" << false << kWeb + kWebPath + "a++b";
    QTest::newRow("groups") << "a b" << true << kGroups + kGroupsPath + "a+b&sa=N&tab=fg";
    // A plus sign in the text must be escaped, because a bare one stands for a space.
    QTest::newRow("plus signs") << "c++" << false << kWeb + kWebPath + "c%2B%2B";
    QTest::newRow("ampersand") << "a&b" << false << kWeb + kWebPath + "a%26b";
    QTest::newRow("hash") << "#x" << false << kWeb + kWebPath + "%23x";
    // Non-ASCII text is escaped byte by byte in UTF-8: the one letter ï becomes %C3%AF.
    QTest::newRow("non-ASCII") << "naïve" << false << kWeb + kWebPath + "na%C3%AFve";
    QTest::newRow("empty") << "" << false << kWeb + kWebPath;
    QTest::newRow("empty groups") << "" << true << kGroups + kGroupsPath + "&sa=N&tab=fg";
    QTest::newRow("only spaces") << "   " << false << kWeb + kWebPath;
}

void TestQuickSearch::address()
{
    QFETCH(QString, query);
    QFETCH(bool, groups);
    QFETCH(QString, expected);
    const QString built = frmQSearch::SearchAddress(query, groups);
    QCOMPARE(built, expected);
    // The query is one parameter whose value is the trimmed text, whatever it holds.
    const QUrl url(built);
    QVERIFY(url.isValid());
    // An unescaped hash would start a fragment and cut the rest of the text off the query.
    QVERIFY(!url.hasFragment());
    QString q;
    // Reads the query back as a server would. Plus signs become spaces before the percent codes
    // are decoded; the other way round, c%2B%2B would first become c++ and then lose both signs.
    for (const QString& pair : url.query(QUrl::FullyEncoded).split('&'))
        if (pair.startsWith("q="))
            q = QUrl::fromPercentEncoding(pair.mid(2).replace('+', ' ').toLatin1());
    QCOMPARE(q, query.trimmed());
}

void TestQuickSearch::searchPutsRawTextOnTopAndOpensOneTab()
{
    makeFrame();
    pressF9();
    // The flag falls while the window shows and rises again once it is hidden.
    QVERIFY(!NoModalDialog);
    QCOMPARE(window()->vbalCboEx2->ListIndex(), 0);
    typeQuery(" c++ & more ");
    QVERIFY(window()->Command1->isEnabled());
    QTest::mouseClick(window()->Command1, Qt::LeftButton);
    QTRY_VERIFY(!window()->isVisible());
    QVERIFY(NoModalDialog);
    QCOMPARE(fMain->DocumentCount(), 1);
    frmDocument* doc = fMain->ActiveDocument();
    QVERIFY(doc);
    // The address uses the trimmed text: the outer spaces are gone, the inner ones are plus signs,
    // and the ampersand is %26. The history entry checked next keeps the text as typed.
    QCOMPARE(lastNavigation(doc).toString(QUrl::FullyEncoded), kWeb + kWebPath + "c%2B%2B+%26+more");
    QCOMPARE(window()->vbalCboEx1->Items(), QStringList{" c++ & more "});
    QTRY_VERIFY(fMain->isActiveWindow());

    // The same text again is kept twice, newest first; the shown text stays.
    pressF9();
    QCOMPARE(window()->vbalCboEx1->Text(), " c++ & more ");
    QTest::keyClick(window()->vbalCboEx1->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!window()->isVisible());
    QCOMPARE(fMain->DocumentCount(), 2);
    // Repeats are not merged, so the history records each search.
    QCOMPARE(window()->vbalCboEx1->Items(), (QStringList{" c++ & more ", " c++ & more "}));
}

void TestQuickSearch::keysInBothCombos_data()
{
    QTest::addColumn<int>("combo");
    QTest::addColumn<int>("key");
    // The column holds int, so the key codes are converted here and turned back into Qt::Key when
    // pressed.
    QTest::newRow("Enter in the query box") << 1 << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in the query box") << 1 << int(Qt::Key_Enter);
    QTest::newRow("Esc in the query box") << 1 << int(Qt::Key_Escape);
    QTest::newRow("Enter in the kind list") << 2 << int(Qt::Key_Return);
    QTest::newRow("Esc in the kind list") << 2 << int(Qt::Key_Escape);
}

void TestQuickSearch::keysInBothCombos()
{
    QFETCH(int, combo);
    QFETCH(int, key);
    makeFrame();
    pressF9();
    typeQuery("a b");
    // Groups, chosen from the keyboard in the kind list.
    ComboEx* kind = window()->vbalCboEx2;
    kind->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), kind);
    QTest::keyClick(kind, Qt::Key_Down);
    QCOMPARE(kind->ListIndex(), 1);
    // In the query box the inner line edit receives the keys, while the kind list takes them
    // itself.
    QWidget* target = combo == 1 ? static_cast<QWidget*>(window()->vbalCboEx1->lineEdit()) : kind;
    target->setFocus();
    // A widget with a focus proxy hands the focus on, so the proxy is the one to expect.
    QTRY_COMPARE(QApplication::focusWidget(), target->focusProxy() ? target->focusProxy() : target);
    QTest::keyClick(target, Qt::Key(key));
    QTRY_VERIFY(!window()->isVisible());
    QVERIFY(NoModalDialog);
    QTRY_VERIFY(fMain->isActiveWindow());
    if (key == Qt::Key_Escape) {
        // Esc neither searches nor adds to the history.
        QCOMPARE(fMain->DocumentCount(), 0);
        QVERIFY(window()->vbalCboEx1->Items().isEmpty());
        // The next showing keeps the typed text and the chosen kind.
        pressF9();
        QCOMPARE(window()->vbalCboEx1->Text(), "a b");
        QCOMPARE(window()->vbalCboEx2->ListIndex(), 1);
    } else {
        QCOMPARE(fMain->DocumentCount(), 1);
        QCOMPARE(lastNavigation(fMain->ActiveDocument()).toString(QUrl::FullyEncoded),
                 kGroups + kGroupsPath + "a+b&sa=N&tab=fg");
        QCOMPARE(window()->vbalCboEx1->Items(), QStringList{"a b"});
    }
}

void TestQuickSearch::buttonFollowsText()
{
    makeFrame();
    pressF9();
    QPushButton* button = window()->Command1;
    QVERIFY(!button->isEnabled());
    QVERIFY(button->text().isEmpty());
    QVERIFY(!button->icon().isNull());
    QWidget* edit = window()->vbalCboEx1->lineEdit();
    QTest::keyClick(edit, Qt::Key_X);
    QVERIFY(button->isEnabled());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!button->isEnabled());
    // A choice from the history fills the box, and so enables the button.
    window()->vbalCboEx1->AddItem("from the list");
    // Down in the closed box takes the entry without any typing, so the button has to follow the
    // text itself and not just key presses.
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window()->vbalCboEx1->Text(), "from the list");
    QVERIFY(button->isEnabled());
}

void TestQuickSearch::emptyEnterSearchesEmpty()
{
    makeFrame();
    pressF9();
    // Enter searches even though the button is disabled for an empty box.
    QTest::keyClick(window()->vbalCboEx1->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!window()->isVisible());
    QCOMPARE(fMain->DocumentCount(), 1);
    QCOMPARE(lastNavigation(fMain->ActiveDocument()).toString(QUrl::FullyEncoded), kWeb + kWebPath);
    // One entry that is an empty text, which is not the same as an empty list.
    QCOMPARE(window()->vbalCboEx1->Items(), QStringList{QString()});
    pressF9();
    QVERIFY(!window()->Command1->isEnabled());
}

void TestQuickSearch::closeBoxHides()
{
    makeFrame();
    pressF9();
    typeQuery("kept");
    // Turns null if the window is deleted, so the later comparison also proves that F9 brought
    // back the same window.
    QPointer<frmQSearch> shown = window();
    QVERIFY(!shown->close()); // refused: it only hides
    QTRY_VERIFY(!shown->isVisible());
    QVERIFY(NoModalDialog);
    QTRY_VERIFY(fMain->isActiveWindow());
    // Hiding must not unload the window, since its text and list are kept for the next showing.
    QVERIFY(shown->IsLoaded());
    QVERIFY(!shown->IsUnloading());
    QCOMPARE(fMain->DocumentCount(), 0);
    pressF9();
    QCOMPARE(window(), shown.data());
    QCOMPARE(window()->vbalCboEx1->Text(), "kept");
}

void TestQuickSearch::shortcutsOffWhileShown()
{
    makeFrame();
    pressF9();
    QWidget* edit = window()->vbalCboEx1->lineEdit();
    // Ctrl+N, Alt+Home and F9 again do nothing while the window shows.
    QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Home, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_F9);
    // Ctrl+N would have opened a document, as it does further down once the window is hidden.
    QCOMPARE(fMain->DocumentCount(), 0);
    QVERIFY(window()->isVisible());
    QVERIFY(!NoModalDialog);
    // Hidden, they work again at once.
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!window()->isVisible());
    QTRY_VERIFY(fMain->isActiveWindow());
    // The focus may rest on no widget at all after the hiding, and then the frame itself gets the
    // key.
    QWidget* frameFocus = QApplication::focusWidget() ? QApplication::focusWidget() : fMain.data();
    QTest::keyClick(frameFocus, Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(fMain->DocumentCount(), 1);
    pressF9();
}

void TestQuickSearch::historySurvivesRestart()
{
    // Keys beyond the count are left in the store and not read.
    SaveSetting("Settings", "QSearchSearchListCount", "0");
    SaveSetting("Settings", "QSearchSearchListItem3", "stale");
    SaveSetting("Settings", "QSearchSearchListItem4", "older");
    SettingsStore::Sync();
    makeFrame();
    for (const char* q : {"one", "two", "two"}) {
        pressF9();
        typeQuery(q);
        QTest::keyClick(window()->vbalCboEx1->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!window()->isVisible());
    }
    restartFrame();
    // Three searches give a count of 3, newest first. Entry 3 is overwritten by the oldest search,
    // and entry 4 lies beyond the count and keeps its old text.
    QCOMPARE(setting("QSearchSearchListCount"), "3");
    QCOMPARE(setting("QSearchSearchListItem1"), "two");
    QCOMPARE(setting("QSearchSearchListItem2"), "two");
    QCOMPARE(setting("QSearchSearchListItem3"), "one");
    QCOMPARE(setting("QSearchSearchListItem4"), "older");
    QCOMPARE(setting("QSearchTypesListIndex"), "0");
    pressF9();
    QCOMPARE(window()->vbalCboEx1->Items(), (QStringList{"two", "two", "one"}));
}

void TestQuickSearch::storedKind_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("groups") << "1" << 1;
    QTest::newRow("web") << "0" << 0;
    // Whatever does not name one of the two kinds falls back to the first, so the list never comes
    // up without a selection.
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("beyond the list") << "7" << 0;
    QTest::newRow("no entry") << "-1" << 0;
}

void TestQuickSearch::storedKind()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    SaveSetting("Settings", "QSearchTypesListIndex", stored);
    // A kind that does not convert skips only its step: the history still comes.
    SaveSetting("Settings", "QSearchSearchListCount", "1");
    SaveSetting("Settings", "QSearchSearchListItem1", "kept");
    SettingsStore::Sync();
    makeFrame();
    pressF9();
    QCOMPARE(window()->vbalCboEx2->ListIndex(), expected);
    QCOMPARE(window()->vbalCboEx1->Items(), QStringList{"kept"});
}

void TestQuickSearch::position_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<bool>("exact");
    // Only this row must come back to the number. The others merely have to end up on a screen.
    QTest::newRow("on the screen") << "1500" << "1200" << true;
    QTest::newRow("far off") << "-9999999" << "9999999" << false;
    QTest::newRow("right of every screen") << "900000" << "300" << false;
    QTest::newRow("not numbers") << "left" << "top" << false;
}

void TestQuickSearch::position()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(bool, exact);
    SaveSetting("Settings", "QSearchLeft", left);
    SaveSetting("Settings", "QSearchTop", top);
    // Stored so that the end of the test can show that a bad position did not stop the later
    // loading steps.
    SaveSetting("Settings", "QSearchTypesListIndex", "1");
    SettingsStore::Sync();
    makeFrame();
    pressF9();
    if (exact) {
        QCOMPARE(window()->Left(), left.toInt());
        QCOMPARE(window()->Top(), top.toInt());
    }
    // Wherever it was stored, the window comes up on a screen, whole.
    const QRect shown = window()->frameGeometry();
    const QRect screen = window()->screen()->availableGeometry();
    // Compares the top left corner of the frame, title bar included, with the part of the screen
    // that windows may use.
    QVERIFY2(screen.contains(shown.topLeft()), qPrintable(QString("at %1,%2").arg(shown.x()).arg(shown.y())));
    // A position that does not convert leaves the design one and skips nothing else.
    QCOMPARE(window()->vbalCboEx2->ListIndex(), 1);
    // Read from the shown window, since a stored place off the screen has been corrected by now.
    // The corrected place is what must be saved.
    const int savedLeft = window()->Left();
    const int savedTop = window()->Top();
    restartFrame();
    QCOMPARE(setting("QSearchLeft").toInt(), savedLeft);
    QCOMPARE(setting("QSearchTop").toInt(), savedTop);
}

void TestQuickSearch::cleaningAtExitEmptiesList()
{
    SaveSetting("History", "CleanSearch", "True");
    SaveSetting("Settings", "QSearchSearchListCount", "2");
    SaveSetting("Settings", "QSearchSearchListItem1", "first");
    SaveSetting("Settings", "QSearchSearchListItem2", "second");
    SettingsStore::Sync();
    makeFrame();
    // Never shown: the exit cleaning loads it to empty the list.
    QVERIFY(!window());
    restartFrame();
    // Emptying shows in the count alone, and the count decides what is read back, so the next run
    // starts with an empty list.
    QCOMPARE(setting("QSearchSearchListCount"), "0");
    QCOMPARE(setting("QSearchSearchListItem1"), "first");
    QCOMPARE(setting("QSearchSearchListItem2"), "second");
    pressF9();
    QVERIFY(window()->vbalCboEx1->Items().isEmpty());
}

void TestQuickSearch::cleaningWhileLoadedEmptiesList()
{
    makeFrame();
    pressF9();
    typeQuery("private");
    QTest::keyClick(window()->vbalCboEx1->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!window()->isVisible());
    QCOMPARE(window()->vbalCboEx1->Count(), 1);
    // Works on the loaded but hidden window and must not bring it up.
    fMain->ClearQuickSearchList();
    QCOMPARE(window()->vbalCboEx1->Count(), 0);
    QVERIFY(!window()->isVisible());
    restartFrame();
    // The list was emptied in the window, so unloading must write the empty state and not the
    // earlier search.
    QCOMPARE(setting("QSearchSearchListCount"), "0");
}

void TestQuickSearch::aboutBox()
{
    makeFrame();
    auto* about = DefaultInstance<frmAbout>();
    QVERIFY(about);
    // Returns while the box is still open, so the test can look at it here, unlike the Help
    // command in the next test.
    about->Show();
    QTRY_VERIFY(about->isVisible());
    QVERIFY(!NoModalDialog);
    QCOMPARE(about->parentWidget(), fMain.data());
    QVERIFY(about->isModal());
    QCOMPARE(about->windowTitle(), *LoadResString(9000));
    QCOMPARE(about->lblProduct->text(), *LoadResString(100));
    QCOMPARE(about->lblVersion->text(), *LoadResString(107));
    QCOMPARE(about->cmdOK->text(), *LoadResString(111));
    QVERIFY(!about->Image1->pixmap().isNull());
    // Its caption fits a title bar with an icon on one side and three buttons
    // on the other (each at least a line high), with the caption centred.
    QFont titleFont = about->font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    // Eight line heights are added to the width of the bold caption: with a height of 16 pixels
    // that is 128 more than the text.
    QVERIFY2(about->width() >= title.horizontalAdvance(about->windowTitle()) + 8 * title.height(),
             qPrintable(QString::number(about->width())));
    // The shortcuts are off meanwhile.
    QTest::keyClick(about->cmdOK, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(fMain->DocumentCount(), 0);
    // Detects that OK deletes the box, where the quick-search window is only hidden.
    QPointer<frmAbout> guard = about;
    QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    // The flag is back as soon as the click returns, while the deletion may take a turn of the
    // event loop and is waited for.
    QVERIFY(NoModalDialog);
    QTRY_VERIFY(!guard);
}

void TestQuickSearch::aboutFromTheFrame()
{
    // An earlier test's frame ended the program (QCoreApplication::exit), which
    // makes every nested loop return at once until the application loop has
    // run again: one empty turn of it puts that right.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    makeFrame();
    // The Help command waits for the box: OK is pressed from inside its loop,
    // and a fallback closes whatever is modal so the test cannot hang.
    bool seen = false;
    // The command blocks until the box closes, so the test code after it can't press OK. The timer
    // still fires because the box runs an event loop of its own.
    QTimer press;
    press.setInterval(20);
    connect(&press, &QTimer::timeout, this, [&] {
        auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        // The box may not be up at the first ticks, and the next one tries again 20 milliseconds
        // later.
        if (!about || !about->isVisible())
            return;
        // Noted before the key press, because the press closes the box and resets the flag.
        seen = !NoModalDialog && about->isModal();
        QTest::keyClick(about->cmdOK, Qt::Key_Space);
    });
    press.start();
    TestSupport::ModalTimeout timeout(10000);
    fMain->mnuHelpAbout();
    press.stop();
    // Tells a box closed by OK from one that never appeared or was closed by the fallback.
    QVERIFY(seen);
    QVERIFY(NoModalDialog);
}

TESVARAN_TEST_MAIN(TestQuickSearch)
#include "tst_quicksearch.moc"

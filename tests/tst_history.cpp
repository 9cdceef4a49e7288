// The side bar's history tree, quick notes, cleaning box and pane layout, on
// the frame with scripted documents and the real history store and files.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "interface/cleaningbox.h"
#include "interface/historytree.h"
#include "interface/privacycleaning.h"
#include "interface/quicknotes.h"
#include "interface/sidebarpanes.h"
#include "platform/browser/urlhistorystore.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/twips.h"
#include "platform/forms/vbtimer.h"
#include "platform/storage/settingsstore.h"
#include "platform/system/apppath.h"
#include "platform/widgets/comboex.h"
#include "support/framefixture.h"
#include "support/responder.h"
#include "tests/support/scriptedbackend.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

#include <csignal>
#include <ctime>
#include <sys/resource.h>

using namespace TestSupport;

namespace {
// The cast holds because initTestCase installs a factory that makes nothing but ScriptedBackend.
ScriptedBackend* backendOf(frmDocument* doc) { return static_cast<ScriptedBackend*>(doc->WebBrowser1->Backend()); }

// Noon, local time, on the weekday d (0 Sunday … 6 Saturday) of one week.
QDateTime onWeekday(int d) { return QDateTime(QDate(2026, 12, 20).addDays(d), QTime(12, 0)); }

// Gives the moment that many days before now, in universal time. Fractions become whole
// milliseconds, so 0.5 is 43200000 ms and an age such as 19.0 lands exactly on its group's border.
QDateTime aged(const QDateTime& now, double days)
{
    return now.toUTC().addMSecs(-qint64(std::llround(days * 86400000.0)));
}

QStringList topLevelTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// A file that cannot be opened gives "<missing>", so a comparison tells it apart from an empty
// file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Clicks the centre of a tree node as a person would, its group opened first.
void clickNode(QTreeWidget* tree, QTreeWidgetItem* node)
{
    // An item in a closed group has no visible rectangle, and the validity check below would fail.
    if (node->parent())
        node->parent()->setExpanded(true);
    // Scrolling comes before the rectangle is taken, because the rectangle is in viewport
    // coordinates and moves with the scroll position.
    tree->scrollToItem(node);
    const QRect r = tree->visualItemRect(node);
    QVERIFY(r.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}
} // namespace

// Each test, and each data row, starts from a fresh home and reset option records. Tests of the
// frame call makeFrame themselves, after writing whatever settings or files the frame has to find
// while loading; cleanup takes the frame down again.
class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void grouping_data();
    void grouping();
    void groupNodes_data();
    void groupNodes();
    void weekdayIsTheLocalOne();
    void treeFromStore();
    void unreadableStoreGivesEmptyTree();
    void clickEntry_data();
    void clickEntry();
    void clickGroupOpensNothing();
    void historyTimerRebuildsAtPeriodEnd();
    void zeroMinutesNeverStartsTheTimer();

    void notesRoundTrip_data();
    void notesRoundTrip();
    void notesFailedWriteKeepsOldFile();

    void cleaningSteps_data();
    void cleaningSteps();
    void cleaningBox_data();
    void cleaningBox();
    void cleaningRebuildsTheTree();
    void cleaningLabelsReadable_data();
    void cleaningLabelsReadable();
    void labelsToggleTheirBoxes();

    void historyPaneLayout();
    void cleaningLabelsInANarrowPane();
    void favoritesLayout();
    void viewHistoryAndNotesClickWidenTheBar();

private:
    void makeFrame();
    // Made anew in init, so the messages counted in cleaningBox are those of the current row
    // alone.
    DialogResponder* m_responder = nullptr;
};

void TestHistory::initTestCase()
{
    // Documents get scripted backends, whose recorded calls show where a click navigated without
    // loading a page.
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
}

void TestHistory::init()
{
    resetHome();
    // These records are globals and outlive a test; without the reset, ControlHistNew set by
    // clickEntry would reach the tests after it.
    OptHistory = {};
    OptControl = {};
    OptSidebar = {};
    TestSupport::SeedQuietStart();
    m_responder = new DialogResponder;
}

void TestHistory::cleanup()
{
    // Also runs after tests that made no frame, such as favoritesLayout, so unloading must succeed
    // with nothing to unload. The responder is deleted last, so it is still there for a dialog
    // raised during the unload.
    QVERIFY(TestSupport::UnloadFrame());
    DestroyFrame();
    delete m_responder;
    NoModalDialog = true;
}

void TestHistory::makeFrame()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->resize(1000, 700);
    fMain->show();
    // The tests click at real widget positions, so the window has to be on screen with its layout
    // done.
    QVERIFY(QTest::qWaitForWindowExposed(fMain));
}

// ---- the history tree ----------------------------------------------------------

void TestHistory::grouping_data()
{
    // d is the weekday of now and age the days before it. Up to 1 day is Today; up to d days is
    // the group Week plus the rounded d - age; up to d + 8 is LastWeek; up to d + 15 is TwoWeek;
    // beyond that VeryOld. Every limit belongs to the nearer group.
    QTest::addColumn<int>("d");
    QTest::addColumn<double>("age");
    QTest::addColumn<QString>("group");
    // A Thursday.
    QTest::newRow("thu 0.5 today") << 4 << 0.5 << "Today";
    QTest::newRow("thu 1 today") << 4 << 1.0 << "Today";
    // 4 - 1.2 = 2.8, which rounds to 3, Wednesday.
    QTest::newRow("thu 1.2 wednesday") << 4 << 1.2 << "Week3";
    // Halves go to the even number: 4 - 2.5 = 1.5 gives 2, while 4 - 3.5 = 0.5 in the next row
    // gives 0. Rounding halves up would put that one under Week1.
    QTest::newRow("thu 2.5: 1.5 rounds to 2") << 4 << 2.5 << "Week2";
    QTest::newRow("thu 3.5: 0.5 rounds to 0") << 4 << 3.5 << "Week0";
    QTest::newRow("thu 4 = d") << 4 << 4.0 << "Week0";
    // Just past d = 4, so no weekday is left for it.
    QTest::newRow("thu 4.1 last week") << 4 << 4.1 << "LastWeek";
    QTest::newRow("thu 12 = d+8") << 4 << 12.0 << "LastWeek";
    QTest::newRow("thu 12.5 two weeks") << 4 << 12.5 << "TwoWeek";
    QTest::newRow("thu 19 = d+15") << 4 << 19.0 << "TwoWeek";
    QTest::newRow("thu 19.1 old") << 4 << 19.1 << "VeryOld";
    // A Saturday: 3.5 and 4.5 both round to 4 (Thursday).
    QTest::newRow("sat 2.5: 3.5 rounds to 4") << 6 << 2.5 << "Week4";
    // 6 - 1.5 = 4.5 goes down to 4, so an entry one and a half days old stands under Thursday and
    // not under Friday.
    QTest::newRow("sat 1.5: 4.5 rounds to 4") << 6 << 1.5 << "Week4";
    QTest::newRow("sat 6 = d") << 6 << 6.0 << "Week0";
    QTest::newRow("sat 14 = d+8") << 6 << 14.0 << "LastWeek";
    QTest::newRow("sat 21 = d+15") << 6 << 21.0 << "TwoWeek";
    QTest::newRow("sat 21.5") << 6 << 21.5 << "VeryOld";
    // A Monday has no weekday group: yesterday is last week.
    QTest::newRow("mon 1.5") << 1 << 1.5 << "LastWeek";
    QTest::newRow("mon 9 = d+8") << 1 << 9.0 << "LastWeek";
    QTest::newRow("mon 16 = d+15") << 1 << 16.0 << "TwoWeek";
    // A Sunday.
    QTest::newRow("sun 1.01") << 0 << 1.01 << "LastWeek";
    QTest::newRow("sun 8 = d+8") << 0 << 8.0 << "LastWeek";
    // d + 15 is 15 here, and 15.5 is beyond it.
    QTest::newRow("sun 15.5") << 0 << 15.5 << "VeryOld";
}

void TestHistory::grouping()
{
    QFETCH(int, d);
    QFETCH(double, age);
    QFETCH(QString, group);
    makeFrame();
    const QDateTime now = onWeekday(d);
    // Checks first that the test's date and the tree agree on the weekday, since the expected
    // group is worked out from d.
    QCOMPARE(HistoryTree::Weekday(now), d);
    // The tree's clock is pinned, so the result does not depend on the day the test runs. The
    // value is captured by copy because the frame lives on until cleanup, after this function's
    // locals are gone.
    fMain->HistoryView()->Now = [now] { return now; };
    QVERIFY(UrlHistoryStore::Record(QUrl("http://entry.example/"), "Entry", aged(now, age)));
    QVERIFY(fMain->RefreshHistory());
    // The store holds a single record, so its entry has index 0.
    QTreeWidgetItem* entry = fMain->HistoryView()->Node("History0");
    QVERIFY(entry);
    QCOMPARE(entry->text(0), QString("Entry"));
    QVERIFY(entry->parent());
    QCOMPARE(HistoryTree::KeyOf(entry->parent()), group);
}

void TestHistory::groupNodes_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<QStringList>("groups");
    // These three groups end the list on each weekday tested here.
    const QStringList tail{"Last Week", "Two Weeks", "Old History"};
    QTest::newRow("sunday") << 0 << QStringList{"Today"} + tail;
    // The weekday groups run backwards from yesterday to Sunday: three on a Wednesday, six on a
    // Saturday, none on a Sunday.
    QTest::newRow("wednesday") << 3 << QStringList{"Today", "Tuesday", "Monday", "Sunday"} + tail;
    QTest::newRow("saturday") << 6
                              << QStringList{"Today", "Friday", "Thursday", "Wednesday", "Tuesday", "Monday", "Sunday"}
            + tail;
}

void TestHistory::groupNodes()
{
    // An empty list leaves only the groups.
    QFETCH(int, d);
    QFETCH(QStringList, groups);
    makeFrame();
    const QDateTime now = onWeekday(d);
    fMain->HistoryView()->Now = [now] { return now; };
    QVERIFY(fMain->RefreshHistory());
    QCOMPARE(topLevelTexts(fMain->TreeView2), groups);
    // The home is new and nothing was recorded, so a child here could only come from outside this
    // test.
    for (int i = 0; i < fMain->TreeView2->topLevelItemCount(); ++i)
        QCOMPARE(fMain->TreeView2->topLevelItem(i)->childCount(), 0);
}

void TestHistory::weekdayIsTheLocalOne()
{
    // 20:00 on a Saturday in universal time is already Sunday 09:00 at UTC+13.
    const QByteArray oldTz = qgetenv("TZ");
    // The sign in TZ is the reverse of the usual notation: XYZ-13 is 13 hours ahead of universal
    // time, and XYZ+11 below is 11 hours behind. tzset makes the C library read the changed value.
    qputenv("TZ", "XYZ-13");
    tzset();
    const QDateTime utc(QDate(2026, 12, 19), QTime(20, 0), Qt::UTC);
    const int local = HistoryTree::Weekday(utc);
    qputenv("TZ", "XYZ+11");
    tzset();
    // And 08:00 on a Saturday in universal time is still Friday at UTC-11.
    const int west = HistoryTree::Weekday(QDateTime(QDate(2026, 12, 19), QTime(8, 0), Qt::UTC));
    // A null value means the variable was not set at all, which is different from set but empty,
    // so it is removed again rather than set to nothing.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
    // Compared only after the zone is restored: a failing QCOMPARE returns at once and would leave
    // the wrong zone to the tests that follow.
    QCOMPARE(local, 0);
    QCOMPARE(west, 5);
}

void TestHistory::treeFromStore()
{
    makeFrame();
    const QDateTime now = onWeekday(3);
    fMain->HistoryView()->Now = [now] { return now; };
    // Newest first: index 0 "Fresh", 1 untitled, 2 "Monday page", 3 "Ancient".
    QVERIFY(UrlHistoryStore::Record(QUrl("http://fresh.example/"), "Fresh", aged(now, 0.1)));
    // A record without a title gets no node but still uses up index 1, so the entries after it
    // keep the numbers of their records.
    QVERIFY(UrlHistoryStore::Record(QUrl("http://untitled.example/"), "", aged(now, 0.2)));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://monday.example/"), "Monday page", aged(now, 2.0)));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://ancient.example/"), "Ancient", aged(now, 40)));
    QVERIFY(fMain->RefreshHistory());
    HistoryTree* tree = fMain->HistoryView();
    QVERIFY(tree->Node("History0"));
    QVERIFY(!tree->Node("History1"));
    QVERIFY(tree->Node("History2"));
    QVERIFY(tree->Node("History3"));
    QCOMPARE(tree->Node("History0")->text(0), QString("Fresh"));
    QCOMPARE(HistoryTree::KeyOf(tree->Node("History0")->parent()), QString("Today"));
    QCOMPARE(tree->Node("History2")->text(0), QString("Monday page"));
    // 3 - 2.0 = 1, Monday. The 40 days of the entry below are beyond 3 + 15 = 18, so it is old
    // history.
    QCOMPARE(tree->Node("History2")->parent()->text(0), QString("Monday"));
    QCOMPARE(tree->Node("History3")->parent()->text(0), QString("Old History"));
    // Index 2 must still lead to its own address although index 1 has no node.
    QCOMPARE(tree->NodeUrl(tree->Node("History2")), std::optional<QString>("http://monday.example/"));
    // A group node opens nothing.
    QCOMPARE(tree->NodeUrl(tree->Node("Today")), std::nullopt);
    // A rebuild replaces everything: no node is left twice.
    QVERIFY(fMain->RefreshHistory());
    int entries = 0;
    for (int i = 0; i < fMain->TreeView2->topLevelItemCount(); ++i)
        entries += fMain->TreeView2->topLevelItem(i)->childCount();
    // Four records less the untitled one; a rebuild that added to the old nodes would give 6.
    QCOMPARE(entries, 3);
}

void TestHistory::unreadableStoreGivesEmptyTree()
{
    makeFrame();
    QVERIFY(UrlHistoryStore::Record(QUrl("http://a.example/"), "A"));
    QVERIFY(fMain->RefreshHistory());
    QTreeWidgetItem* old = fMain->HistoryView()->Node("History0");
    QVERIFY(old);
    // The database replaced by something that is no database.
    UrlHistoryStore::Close();
    QVERIFY(QFile::remove(UrlHistoryStore::FilePath()));
    // A directory in the file's place cannot be opened as a database, whatever rights the user
    // running the test has.
    QVERIFY(QDir().mkpath(UrlHistoryStore::FilePath()));
    QVERIFY(!fMain->RefreshHistory());
    // A failed read must not leave the old list standing: the groups go as well as the entries,
    // and the address kept for index 0 with them.
    QCOMPARE(fMain->TreeView2->topLevelItemCount(), 0);
    QVERIFY(!fMain->HistoryView()->Node("History0"));
    QCOMPARE(fMain->HistoryView()->HistoryUrl(0), std::nullopt);
    // Closed again before the directory is removed, so nothing of the failed opening is carried
    // into the next test.
    UrlHistoryStore::Close();
    QVERIFY(QDir(UrlHistoryStore::FilePath()).removeRecursively());
}

void TestHistory::clickEntry_data()
{
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<bool>("histNew");
    QTest::addColumn<int>("documents"); // afterwards
    QTest::addColumn<bool>("sameDocument");
    QTest::newRow("no document") << false << false << 1 << false;
    QTest::newRow("no document, new tabs") << false << true << 1 << false;
    QTest::newRow("in the active document") << true << false << 1 << true;
    QTest::newRow("ControlHistNew: a new tab") << true << true << 2 << false;
}

void TestHistory::clickEntry()
{
    QFETCH(bool, withDocument);
    QFETCH(bool, histNew);
    QFETCH(int, documents);
    QFETCH(bool, sameDocument);
    makeFrame();
    OptControl.ControlHistNew = histNew;
    QVERIFY(UrlHistoryStore::Record(QUrl("http://visited.example/page"), "Visited"));
    QVERIFY(fMain->RefreshHistory());
    // Stays null in the rows without a document, so the comparison with the active document below
    // gives false there, as those rows expect.
    QPointer<frmDocument> before;
    if (withDocument) {
        fMain->LoadNewDoc("http://first.example/");
        before = fMain->ActiveDocument();
        QVERIFY(before);
        // Forgets the navigation to the first address, so only calls caused by the click are left.
        backendOf(before)->clearCalls();
    }
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    QTreeWidgetItem* node = fMain->HistoryView()->Node("History0");
    QVERIFY(node);
    clickNode(fMain->TreeView2, node);
    // The count is waited for because a document may be opened from the event loop after the click
    // has returned.
    QTRY_COMPARE(fMain->DocumentCount(), documents);
    frmDocument* active = fMain->ActiveDocument();
    QVERIFY(active);
    QCOMPARE(active == before.data(), sameDocument);
    const auto calls = backendOf(active)->calls();
    QList<QUrl> navigated;
    for (const auto& c : calls)
        if (c.name == "navigate")
            navigated << c.args.value(0).toUrl();
    // If nothing was navigated the index is -1 and value() gives an empty QUrl, so the comparison
    // fails instead of reading outside the list.
    QCOMPARE(navigated.value(navigated.size() - 1), QUrl("http://visited.example/page"));
}

void TestHistory::clickGroupOpensNothing()
{
    makeFrame();
    QVERIFY(fMain->RefreshHistory());
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    // Groups without entries, and one with.
    clickNode(fMain->TreeView2, fMain->HistoryView()->Node("VeryOld"));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://a.example/"), "A"));
    QVERIFY(fMain->RefreshHistory());
    clickNode(fMain->TreeView2, fMain->HistoryView()->Node("Today"));
    // Lets events queued by the clicks run, so a document opened with a delay would still be
    // counted.
    QTest::qWait(0);
    QCOMPARE(fMain->DocumentCount(), 0);
}

void TestHistory::historyTimerRebuildsAtPeriodEnd()
{
    // The period is written and synced before makeFrame, because the frame sets up its timer while
    // loading.
    SaveSetting("Sidebar", "HistRefresh", "10");
    SettingsStore::Sync();
    makeFrame();
    // Ten minutes: a thousand ticks of 600 ms.
    QCOMPARE(fMain->HistoryTimer->Interval(), 600);
    QVERIFY(fMain->HistoryTimer->Enabled());
    // Ticks are given here, one by one, not by the clock.
    fMain->HistoryTimer->setEnabled(false);
    QVERIFY(UrlHistoryStore::Record(QUrl("http://later.example/"), "Later"));
    for (int i = 0; i < 999; ++i)
        emit fMain->HistoryTimer->Timer();
    QVERIFY(!fMain->HistoryView()->Node("History0"));
    emit fMain->HistoryTimer->Timer();
    QVERIFY(fMain->HistoryView()->Node("History0"));
    // The rebuild turns the timer on again, although the test had stopped it.
    QVERIFY(fMain->HistoryTimer->Enabled());
    // The count starts again.
    QVERIFY(UrlHistoryStore::Record(QUrl("http://latest.example/"), "Latest"));
    // Stopped a second time, because the rebuild has just restarted it.
    fMain->HistoryTimer->setEnabled(false);
    for (int i = 0; i < 999; ++i)
        emit fMain->HistoryTimer->Timer();
    // Both records are in the store now, "Latest" at index 0 and "Later" at 1. History1 therefore
    // appears only once the second rebuild has run.
    QVERIFY(!fMain->HistoryView()->Node("History1"));
    emit fMain->HistoryTimer->Timer();
    QVERIFY(fMain->HistoryView()->Node("History1"));
}

void TestHistory::zeroMinutesNeverStartsTheTimer()
{
    SaveSetting("Sidebar", "HistRefresh", "0");
    SettingsStore::Sync();
    makeFrame();
    // Zero minutes means no periodic rebuild; it must not become a timer with an interval of 0.
    QVERIFY(!fMain->HistoryTimer->Enabled());
}

// ---- quick notes ---------------------------------------------------------------

void TestHistory::notesRoundTrip_data()
{
    // file is what lies on disk, text what the box shows, saved what is written back. Loading
    // takes CR LF, LF or CR as a line end; saving ends every line with CR LF, the last one too.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\nb" << QByteArray("a\r\nb\r\n");
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << "a\nb" << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF only") << QByteArray("a\nb\n") << "a\nb" << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR only") << QByteArray("a\rb\r") << "a\nb" << QByteArray("a\r\nb\r\n");
    // Three lines: empty, "a", empty. Only the final line end is dropped on loading, so the text
    // keeps the newline after "a" and saving gives the same bytes back.
    QTest::newRow("empty lines kept") << QByteArray("\r\na\r\n\r\n") << "\na\n" << QByteArray("\r\na\r\n\r\n");
    const QByteArray longLine(500, 'x');
    QTest::newRow("500-character line") << longLine + "\r\n" << QString(longLine) << longLine + "\r\n";
    // The literal is split after \x9F because a hex escape takes in all hex digits that follow,
    // and the "e" would become part of it.
    QTest::newRow("non-ASCII") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93\r\n")
                               << QString::fromUtf8("Grüße ✓") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93\r\n");
    // E9 followed by CR is not valid UTF-8, so the bytes are read as Latin-1. Saving writes UTF-8,
    // which turns that one byte into C3 A9.
    QTest::newRow("Latin-1 bytes") << QByteArray("caf\xE9\r\n") << QString::fromUtf8("café")
                                   << QByteArray("caf\xC3\xA9\r\n");
    QTest::newRow("empty box is one empty line") << QByteArray("\r\n") << "" << QByteArray("\r\n");
    // An empty file and a file with one empty line both show as an empty box, so both are saved as
    // a single CR LF.
    QTest::newRow("empty file") << QByteArray() << "" << QByteArray("\r\n");
}

void TestHistory::notesRoundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    const QString path = AppPath() + "/notes.qvr";
    QCOMPARE(QuickNotes::FilePath(), path);
    // Written before the frame is made, because loading the frame fills the notes box.
    writeFile(path, file);
    makeFrame();
    QCOMPARE(fMain->Text1->toPlainText(), text);
    // Stands in for the history cleaner, so unloading the frame does no real cleaning.
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    DestroyFrame();
    QCOMPARE(fileBytes(path), saved);
    // The saved notes are readable by neither the group nor others.
    QCOMPARE(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // Saving what was loaded changes nothing more.
    makeFrame();
    QCOMPARE(fMain->Text1->toPlainText(), text);
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QCOMPARE(fileBytes(path), saved);
}

void TestHistory::notesFailedWriteKeepsOldFile()
{
    const QString path = QuickNotes::FilePath();
    writeFile(path, "old notes\r\n");
    makeFrame();
    // 4096 characters are far more than the 64 bytes allowed below, so the write cannot succeed by
    // being short.
    fMain->Text1->setPlainText(QString(4096, 'n'));
    // Files may not grow past 64 bytes for a moment: the write fails (as on a
    // full disk) whoever runs the test.
    struct rlimit old {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // By default this signal ends the process when a file passes the limit. Ignored, it lets the
    // write call return an error that Save can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 64;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const bool saved = QuickNotes::Save(fMain->Text1);
    // The limit and the signal handler are put back before the first check, because a failing
    // check returns at once and the limit would then hold for the test log and all later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    QVERIFY(!saved);
    QCOMPARE(fileBytes(path), QByteArray("old notes\r\n"));
    // Nothing of the failed write is left beside it.
    QCOMPARE(QDir(AppPath()).entryList({"notes.qvr*"}, QDir::Files), QStringList{"notes.qvr"});
}

// ---- privacy cleaning ----------------------------------------------------------

void TestHistory::cleaningSteps_data()
{
    // The number after "clean" is a sum of flags: 1 for temporary files, 2 for cookies, 4 for
    // history. The address and search lists are steps of their own and add nothing to it.
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<bool>>("boxes"); // address, search, cookies, history, temp
    QTest::addColumn<bool>("cleanerWorks");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("ok");
    const QList<bool> none{false, false, false, false, false};
    QTest::newRow("all") << true << none << true << QStringList{"address", "search", "clean 7", "tree"} << true;
    // The lists are cleared before the cleaner runs, so they are gone even when it fails. The tree
    // is then not rebuilt and the result is false.
    QTest::newRow("all, failing cleaner") << true << none << false << QStringList{"address", "search", "clean 7"}
                                          << false;
    // With nothing chosen the cleaner is not called at all, and the result is still true.
    QTest::newRow("nothing selected") << false << none << true << QStringList{} << true;
    QTest::newRow("address only") << false << QList<bool>{true, false, false, false, false} << true
                                  << QStringList{"address"} << true;
    QTest::newRow("search only") << false << QList<bool>{false, true, false, false, false} << true
                                 << QStringList{"search"} << true;
    QTest::newRow("cookies") << false << QList<bool>{false, false, true, false, false} << true
                             << QStringList{"clean 2", "tree"} << true;
    QTest::newRow("history") << false << QList<bool>{false, false, false, true, false} << true
                             << QStringList{"clean 4", "tree"} << true;
    QTest::newRow("temporary files") << false << QList<bool>{false, false, false, false, true} << true
                                     << QStringList{"clean 1", "tree"} << true;
    QTest::newRow("cookies and temporary files") << false << QList<bool>{false, false, true, false, true} << true
                                                 << QStringList{"clean 3", "tree"} << true;
    QTest::newRow("every box") << false << QList<bool>{true, true, true, true, true} << true
                               << QStringList{"address", "search", "clean 7", "tree"} << true;
    QTest::newRow("lists, failing cleaner") << false << QList<bool>{true, true, false, true, false} << false
                                            << QStringList{"address", "search", "clean 4"} << false;
}

void TestHistory::cleaningSteps()
{
    QFETCH(bool, all);
    QFETCH(QList<bool>, boxes);
    QFETCH(bool, cleanerWorks);
    QFETCH(QStringList, steps);
    QFETCH(bool, ok);
    QStringList seen;
    // The recorded actions only note their names in order, so the sequence can be tested without a
    // frame or a store.
    PrivacyCleaning::Actions recording;
    recording.clearAddressList = [&] { seen << "address"; };
    recording.clearSearchList = [&] { seen << "search"; };
    recording.clean = [&](int flags) {
        seen << QString("clean %1").arg(flags);
        return cleanerWorks;
    };
    recording.refreshHistory = [&] {
        seen << "tree";
        return true;
    };
    const PrivacyCleaning::Choice choice =
        all ? PrivacyCleaning::All() : PrivacyCleaning::Selected(boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]);
    QCOMPARE(PrivacyCleaning::Clean(recording, choice), ok);
    QCOMPARE(seen, steps);

    // The exit's cleaning takes the same steps from the history options, but
    // rebuilds no tree.
    HistoryOptions options;
    options.CleanAddress = all || boxes[0];
    options.CleanSearch = all || boxes[1];
    options.CleanCookies = all || boxes[2];
    options.CleanHistory = all || boxes[3];
    options.CleanTemp = all || boxes[4];
    seen.clear();
    // With this action left empty, Clean has to pass over the step, also after a cleaner that
    // succeeded.
    recording.refreshHistory = {};
    PrivacyCleaning::Clean(recording, PrivacyCleaning::AtExit(options));
    // The expected steps are the same list without the tree; the order of the others has to match.
    steps.removeAll("tree");
    QCOMPARE(seen, steps);
}

void TestHistory::cleaningBox_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<bool>>("boxes"); // address, search, cookies, history, temp
    QTest::addColumn<bool>("cleanerWorks");
    QTest::addColumn<QList<int>>("flags");
    QTest::addColumn<bool>("addressCleared");
    QTest::addColumn<QString>("message");
    QTest::newRow("clean all") << true << QList<bool>{false, false, false, false, false} << true << QList<int>{7}
                               << true << "Successfully cleaned history";
    QTest::newRow("cookies and temporary files") << false << QList<bool>{false, false, true, false, true} << true
                                                 << QList<int>{3} << false << "Successfully cleaned history";
    // No flag is set, so the cleaner is not called, yet the success message still appears.
    QTest::newRow("address list only") << false << QList<bool>{true, false, false, false, false} << true
                                       << QList<int>{} << true << "Successfully cleaned history";
    // The address list is emptied although the message reports a failure, because it is cleared
    // before the cleaner runs.
    QTest::newRow("failing cleaner") << false << QList<bool>{true, false, false, true, false} << false
                                     << QList<int>{4} << true << "Failed to clean history";
    // Clean All ignores the boxes: only cookies is ticked, and the cleaner still gets 7.
    QTest::newRow("clean all, failing cleaner") << true << QList<bool>{false, false, true, false, false} << false
                                                << QList<int>{7} << true << "Failed to clean history";
}

void TestHistory::cleaningBox()
{
    QFETCH(bool, all);
    QFETCH(QList<bool>, boxes);
    QFETCH(bool, cleanerWorks);
    QFETCH(QList<int>, flags);
    QFETCH(bool, addressCleared);
    QFETCH(QString, message);
    makeFrame();
    // One entry in the address bar makes the clearing visible: the count goes to 0 or stays at 1.
    fMain->InsertTypedAddress("http://typed.example/");
    QCOMPARE(fMain->AddressBar->Count(), 1);
    QList<int> seen;
    fMain->HistoryCleanerHook = [&](int f) {
        seen << f;
        return cleanerWorks;
    };
    CleaningBox* box = fMain->Picture4;
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    QVERIFY(!box->btnCleanSel->isEnabled());
    // In the order of the boxes column, since both are walked with the same index.
    QCheckBox* const checks[] = {box->chkManAddress, box->chkManSearch, box->chkManCookies, box->chkManHistory,
                                 box->chkManTemp};
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!checks[i]->isChecked());
        // Ticked by a click and not by setChecked, so the button is enabled the way it is for a
        // user.
        if (boxes[i])
            QTest::mouseClick(checks[i], Qt::LeftButton);
        QCOMPARE(checks[i]->isChecked(), boxes[i]);
    }
    const bool anyTicked = boxes.contains(true);
    QCOMPARE(box->btnCleanSel->isEnabled(), anyTicked);
    QTest::mouseClick(all ? box->btnCleanAll : box->btnCleanSel, Qt::LeftButton);
    QCOMPARE(seen, flags);
    QCOMPARE(fMain->AddressBar->Count(), addressCleared ? 0 : 1);
    // One message for the whole run, however many steps it had.
    QCOMPARE(m_responder->messages().size(), 1);
    QCOMPARE(m_responder->messages()[0].prompt, message);
    QCOMPARE(m_responder->messages()[0].title, QString("Tesvaran"));
    QCOMPARE(m_responder->messages()[0].style,
             cleanerWorks ? int(MsgBoxStyle::Information) : int(MsgBoxStyle::Exclamation));
    // Buttons and boxes as they were: the boxes stay ticked.
    QVERIFY(box->btnCleanAll->isEnabled());
    QCOMPARE(box->btnCleanSel->isEnabled(), anyTicked);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(checks[i]->isChecked(), boxes[i]);
    // The wait cursor must be gone on the failing path too.
    QVERIFY(fMain->cursor().shape() != Qt::WaitCursor);
}

void TestHistory::cleaningRebuildsTheTree()
{
    makeFrame();
    QVERIFY(UrlHistoryStore::Record(QUrl("http://a.example/"), "A"));
    QVERIFY(fMain->RefreshHistory());
    QVERIFY(fMain->HistoryView()->Node("History0"));
    // A cleaner that empties the store as the real one does.
    fMain->HistoryCleanerHook = [](int) { return UrlHistoryStore::Clear(); };
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    QTest::mouseClick(fMain->Picture4->btnCleanAll, Qt::LeftButton);
    QVERIFY(!fMain->HistoryView()->Node("History0"));
    // The tree was rebuilt and not just emptied: the entry is gone and the groups are back.
    QVERIFY(fMain->HistoryView()->Node("Today"));
}

void TestHistory::cleaningLabelsReadable_data()
{
    // 0 keeps the width the side bar starts with; the other row is the width that View History
    // sets.
    QTest::addColumn<int>("twips");
    QTest::newRow("width at start") << 0;
    QTest::newRow("View History") << 3150;
}

void TestHistory::cleaningLabelsReadable()
{
    QFETCH(int, twips);
    makeFrame();
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    if (twips) {
        fMain->mnuViewHistory();
        QTRY_COMPARE(fMain->sidebar->width(), Twips::toPixelsX(twips));
    }
    CleaningBox* box = fMain->Picture4;
    QTRY_COMPARE(box->width(), fMain->picTab[2]->width());
    // From top to bottom. The five labels are followed by the first button, so rows[i + 1] exists
    // for the last label too and checks that it ends above Clean All.
    const QList<QWidget*> rows = {box->Label3, box->Label4, box->Label5, box->Label6, box->Label7, box->btnCleanAll,
                                  box->btnCleanSel};
    for (int i = 0; i < 5; ++i) {
        auto* label = static_cast<QLabel*>(rows[i]);
        // The whole text is inside the label and the label inside the box.
        QVERIFY2(box->rect().contains(label->geometry()), qPrintable(label->text()));
        // The height the text needs when wrapped to the present width must not exceed the label's
        // height, or its last line would be cut off.
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
        QVERIFY2(label->geometry().bottom() < rows[i + 1]->y(), qPrintable(label->text()));
    }
    QVERIFY(box->btnCleanSel->geometry().bottom() <= box->rect().bottom());
    QVERIFY(fMain->TreeView2->y() >= box->geometry().bottom());
}

void TestHistory::labelsToggleTheirBoxes()
{
    makeFrame();
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    // Wide enough for every label's whole text.
    fMain->picTab[2]->resize(400, 400);
    CleaningBox* box = fMain->Picture4;
    const struct {
        QLabel* label;
        QCheckBox* check;
        const char* text;
    } pairs[] = {{box->Label3, box->chkManAddress, "Clean address list"},
                 {box->Label4, box->chkManSearch, "Clean search list"},
                 {box->Label5, box->chkManCookies, "Clean cookies"},
                 {box->Label6, box->chkManHistory, "Clean Internet history"},
                 {box->Label7, box->chkManTemp, "Clean Internet temporary files"}};
    for (const auto& p : pairs) {
        QCOMPARE(p.label->text(), QString(p.text));
        QTest::mouseClick(p.label, Qt::LeftButton);
        QVERIFY(p.check->isChecked());
        QVERIFY(box->btnCleanSel->isEnabled());
        // The second click leaves every box clear before the next pair, so the disabled button
        // below proves that no other box was ticked by mistake.
        QTest::mouseClick(p.label, Qt::LeftButton);
        QVERIFY(!p.check->isChecked());
        QVERIFY(!box->btnCleanSel->isEnabled());
    }
    QCOMPARE(box->btnCleanAll->text(), QString("Clean All"));
    QCOMPARE(box->btnCleanSel->text(), QString("Clean Selected"));
}

// ---- the panes -----------------------------------------------------------------

void TestHistory::historyPaneLayout()
{
    makeFrame();
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    QWidget* pane = fMain->picTab[2];
    const int boxHeight = Twips::toPixelsY(CleaningBox::kDesignHeight);
    // The heights go down and up again, so a layout that depends on the one before it would show.
    for (int h : {600, 180, 100, 450, 1200, 300}) {
        pane->resize(220, h);
        QCOMPARE(fMain->Picture4->geometry(), QRect(0, 0, 220, boxHeight));
        // In a pane hardly higher than the box the tree is not placed anew, so its position is
        // checked only above that height.
        if (h > boxHeight + 2) {
            QCOMPARE(fMain->TreeView2->x(), 0);
            QCOMPARE(fMain->TreeView2->y(), Twips::toPixelsY(CleaningBox::kDesignHeight + 20));
            QCOMPARE(fMain->TreeView2->width(), 220);
            // Position and height are each rounded from twips to pixels, so the lower edge may be
            // one pixel off.
            QVERIFY(qAbs(fMain->TreeView2->geometry().bottom() + 1 - h) <= 1);
        }
    }
    // The notes box fills its pane.
    fMain->sidebar->setCurrentWidget(fMain->picTab[0]);
    QTRY_COMPARE(fMain->Text1->geometry(), fMain->picTab[0]->rect());
    fMain->picTab[0]->resize(230, 400);
    QCOMPARE(fMain->Text1->geometry(), QRect(0, 0, 230, 400));
}

void TestHistory::cleaningLabelsInANarrowPane()
{
    makeFrame();
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    QWidget* pane = fMain->picTab[2];
    ClickLabel* label = fMain->Picture4->Label7;
    const QString full = *LoadResString(8022);
    const QFontMetrics metrics(label->font());
    // The pane width at which the text just fits on one line: the label's left edge plus the width
    // of the text in the label's own font. The 40 pixels added or taken away below keep clear of
    // that border.
    const int needed = label->x() + metrics.horizontalAdvance(full);
    // Too narrow for "Clean Internet temporary files": it keeps its whole text
    // on two lines inside the box, and the buttons move down below it.
    pane->resize(needed + 40, 400);
    // The height of one line is measured in the wide pane, before the narrow width makes the text
    // wrap.
    const int oneLine = label->height();
    pane->resize(needed - 40, 400);
    // The text is wrapped, not shortened with dots or cut.
    QCOMPARE(label->text(), full);
    QVERIFY(label->geometry().right() < fMain->Picture4->width());
    QVERIFY(label->height() > oneLine);
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    QVERIFY(label->geometry().bottom() < fMain->Picture4->btnCleanAll->y());
    // Clicking the wrapped label still ticks its box.
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(fMain->Picture4->chkManTemp->isChecked());
    // Wide enough again: one line, the box at its design height.
    pane->resize(needed + 40, 400);
    QCOMPARE(label->height(), oneLine);
    QCOMPARE(fMain->Picture4->height(), Twips::toPixelsY(CleaningBox::kDesignHeight));
}

void TestHistory::favoritesLayout()
{
    // With the design button height the buttons and the tree stand at 93.75,
    // 562.5 and 1031.25 twips.
    const SidebarPanes::Favorites f = SidebarPanes::FavoritesLayout(3000, 5000, 375);
    // The buttons keep a margin of one button height, 375, on both sides: 3000 - 2 * 375 = 2250.
    // Their tops are at 0.25 and 1.5 button heights.
    QCOMPARE(f.add, QRectF(375, 93.75, 2250, 375));
    QCOMPARE(f.organize, QRectF(375, 562.5, 2250, 375));
    // The tree starts at 2.75 * 375 = 1031.25. The 3968.75 twips left below it are rounded to
    // 3969.
    QCOMPARE(f.tree, QRectF(0, 1031.25, 3000, 3969));
    // A pane lower than 2.75 button heights: the tree's height is 0.
    QCOMPARE(SidebarPanes::FavoritesLayout(3000, 1000, 375).tree.height(), 0.0);
    // A history pane lower than the cleaning box leaves the tree where it was.
    QVERIFY(!SidebarPanes::HistoryLayout(3000, 2000, 2655).tree);
    // The tree starts 20 twips below the box, at 2655 + 20 = 2675, and takes the rest of the pane,
    // 4000 - 2675 = 1325.
    QCOMPARE(*SidebarPanes::HistoryLayout(3000, 4000, 2655).tree, QRectF(0, 2675, 3000, 1325));
}

void TestHistory::viewHistoryAndNotesClickWidenTheBar()
{
    makeFrame();
    // The last check asks for keyboard focus, which a widget has only in the active window.
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
    // Starts on another tab, so the switch to the history pane must come from the menu command.
    fMain->sidebar->setCurrentWidget(fMain->picTab[1]);
    fMain->mnuViewHistory();
    QCOMPARE(fMain->sidebar->currentWidget(), fMain->picTab[2]);
    QTRY_COMPARE(fMain->sidebar->width(), Twips::toPixelsX(3150));
    fMain->sidebar->setCurrentWidget(fMain->picTab[0]);
    // The click goes to the viewport, because that is the widget in which a text edit receives its
    // mouse events.
    QTest::mouseClick(fMain->Text1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Clicking into the notes widens the bar further, from 3150 to 4000 twips. It is waited for,
    // as the new width may come only with a later layout pass.
    QTRY_COMPARE(fMain->sidebar->width(), Twips::toPixelsX(4000));
    QTRY_VERIFY(fMain->Text1->hasFocus());
}

TESVARAN_TEST_MAIN(TestHistory)
#include "tst_history.moc"

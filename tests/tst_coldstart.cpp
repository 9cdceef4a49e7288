// The frame's load when the start leaves the side bar's trees for later: what
// waits, what never waits (the first start's links, the notes), and what a frame
// closed before the rest ran keeps.
#include "support/testmain.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "interface/quicknotes.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/keyedtree.h"
#include "support/favoritesfiles.h"
#include "support/framefixture.h"
#include "support/responder.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {
using TestSupport::WriteFile;
using TestSupport::WriteShortcut;

QStringList treeTexts(const KeyedTree& tree)
{
    QStringList texts;
    for (int i = 1; i <= tree.Count(); ++i)
        texts << tree.Node(i)->text(0);
    return texts;
}
} // namespace

class TestColdStart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void treesFillWhenTheRestRuns_data();
    void treesFillWhenTheRestRuns();
    void firstStartTakesItsLinksBeforeTheSettings_data();
    void firstStartTakesItsLinksBeforeTheSettings();
    void frameClosedBeforeTheRestKeepsTheNotes();

private:
    void loadFrame(bool deferred);
    TestSupport::DialogResponder* m_responder = nullptr;
};

void TestColdStart::init()
{
    TestSupport::resetHome();
    OptCustomLinks = {};
    TestSupport::SeedQuietStart();
    m_responder = new TestSupport::DialogResponder;
}

void TestColdStart::cleanup()
{
    QVERIFY(TestSupport::UnloadFrame());
    delete m_responder;
    Forms::SetClosing(false);
    NoModalDialog = true;
}

void TestColdStart::loadFrame(bool deferred)
{
    fMain = new frmMain();
    if (deferred)
        fMain->DeferLoadTail();
    fMain->Load();
}

void TestColdStart::treesFillWhenTheRestRuns_data()
{
    QTest::addColumn<bool>("deferred");
    // A load nobody asked to split does all of it, as before.
    QTest::newRow("whole load") << false;
    QTest::newRow("rest left for later") << true;
}

void TestColdStart::treesFillWhenTheRestRuns()
{
    QFETCH(bool, deferred);
    SaveSetting("CustomLinks", "CustomLinksCount", "0");
    SettingsStore::Sync();
    WriteShortcut("News/Daily.url", "http://daily.example/");
    loadFrame(deferred);
    const QStringList walked{"Favorites", "News", "Daily"};
    QCOMPARE(treeTexts(*fMain->TreeView1).isEmpty(), deferred);
    QCOMPARE(fMain->TreeView2->topLevelItemCount() == 0, deferred);

    fMain->FinishLoad();
    QCOMPARE(treeTexts(*fMain->TreeView1), walked);
    QVERIFY(!fMain->TreeView2->findItems("Today", Qt::MatchExactly).isEmpty());
    // Nothing is left to run twice.
    fMain->TreeView1->Clear();
    fMain->FinishLoad();
    QVERIFY(treeTexts(*fMain->TreeView1).isEmpty());
}

void TestColdStart::firstStartTakesItsLinksBeforeTheSettings_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("links");
    // Never stored (a first start): the links come from the Links folder.
    QTest::newRow("not stored") << QString() << 1;
    QTest::newRow("-1") << "-1" << 1;
    // Stored by an exit: the stored (empty) list, the Links folder unread.
    QTest::newRow("0") << "0" << 0;
}

void TestColdStart::firstStartTakesItsLinksBeforeTheSettings()
{
    QFETCH(QString, stored);
    QFETCH(int, links);
    if (!stored.isEmpty()) {
        SaveSetting("CustomLinks", "CustomLinksCount", stored);
        SettingsStore::Sync();
    }
    WriteShortcut("Links/Search.url", "http://search.example/");
    loadFrame(true);
    QCOMPARE(int(OptCustomLinks.CustomLinksCount), links);
    if (links > 0) {
        QCOMPARE(OptCustomLinks.CustomLinksName[1], QString("Search"));
        QCOMPARE(OptCustomLinks.CustomLinksURL[1], QString("http://search.example/"));
    }
    fMain->FinishLoad();
    QCOMPARE(int(OptCustomLinks.CustomLinksCount), links);
    QCOMPARE(treeTexts(*fMain->TreeView1), (QStringList{"Favorites", "Links", "Search"}));
}

void TestColdStart::frameClosedBeforeTheRestKeepsTheNotes()
{
    SaveSetting("CustomLinks", "CustomLinksCount", "0");
    SettingsStore::Sync();
    WriteFile(QuickNotes::FilePath(), QuickNotes::FileFromText("call the plumber\nbuy bread"));
    loadFrame(true);
    // The notes come with the load itself: the exit writes the box back.
    QCOMPARE(fMain->Text1->toPlainText(), QString("call the plumber\nbuy bread"));
    QVERIFY(TestSupport::UnloadFrame());
    QFile f(QuickNotes::FilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QuickNotes::TextFromFile(f.readAll()), QString("call the plumber\nbuy bread"));
}

TESVARAN_TEST_MAIN(TestColdStart)
#include "tst_coldstart.moc"

// The favorites tree: the walk of the Favorites folder into nodes and records,
// the links of the "Links" folders, the cache file, reloads meeting the event
// loop (a second request, a vanished tree, the frame closed), and clicks on the
// tree's nodes in the frame.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "interface/favorites.h"
#include "platform/browser/webbrowser.h"
#include "platform/storage/settingsstore.h"
#include "platform/system/apppath.h"
#include "platform/system/userfiles.h"
#include "platform/widgets/keyedtree.h"
#include "support/modalanswer.h"
#include "support/responder.h"
#include "support/favoritesfiles.h"
#include "support/framefixture.h"
#include "tests/support/scriptedbackend.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {
// Asked from UserFiles on each call instead of kept in a constant, because init() resets the home
// before each test.
QString favoritesPath() { return UserFiles::FavoritesFolder(); }

using TestSupport::WriteFile;
using TestSupport::WriteShortcut;

// Every node as "index | parent key | key | text | image", keys shown relative
// to the Favorites folder (F).
QStringList treeTable(const KeyedTree& tree)
{
    const QString f = favoritesPath();
    // Shortens a node's key for the tables below: the root's key is the folder path plus a slash
    // and becomes "F/", a folder below it becomes "F/alpha". A shortcut's key is its address,
    // which does not start with the folder path and stays as it is.
    const auto rel = [&](QString key) { return key.startsWith(f) ? "F" + key.mid(f.size()) : key; };
    QStringList rows;
    // Tree nodes count from 1, so Count() itself is a valid index.
    for (int i = 1; i <= tree.Count(); ++i) {
        const QTreeWidgetItem* node = tree.Node(i);
        const QString parent = node->parent() ? rel(KeyedTree::Key(node->parent())) : QString("-");
        QString image;
        // QIcon has no equality operator. Copies of one icon share a cache key, so equal keys mean
        // the node carries that very image; a node with neither image leaves the column empty and
        // fails the comparison.
        for (const char* key : {"fopen", "Fav"})
            if (node->icon(0).cacheKey() == Favorites::FavoritesImage(key).cacheKey())
                image = key;
        // The four texts go in through one arg() call, which fills their places in a single pass.
        // Chained calls would take a percent sign and digit inside an address or title for a place
        // marker.
        rows << QString("%1 | %2 | %3 | %4 | %5").arg(i).arg(parent, rel(KeyedTree::Key(node)), node->text(0), image);
    }
    return rows;
}

// Each record as "path | title | address" in the order the walk found them. Records count from 1
// up to FavoriteCount, and the path is copied before the replacement so that the record itself
// stays unchanged.
QStringList records()
{
    QStringList rows;
    for (int i = 1; i <= Favorites::FavoriteCount; ++i) {
        const Favorites::FavoriteRecord& r = Favorites::FavoriteItems.at(i);
        rows << QString(r.Path).replace(favoritesPath(), "F") + " | " + r.Title + " | " + r.URL;
    }
    return rows;
}

// The captured links as "name | address". IELinkCount alone bounds the loop, so a count left over
// from an earlier reload would show up as extra rows.
QStringList links()
{
    QStringList rows;
    for (int i = 1; i <= IELinkCount; ++i)
        rows << IELinkNames.value(i) + " | " + IELinkURLs.value(i);
    return rows;
}

// The cast is unchecked. It holds because initTestCase() installs a factory that makes a
// ScriptedBackend for the browser controls; the document must not be null.
ScriptedBackend* backendOf(frmDocument* doc) { return static_cast<ScriptedBackend*>(doc->WebBrowser1->Backend()); }

// Searches the backend's call log from its end, so that the latest "navigate" wins. A document
// that has not navigated gives an empty QUrl, which leafClick() can compare like any other
// address.
QUrl lastNavigation(frmDocument* doc)
{
    const auto& calls = backendOf(doc)->calls();
    // The index is signed: with an empty log it starts at -1 and the loop does not run.
    for (qsizetype i = calls.size() - 1; i >= 0; --i)
        if (calls.at(i).name == "navigate")
            return calls.at(i).args.first().toUrl();
    return QUrl();
}
} // namespace

// Tests of the walk alone use m_tree, a tree without a window, and call RefreshFavorites()
// directly. Tests that call makeFrame() look at fMain->TreeView1 instead. Qt Test runs init() and
// cleanup() around each test and each data row, so what one row leaves in the global records must
// be undone there.
class TestFavoritesTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void treeFromFolder();
    void favoritesFolderMadeOnFirstUse();
    void linksCapture_data();
    void linksCapture();
    void cacheFileAfterRefresh();
    void cacheWriteFailureKeepsOldFile();
    void requestDuringReloadDropped();
    void treeDestroyedDuringWalk();

    void leafClick_data();
    void leafClick();
    void enterOnNodeOpensIt();
    void viewFavoritesShowsPane();
    void buttonsReload();
    void closeDuringSlowWalk();

private:
    void makeFrame();
    // Owned here, while the Favorites code gets a plain pointer from init().
    // treeDestroyedDuringWalk() deletes it in the middle of a walk on purpose.
    std::unique_ptr<KeyedTree> m_tree;
    // Lives from init() until after the frame is unloaded in cleanup(), so it covers loading and
    // closing too.
    std::unique_ptr<TestSupport::DialogResponder> m_responder;
};

void TestFavoritesTree::initTestCase()
{
    // Must be in place before the first document is made, since backendOf() relies on the type the
    // factory returns.
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
}

void TestFavoritesTree::init()
{
    TestSupport::resetHome();
    // Assigning {} puts each option record back to its defaults, so that a ControlFavNew set by
    // one leafClick() row does not reach the next.
    OptControl = {};
    OptSidebar = {};
    OptCustomLinks = {};
    TestSupport::SeedQuietStart();
    m_tree = std::make_unique<KeyedTree>();
    Favorites::SetFavoritesTree(m_tree.get());
    m_responder = std::make_unique<TestSupport::DialogResponder>();
}

void TestFavoritesTree::cleanup()
{
    // The hooks capture local variables of the test by reference, and those are gone once the test
    // has returned. The hook is therefore removed before anything else here can start or continue
    // a walk.
    Favorites::SetWalkYieldHook({});
    QVERIFY(TestSupport::UnloadFrame());
    Forms::SetClosing(false);
    m_tree.reset();
    m_responder.reset();
    // A busy flag left standing would make the next test's reload be dropped, as
    // requestDuringReloadDropped() shows.
    QVERIFY(!Favorites::FavoritesBusy);
}

// Loading the frame also fills its favorites tree. Shortcuts that should be in the tree from the
// start are written before this call; those written after it appear with the next reload.
void TestFavoritesTree::makeFrame()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fMain));
}

// Builds one folder with the cases the walk must sort out, then compares the complete node table
// and record list, so that an extra entry fails as surely as a missing one.
void TestFavoritesTree::treeFromFolder()
{
    const QString f = favoritesPath();
    QDir().mkpath(f);
    WriteShortcut("b.url", "http://b.example/");
    WriteShortcut("A.url", "http://a.example/");
    // The extension counts in any letter case.
    WriteShortcut("News.URL", "http://news.example/");
    // A shortcut without an address still becomes a record and a node, with an empty key.
    WriteFile(f + "/Empty.url", "[InternetShortcut]\r\n");
    // Names starting with a dot are left out, for files as for whole folders; ".url" has no title
    // in front of its extension either.
    WriteShortcut(".hidden.url", "http://hidden.example/");
    WriteShortcut(".hiddendir/x.url", "http://hidden-dir.example/");
    WriteShortcut(".url", "http://no-name.example/");
    WriteFile(f + "/notes.txt", "not a shortcut");
    WriteShortcut("alpha/dup1.url", "http://same.example/");
    WriteShortcut("Zeta/Deep/c.url", "http://c.example/");
    WriteShortcut("Zeta/dup2.url", "http://same.example/");
    QDir().mkpath(f + "/Zeta/Empty Folder");
    // One link leads back to the Favorites folder, which would send a walk that follows links
    // round without end. The other would list the entries of Zeta a second time.
    QVERIFY(QFile::link(f, f + "/Loop"));
    QVERIFY(QFile::link(f + "/Zeta", f + "/zz-link-to-zeta"));

    QVERIFY(Favorites::RefreshFavorites(true));

    // Folder nodes come first (2 to 5), because the walk adds them as it goes and the shortcuts
    // join afterwards (6 to 11). Names sort without regard to case, with files and folders mixed:
    // A, alpha, b, Empty, News, Zeta. So dup1 in alpha stands between A and b. Seven records give
    // six shortcut nodes, as dup2 repeats the address that is dup1's key.
    const QStringList expected = {
        "1 | - | F/ | Favorites | fopen",
        "2 | F/ | F/alpha | alpha | Fav",
        "3 | F/ | F/Zeta | Zeta | Fav",
        "4 | F/Zeta | F/Zeta/Deep | Deep | Fav",
        "5 | F/Zeta | F/Zeta/Empty Folder | Empty Folder | Fav",
        "6 | F/ | http://a.example/ | A | Fav",
        "7 | F/alpha | http://same.example/ | dup1 | Fav",
        "8 | F/ | http://b.example/ | b | Fav",
        "9 | F/ |  | Empty | Fav",
        "10 | F/ | http://news.example/ | News | Fav",
        "11 | F/Zeta/Deep | http://c.example/ | c | Fav",
    };
    QCOMPARE(treeTable(*m_tree), expected);
    // Both shortcuts to one address are records; only the first has a node.
    const QStringList expectedRecords = {
        "F/ | A | http://a.example/",       "F/alpha | dup1 | http://same.example/",
        "F/ | b | http://b.example/",       "F/ | Empty | ",
        "F/ | News | http://news.example/", "F/Zeta/Deep | c | http://c.example/",
        "F/Zeta | dup2 | http://same.example/",
    };
    QCOMPARE(records(), expectedRecords);
    QVERIFY(m_tree->Node(1)->isExpanded());
    QVERIFY(!m_tree->currentItem()); // no start node: the command line is empty
    QVERIFY(!Favorites::FavoritesBusy);
    // No folder here is called "Links", so nothing is captured.
    QCOMPARE(IELinkCount, 0);

    // A second reload gives the same tree, not one with the nodes twice.
    QVERIFY(Favorites::RefreshFavorites(true));
    QCOMPARE(treeTable(*m_tree), expected);
}

void TestFavoritesTree::favoritesFolderMadeOnFirstUse()
{
    // The Links folder is made together with a missing Favorites folder, so the test means
    // something only if the folder is not there yet.
    QVERIFY(!QFileInfo::exists(favoritesPath()));
    QVERIFY(Favorites::RefreshFavorites(true));
    QVERIFY(QFileInfo(favoritesPath() + "/Links").isDir());
    QCOMPARE(treeTable(*m_tree), QStringList({"1 | - | F/ | Favorites | fopen", "2 | F/ | F/Links | Links | Fav"}));

    // A Links folder the user removed does not come back.
    QVERIFY(QDir(favoritesPath() + "/Links").removeRecursively());
    QVERIFY(Favorites::RefreshFavorites(true));
    QVERIFY(!QFileInfo::exists(favoritesPath() + "/Links"));
    // The Favorites folder itself still exists, so this is no first use, and the root is the one
    // node left.
    QCOMPARE(m_tree->Count(), 1);
}

// A shortcut is captured when the folder it lies in directly is named exactly "Links", at any
// depth, and at most ten are kept. The columns give the folder, the number of shortcuts written to
// it and the number expected back.
void TestFavoritesTree::linksCapture_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("shortcuts");
    QTest::addColumn<int>("captured");
    QTest::newRow("none") << "Links" << 0 << 0;
    QTest::newRow("three") << "Links" << 3 << 3;
    QTest::newRow("twelve: ten kept") << "Links" << 12 << 10;
    QTest::newRow("links in lower case") << "links" << 3 << 0;
    QTest::newRow("LINKS in capitals") << "LINKS" << 3 << 0;
    QTest::newRow("a Links folder lower down") << "Work/Links" << 3 << 3;
    QTest::newRow("a folder inside Links") << "Links/Inner" << 3 << 0;
}

void TestFavoritesTree::linksCapture()
{
    QFETCH(QString, folder);
    QFETCH(int, shortcuts);
    QFETCH(int, captured);
    // Made even for the row with no shortcuts, which is about an empty Links folder and not a
    // missing one.
    QDir().mkpath(favoritesPath() + "/" + folder);
    // Lies outside the folder under test: it must be counted as a record and not as a link. With
    // twelve shortcuts that makes 13 records and ten links.
    WriteShortcut("Outside.url", "http://outside.example/");
    QStringList expected;
    for (int i = 1; i <= shortcuts; ++i) {
        // Two digits make name order equal number order. Without the zero "Link 10" would sort
        // before "Link 2", and the ten kept out of twelve would not be numbers 1 to 10.
        const QString name = QString("Link %1").arg(i, 2, 10, QChar('0'));
        WriteShortcut(folder + "/" + name + ".url", QString("http://link%1.example/").arg(i));
        if (i <= captured)
            expected << name + QString(" | http://link%1.example/").arg(i);
    }
    // Left over from an earlier reload: the count starts again from nothing.
    IELinkCount = 7;

    QVERIFY(Favorites::RefreshFavorites(true));
    QCOMPARE(IELinkCount, captured);
    QCOMPARE(links(), expected);
    QCOMPARE(Favorites::FavoriteCount, shortcuts + 1); // every shortcut is a record
}

void TestFavoritesTree::cacheFileAfterRefresh()
{
    const QString f = favoritesPath();
    // Two entries share one address with quotes in it. The second has no node in the tree but must
    // still get its line in the cache, because the file lists records.
    WriteShortcut("Links/Say \"hi\".url", "http://quote.example/?a=\"b\"");
    // Line breaks are legal in file names here. Left in the title they would split one cache entry
    // over several lines, so the title is expected as "TwoLines".
    WriteShortcut("Two\nLines\r.url", "http://lines.example/");
    WriteShortcut("Same.url", "http://quote.example/?a=\"b\"");

    QVERIFY(Favorites::RefreshFavorites(true));

    QCOMPARE(Favorites::FavoritesCachePath, AppPath() + "/tst_favoritestree.ini");
    QFile cache(Favorites::FavoritesCachePath);
    QVERIFY(cache.open(QIODevice::ReadOnly));
    // Written before the shortcuts join the tree: its nodes are the folders.
    const QByteArray F = f.toUtf8();
    // First the number of folder nodes, here 2 for the root and Links. Then one line for each node
    // (parent key, own key, text), with "first" as the root's parent, and one for each record
    // (folder, title, address). Quotes inside a field are written as they are, not doubled. The
    // comparison is on raw bytes, so the CRLF line ends count too.
    const QByteArray expected = "2\r\n"
                                "\"first\",\"" + F + "/\",\"Favorites\"\r\n"
                                "\"" + F + "/\",\"" + F + "/Links\",\"Links\"\r\n"
                                "\"" + F + "/Links\",\"Say \"hi\"\",\"http://quote.example/?a=\"b\"\"\r\n"
                                "\"" + F + "/\",\"Same\",\"http://quote.example/?a=\"b\"\"\r\n"
                                "\"" + F + "/\",\"TwoLines\",\"http://lines.example/\"\r\n";
    QCOMPARE(cache.readAll(), expected);
    // Neither the group nor others may read the list of favorites.
    QCOMPARE(cache.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

// Brings about a real write error by limiting the file size the process may write, then checks
// that the previous cache file survives byte for byte and no temporary file stays behind.
void TestFavoritesTree::cacheWriteFailureKeepsOldFile()
{
    WriteShortcut("One.url", "http://one.example/");
    QVERIFY(Favorites::RefreshFavorites(true));
    const QString path = Favorites::FavoritesCachePath;
    QFile cache(path);
    QVERIFY(cache.open(QIODevice::ReadOnly));
    const QByteArray old = cache.readAll();
    cache.close();
    QVERIFY(old.contains("http://one.example/"));

    // Many more records than the file size limit lets through (it binds root too).
    for (int i = 0; i < 40; ++i)
        WriteShortcut(QString("Many %1.url").arg(i), QString("http://many%1.example/").arg(i));
    struct rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. Ignored, it lets the write fail with an error the
    // program can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers the soft limit alone, so that the process may raise it again afterwards. 16 bytes
    // more than the old file are far too few for 40 further records.
    small.rlim_cur = rlim_t(old.size() + 16);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Both results are kept in variables and checked after the limit is back. A failing QVERIFY
    // here would return at once and leave the small limit to the tests that follow.
    const bool ran = Favorites::RefreshFavorites(true);
    const bool written = Favorites::SaveFavoritesCache();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(ran);
    QVERIFY(!written);
    QCOMPARE(Favorites::FavoriteCount, 41); // the tree and records are there all the same
    QVERIFY(cache.open(QIODevice::ReadOnly));
    QCOMPARE(cache.readAll(), old);
    // The "?*" asks for at least one more character after the name, so the cache file itself does
    // not match but a temporary file named after it does.
    const QStringList leftovers = QDir(AppPath()).entryList({"tst_favoritestree.ini?*"}, QDir::Files | QDir::Hidden);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(", ")));
}

void TestFavoritesTree::requestDuringReloadDropped()
{
    WriteShortcut("A.url", "http://a.example/");
    WriteShortcut("Links/L.url", "http://l.example/");
    int yields = 0;
    QList<bool> nested;
    Favorites::SetWalkYieldHook([&] {
        ++yields;
        // Asks for the second reload once, from inside the running one. The flag must be up at
        // this first yield already, and the answer false is how a dropped request shows.
        if (nested.isEmpty()) {
            QVERIFY(Favorites::FavoritesBusy);
            nested << Favorites::RefreshFavorites(true);
        }
    });
    QVERIFY(Favorites::RefreshFavorites(true));
    QCOMPARE(nested, QList<bool>{false});
    QVERIFY(yields >= 4); // after each folder node and after each entry
    // The dropped request changed nothing: one walk's results, once each.
    QCOMPARE(records(), QStringList({"F/ | A | http://a.example/", "F/Links | L | http://l.example/"}));
    QCOMPARE(links(), QStringList{"L | http://l.example/"});
    // Root, Links, A and L: the same four steps at which the walk yielded.
    QCOMPARE(m_tree->Count(), 4);
    QVERIFY(!Favorites::FavoritesBusy);
}

void TestFavoritesTree::treeDestroyedDuringWalk()
{
    for (int i = 0; i < 5; ++i)
        WriteShortcut(QString("Folder %1/Site.url").arg(i), QString("http://site%1.example/").arg(i));
    int yields = 0;
    Favorites::SetWalkYieldHook([&] {
        // Deletes the tree while RefreshFavorites() is still on the call stack, as a window
        // closing in the event loop could. The walk must look at the tree again after each yield
        // before it touches a node.
        if (++yields == 4)
            m_tree.reset();
    });
    QVERIFY(Favorites::RefreshFavorites(true));
    QVERIFY(!Favorites::FavoritesBusy);
    // Nobody told the Favorites code that the tree is gone, so it must notice the deletion by
    // itself.
    QVERIFY(!Favorites::FavoritesTree());
    QCOMPARE(yields, 4); // the walk stopped at once
    // A walk cut short must not leave a partial list behind as the cache.
    QVERIFY(!QFileInfo::exists(Favorites::FavoritesCachePath));

    // A new tree gets a whole reload.
    Favorites::SetWalkYieldHook({});
    m_tree = std::make_unique<KeyedTree>();
    Favorites::SetFavoritesTree(m_tree.get());
    QVERIFY(Favorites::RefreshFavorites(true));
    // The root, five folders and one shortcut in each.
    QCOMPARE(m_tree->Count(), 1 + 5 + 5);
}

void TestFavoritesTree::leafClick_data()
{
    // A click opens in a new tab when ControlFavNew is set or when there is no document to reuse;
    // otherwise it goes to the active document.
    QTest::addColumn<bool>("controlFavNew");
    QTest::addColumn<bool>("openDocument");
    QTest::addColumn<QString>("node");   // text of the node clicked
    QTest::addColumn<QString>("opened"); // "" when nothing opens
    QTest::addColumn<bool>("newTab");
    QTest::newRow("active document") << false << true << "Site" << "http://site.example/" << false;
    QTest::newRow("ControlFavNew: new tab") << true << true << "Site" << "http://site.example/" << true;
    QTest::newRow("no document: new tab") << false << false << "Site" << "http://site.example/" << true;
    QTest::newRow("ControlFavNew, no document") << true << false << "Site" << "http://site.example/" << true;
    QTest::newRow("empty shortcut does nothing") << false << true << "Empty" << "" << false;
    QTest::newRow("empty shortcut, no document: nothing") << true << false << "Empty" << "" << false;
    QTest::newRow("script address does nothing") << true << true << "Script" << "" << false;
    QTest::newRow("folder with entries does nothing") << true << true << "Folder" << "" << false;
    // "<folder>" is a placeholder: leafClick() puts in the path, which depends on the home of that
    // run.
    QTest::newRow("empty folder opens its path") << false << true << "Nothing here" << "<folder>" << false;
}

void TestFavoritesTree::leafClick()
{
    QFETCH(bool, controlFavNew);
    QFETCH(bool, openDocument);
    QFETCH(QString, node);
    QFETCH(QString, opened);
    QFETCH(bool, newTab);
    // Written before the frame is made, so that its first load finds them.
    WriteShortcut("Site.url", "http://site.example/");
    WriteFile(favoritesPath() + "/Empty.url", "[InternetShortcut]\r\n");
    WriteShortcut("Script.url", "javascript:alert(1)");
    WriteShortcut("Folder/Inner.url", "http://inner.example/");
    QDir().mkpath(favoritesPath() + "/Nothing here");
    if (opened == "<folder>")
        opened = QUrl::fromLocalFile(favoritesPath() + "/Nothing here").toString();
    makeFrame();
    OptControl.ControlFavNew = controlFavNew;
    frmDocument* first = nullptr;
    if (openDocument) {
        fMain->LoadNewDoc("http://first.example/");
        first = fMain->ActiveDocument();
        QVERIFY(first);
    }
    // The state before the click. LoadNewDoc() has navigated already, so "nothing opened" means
    // that the last navigation is unchanged, not that there is none.
    const int before = fMain->DocumentCount();
    const QUrl firstBefore = first ? lastNavigation(first) : QUrl();

    KeyedTree* tree = fMain->TreeView1;
    QTreeWidgetItem* item = nullptr;
    // Looks for the node by its text, since the key of the empty shortcut is empty. The texts in
    // this folder are all different.
    for (int i = 1; i <= tree->Count(); ++i)
        if (tree->Node(i)->text(0) == node)
            item = tree->Node(i);
    QVERIFY(item);
    // The rectangle is in viewport coordinates and empty for an item that is not laid out, so the
    // item is scrolled into view first and the click goes to the viewport, not to the tree.
    tree->scrollToItem(item);
    const QRect rect = tree->visualItemRect(item);
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());

    QCOMPARE(fMain->DocumentCount(), before + (newTab ? 1 : 0));
    if (opened.isEmpty()) {
        if (first)
            QCOMPARE(lastNavigation(first), firstBefore);
        return;
    }
    // Documents count from 1, so the one at DocumentCount() is the newest.
    frmDocument* target = newTab ? fMain->DocumentAt(fMain->DocumentCount()) : first;
    QVERIFY(target);
    QCOMPARE(lastNavigation(target).toString(), opened);
    if (newTab && first)
        QCOMPARE(lastNavigation(first), firstBefore);
}

void TestFavoritesTree::enterOnNodeOpensIt()
{
    // Writing these creates the Favorites folder before the frame loads, so no Links folder is
    // added and the rows are the root, A and B.
    WriteShortcut("A.url", "http://a.example/");
    WriteShortcut("B.url", "http://b.example/");
    makeFrame();
    // Key events go astray without an active window and focus, and both arrive through the event
    // loop, hence the waits.
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
    KeyedTree* tree = fMain->TreeView1;
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    tree->setCurrentItem(tree->Node(1));
    // Down twice: from the root past A to B, then Enter opens B.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(fMain->DocumentCount(), 0); // moving does not open
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(fMain->DocumentCount(), 1);
    QCOMPARE(lastNavigation(fMain->DocumentAt(1)).toString(), QString("http://b.example/"));
}

void TestFavoritesTree::viewFavoritesShowsPane()
{
    makeFrame();
    // Starts from the last tab with the sidebar hidden, so that the menu command has to show it
    // and choose the favorites pane as well.
    fMain->sidebar->setCurrentIndex(fMain->sidebar->count() - 1);
    fMain->sidebar->hide();
    fMain->mnuViewFav();
    QVERIFY(fMain->sidebar->isVisible());
    QCOMPARE(fMain->sidebar->currentWidget(), fMain->TreeView1->parentWidget());
    // A twip is 1/1440 inch, so a pixel at 96 dots per inch is 15 twips and 3150 / 15 = 210. The
    // layout may settle later, hence the retry.
    QTRY_COMPARE(fMain->sidebar->width(), 210); // 3150 twips at 96 dots per inch
}

void TestFavoritesTree::buttonsReload()
{
    makeFrame();
    QCOMPARE(fMain->TreeView1->Count(), 2); // the root and the Links folder made at load
    WriteShortcut("Added.url", "http://added.example/");
    // Adding needs a page to add: the button is off without a document.
    QVERIFY(!fMain->btnAdd->isEnabled());
    fMain->LoadNewDoc("http://page.example/");
    QVERIFY(fMain->btnAdd->isEnabled());
    {
        // The add dialog cancelled: the tree reloads all the same.
        TestSupport::ModalAnswer cancel([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        // The dialog runs its own event loop inside this click, so the answer has to be set up
        // beforehand. When the click returns, the dialog is closed and the reload done.
        QTest::mouseClick(fMain->btnAdd, Qt::LeftButton);
    }
    QVERIFY(fMain->TreeView1->Find("http://added.example/"));
    WriteShortcut("Organized.url", "http://organized.example/");
    {
        TestSupport::ModalAnswer close([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QTest::mouseClick(fMain->btnOrganize, Qt::LeftButton);
    }
    QVERIFY(fMain->TreeView1->Find("http://organized.example/"));
}

void TestFavoritesTree::closeDuringSlowWalk()
{
    makeFrame();
    // Written after the frame has loaded, so that the 200 shortcuts are walked by the reload
    // behind the Organize button, while the hook is watching.
    for (int folder = 0; folder < 20; ++folder)
        for (int i = 0; i < 10; ++i)
            WriteShortcut(QString("Folder %1/Site %2.url").arg(folder).arg(i),
                     QString("http://s%1-%2.example/").arg(folder).arg(i));

    // A separate guarded pointer, so that the test can follow the frame's deletion apart from what
    // happens to fMain.
    QPointer<frmMain> frame = fMain.data();
    int yields = 0;
    bool closedDuringWalk = false;
    bool aliveAfterClose = false;
    // At the 30th yield the close is only queued; the event loop delivers it between two steps of
    // the walk. From the 32nd on each yield overwrites aliveAfterClose, so in the end it tells
    // whether frame and tree were still there at the last step.
    Favorites::SetWalkYieldHook([&] {
        // The user's close arrives as an event the walk's next pass delivers.
        if (++yields == 30)
            QTimer::singleShot(0, frame, [&] {
                closedDuringWalk = Favorites::FavoritesBusy;
                frame->close();
            });
        if (yields > 31)
            aliveAfterClose = frame && frame->isVisible() && Favorites::FavoritesTree();
    });
    {
        TestSupport::ModalAnswer close([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QTest::mouseClick(fMain->btnOrganize, Qt::LeftButton);
    }

    QVERIFY(closedDuringWalk);
    QVERIFY(aliveAfterClose);
    // The walk ran to its end: every record, and its cache written.
    QVERIFY(!Favorites::FavoritesBusy);
    QCOMPARE(Favorites::FavoriteCount, 200);
    QVERIFY(QFileInfo::exists(Favorites::FavoritesCachePath));
    // The root, the Links folder made at load, 20 folders and 200 shortcuts, 222 in all. The tree
    // can still be read because the close has been put off, not carried out.
    QCOMPARE(frame->TreeView1->Count(), 1 + 1 + 20 + 200);
    // Then the frame closed, as asked.
    QTRY_VERIFY(!frame);
    QVERIFY(!fMain);
    QVERIFY(!Favorites::FavoritesTree());
}

TESVARAN_TEST_MAIN(TestFavoritesTree)
#include "tst_favoritestree.moc"

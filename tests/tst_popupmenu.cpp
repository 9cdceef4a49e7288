/*
 * Drives PopupMenu, a menu built from numbered items, and checks both what its item table answers
 * and what the Qt menus show. The tests build a tree with AddItem, reach the Qt side through
 * menuFor and actionFor, open menus on screen or on a menu bar, and choose items by mouse, key or
 * trigger. Index 0 stands for the top level, so real items start at 1. Two signals carry control
 * back: InitPopupMenu lets a handler refill a submenu as it opens, and Click reports a chosen
 * item. Click may arrive after the triggering call has returned, so the tests wait for it by
 * running the event loop.
 */
#include "support/testmain.h"

#include "platform/widgets/popupmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Records each Click with whether any menu of the object was still on screen.
struct ClickLog {
    // Item indexes in order of arrival, repeats kept, so a choice reported twice shows up as a
    // size of 2.
    QList<int> items;
    // Once set it stays set, so one early Click is enough to fail a later check.
    bool menuWasOpen = false;

    // The connected lambda holds a pointer to this log and its own copy of the watched list. The
    // log must therefore stay in place, and the watched menus alive, for as long as the menu can
    // emit. Null entries are skipped.
    void attach(PopupMenu& menu, const QList<QMenu*>& watched)
    {
        // The menu is sender and context in one, so the connection ends with it.
        QObject::connect(&menu, &PopupMenu::Click, &menu, [this, watched](int item) {
            items.append(item);
            for (QMenu* m : watched)
                if (m && m->isVisible())
                    menuWasOpen = true;
        });
    }
};

// Shows the top level at (x, y) and waits until it is on screen.
bool showPopup(PopupMenu& m, int x = 0, int y = 0)
{
    // The menu may need a few turns of the event loop to appear. qWaitFor runs the loop until it
    // is visible and returns false on timeout, which the callers check with QVERIFY.
    m.ShowPopupMenu(x, y);
    return QTest::qWaitFor([&] { return m.menuFor(0)->isVisible(); });
}

// Opens the submenu of item from its parent's open menu, as hovering does.
bool openSubmenu(PopupMenu& m, int item)
{
    // The parent menu must already be open, so nested levels have to be opened from the outside
    // in. ParentIndex gives 0 for a top-level item, and menuFor turns that into the root menu.
    m.menuFor(m.ParentIndex(item))->setActiveAction(m.actionFor(item));
    return QTest::qWaitFor([&] { return m.menuFor(item)->isVisible(); });
}

// An icon from a filled pixmap is never null, and isNull is what tells a shown icon from a missing
// one in these tests.
QIcon solidIcon(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

// Each test builds its own PopupMenu on the stack, so indexes start at 1 again and no items carry
// over. Qt Test runs the private slots as tests and uses a slot ending in _data to supply the rows
// for the slot of the same name.
class TestPopupMenu : public QObject
{
    Q_OBJECT

private slots:
    void keysAndIndexes();
    void removedIndexIsNeverReused();
    void itemsShowAsBuilt();
    void showAtScreenPosition();
    void clickArrivesOnceAfterClose_data();
    void clickArrivesOnceAfterClose();
    void clickInSubmenu();
    void noClickForParentsDisabledOrRemoved();
    void marksSetByCodeSurviveClick_data();
    void marksSetByCodeSurviveClick();
    void radioMarks();
    void initPopupMenuBeforeSubmenuFills();
    void clickHandlerMayRebuild();
    void menuBar();
    void menuBarKeepsSubmenuWhileRefilled();
    void ownerAndBackground();
};

void TestPopupMenu::keysAndIndexes()
{
    PopupMenu m;
    // After the caption and a second string come the item data, the parent index, the icon index,
    // checked, enabled and the key. The getters further down read these back one by one.
    const int file = m.AddItem("&File", "", 0, 0, -1, false, true, "mnuFile");
    const int open = m.AddItem("&Open\tCtrl+O", "", 42, file, 0, false, true, "mnuFileOpen");
    const int bar0 = m.AddItem("-", "", 0, file, -1, false, true, "mnuNewBar0");
    const int exit = m.AddItem("E&xit", "", -8001, file, -1, false, true, "mnuFileExit");
    // Takes the key of bar0 on purpose: a repeated key is accepted and still gets an index of its
    // own.
    const int bar1 = m.AddItem("-", "", 0, file, -1, false, true, "mnuNewBar0");

    // Indexes count up from 1 over the whole tree, not per level: open is the first child of file
    // and still gets 2.
    QCOMPARE(file, 1);
    QCOMPARE(open, 2);
    QCOMPARE(bar0, 3);
    QCOMPARE(exit, 4);
    QCOMPARE(bar1, 5);

    QCOMPARE(m.IndexForKey("mnuFileOpen"), open);
    QCOMPARE(m.IndexForKey("mnuFileExit"), exit);
    QCOMPARE(m.IndexForKey("mnuFile"), file);
    QCOMPARE(m.IndexForKey("mnuNewBar0"), bar0); // a repeated key finds its first item
    // A failed lookup is anything below 1, which can't be mistaken for an item.
    QVERIFY(m.IndexForKey("mnuFileSave") < 1);
    // Key lookup respects case.
    QVERIFY(m.IndexForKey("mnufileopen") < 1);
    QVERIFY(m.IndexForKey("") < 1);

    QCOMPARE(m.ItemKey(open), QStringLiteral("mnuFileOpen"));
    QCOMPARE(m.ItemData(open), 42);
    QCOMPARE(m.ItemData(exit), -8001);
    // The caption comes back raw, with its ampersand and its tab, not as the menu draws it.
    QCOMPARE(m.Caption(open), QStringLiteral("&Open\tCtrl+O"));
    QCOMPARE(m.IconIndex(open), 0);
    QCOMPARE(m.ParentIndex(open), file);
    QCOMPARE(m.ParentIndex(file), 0);
    // SubItems lists direct children only, in the order they were added: the top level holds file
    // alone although five items exist.
    QCOMPARE(m.SubItems(0), QList<int>({file}));
    QCOMPARE(m.SubItems(file), QList<int>({open, bar0, exit, bar1}));
    QVERIFY(m.Enabled(open));

    // A parent that holds no item adds nothing.
    QCOMPARE(m.AddItem("orphan", "", 0, 99), 0);
    // A negative parent is refused like an unknown one and is not taken for the top level. The
    // returned 0 says that no item was made.
    QCOMPARE(m.AddItem("orphan", "", 0, -1), 0);
    QCOMPARE(m.SubItems(0).size(), 1);
}

void TestPopupMenu::removedIndexIsNeverReused()
{
    PopupMenu m;
    const int window = m.AddItem("&Window", "", 0, 0, -1, false, true, "mnuWindow");
    const int placeholder = m.AddItem("<WindowMenu>", "", 0, window, -1, false, true, "mnuWin(0)");
    const int skins = m.AddItem("&Skins...", "", -8000, window, -1, false, true, "mnuSkin");
    const int skin1 = m.AddItem("testskin", "", 0, skins, -1, false, true, "mnuSkin1");
    const int help = m.AddItem("&Help", "", 0, 0, -1, false, true, "mnuHelp");

    // Clearing reaches all descendants, not just direct children: skin1 sits two levels down and
    // goes too, while window itself stays.
    QVERIFY(m.ClearSubItems(window));
    QVERIFY(m.Exists(window));
    QVERIFY(m.SubItems(window).isEmpty());
    // Callers may still hold indexes of removed items. Getters must answer such an index with an
    // empty or zero value, and setters must refuse it by returning false.
    for (const int gone : {placeholder, skins, skin1}) {
        QVERIFY(!m.Exists(gone));
        QCOMPARE(m.ItemKey(gone), QString());
        QCOMPARE(m.Caption(gone), QString());
        QCOMPARE(m.ItemData(gone), 0);
        QVERIFY(!m.setChecked(gone, true));
        QVERIFY(!m.Checked(gone));
        QVERIFY(!m.setRadioCheck(gone, true));
        QVERIFY(!m.setEnabled(gone, false));
        QVERIFY(!m.ClearSubItems(gone));
        QCOMPARE(m.AddItem("child of a removed item", "", 0, gone), 0);
        QCOMPARE(m.menuFor(gone), nullptr);
    }
    QVERIFY(m.IndexForKey("mnuSkin1") < 1);

    // The rebuilt items take new indexes; a reused key finds the new item.
    const int tile = m.AddItem("&Tile", "", -8001, window, 25, false, true, "mnuWin(0)");
    // The indexes given out so far are 1 to 5, with help the last. Although 2, 3 and 4 are free
    // again, tile must get a number above 5.
    QVERIFY(tile > help);
    // A lookup finds the first item with a key, so this holds only because the placeholder with
    // the same key has left the table.
    QCOMPARE(m.IndexForKey("mnuWin(0)"), tile);
    QCOMPARE(m.ItemData(tile), -8001);

    // Clearing the top level removes everything; still no index comes back.
    QVERIFY(m.ClearSubItems(0));
    QVERIFY(!m.Exists(window));
    QVERIFY(!m.Exists(tile));
    QVERIFY(m.SubItems(0).isEmpty());
    // The counter has to outlive even an emptied table, or an old index kept by a caller would
    // name a new, unrelated item.
    QVERIFY(m.AddItem("again") > tile);
}

void TestPopupMenu::itemsShowAsBuilt()
{
    PopupMenu m;
    // Two images make 0 and 1 the valid icon indexes. Below, 1 must give an icon, while -1 and 7
    // must give none and leave the item otherwise intact.
    m.setMenuImageList({solidIcon(Qt::red), solidIcon(Qt::blue)});
    const int newItem = m.AddItem("&New\tCtrl+N", "", 0, 0, 1, false, true, "mnuFileNew");
    const int sep = m.AddItem("-", "", 0, 0, -1, false, true, "mnuFileBar0");
    const int noIcon = m.AddItem("Propert&ies", "", 0, 0, -1, false, true, "mnuFileProperties");
    const int badIcon = m.AddItem("Icon out of range", "", 0, 0, 7, false, true, "mnuX");
    const int off = m.AddItem("Disabled", "", 0, 0, -1, false, false, "mnuOff");
    const int ticked = m.AddItem("Ticked", "", 0, 0, -1, true, true, "mnuTicked");

    QMenu* menu = m.menuFor(0);
    QVERIFY(menu);
    QVERIFY(showPopup(m, 10, 10));

    const QList<QAction*> actions = menu->actions();
    // The separator is an action as well, so six items give six actions.
    QCOMPARE(actions.size(), 6);
    for (QAction* action : actions) {
        // Text after the tab is only drawn in the menu. A shortcut set on the action would make
        // the action answer the key by itself.
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
        QVERIFY(action->shortcuts().isEmpty());
    }
    QAction* a = m.actionFor(newItem);
    QCOMPARE(a->text(), QStringLiteral("&New\tCtrl+N"));
    QVERIFY(!a->icon().isNull());
    // An item without a mark must not be checkable, or Qt would toggle it whenever it is chosen.
    QVERIFY(!a->isCheckable());
    QVERIFY(m.actionFor(sep)->isSeparator());
    QVERIFY(m.actionFor(noIcon)->icon().isNull());
    QVERIFY(m.actionFor(badIcon)->icon().isNull());
    QVERIFY(!m.actionFor(off)->isEnabled());
    QVERIFY(m.actionFor(ticked)->isChecked());

    // A change made while the menu is open shows at once.
    QVERIFY(m.setEnabled(off, true));
    QVERIFY(m.actionFor(off)->isEnabled());
    QVERIFY(m.Enabled(off));
    // An open popup holds mouse and keyboard input, so it is closed before the test ends.
    menu->hide();
}

void TestPopupMenu::showAtScreenPosition()
{
    PopupMenu m;
    m.AddItem("One", "", 0, 0, -1, false, true, "mnuOne");
    m.AddItem("Two", "", 0, 0, -1, false, true, "mnuTwo");
    QMenu* menu = m.menuFor(0);
    // The point must leave room for the menu, because QMenu moves a popup that would run off the
    // screen and the exact comparison below would then fail.
    m.ShowPopupMenu(120, 80, 0, -1);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), QPoint(120, 80));
    menu->hide();
}

void TestPopupMenu::clickArrivesOnceAfterClose_data()
{
    // Each row is one way to choose the same item, and the checks after it are shared.
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("keyboard") << "keyboard";
    QTest::newRow("trigger while open") << "trigger";
}

void TestPopupMenu::clickArrivesOnceAfterClose()
{
    QFETCH(QString, how);
    PopupMenu m;
    m.AddItem("&Refresh Tab", "", 0, 0, -1, false, true, "mnuTabRefresh");
    // The second item is the one chosen, so reporting the first entry by mistake would be noticed.
    const int close = m.AddItem("&Close Tab", "", 7, 0, -1, false, true, "mnuTabClose");
    QMenu* menu = m.menuFor(0);
    ClickLog log;
    log.attach(m, {menu});

    QVERIFY(showPopup(m, 50, 50));
    QAction* action = m.actionFor(close);
    QVERIFY(action);
    if (how == "mouse") {
        // actionGeometry is in the menu's own coordinates, which is what mouseClick expects for
        // that widget.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    } else if (how == "keyboard") {
        // Return acts on the current action, so the item is made current first.
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    } else {
        // Triggering an action does not close a QMenu by itself, so in this row PopupMenu has to
        // see to the closing.
        action->trigger();
    }
    // Checked without waiting: the menu must be gone when the call returns, while Click may still
    // be on its way.
    QVERIFY(!menu->isVisible());
    QTRY_COMPARE(log.items.size(), 1);
    QCOMPARE(log.items.first(), close);
    QVERIFY(!log.menuWasOpen);
    // Gives a second, queued Click the chance to arrive. Without this turn a double report could
    // slip past the count.
    QCoreApplication::processEvents();
    QCOMPARE(log.items.size(), 1);
}

void TestPopupMenu::clickInSubmenu()
{
    PopupMenu m;
    const int nav = m.AddItem("&Navigate", "", 0, 0, -1, false, true, "mnuNavigate1");
    const int autoRefresh = m.AddItem("Auto-Refresh", "", 0, nav, 27, false, true, "mnuTabAutoRefresh");
    m.AddItem("Every minute", "", 0, autoRefresh, -1, false, true, "mnuTabAutoRefresh1");
    const int five = m.AddItem("Every 5 minutes", "", 0, autoRefresh, -1, false, true, "mnuTabAutoRefresh5");

    QMenu* root = m.menuFor(0);
    QVERIFY(showPopup(m, 20, 20));
    QMenu* navMenu = m.actionFor(nav)->menu();
    // The action in the parent menu and menuFor must lead to the same QMenu, or the tests would
    // watch a menu that is never shown.
    QCOMPARE(navMenu, m.menuFor(nav));
    QVERIFY(openSubmenu(m, nav));
    QMenu* refreshMenu = m.menuFor(autoRefresh);
    QVERIFY(openSubmenu(m, autoRefresh));

    ClickLog log;
    // All three levels are watched, so a single one still on screen when Click arrives fails the
    // test.
    log.attach(m, {root, navMenu, refreshMenu});
    QAction* action = m.actionFor(five);
    QTest::mouseClick(refreshMenu, Qt::LeftButton, {}, refreshMenu->actionGeometry(action).center());
    // QMenu passes its triggered signal up through the parent menus, so a careless handler could
    // report one choice per level. The whole list is compared to rule that out.
    QTRY_COMPARE(log.items, QList<int>({five}));
    QVERIFY(!log.menuWasOpen);
    QVERIFY(!root->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(log.items.size(), 1);
}

void TestPopupMenu::noClickForParentsDisabledOrRemoved()
{
    PopupMenu m;
    const int parent = m.AddItem("Toolbars", "", 0, 0, -1, false, true, "mnuToolbars");
    m.AddItem("Align &Top", "", 0, parent, -1, false, true, "mnuAlignTop");
    const int off = m.AddItem("Print", "", 0, 0, -1, false, true, "mnuFilePrint");
    const int doomed = m.AddItem("Soon gone", "", 0, 0, -1, false, true, "mnuGone");
    ClickLog log;
    log.attach(m, {});

    QMenu* menu = m.menuFor(0);
    QVERIFY(showPopup(m));
    QVERIFY(m.setEnabled(off, false));

    m.actionFor(parent)->trigger();
    m.actionFor(off)->trigger();
    // Fetched before the clearing, since the item can't be looked up afterwards. The action itself
    // has to survive ClearSubItems while the menu is open, because it is triggered next.
    QAction* doomedAction = m.actionFor(doomed);
    QVERIFY(m.ClearSubItems(0));
    doomedAction->trigger(); // still on screen, but its item is gone
    // Two turns, so that a Click posted during the first would still be delivered in the second.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(log.items.isEmpty());
    menu->hide();
}

void TestPopupMenu::marksSetByCodeSurviveClick_data()
{
    // The check mark and the radio mark are independent flags, so all four combinations are run.
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("radio");
    QTest::newRow("checked") << true << false;
    QTest::newRow("unchecked") << false << false;
    QTest::newRow("radio") << false << true;
    QTest::newRow("checked and radio") << true << true;
}

void TestPopupMenu::marksSetByCodeSurviveClick()
{
    QFETCH(bool, checked);
    QFETCH(bool, radio);
    PopupMenu m;
    const int item = m.AddItem("&Navigator", "", 0, 0, -1, false, true, "mnuViewNavigator");
    m.AddItem("Status &Bar", "", 0, 0, -1, true, true, "mnuViewStatusBar");
    QVERIFY(m.setChecked(item, checked));
    QVERIFY(m.setRadioCheck(item, radio));

    // Starting from the opposite of the expected value makes the later wait meaningful: with
    // checked true this begins as false and turns true only when the Click handler has run.
    bool checkedAtClick = !checked;
    bool radioAtClick = !radio;
    connect(&m, &PopupMenu::Click, this, [&](int) {
        checkedAtClick = m.Checked(item);
        radioAtClick = m.RadioCheck(item);
    });

    // The second round would catch a mark that the first click had flipped without it showing at
    // once.
    for (int round = 0; round < 2; ++round) {
        QMenu* menu = m.menuFor(0);
        QVERIFY(showPopup(m, 30, 30));
        QAction* action = m.actionFor(item);
        // The action has one checked state for both marks. In the radio row Checked is false and
        // RadioCheck true, and the action must show as checked.
        QCOMPARE(action->isChecked(), checked || radio);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // Qt toggles a checkable action on its own; the shown mark must not follow it.
        QCOMPARE(action->isChecked(), checked || radio);
        QTRY_COMPARE(checkedAtClick, checked);
        QCOMPARE(radioAtClick, radio);
        QCOMPARE(m.Checked(item), checked);
        QCOMPARE(m.RadioCheck(item), radio);
        // Back to the opposite values, or the next round would pass without its Click.
        checkedAtClick = !checked;
        radioAtClick = !radio;
    }
}

void TestPopupMenu::radioMarks()
{
    PopupMenu m;
    const int align = m.AddItem("Text Align", "", 0, 0, -1, false, true, "mnuTBTextAlign");
    const int right = m.AddItem("Right", "", 0, align, -1, false, true, "mnuTBTextAlignRight");
    const int bottom = m.AddItem("Bottom", "", 0, align, -1, false, true, "mnuTBTextAlignBottom");
    const int other = m.AddItem("Other", "", 0, align, -1, true, true, "mnuOther");
    const int elsewhere = m.AddItem("Elsewhere", "", 0, 0, -1, false, true, "mnuElsewhere");

    // RadioCheck sets one item's mark and leaves its siblings alone.
    QVERIFY(m.setRadioCheck(right, true));
    QVERIFY(m.setRadioCheck(bottom, true));
    QVERIFY(m.RadioCheck(right));
    QVERIFY(m.RadioCheck(bottom));
    QVERIFY(m.setRadioCheck(elsewhere, true));
    QVERIFY(m.setRadioCheck(right, false));
    QVERIFY(!m.RadioCheck(right));
    QVERIFY(m.RadioCheck(bottom));

    // RadioCheckGroup moves the mark within its submenu only.
    QVERIFY(m.setRadioCheck(other, true));
    // Before this call bottom, other and elsewhere carry the radio mark. Afterwards right and
    // elsewhere do: the siblings lose theirs, and the item on another level is untouched.
    QVERIFY(m.setRadioCheckGroup(right));
    QVERIFY(m.RadioCheck(right));
    QVERIFY(!m.RadioCheck(bottom));
    QVERIFY(!m.RadioCheck(other));
    QVERIFY(m.Checked(other)); // the check mark is a mark of its own
    QVERIFY(m.RadioCheck(elsewhere));

    // Shown: radio marks as exclusive one-item groups, check marks without a group.
    QMenu* root = m.menuFor(0);
    QVERIFY(showPopup(m));
    QVERIFY(openSubmenu(m, align));
    QAction* r = m.actionFor(right);
    QVERIFY(r->isChecked());
    QVERIFY(r->actionGroup());
    // An exclusive group makes Qt draw a radio mark, but it also unchecks the other members. With
    // one action per group nothing else can be unchecked, so two marked siblings remain possible.
    QCOMPARE(r->actionGroup()->actions().size(), 1);
    QVERIFY(!m.actionFor(bottom)->isChecked());
    QVERIFY(m.actionFor(other)->isChecked());
    // Its radio mark went with the group call, so only its check mark is left to show.
    QVERIFY(!m.actionFor(other)->actionGroup());

    // Marked while shown: the open menu follows, and nobody else's mark moves.
    QVERIFY(m.setRadioCheck(bottom, true));
    QVERIFY(m.actionFor(bottom)->isChecked());
    QVERIFY(m.actionFor(right)->isChecked());
    QVERIFY(m.RadioCheck(right));
    root->hide();
}

void TestPopupMenu::initPopupMenuBeforeSubmenuFills()
{
    PopupMenu m;
    const int window = m.AddItem("&Window", "", 0, 0, -1, false, true, "mnuWindow");
    m.AddItem("<WindowMenu>", "", 0, window, -1, false, true, "mnuWin(0)");
    m.AddItem("&Help", "", 0, 0, -1, false, true, "mnuHelp");

    QList<int> inits;
    QList<int> shownAtInit;
    // Taken before the first opening, since the same QMenu has to serve every refill.
    QMenu* windowMenu = m.menuFor(window);
    connect(&m, &PopupMenu::InitPopupMenu, this, [&](int parent) {
        inits.append(parent);
        QMenu* menu = m.menuFor(parent);
        // Counts what the menu holds as the handler starts, before anything is rebuilt.
        shownAtInit.append(menu->actions().size());
        // Items are told apart by key because the skins item gets a new index with each refill.
        if (m.ItemKey(parent) == "mnuWindow") {
            m.ClearSubItems(parent);
            const int skins = m.AddItem("&Skins...", "", -8000, parent, -1, false, true, "mnuSkin");
            // A child is needed to make skins a parent with a submenu at all. It is replaced when
            // that submenu opens.
            m.AddItem("testskin", "", 0, skins, -1, false, true, "mnuSkin1");
            m.AddItem("-", "", -1, parent, -1, false, true, "mnuWinBar0");
            m.AddItem("&Tile", "", -8001, parent, 25, false, true, "mnuWin(0)");
        } else if (m.ItemKey(parent) == "mnuSkin") {
            m.ClearSubItems(parent);
            const int none = m.AddItem("none", "", 0, parent, -1, false, true, "skin1");
            m.AddItem("silverXP", "", 0, parent, -1, false, true, "skin2");
            m.setRadioCheck(none, true);
        }
    });

    QMenu* root = m.menuFor(0);
    QVERIFY(showPopup(m));
    QVERIFY(inits.isEmpty()); // the popup's own top level is no submenu

    QVERIFY(openSubmenu(m, window));
    // Opening window reports window alone. Skins exists by now but reports only when its own
    // submenu opens.
    QCOMPARE(inits, QList<int>({window}));
    QCOMPARE(shownAtInit, QList<int>({0})); // not filled before the handler ran
    QStringList captions;
    for (QAction* action : windowMenu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions, QStringList({"&Skins...", "-", "&Tile"}));

    // The handler has just created this item, so its index has to be looked up.
    const int skins = m.IndexForKey("mnuSkin");
    QMenu* skinsMenu = m.actionFor(skins)->menu();
    QVERIFY(skinsMenu);
    QVERIFY(openSubmenu(m, skins));
    QCOMPARE(inits, QList<int>({window, skins}));
    QCOMPARE(skinsMenu->actions().size(), 2);
    QCOMPARE(skinsMenu->actions().first()->text(), QStringLiteral("none"));
    QVERIFY(skinsMenu->actions().first()->isChecked());

    // Opening again runs the handler again and shows the rebuilt items only.
    root->hide();
    QTRY_VERIFY(!windowMenu->isVisible());
    inits.clear();
    shownAtInit.clear();
    QVERIFY(showPopup(m));
    QVERIFY(openSubmenu(m, window));
    QCOMPARE(inits, QList<int>({window}));
    // Closing does not empty the submenu: the three actions of the last filling are still there
    // when the handler starts. The count afterwards is 3 and not 6 because the handler clears
    // first.
    QCOMPARE(shownAtInit, QList<int>({3}));
    QCOMPARE(windowMenu->actions().size(), 3);
    QCOMPARE(m.SubItems(window).size(), 3);
    root->hide();
}

void TestPopupMenu::clickHandlerMayRebuild()
{
    PopupMenu m;
    const int parent = m.AddItem("Parent", "", 0, 0, -1, false, true, "mnuParent");
    const int child = m.AddItem("Child", "", 0, parent, -1, false, true, "mnuChild");
    int clicks = 0;
    connect(&m, &PopupMenu::Click, this, [&](int) {
        ++clicks;
        // Removes the clicked item and its parent while Click is still being delivered, so
        // whatever emits the signal can't rely on either of them afterwards.
        m.ClearSubItems(0);
        m.AddItem("Fresh", "", 0, 0, -1, false, true, "mnuFresh");
    });
    QMenu* root = m.menuFor(0);
    QVERIFY(showPopup(m));
    QMenu* sub = m.menuFor(parent);
    QVERIFY(openSubmenu(m, parent));
    QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(m.actionFor(child)).center());
    QTRY_COMPARE(clicks, 1);
    QVERIFY(!m.Exists(child));

    QVERIFY(showPopup(m));
    // The root menu object stays the same through the rebuild and shows only the new item.
    QCOMPARE(root->actions().size(), 1);
    QCOMPARE(root->actions().first()->text(), QStringLiteral("Fresh"));
    root->hide();
}

void TestPopupMenu::menuBar()
{
    QWidget frame;
    auto* layout = new QVBoxLayout(&frame);
    auto* bar = new QMenuBar(&frame);
    layout->addWidget(bar);
    frame.resize(400, 200);

    PopupMenu m;
    m.setHWndOwner(&frame);
    const int file = m.AddItem("&File", "", 0, 0, -1, false, true, "mnuFile");
    const int open = m.AddItem("&Open\tCtrl+O", "", 0, file, 0, false, true, "mnuFileOpen");
    const int view = m.AddItem("&View", "", 0, 0, -1, false, true, "mnuView");
    m.AddItem("Status &Bar", "", 0, view, -1, true, true, "mnuViewStatusBar");
    m.AttachMenuBar(bar);
    const int leaf = m.AddItem("&Go", "", 0, 0, -1, false, true, "mnuGo"); // after attaching

    // A native bar, as on macOS, is drawn by the system and has no widget area for the mouse
    // clicks below.
    QVERIFY(!bar->isNativeMenuBar());
    QStringList captions;
    for (QAction* action : bar->actions())
        captions << action->text();
    QCOMPARE(captions, QStringList({"&File", "&View", "&Go"}));
    QCOMPARE(m.actionFor(file)->menu(), m.menuFor(file));
    // An item without children gets a plain action, so the bar doesn't open an empty menu for it.
    QCOMPARE(m.actionFor(leaf)->menu(), nullptr);
    for (QAction* action : bar->actions())
        QVERIFY(action->shortcut().isEmpty());

    QList<int> inits;
    connect(&m, &PopupMenu::InitPopupMenu, this, [&](int parent) { inits.append(parent); });
    ClickLog log;
    QMenu* fileMenu = m.menuFor(file);
    log.attach(m, {fileMenu, m.menuFor(view)});

    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(m.actionFor(file)).center());
    QTRY_VERIFY(fileMenu->isVisible());
    // On a bar a top-level item opens a submenu, so it reports InitPopupMenu, unlike the root of a
    // popup. View was not opened and must not appear.
    QCOMPARE(inits, QList<int>({file}));
    // value returns null for an empty list where first would assert, so the next check can report
    // the failure.
    QAction* openAction = fileMenu->actions().value(0);
    QVERIFY(openAction);
    QCOMPARE(openAction->text(), QStringLiteral("&Open\tCtrl+O"));
    QTest::mouseClick(fileMenu, Qt::LeftButton, {}, fileMenu->actionGeometry(openAction).center());
    QTRY_COMPARE(log.items, QList<int>({open}));
    QVERIFY(!log.menuWasOpen);

    // A top-level item without children is chosen from the bar itself.
    log.items.clear();
    m.actionFor(leaf)->trigger();
    QTRY_COMPARE(log.items, QList<int>({leaf}));

    // Later changes of the top level reach the bar.
    QVERIFY(m.setEnabled(view, false));
    QVERIFY(!m.actionFor(view)->isEnabled());
    m.AddItem("&Forward", "", 0, leaf, -1, false, true, "mnuNavigateForward");
    // The first child turns a plain bar action into one with a submenu, even after the bar was
    // attached.
    QCOMPARE(m.actionFor(leaf)->menu(), m.menuFor(leaf));
    QVERIFY(m.ClearSubItems(0));
    QVERIFY(bar->actions().isEmpty());
}

void TestPopupMenu::menuBarKeepsSubmenuWhileRefilled()
{
    QWidget frame;
    auto* bar = new QMenuBar(&frame);
    frame.resize(300, 100);
    PopupMenu m;
    m.setHWndOwner(&frame);
    const int window = m.AddItem("&Window", "", 0, 0, -1, false, true, "mnuWindow");
    m.AddItem("<WindowMenu>", "", 0, window, -1, false, true, "mnuWin(0)");
    m.AttachMenuBar(bar);
    QAction* barAction = m.actionFor(window);
    QMenu* windowMenu = m.menuFor(window);
    connect(&m, &PopupMenu::InitPopupMenu, this, [&](int parent) {
        // Emptying the item takes its submenu nowhere while the bar shows it.
        m.ClearSubItems(parent);
        // The bar is in the middle of opening this menu. If clearing took it off the action, the
        // new items would end up in a menu nobody sees. On failure QCOMPARE leaves the lambda
        // here, and the size check below fails too.
        QCOMPARE(barAction->menu(), windowMenu);
        m.AddItem("&Tile", "", -8001, parent, -1, false, true, "mnuWin(0)");
        m.AddItem("&Cascade", "", -8002, parent, -1, false, true, "mnuWin(1)");
    });
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    bar->setActiveAction(barAction);
    QTRY_VERIFY(windowMenu->isVisible());
    QCOMPARE(barAction->menu(), windowMenu);
    QCOMPARE(windowMenu->actions().size(), 2);
    windowMenu->hide();
}

void TestPopupMenu::ownerAndBackground()
{
    // Declared before the menu and so destroyed after it, which keeps the parent of the QMenus
    // alive while PopupMenu is torn down.
    QWidget owner;
    PopupMenu m;
    m.setStyleFlag(true);
    QVERIFY(m.StyleFlag());
    QMenu* early = m.menuFor(0);
    m.setHWndOwner(&owner);
    QCOMPARE(m.hWndOwner(), &owner);
    // A menu handed out before the owner was known has to be moved to it, and menus made later
    // take it from the start.
    QCOMPARE(early->parentWidget(), &owner);
    const int parent = m.AddItem("P", "", 0, 0, -1, false, true, "mnuP");
    m.AddItem("C", "", 0, parent, -1, false, true, "mnuC");
    QCOMPARE(m.menuFor(parent)->parentWidget(), &owner);

    QPixmap picture(8, 8);
    picture.fill(Qt::darkGray);
    m.setBackgroundPicture(picture);
    QVERIFY(!m.BackgroundPicture().isNull());
    // The picture reaches menus that already exist, through their style sheets, and clearing it
    // must leave those sheets empty again.
    QVERIFY(early->styleSheet().contains("background-image"));
    QVERIFY(m.menuFor(parent)->styleSheet().contains("background-image"));
    m.ClearBackground();
    QVERIFY(m.BackgroundPicture().isNull());
    QVERIFY(early->styleSheet().isEmpty());
    QVERIFY(m.menuFor(parent)->styleSheet().isEmpty());
}

TESVARAN_TEST_MAIN(TestPopupMenu)
#include "tst_popupmenu.moc"

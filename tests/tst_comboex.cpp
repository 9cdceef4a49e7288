/*
 * Drives a combo box built on QComboBox with simulated keys, clicks and calls, then checks its
 * text, its selected index and the signals it raised. Tests that need focus build a ComboWindow,
 * make its window active and then focus the combo, in that order, because focus settles only in an
 * active window. Tests of the list alone use a bare, unshown ComboEx. Signals are counted through
 * QSignalSpy, or kept by name in an EventLog where their order matters. The log of a ComboWindow
 * runs from before the window is shown, so a test that wants later events alone clears it first.
 */
#include "support/testmain.h"

#include "platform/widgets/comboex.h"
#include "platform/widgets/imagelist.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The events of a combo, in the order raised.
struct EventLog {
    // Names only, without the signals' arguments, so a comparison checks which signals came and in
    // what order.
    QStringList events;
    QList<QMetaObject::Connection> connections;
    // The slots made by attach hold this log's address. A combo that outlives the log, as in
    // listChangesKeepText where the combo is declared first, would otherwise write into a
    // destroyed list.
    ~EventLog()
    {
        for (const QMetaObject::Connection& c : connections)
            QObject::disconnect(c);
    }
    void attach(ComboEx* c)
    {
        // A lambda that makes lambdas: log("Click") returns the slot that appends "Click". The
        // slot keeps the pointer and not a copy of the characters, so names must be string
        // literals or live as long as the connection.
        auto log = [this](const char* name) { return [this, name] { events << name; }; };
        connections << QObject::connect(c, &ComboEx::Change, c, log("Change"))
                    << QObject::connect(c, &ComboEx::Click, c, log("Click"))
                    << QObject::connect(c, &ComboEx::ListOpen, c, log("ListOpen"))
                    << QObject::connect(c, &ComboEx::ListClosed, c, log("ListClosed"))
                    << QObject::connect(c, &ComboEx::GotFocus, c, log("GotFocus"))
                    << QObject::connect(c, &ComboEx::LostFocus, c, log("LostFocus"));
    }
};

// A shown window with the combo, whose events it logs from the start, and a
// line edit to take the focus.
struct ComboWindow {
    // Must stay above the window: members are destroyed in reverse order of declaration.
    EventLog log; // outlives the window: closing it may still raise events
    QWidget window;
    // The combo and the line edit are children of the window, which deletes them; nothing here may
    // delete them again.
    ComboEx* combo = nullptr;
    QLineEdit* other = nullptr;

    // The combo is created before the line edit, which also sets the tab order: Backtab from the
    // line edit reaches the combo, as focusSelectsTheText needs. The log is attached before
    // show(), so no focus event of the showing is missed.
    explicit ComboWindow(ComboEx::Style style = ComboEx::Style::DropDownCombo)
    {
        auto* layout = new QVBoxLayout(&window);
        combo = new ComboEx(&window, style);
        other = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        log.attach(combo);
        window.resize(400, 100);
        window.show();
    }
    // False when the window has not become active within QTest's default wait; callers stop there,
    // since later focus checks would fail for the wrong reason.
    bool active()
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // The entries get the indexes 0 to 2, so 3 is the first index out of range.
    void addEntries() const
    {
        for (const char* item : {"zero", "one", "two"})
            combo->AddItem(item);
    }
    // The mouse reason leaves the combo's text unselected, so keys typed afterwards add to the
    // text instead of replacing it. The wait is needed because focus may arrive only once events
    // are processed.
    bool focusCombo()
    {
        combo->setFocus(Qt::MouseFocusReason);
        return QTest::qWaitFor([&] { return combo->hasFocus(); });
    }
};

// The strip is 80 by 16 pixels, room for five square images numbered 0 to 4; imagesOfEntries uses
// numbers 2 and 4.
ImageList fiveIcons()
{
    QImage strip(5 * 16, 16, QImage::Format_RGB32);
    strip.fill(Qt::darkGreen);
    return ImageList::FromStrip(strip);
}

} // namespace

// Every test builds its own combo, so the tests share no state and can run alone or in any order.
class TestComboEx : public QObject
{
    Q_OBJECT

private slots:
    void enterDoesNotInsert();
    void keyDownCodes_data();
    void keyDownCodes();
    void enterStaysWithTheCombo();
    void noInlineCompletion();
    void insertAtTopOrder();
    void listChangesKeepText();
    void listIndexAndText();
    void imagesOfEntries();
    void choosingFromTheList();
    void onlyAChoiceFromTheListClicks_data();
    void onlyAChoiceFromTheListClicks();
    void focusSelectsTheText_data();
    void focusSelectsTheText();
    void emptyListDoesNotOpen();
    void popupDoesNotTakeFocus();
    void switchingApplicationsIsNoFocusChange();
    void focusMovesBetweenWidgets();
    void wheelOnlyWithFocus();
    void listOnlyStyle();
};

// An editable QComboBox by default adds the typed text to its list on Return. Here both Enter keys
// must leave the one entry alone and the typed text unselected.
void TestComboEx::enterDoesNotInsert()
{
    ComboWindow w;
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());
    w.combo->AddItem("first");
    QTest::keyClicks(w.combo, "typed.example");
    QTest::keyClick(w.combo, Qt::Key_Return);
    QTest::keyClick(w.combo, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w.combo->Count(), 1);
    QCOMPARE(w.combo->Text(), QString("typed.example"));
    QCOMPARE(w.combo->ListIndex(), -1);
}

// The shift column adds up the modifiers held: 1 for Shift, 2 for Ctrl, 4 for Alt. The keypad
// modifier counts for nothing, so both Enter keys give 13 and 0. A letter gives the code of its
// capital even without Shift: 81 for Q.
void TestComboEx::keyDownCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");

    QTest::newRow("enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 13 << 0;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 13 << 0;
    QTest::newRow("ctrl+enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << 13 << 2;
    QTest::newRow("shift+enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 13 << 1;
    QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << 27 << 0;
    QTest::newRow("letter") << int(Qt::Key_Q) << Qt::KeyboardModifiers() << 81 << 0;
    QTest::newRow("alt+digit") << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::AltModifier) << 53 << 4;
    QTest::newRow("f4") << int(Qt::Key_F4) << Qt::KeyboardModifiers() << 115 << 0;
    QTest::newRow("delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << 46 << 0;
}

void TestComboEx::keyDownCodes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);

    ComboWindow w;
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());
    QSignalSpy keys(w.combo, &ComboEx::KeyDown);
    // The text a handler sees is the text before the key.
    QString textInHandler;
    // Runs for each KeyDown and overwrites the last value, so what is compared at the end is the
    // text seen at the main key, not at a modifier before it.
    connect(w.combo, &ComboEx::KeyDown, w.combo, [&] { textInHandler = w.combo->Text(); });
    w.combo->SetText("abc");

    QTest::keyClick(w.combo, Qt::Key(key), modifiers);

    // A modifier held is a key of its own first (Shift 16, Ctrl 17, Alt 18).
    QCOMPARE(keys.count(), modifiers.testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) ? 2 : 1);
    // The main key is the last signal. For alt+digit two are raised: first 18 for Alt itself, then
    // 53 with shift 4.
    QCOMPARE(keys.last(), (QList<QVariant>{code, shift}));
    if (keys.count() == 2)
        QCOMPARE(keys.first().at(0).toInt(), shift == 1 ? 16 : shift == 2 ? 17 : 18);
    QCOMPARE(textInHandler, QString("abc"));
}

// Return that a child widget leaves unhandled travels up to the QDialog, which then clicks its
// default button. The combo has to keep the key for itself after reporting it.
void TestComboEx::enterStaysWithTheCombo()
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* combo = new ComboEx(&dialog);
    auto* button = new QPushButton("Search", &dialog);
    button->setDefault(true);
    layout->addWidget(combo);
    layout->addWidget(button);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    QSignalSpy pressed(button, &QPushButton::clicked);
    QSignalSpy keys(combo, &ComboEx::KeyDown);

    QTest::keyClick(combo, Qt::Key_Return);

    QCOMPARE(keys.count(), 1);
    QCOMPARE(pressed.count(), 0); // one Enter runs one action
    QVERIFY(dialog.isVisible());
}

// The completer of an editable QComboBox would by default finish the text inline and select the
// added part. Both entries start with what is typed, so any completion would show up in the text
// or in the selection.
void TestComboEx::noInlineCompletion()
{
    ComboWindow w;
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());
    w.combo->AddItem("http://www.example.com/");
    w.combo->AddItem("http://www.example.org/");
    QTest::keyClicks(w.combo, "http://www.ex");
    QCOMPARE(w.combo->Text(), QString("http://www.ex"));
    QCOMPARE(w.combo->lineEdit()->selectedText(), QString());
    QCOMPARE(w.combo->ListIndex(), -1);
}

void TestComboEx::insertAtTopOrder()
{
    ComboEx combo;
    // InsertItem returns the index where the entry landed. Inserting at 0 each time gives newest
    // first: a, then b a, then c b a.
    QCOMPARE(combo.InsertItem(0, "a", 4), 0);
    QCOMPARE(combo.InsertItem(0, "b", 4), 0);
    QCOMPARE(combo.InsertItem(0, "c", 4), 0);
    QCOMPARE(combo.Items(), (QStringList{"c", "b", "a"}));
    // An index past the end or below zero appends: 99 on three entries lands at 3, and -1 on four
    // entries lands at 4.
    QCOMPARE(combo.InsertItem(99, "z"), 3);
    QCOMPARE(combo.InsertItem(-1, "y"), 4);
    QCOMPARE(combo.InsertItem(1, "m"), 1);
    QCOMPARE(combo.Items(), (QStringList{"c", "m", "b", "a", "z", "y"}));
    // Duplicates are the program's to keep.
    QCOMPARE(combo.InsertItem(0, "a"), 0);
    // The older "a" was at 3 and moves to 4 when the new one goes in front. Reading an index that
    // does not exist gives an empty string.
    QCOMPARE(combo.Count(), 7);
    QCOMPARE(combo.ItemText(0), QString("a"));
    QCOMPARE(combo.ItemText(4), QString("a"));
    QCOMPARE(combo.ItemText(99), QString());
}

void TestComboEx::listChangesKeepText()
{
    ComboEx combo;
    EventLog log;
    log.attach(&combo);
    // Events raised by setting the text are dropped next, so the log holds only what the list
    // changes cause.
    combo.SetText("typed");
    log.events.clear();

    // Qt would select (and show) the first entry of a list that was empty.
    combo.InsertItem(0, "first", 4);
    QCOMPARE(combo.Text(), QString("typed"));
    QCOMPARE(combo.ListIndex(), -1);
    combo.InsertItem(0, "second", 4);
    // "second" went in front, so index 1 is "first"; the list is left with "second" alone.
    QVERIFY(combo.RemoveItem(1));
    QCOMPARE(combo.Text(), QString("typed"));
    QCOMPARE(log.events, QStringList());

    // The selected entry stays selected as others come and go.
    combo.AddItem("third");
    combo.AddItem("fourth");
    // The list is now second, third, fourth, so 1 selects "third". An entry put on top moves the
    // selection to 2, and removing that entry brings it back to 1.
    QVERIFY(combo.SetListIndex(1));
    QCOMPARE(combo.Text(), QString("third"));
    combo.InsertItem(0, "top");
    QCOMPARE(combo.ListIndex(), 2);
    QVERIFY(combo.RemoveItem(0));
    QCOMPARE(combo.ListIndex(), 1);
    // When it goes, the text stays and nothing is selected.
    log.events.clear();
    QVERIFY(combo.RemoveItem(1));
    QCOMPARE(combo.Text(), QString("third"));
    QCOMPARE(combo.ListIndex(), -1);
    QVERIFY(!combo.RemoveItem(5));

    // Emptying the list follows the same rule as removing the selected entry: the text remains and
    // no signal is raised.
    combo.Clear();
    QCOMPARE(combo.Count(), 0);
    QCOMPARE(combo.Text(), QString("third"));
    QCOMPARE(log.events, QStringList());
}

void TestComboEx::listIndexAndText()
{
    ComboWindow w;
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());
    w.addEntries();
    QSignalSpy changes(w.combo, &ComboEx::Change);
    QSignalSpy clicks(w.combo, &ComboEx::Click);

    // Selecting by code puts the entry's text in the box and raises one Change, just as typing a
    // letter does further down.
    QVERIFY(w.combo->SetListIndex(2));
    QCOMPARE(w.combo->Text(), QString("two"));
    QCOMPARE(w.combo->ListIndex(), 2);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(clicks.count(), 0); // selection by code is no click

    // Typing makes the text no longer the entry's.
    QTest::keyClick(w.combo, Qt::Key_S);
    // The key adds a small s at the end of "two". The text now differs from the entry, so the
    // index falls to -1 although the entry is still in the list.
    QCOMPARE(w.combo->Text(), QString("twos"));
    QCOMPARE(w.combo->ListIndex(), -1);
    QCOMPARE(changes.count(), 2);
    // Choosing the same entry again puts its text back.
    QVERIFY(w.combo->SetListIndex(2));
    QCOMPARE(w.combo->Text(), QString("two"));
    QCOMPARE(w.combo->ListIndex(), 2);

    QVERIFY(w.combo->SetText("free text"));
    QCOMPARE(w.combo->ListIndex(), -1);
    // -1 is a valid argument and means no selection. With three entries the accepted range is -1
    // to 2; anything outside is refused with false.
    QVERIFY(w.combo->SetListIndex(-1));
    QCOMPARE(w.combo->ListIndex(), -1);
    QVERIFY(!w.combo->SetListIndex(3));
    QVERIFY(!w.combo->SetListIndex(-2));
}

void TestComboEx::imagesOfEntries()
{
    ComboEx combo;
    combo.InsertItem(0, "a", 4);
    combo.InsertItem(0, "b");
    // The image number belongs to the entry, not to the position: "a" was inserted at 0 and keeps
    // 4 after moving to 1. An entry added without an image reports -1.
    QCOMPARE(combo.ItemImage(1), 4);
    QCOMPARE(combo.ItemImage(0), -1);
    // A number may be set before there are images to draw; it is kept, and the icon stays null
    // until then.
    QVERIFY(combo.itemIcon(1).isNull());
    // Images set later show on the entries already there.
    combo.SetImageList(fiveIcons());
    QVERIFY(!combo.itemIcon(1).isNull());
    QVERIFY(combo.itemIcon(0).isNull());
    QVERIFY(combo.SetItemImage(0, 2));
    QVERIFY(!combo.itemIcon(0).isNull());
    // A bad index is refused on writing, while reading it gives -1, the same answer as for an
    // entry without an image.
    QVERIFY(!combo.SetItemImage(5, 2));
    QCOMPARE(combo.ItemImage(5), -1);
}

void TestComboEx::choosingFromTheList()
{
    ComboWindow w;
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());
    w.addEntries();
    w.combo->SetText("typed");
    w.log.events.clear();
    // Starts as true so that the check below also fails if the handler never runs.
    bool openInClick = true;
    connect(w.combo, &ComboEx::Click, w.combo, [&] { openInClick = w.combo->IsListOpen(); });

    w.combo->showPopup();
    QVERIFY(w.combo->IsListOpen());
    QAbstractItemView* view = w.combo->view();
    QTRY_VERIFY(view->isVisible());
    // Only marks the second entry in the open list; the Return sent to the list is what makes the
    // choice.
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Return);

    QTRY_VERIFY(!view->isVisible());
    // The choice is in the text, and the list closed, before the click.
    QCOMPARE(w.log.events.size(), 4);
    // The log fixes only the first and last places. Change and ListClosed may come in either order
    // between them, as long as each is there.
    QCOMPARE(w.log.events.first(), QString("ListOpen"));
    QCOMPARE(w.log.events.last(), QString("Click"));
    QVERIFY(w.log.events.contains("Change"));
    QVERIFY(w.log.events.contains("ListClosed"));
    QVERIFY(!openInClick);
    QCOMPARE(w.combo->Text(), QString("one"));
    QCOMPARE(w.combo->ListIndex(), 1);
    QCOMPARE(w.combo->Count(), 3);

    // Escape closes the list without a choice.
    w.log.events.clear();
    w.combo->showPopup();
    QTRY_VERIFY(view->isVisible());
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!view->isVisible());
    // The exact comparison also proves that neither Change nor Click was raised.
    QCOMPARE(w.log.events, (QStringList{"ListOpen", "ListClosed"}));
    QCOMPARE(w.combo->Text(), QString("one"));
}

void TestComboEx::onlyAChoiceFromTheListClicks_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Return on an entry's text") << "return";
    QTest::newRow("focus leaves on an entry's text") << "focusout";
    QTest::newRow("arrow key on the closed list") << "down";
    QTest::newRow("arrow keys and Return in the open list") << "list";
}

// QComboBox reports Return and a focus change over an entry's text as
// `activated`; only the list's own choice is a Click.
void TestComboEx::onlyAChoiceFromTheListClicks()
{
    QFETCH(QString, how);
    ComboWindow w;
    QVERIFY(w.active());
    w.addEntries();
    QVERIFY(w.focusCombo());
    QSignalSpy clicks(w.combo, &ComboEx::Click);
    QSignalSpy keys(w.combo, &ComboEx::KeyDown);
    // Keys are sent to the widget that Qt says has the focus, the way real typing arrives, rather
    // than straight to the combo.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    // The typed text equals the entry at index 1, which is the case where QComboBox would report
    // an activation on Return.
    if (how == "return") {
        QTest::keyClicks(focus, "one");
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(keys.last().at(0).toInt(), 13);
        QCOMPARE(w.combo->Text(), QString("one"));
    } else if (how == "focusout") {
        // Here the matching text is left by clicking the other field, with no Return at all.
        QTest::keyClicks(focus, "two");
        QTest::mouseClick(w.other, Qt::LeftButton);
        QTRY_VERIFY(w.other->hasFocus());
    } else if (how == "down") {
        // Down on the closed list steps from entry 0 to entry 1 and changes the text, yet must not
        // count as a choice.
        QVERIFY(w.combo->SetListIndex(0));
        QTest::keyClick(focus, Qt::Key_Down);
        QCOMPARE(w.combo->Text(), QString("one"));
    } else {
        QTest::keyClick(focus, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(w.combo->view()->isVisible());
        QTest::keyClick(w.combo->view(), Qt::Key_Down);
        QTest::keyClick(w.combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!w.combo->view()->isVisible());
        // The one row where a click is due. It returns here because the check at the end expects
        // none.
        QCOMPARE(clicks.count(), 1);
        return;
    }
    // Lets queued events run first, so a click that came late would still be counted.
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 0);
}

void TestComboEx::focusSelectsTheText_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("selected");
    QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason) << true;
    QTest::newRow("by code") << int(Qt::OtherFocusReason) << true;
    QTest::newRow("tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("mouse") << int(Qt::MouseFocusReason) << false;
}

// Focus that comes by keyboard or by the program selects the whole text, so
// typing replaces it.
void TestComboEx::focusSelectsTheText()
{
    QFETCH(int, reason);
    QFETCH(bool, selected);
    ComboWindow w;
    QVERIFY(w.active());
    w.combo->SetText("http://old.example/page");
    w.other->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w.other->hasFocus());
    // The tab row sends a real Backtab key from the line edit, so Qt itself picks the focus
    // reason. The other rows pass their reason to setFocus directly.
    if (reason == Qt::TabFocusReason)
        QTest::keyClick(w.other, Qt::Key_Backtab);
    else
        w.combo->setFocus(Qt::FocusReason(reason));
    QTRY_VERIFY(w.combo->hasFocus());
    QCOMPARE(w.combo->lineEdit()->hasSelectedText(), selected);
    QTest::keyClicks(QApplication::focusWidget(), "new");
    // With the text selected, "new" replaces it all. After mouse focus nothing is selected and the
    // cursor is at the end, so "page" becomes "pagenew".
    QCOMPARE(w.combo->Text(), selected ? QString("new") : QString("http://old.example/pagenew"));
}

void TestComboEx::emptyListDoesNotOpen()
{
    ComboWindow w;
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());
    w.log.events.clear();
    w.combo->showPopup();
    QVERIFY(!w.combo->IsListOpen());
    // Closing a list that never opened must not raise ListClosed, or handlers would see a close
    // without its open.
    w.combo->hidePopup();
    QCOMPARE(w.log.events, QStringList());
}

void TestComboEx::popupDoesNotTakeFocus()
{
    ComboWindow w;
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());
    w.combo->AddItem("a");
    w.combo->AddItem("b");
    QCOMPARE(w.log.events, QStringList{"GotFocus"});

    w.combo->showPopup();
    QTRY_VERIFY(w.combo->view()->isVisible());
    QVERIFY(!w.combo->hasFocus()); // Qt did move the focus away
    w.combo->hidePopup();
    // The focus really comes back to the combo here, but its trip to the list and back must not
    // show up as LostFocus and a second GotFocus.
    QTRY_VERIFY(w.combo->hasFocus());
    QCOMPARE(w.log.events, (QStringList{"GotFocus", "ListOpen", "ListClosed"}));
}

void TestComboEx::switchingApplicationsIsNoFocusChange()
{
    ComboWindow w;
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());

    // Another application becomes active: no window of ours is; then ours again.
    QApplication::setActiveWindow(nullptr);
    // The combo does lose Qt's focus at this point; only the signal is held back, which the single
    // GotFocus below confirms.
    QTRY_VERIFY(!w.combo->hasFocus());
    QApplication::setActiveWindow(&w.window);
    QTRY_VERIFY(w.combo->hasFocus());
    QCOMPARE(w.log.events, QStringList{"GotFocus"});

    // A later real move still counts.
    w.other->setFocus(Qt::TabFocusReason);
    // Checks that holding back the earlier change did not leave the combo ignoring the next one.
    QTRY_VERIFY(w.other->hasFocus());
    QCOMPARE(w.log.events, (QStringList{"GotFocus", "LostFocus"}));
}

void TestComboEx::focusMovesBetweenWidgets()
{
    ComboWindow w;
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());
    QTest::mouseClick(w.other, Qt::LeftButton);
    QTRY_VERIFY(w.other->hasFocus());
    QCOMPARE(w.log.events, (QStringList{"GotFocus", "LostFocus"}));
    QVERIFY(w.focusCombo());
    QCOMPARE(w.log.events, (QStringList{"GotFocus", "LostFocus", "GotFocus"}));

    // Another window of ours is another widget of ours.
    QWidget second;
    auto* edit = new QLineEdit(&second);
    second.show();
    second.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&second));
    // The first window's combo must report the loss even though the focus went to another window,
    // because that window belongs to the same program.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(w.log.events, (QStringList{"GotFocus", "LostFocus", "GotFocus", "LostFocus"}));

    // Hidden while it has the focus: it has lost it.
    QVERIFY(w.active());
    QVERIFY(w.focusCombo());
    w.log.events.clear();
    w.combo->hide();
    // Compared without waiting, so the signal has to be raised before hide() returns.
    QCOMPARE(w.log.events, QStringList{"LostFocus"});
}

void TestComboEx::wheelOnlyWithFocus()
{
    ComboWindow w;
    QVERIFY(w.active());
    w.addEntries();
    QVERIFY(w.combo->SetListIndex(0));
    QSignalSpy clicks(w.combo, &ComboEx::Click);
    auto wheel = [&] {
        const QPoint at = w.combo->rect().center();
        // A delta of -120 is one notch of an ordinary wheel, turned down, which should move the
        // selection by one entry. The event is sent straight to the combo, so the real mouse
        // position plays no part.
        QWheelEvent event(at, w.combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.combo, &event);
    };
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    // Without focus the notch must be ignored, so turning the wheel over the combo does not change
    // the entry by accident.
    wheel();
    QCOMPARE(w.combo->ListIndex(), 0);
    QCOMPARE(clicks.count(), 0);

    QVERIFY(w.focusCombo());
    wheel();
    QCOMPARE(w.combo->ListIndex(), 1);
    // The entry changed; nothing was chosen from the list.
    QCOMPARE(clicks.count(), 0);
}

void TestComboEx::listOnlyStyle()
{
    ComboWindow w(ComboEx::Style::DropDownList);
    QVERIFY(w.active());
    QVERIFY(!w.combo->isEditable());
    QSignalSpy changes(w.combo, &ComboEx::Change);
    w.combo->AddItem("Web");
    w.combo->AddItem("Groups");
    // A plain QComboBox that cannot be edited selects the first entry added to it; here nothing is
    // selected until the program asks.
    QCOMPARE(w.combo->ListIndex(), -1);
    QCOMPARE(w.combo->Text(), QString());
    QVERIFY(w.combo->SetListIndex(1));
    QCOMPARE(w.combo->Text(), QString("Groups"));
    // In this style the text can only be that of an entry. "Images" is not in the list and is
    // refused; "Web" is, and setting it selects index 0.
    QVERIFY(!w.combo->SetText("Images"));
    QVERIFY(w.combo->SetText("Web"));
    QCOMPARE(w.combo->ListIndex(), 0);
    w.combo->InsertItem(0, "News");
    // "News" goes in front, so the selected "Web" moves from 0 to 1 and stays selected.
    QCOMPARE(w.combo->ListIndex(), 1);
    QCOMPARE(w.combo->Text(), QString("Web"));
    // The selection changed more than once above, but this style has no typed text and raises no
    // Change for it.
    QCOMPARE(changes.count(), 0);

    QVERIFY(w.focusCombo());
    QSignalSpy keys(w.combo, &ComboEx::KeyDown);
    // Keys are reported in this style too, once for each press, although there is no line edit to
    // receive them.
    QTest::keyClick(w.combo, Qt::Key_Return);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.at(0).at(0).toInt(), 13);
}

TESVARAN_TEST_MAIN(TestComboEx)
#include "tst_comboex.moc"

// The keyboard filter through the real Qt event path, and the first-page rules.
#include "support/testmain.h"

#include "core/firstpage.h"
#include "core/globals.h"
#include "core/keyboardhook.h"
#include "core/settingskeys.h"

#include <QKeyEvent>
#include <QLineEdit>

using Shortcuts::Action;
// QTest keeps table values in QVariants. Declaring both enums as metatypes lets them be used as
// columns and fetched by type.
Q_DECLARE_METATYPE(Shortcuts::Action)
Q_DECLARE_METATYPE(FirstPage::Kind)

namespace {
// Stands in for the application's own actions: Run notes what the filter asked for instead of
// doing it, and activeDocument lets a test choose the answer the filter gets.
class RecordingHook : public KeyboardHook
{
public:
    QList<Action> actions;
    bool activeDocument = true;
    void Run(Action a) override { actions.append(a); }
    bool HasActiveDocument() const override { return activeDocument; }
};

// A line edit that records the keys that reach it.
class KeySink : public QLineEdit
{
public:
    QList<int> pressed;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Noted before the base class handles the key, so a key the line edit then ignores, such
        // as Esc, still counts as having reached it.
        pressed.append(e->key());
        QLineEdit::keyPressEvent(e);
    }
};
} // namespace

// QTest calls init and cleanup around every data row, so each row starts with a new hook and sink
// whose lists are empty.
class TestShortcuts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void modifierFlagsFollowTheKeyboard();
    void firstPage_data();
    void firstPage();

private:
    RecordingHook* m_hook = nullptr;
    QWidget* m_window = nullptr;
    KeySink* m_sink = nullptr;
};

void TestShortcuts::init()
{
    // True stands for "no dialog open", the state in which shortcuts are allowed to act.
    NoModalDialog = true;
    m_hook = new RecordingHook;
    // A filter on the application object sees an event before the widget it is meant for, which is
    // how a shortcut can keep a key from the control.
    qApp->installEventFilter(m_hook);
    // Inside a parent, so that keys the line edit ignores (Esc) propagate and the
    // filter sees them twice: they must still act once.
    m_window = new QWidget;
    m_sink = new KeySink;
    m_sink->setParent(m_window);
    m_window->show();
    m_window->activateWindow();
    m_sink->setFocus();
    // A platform may show a window without ever making it active. Being visible is enough here,
    // since the tests send their keys straight to m_sink.
    QVERIFY(QTest::qWaitForWindowActive(m_window) || m_window->isVisible());
}

void TestShortcuts::cleanup()
{
    qApp->removeEventFilter(m_hook);
    delete m_hook;
    // Deletes m_sink as well, as it is a child of the window.
    delete m_window;
    // A dialog row leaves this false, so it is put back for whatever runs next.
    NoModalDialog = true;
}

void TestShortcuts::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("how"); // press, repeat, release
    QTest::addColumn<bool>("dialogOpen");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("reachesControl");
    const int C = Qt::ControlModifier, A = Qt::AltModifier, S = Qt::ShiftModifier;
    // The passes field says whether the control still gets the pressed key. It is independent of
    // the action: Esc and Ctrl+F4 act and pass on, while Alt+D acts and is swallowed.
    struct Row { const char* name; int key; int mods; Action action; bool passes; };
    // Ctrl+Shift+Tab is listed as Key_Backtab because Qt reports Shift+Tab as that key and not as
    // Key_Tab.
    const Row rows[] = {
        {"Alt+D", Qt::Key_D, A, Action::FocusAddressBar, false},
        {"Esc", Qt::Key_Escape, 0, Action::Stop, true},
        {"Ctrl+Tab", Qt::Key_Tab, C, Action::NextTab, false},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, C | S, Action::PreviousTab, false},
        {"Ctrl+F4", Qt::Key_F4, C, Action::CloseActiveDocument, true},
        {"Alt+Home", Qt::Key_Home, A, Action::Home, false},
        {"Ctrl+N", Qt::Key_N, C, Action::NewDocument, false},
        {"Ctrl+Shift+N", Qt::Key_N, C | S, Action::NewDocument, false},
        {"Ctrl+O", Qt::Key_O, C, Action::FileOpen, false},
        {"Ctrl+Alt+O", Qt::Key_O, C | A, Action::FileOpen, false},
        {"F9", Qt::Key_F9, 0, Action::QuickSearch, false},
        {"plain D", Qt::Key_D, 0, Action::None, true},
        {"plain Tab", Qt::Key_Tab, 0, Action::None, true},
    };
    // Every entry becomes four rows, so the 13 entries make 52. Only the plain press uses the
    // entry's own action and passes values; the other three expect no action and a key that passes
    // on.
    for (const Row& r : rows) {
        QTest::newRow(QByteArray(r.name) + " press") << r.key << r.mods << "press" << false << r.action << r.passes;
        // Auto-repeats never fire a shortcut and always pass on.
        QTest::newRow(QByteArray(r.name) + " repeat") << r.key << r.mods << "repeat" << false << Action::None << true;
        QTest::newRow(QByteArray(r.name) + " release") << r.key << r.mods << "release" << false << Action::None << true;
        // While a dialog is open nothing happens at all.
        QTest::newRow(QByteArray(r.name) + " dialog") << r.key << r.mods << "press" << true << Action::None << true;
    }
}

void TestShortcuts::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, how);
    QFETCH(bool, dialogOpen);
    QFETCH(Action, action);
    QFETCH(bool, reachesControl);
    NoModalDialog = !dialogOpen;
    const auto mods = Qt::KeyboardModifiers(modifiers);
    if (how == "press") {
        QTest::keyPress(m_sink, Qt::Key(key), mods);
    } else if (how == "repeat") {
        // Built by hand because QTest::keyPress cannot mark an event as an auto-repeat, which is
        // the last argument here.
        QKeyEvent repeat(QEvent::KeyPress, key, mods, QString(), true);
        QApplication::sendEvent(m_sink, &repeat);
    } else {
        QTest::keyRelease(m_sink, Qt::Key(key), mods);
    }
    // None means that Run was not called at all, so it becomes an empty list. Comparing whole
    // lists also catches a shortcut that fires twice: Esc seen by both sink and window must give
    // one Stop, not two.
    const QList<Action> expected = action == Action::None ? QList<Action>{} : QList<Action>{action};
    QCOMPARE(m_hook->actions, expected);
    // KeySink records presses only, so a release leaves nothing to compare.
    if (how != "release")
        QCOMPARE(m_sink->pressed.contains(key), reachesControl);
}

void TestShortcuts::modifierFlagsFollowTheKeyboard()
{
    // Control is pressed with no modifier given and released with Control still given. The flag
    // therefore has to follow the key itself, not just the modifiers passed along.
    QTest::keyPress(m_sink, Qt::Key_Control, Qt::NoModifier);
    QVERIFY(CtrlKeyDown);
    QVERIFY(!AltKeyDown);
    QTest::keyRelease(m_sink, Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(!CtrlKeyDown);
    QTest::keyPress(m_sink, Qt::Key_A, Qt::AltModifier);
    QVERIFY(AltKeyDown);
    // With a dialog open the flags keep their last value.
    NoModalDialog = false;
    // Without the dialog, a press with no Alt would clear the flag. It stays set because the
    // filter leaves such events alone.
    QTest::keyPress(m_sink, Qt::Key_A, Qt::NoModifier);
    QVERIFY(AltKeyDown);
    // Ctrl+F4 without an active document does nothing.
    NoModalDialog = true;
    m_hook->activeDocument = false;
    QTest::keyPress(m_sink, Qt::Key_F4, Qt::ControlModifier);
    // The hook is the same one throughout the test, so this also shows that the Control and Alt+A
    // presses above ran nothing.
    QVERIFY(m_hook->actions.isEmpty());
}

// The rows fix an order of precedence. A first run beats the command line, which beats the saved
// choices; with saveOnExit off the home page is used whatever loadAction says. Otherwise 1 loads
// all documents, 2 asks if docCount is above zero, and the other values tried do nothing.
void TestShortcuts::firstPage_data()
{
    QTest::addColumn<bool>("firstTime");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("saveOnExit");
    QTest::addColumn<int>("loadAction");
    QTest::addColumn<int>("docCount");
    QTest::addColumn<FirstPage::Kind>("kind");
    QTest::addColumn<QString>("target");
    using K = FirstPage::Kind;
    const QString tour = SettingsKeys::QuickTourPage();
    QTest::newRow("first run ignores the command line") << true << "http://a/" << true << 1 << 3 << K::QuickTour << tour;
    QTest::newRow("first run, nothing given") << true << "" << false << 2 << 0 << K::QuickTour << tour;
    QTest::newRow("command line") << false << "http://a/" << true << 1 << 3 << K::CommandLine << "http://a/";
    // The quotes around the argument are removed, so the target is the bare address.
    QTest::newRow("quoted command line") << false << "\"http://a/b\"" << true << 1 << 3 << K::CommandLine
                                         << "http://a/b";
    QTest::newRow("not saving: home page") << false << "" << false << 1 << 3 << K::Home1 << "";
    // Unlike the asking case, loading all does not look at the count: zero documents still give
    // LoadAllDocuments.
    QTest::newRow("load all") << false << "" << true << 1 << 0 << K::LoadAllDocuments << "";
    QTest::newRow("ask with saved documents") << false << "" << true << 2 << 2 << K::AskLoad << "";
    QTest::newRow("ask without saved documents") << false << "" << true << 2 << 0 << K::Nothing << "";
    QTest::newRow("ask with a negative count") << false << "" << true << 2 << -1 << K::Nothing << "";
    QTest::newRow("load action 3") << false << "" << true << 3 << 5 << K::Nothing << "";
    QTest::newRow("unknown load action") << false << "" << true << 7 << 5 << K::Nothing << "";
}

void TestShortcuts::firstPage()
{
    QFETCH(bool, firstTime);
    QFETCH(QString, command);
    QFETCH(bool, saveOnExit);
    QFETCH(int, loadAction);
    QFETCH(int, docCount);
    QFETCH(FirstPage::Kind, kind);
    QFETCH(QString, target);
    const FirstPage::Plan plan = FirstPage::Decide(firstTime, command, saveOnExit, loadAction, docCount);
    QCOMPARE(plan.kind, kind);
    // Rows with an empty target make no claim about it, so plan.target goes unchecked there.
    if (!target.isEmpty())
        QCOMPARE(plan.target, target);
}

TESVARAN_TEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"

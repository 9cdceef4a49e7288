// The frame's menus against the scripted engine: the Window menu's body and its
// commands, the text sizes, the auto-refresh marks, the Links import, the
// documents' commands following the open-document count, and what each menu
// key asks of the page.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/frmnavigator.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "platform/browser/browserbackend.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/vbtimer.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/rebar.h"
#include "platform/widgets/toolbarex.h"
#include "support/responder.h"
#include "support/testhome.h"
#include "support/framefixture.h"
#include "tests/support/scriptedbackend.h"

#include <QAction>
#include <QSignalSpy>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace {
// The cast holds because initTestCase installs a factory that gives every browser a
// ScriptedBackend.
ScriptedBackend* backendOf(frmDocument* doc) { return static_cast<ScriptedBackend*>(doc->WebBrowser1->Backend()); }

// An id without a string gives an empty text, which then fails against any real caption.
QString res(int id) { return LoadResString(id).value_or(QString()); }

// These records are global and outlive a frame, so what one test sets would otherwise show up in
// the next.
void resetRecords()
{
    OptGeneral = {};
    OptSites = {};
    OptCustomLinks = {};
    OptSkins = {};
    OptContent = {};
    OpenDocumentCount = 0;
    IELinkCount = 0;
    IELinkNames.clear();
    IELinkURLs.clear();
}

// Chooses the item with that key the way a click on it does.
void choose(PopupMenu* menu, const QString& key)
{
    // Item indexes start at 1, so anything lower means the key is not in the menu.
    const int index = menu->IndexForKey(key);
    QVERIFY2(index > 0, qPrintable(key));
    QAction* action = menu->actionFor(index);
    if (!action) {
        // Made when its menu is first shown.
        const int parent = menu->ParentIndex(index);
        // Emitting the signal has the items made without a popup really opening on the screen.
        if (QMenu* shown = menu->menuFor(parent))
            emit shown->aboutToShow();
        action = menu->actionFor(index);
    }
    QVERIFY2(action, qPrintable(key));
    // The command runs once the menu has gone, from the event loop.
    QSignalSpy clicked(menu, &PopupMenu::Click);
    action->trigger();
    QTRY_VERIFY2(clicked.count() > 0, qPrintable(key));
}

// Opens the submenu of the main menu's item with that key, as its showing does.
void openSubmenu(const QString& key)
{
    // Menus that build their body on showing, such as the Window menu, must be opened this way
    // before their entries or marks are read.
    PopupMenu* m = fMain->m_cMenu;
    QMenu* menu = m->menuFor(m->IndexForKey(key));
    QVERIFY2(menu, qPrintable(key));
    emit menu->aboutToShow();
}

// The numbered entries of the Window menu as last built, after its fixed part.
QStringList windowEntries()
{
    PopupMenu* m = fMain->m_cMenu;
    QStringList captions;
    bool listed = false;
    for (int i : m->SubItems(m->IndexForKey("mnuWindow"))) {
        // The flag is tested before it is set, so mnuWin(7), the last fixed item, is left out and
        // the list begins with mnuWin(8).
        if (listed)
            captions << m->Caption(i);
        listed = listed || m->ItemKey(i) == "mnuWin(7)";
    }
    return captions;
}

// n is the number shown in front of the entry, counted from 1: entry 3 has the key mnuWin(10). The
// value is the code DoWindowCommand takes.
int32_t windowEntryData(int n)
{
    PopupMenu* m = fMain->m_cMenu;
    return m->ItemData(m->IndexForKey(QString("mnuWin(%1)").arg(n + 7)));
}

// Gives the name of the newest call the page's backend recorded, or an empty string when there is
// none. A call without arguments leaves an invalid QVariant in firstArg.
QString lastCall(frmDocument* doc, QVariant* firstArg = nullptr)
{
    const auto& calls = backendOf(doc)->calls();
    if (calls.isEmpty())
        return QString();
    if (firstArg)
        *firstArg = calls.last().args.value(0);
    return calls.last().name;
}

// Passes no input value and an output pointer, so the zoom command reports the present step
// instead of setting one.
int textSizeOf(frmDocument* doc)
{
    QVariant step;
    doc->ExecWBDoc(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, QVariant(), &step);
    return step.toInt();
}
} // namespace

// Drives the menus of a real frame whose pages run on ScriptedBackend, which records calls instead
// of loading anything. A test makes the frame, opens documents, picks items through choose() or
// openSubmenu(), and then compares the menu's state, the global records or the last recorded call.
// init and cleanup run around every data row too, so a row starts with a new home, cleared records
// and a new responder.
class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyMenuHasItsItems();
    void windowMenu_data();
    void windowMenu();
    void windowCommands();
    void windowEntryOfUnloadedDocument();
    void textSize_data();
    void textSize();
    void textSizeWithoutDocument();
    void autoRefreshMarks_data();
    void autoRefreshMarks();
    void linksImport_data();
    void linksImport();
    void documentCommandsFollowCount();
    void dispatch_data();
    void dispatch();
    void newMenu();
    void sourceViewIsNoTypedAddress();

private:
    void makeFrame();
    frmDocument* open(const QString& url, const QString& caption = QString());
    TestSupport::DialogResponder* m_responder = nullptr;
};

void TestMenus::initTestCase()
{
    // Must come before the first document is opened, since backendOf casts whatever backend it
    // finds to this type.
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
}

void TestMenus::init()
{
    TestSupport::resetHome();
    resetRecords();
    TestSupport::SeedQuietStart();
    m_responder = new TestSupport::DialogResponder;
}

void TestMenus::cleanup()
{
    // The frame is unloaded while the responder still exists, so a message box raised on the way
    // out still has someone to answer it.
    QVERIFY(TestSupport::UnloadFrame());
    delete m_responder;
    // Both flags outlive the frame. newMenu resets the closing flag itself as well, because it
    // makes a second frame within one test.
    Forms::SetClosing(false);
    NoModalDialog = true;
}

// Overwrites fMain, so a frame made before must be gone first; newMenu waits for that between its
// two frames.
void TestMenus::makeFrame()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
}

frmDocument* TestMenus::open(const QString& url, const QString& caption)
{
    fMain->LoadNewDoc(url);
    frmDocument* doc = fMain->ActiveDocument();
    // Without a caption argument the string is null and the document keeps its own; an empty but
    // non-null string would be set.
    if (doc && !caption.isNull())
        doc->SetCaption(caption);
    return doc;
}

void TestMenus::everyMenuHasItsItems()
{
    makeFrame();
    // Pairs a menu item with the number of the resource string its caption must equal, with at
    // least one item from each popup menu listed.
    const struct {
        PopupMenu* menu;
        const char* key;
        int id;
    } items[] = {{fMain->m_cMenu, "mnuFileSaveAs", 1005},       {fMain->m_cMenu, "mnuEditFind", 1072},
                 {fMain->m_cMenu, "mnuViewSource", 1086},       {fMain->m_cMenu, "mnuNavigateNews", 1096},
                 {fMain->m_cMenu, "mnuContentFlash", 1157},     {fMain->m_cMenu, "mnuHelpAbout", 1034},
                 {fMain->m_cNew, "mnuNewClipboard", 1167},      {fMain->m_cRefresh, "mnuNavigateRefreshAll", 1152},
                 {fMain->m_cStop, "mnuNavigateStopAll", 1153},  {fMain->m_cTabMenu, "mnuTabCancel", 6004},
                 {fMain->m_cNavToolbar, "mnuTBTextAlignBottom", 8504},
                 {fMain->m_cSitesToolbar, "mnuImportIELinks", 8506}};
    for (const auto& item : items) {
        const int index = item.menu->IndexForKey(item.key);
        QVERIFY2(index > 0, item.key);
        QCOMPARE(item.menu->Caption(index), res(item.id));
    }
    // The main menu is a bar of its own in the menu-bar band, never a native
    // one nor the window's own above the bands.
    auto* menuBar = fMain->tbhMenu->findChild<QMenuBar*>();
    // The search starts at the band's widget, so a menu bar placed elsewhere in the window would
    // not be found.
    QVERIFY(menuBar);
    QVERIFY(!menuBar->isNativeMenuBar());
    QCOMPARE(menuBar->actions().size(), 7);
    QVERIFY(!fMain->menuWidget());
    QCOMPARE(fMain->cReBar1->BandChild("MenuBar"), fMain->tbhMenu);
    // Indexes 0 and 32 are the two ends of the 33 images; a picture missing at either end shows up
    // here.
    QCOMPARE(fMain->menuIL.size(), 33);
    QVERIFY(!fMain->menuIL.at(0).isNull());
    QVERIFY(!fMain->menuIL.at(32).isNull());
}

void TestMenus::windowMenu_data()
{
    // The documents are opened in the order of captions, and the first hidden of them are then
    // made invisible. switching tells whether the items mnuWin(5) and mnuWin(6) are enabled, which
    // takes two visible windows.
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("switching");
    QTest::newRow("none") << QStringList() << 0 << QStringList() << false;
    QTest::newRow("one") << QStringList{"Alpha"} << 0 << QStringList{"&1) Alpha"} << false;
    // The active one comes first; a hidden document is not listed.
    QTest::newRow("two visible, one hidden")
        << QStringList{"Alpha", "Beta", "Gamma"} << 1 << QStringList{"&1) Gamma", "&2) Beta"} << true;
    QStringList twelve, listed;
    for (int i = 1; i <= 12; ++i)
        twelve << QString("Page %1").arg(i);
    // Page 12 was opened last and is active, so it leads. Pages 1 to 9 follow in opening order,
    // the last as "&10) Page 9". That makes ten entries; pages 10 and 11 are left to "More
    // Windows...".
    listed << "&1) Page 12";
    for (int i = 1; i <= 9; ++i)
        listed << QString("&%1) Page %2").arg(i + 1).arg(i);
    listed << "&More Windows...";
    QTest::newRow("twelve") << twelve << 0 << listed << true;
    // A caption of 32 characters is shown whole, while one of 33 is cut to its first 32 and gets
    // three dots. The longer one is opened last and so is listed first.
    const QString c32(32, 'x'), c33 = QString(32, 'y') + "z";
    QTest::newRow("32 and 33 characters")
        << QStringList{c32, c33} << 0 << QStringList{"&1) " + QString(32, 'y') + "...", "&2) " + c32} << true;
    // A single ampersand in a menu text would mark a shortcut letter, so it is doubled to show as
    // itself.
    QTest::newRow("ampersand doubled") << QStringList{"Fish & Chips"} << 0 << QStringList{"&1) Fish && Chips"} << false;
}

void TestMenus::windowMenu()
{
    QFETCH(QStringList, captions);
    QFETCH(int, hidden);
    QFETCH(QStringList, expected);
    QFETCH(bool, switching);
    makeFrame();
    // The navigator shown: never a Window-menu entry.
    frmNavigator::Default()->SetVisible(true);
    QList<frmDocument*> docs;
    for (int i = 0; i < captions.size(); ++i)
        docs << open(QString("http://127.0.0.1/%1").arg(i), captions[i]);
    // Hides from the front: with 1 of Alpha, Beta and Gamma hidden, Alpha drops out and the active
    // Gamma stays first.
    for (int i = 0; i < hidden; ++i)
        docs[i]->SetVisible(false);
    openSubmenu("mnuWindow");
    QCOMPARE(windowEntries(), expected);
    PopupMenu* m = fMain->m_cMenu;
    QCOMPARE(m->Enabled(m->IndexForKey("mnuWin(5)")), switching);
    QCOMPARE(m->Enabled(m->IndexForKey("mnuWin(6)")), switching);
    // mnuWin(8) is the first numbered entry, the active window, and carries the check mark.
    if (!expected.isEmpty())
        QVERIFY(m->Checked(m->IndexForKey("mnuWin(8)")));
    // Opened again, the body is built anew, not added to.
    openSubmenu("mnuWindow");
    // The same list again: entries left over from the first opening would make it longer.
    QCOMPARE(windowEntries(), expected);
}

void TestMenus::windowCommands()
{
    makeFrame();
    frmDocument* a = open("http://127.0.0.1/a", "A");
    frmDocument* b = open("http://127.0.0.1/b", "B");
    openSubmenu("mnuWindow");
    // B was opened last, so it is active and comes first.
    QCOMPARE(windowEntries(), (QStringList{"&1) B", "&2) A"}));
    // "More Windows..." and a negative code outside the arrangements do nothing.
    for (int32_t code : {-8007, -1, 99}) {
        fMain->DoWindowCommand(code);
        // B must still be in front after each of the three codes.
        QCOMPARE(fMain->ActiveDocument(), b);
    }
    // A click on the second entry brings that window to the front.
    choose(fMain->m_cMenu, "mnuWin(9)");
    QTRY_COMPARE(fMain->ActiveDocument(), a);
    // Next window, from the menu, goes on in the tabs' order.
    openSubmenu("mnuWindow");
    choose(fMain->m_cMenu, "mnuWin(6)");
    QTRY_COMPARE(fMain->ActiveDocument(), b);
}

void TestMenus::windowEntryOfUnloadedDocument()
{
    makeFrame();
    frmDocument* a = open("http://127.0.0.1/a", "A");
    // Watched through a QPointer, since the document is destroyed under the test.
    QPointer<frmDocument> b = open("http://127.0.0.1/b", "B");
    frmDocument* c = open("http://127.0.0.1/c", "C");
    openSubmenu("mnuWindow");
    // The active C comes first, then the others in the order they were opened.
    QCOMPARE(windowEntries(), (QStringList{"&1) C", "&2) A", "&3) B"}));
    // Taken while B still exists, as an open menu would hold it.
    const int32_t entryOfB = windowEntryData(3);
    // A timer closes B while the menu is open: its position holds another window now.
    b->Unload();
    QTRY_VERIFY(!b);
    // The code of the destroyed B must pick no other window, so C stays active.
    fMain->DoWindowCommand(entryOfB);
    QCOMPARE(fMain->ActiveDocument(), c);
    // The entry of a window still there works.
    fMain->DoWindowCommand(windowEntryData(2));
    QTRY_COMPARE(fMain->ActiveDocument(), a);
}

void TestMenus::textSize_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");
    // Larger stops at 4, smaller stops at 0 and reset goes to 2 from anywhere. From 4, larger
    // gives min(5, 4) = 4; from 0, smaller gives max(-1, 0) = 0.
    for (int start = 0; start < WebBrowser::kTextSizeSteps; ++start) {
        QTest::addRow("%d larger", start) << start << "mnuEditIncFont" << qMin(start + 1, 4);
        QTest::addRow("%d smaller", start) << start << "mnuEditDecFont" << qMax(start - 1, 0);
        QTest::addRow("%d reset", start) << start << "mnuEditResetFont" << 2;
    }
}

void TestMenus::textSize()
{
    QFETCH(int, start);
    QFETCH(QString, key);
    QFETCH(int, expected);
    makeFrame();
    frmDocument* doc = open("http://127.0.0.1/a");
    // Sets the starting step; the null output pointer means nothing is read back.
    QVERIFY(doc->ExecWBDoc(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER, start, nullptr));
    choose(fMain->m_cMenu, key);
    QCOMPARE(textSizeOf(doc), expected);
}

void TestMenus::textSizeWithoutDocument()
{
    makeFrame();
    // Click is the signal choose() waits for. Emitted directly, it reaches its handlers without
    // going through the item's action.
    for (const char* key : {"mnuEditIncFont", "mnuEditDecFont", "mnuEditResetFont"})
        fMain->m_cMenu->Click(fMain->m_cMenu->IndexForKey(key));
    QCOMPARE(fMain->DocumentCount(), 0);
    // A document opened afterwards starts at the middle size.
    QCOMPARE(textSizeOf(open("http://127.0.0.1/a")), WebBrowser::kTextSizeMiddle);
}

void TestMenus::autoRefreshMarks_data()
{
    // marked is the key of the one item that must carry the radio mark when the submenu opens.
    QTest::addColumn<bool>("document");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("marked");
    QTest::newRow("no document") << false << 0 << "mnuTabAutoRefreshStop";
    QTest::newRow("disabled") << true << 0 << "mnuTabAutoRefreshStop";
    QTest::newRow("60") << true << 60 << "mnuTabAutoRefresh1";
    QTest::newRow("120") << true << 120 << "mnuTabAutoRefresh2";
    QTest::newRow("300") << true << 300 << "mnuTabAutoRefresh5";
    // 45 matches none of the fixed periods of 60, 120 and 300 seconds, so the mark goes to the
    // custom item.
    QTest::newRow("45 is other") << true << 45 << "mnuTabAutoRefreshCustom";
}

void TestMenus::autoRefreshMarks()
{
    QFETCH(bool, document);
    QFETCH(int, seconds);
    QFETCH(QString, marked);
    makeFrame();
    if (document) {
        frmDocument* doc = open("http://127.0.0.1/a");
        // Another period first: the marks of the last opening are cleared.
        doc->SetAutoRefresh(120);
        openSubmenu("mnuTabAutoRefresh");
        doc->SetAutoRefresh(seconds);
    }
    // The marks are set when the submenu opens, so it has to be opened after the last change of
    // the period.
    openSubmenu("mnuTabAutoRefresh");
    PopupMenu* m = fMain->m_cMenu;
    // Compares all five items, so a second mark left on another one fails as well as a missing
    // one.
    for (const char* key : {"mnuTabAutoRefresh1", "mnuTabAutoRefresh2", "mnuTabAutoRefresh5",
                            "mnuTabAutoRefreshCustom", "mnuTabAutoRefreshStop"})
        QVERIFY2(m->RadioCheck(m->IndexForKey(key)) == (marked == key), key);
}

void TestMenus::linksImport_data()
{
    // customBefore links exist already and links stand ready to be imported. answer is queued for
    // the question about replacing, prompts lists the messages expected in order, and customAfter
    // is the count at the end.
    QTest::addColumn<int>("customBefore");
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<int>("customAfter");
    const QString ask = res(15003), none = res(15004);
    const int yes = int(MsgBoxResult::Yes), no = int(MsgBoxResult::No);
    // With no custom links there is nothing to replace, so no question comes and the queued answer
    // stays unused.
    QTest::newRow("none yet, two links") << 0 << 2 << yes << QStringList() << 2;
    QTest::newRow("three, replaced") << 3 << 2 << yes << QStringList{ask} << 2;
    QTest::newRow("three, kept") << 3 << 2 << no << QStringList{ask} << 3;
    // At most ten links are taken; the last two of the twelve are dropped.
    QTest::newRow("twelve links, ten taken") << 0 << 12 << yes << QStringList() << 10;
    QTest::newRow("empty Links folder") << 0 << 0 << yes << QStringList{none} << 0;
    // The question comes before the empty folder is noticed, so both messages appear and the three
    // old links stay.
    QTest::newRow("three, replaced by nothing") << 3 << 0 << yes << QStringList{ask, none} << 3;
}

void TestMenus::linksImport()
{
    QFETCH(int, customBefore);
    QFETCH(int, links);
    QFETCH(int, answer);
    QFETCH(QStringList, prompts);
    QFETCH(int, customAfter);
    makeFrame();
    OptCustomLinks.CustomLinksCount = int16_t(customBefore);
    // Slots are counted from 1; slot 0 is left alone.
    for (int i = 1; i <= customBefore; ++i) {
        OptCustomLinks.CustomLinksName[size_t(i)] = QString("Old %1").arg(i);
        OptCustomLinks.CustomLinksURL[size_t(i)] = QString("http://old.invalid/%1").arg(i);
    }
    IELinkCount = links;
    // The lists get an empty entry 0, so that link i stands at index i.
    IELinkNames = QStringList{QString()};
    IELinkURLs = QStringList{QString()};
    for (int i = 1; i <= links; ++i) {
        IELinkNames << QString("Link & %1").arg(i);
        IELinkURLs << QString("http://link.invalid/%1").arg(i);
    }
    // Queued before the command, because the message box comes up while the command runs.
    m_responder->queueAnswer(answer);
    choose(fMain->m_cSitesToolbar, "mnuImportIELinks");
    QStringList seen;
    for (const auto& message : m_responder->messages())
        seen << message.prompt;
    QCOMPARE(seen, prompts);
    QCOMPARE(int(OptCustomLinks.CustomLinksCount), customAfter);
    // An equal count alone would not show whether links were replaced, so links being there and a
    // Yes count as an import too. "Three, kept" goes 3 to 3 with a No and is none; "three,
    // replaced by nothing" has no links and is none either.
    const bool imported = customAfter != customBefore || (links > 0 && answer == int(MsgBoxResult::Yes));
    const QString first = imported ? "Link & 1" : customBefore ? "Old 1" : QString();
    if (customAfter > 0)
        QCOMPARE(OptCustomLinks.CustomLinksName[1], first);
    // Checks the last slot filled: with twelve links that is slot 10, holding the address ending
    // in /10.
    if (imported)
        QCOMPARE(OptCustomLinks.CustomLinksURL[size_t(customAfter)], QString("http://link.invalid/%1").arg(customAfter));
    // The sites toolbar has one link button per link, keyed in order, the
    // ampersand shown as itself; the placeholder stays hidden.
    ToolBarEx* bar = fMain->Toolbar2;
    QVERIFY(bar);
    QCOMPARE(bar->ButtonKey(0), QString("hack"));
    QVERIFY(!bar->ButtonVisible(0));
    // The old links were put into the records after the frame was loaded, and without an import
    // the bar is not rebuilt. "Three, kept" therefore has three records but just the placeholder
    // button.
    QCOMPARE(bar->ButtonCount(), 1 + (imported ? customAfter : 0));
    for (int i = 1; i < bar->ButtonCount(); ++i) {
        QCOMPARE(bar->ButtonKey(i), QString("Custom%1").arg(i));
        QCOMPARE(bar->ButtonCaption(i), QString(OptCustomLinks.CustomLinksName[size_t(i)]).replace('&', "&&"));
        QVERIFY(bar->ButtonVisible(i));
    }
    // Spells the doubled ampersand out, so the check does not rest on the replacement in the loop
    // alone.
    if (imported)
        QCOMPARE(bar->ButtonCaption(1), QString("Link && 1"));
}

void TestMenus::documentCommandsFollowCount()
{
    makeFrame();
    PopupMenu* m = fMain->m_cMenu;
    // A sample from the File, Edit, View and Navigate items that need an open document.
    const char* keys[] = {"mnuFileClose", "mnuFileSaveAs", "mnuFilePrint", "mnuEditFind", "mnuViewSource",
                          "mnuNavigateBack", "mnuNavigateRefresh"};
    // Run before a document is opened, while one is open and after it has closed, so the commands
    // must follow the count both ways.
    const auto verifyEnabled = [&](bool enabled) {
        for (const char* key : keys)
            QVERIFY2(m->Enabled(m->IndexForKey(key)) == enabled, key);
        QCOMPARE(fMain->btnAdd->isEnabled(), enabled);
        // What needs no document stays enabled.
        QVERIFY(m->Enabled(m->IndexForKey("mnuFileOpen")));
        QVERIFY(m->Enabled(m->IndexForKey("mnuNavigateHome1")));
        // There is no system Internet options dialog: the item that would open
        // it never looks as if it did something.
        QVERIFY(!m->Enabled(m->IndexForKey("mnuViewInternetOptions")));
    };
    verifyEnabled(false);
    QPointer<frmDocument> doc = open("http://127.0.0.1/a");
    verifyEnabled(true);
    choose(m, "mnuFileClose");
    // The close ends in the event loop; checking the items before the document is gone could still
    // see them enabled.
    QTRY_VERIFY(!doc);
    verifyEnabled(false);
}

void TestMenus::dispatch_data()
{
    using PM = BrowserBackend::PrintMode;
    // call is the name the backend records and argument its first argument. An invalid QVariant
    // means the argument is not compared.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QVariant>("argument");
    QTest::newRow("back") << "mnuNavigateBack" << "goBack" << QVariant();
    QTest::newRow("forward") << "mnuNavigateForward" << "goForward" << QVariant();
    QTest::newRow("stop") << "mnuNavigateStop" << "stop" << QVariant();
    QTest::newRow("refresh") << "mnuNavigateRefresh" << "reload" << QVariant();
    QTest::newRow("print") << "mnuFilePrint" << "print" << QVariant(int(PM::Prompt));
    QTest::newRow("preview") << "mnuFilePrintPreview" << "print" << QVariant(int(PM::Preview));
    QTest::newRow("page setup") << "mnuFilePageSetup" << "print" << QVariant(int(PM::PageSetup));
    QTest::newRow("select all") << "mnuEditSelectAll" << "pageAction"
                                << QVariant(int(BrowserBackend::PageAction::SelectAll));
    // The path is the answer dispatch() queues for the file dialog, and it must reach the backend
    // unchanged.
    QTest::newRow("save as") << "mnuFileSaveAs" << "savePage" << QVariant("/tmp/saved-page.mht");
    QTest::newRow("home 1") << "mnuNavigateHome1" << "navigate" << QVariant(QUrl("http://home1.invalid/"));
    QTest::newRow("home 2") << "mnuNavigateHome2" << "navigate" << QVariant(QUrl("http://home2.invalid/"));
    QTest::newRow("mail") << "mnuNavigateMail" << "navigate" << QVariant(QUrl("http://mail.invalid/"));
    QTest::newRow("search") << "mnuNavigateSearch" << "navigate" << QVariant(QUrl("http://search.invalid/"));
    QTest::newRow("news") << "mnuNavigateNews" << "navigate" << QVariant(QUrl("http://news.invalid/"));
}

void TestMenus::dispatch()
{
    QFETCH(QString, key);
    QFETCH(QString, call);
    QFETCH(QVariant, argument);
    makeFrame();
    // Filled in after the frame has loaded and before the command is chosen, so the expected
    // addresses are the ones in force.
    OptSites.SitesHome1 = "http://home1.invalid/";
    OptSites.SitesHome2 = "http://home2.invalid/";
    OptSites.SitesMail = "http://mail.invalid/";
    OptSites.SitesSearch = "http://search.invalid/";
    OptSites.SitesNews = "http://news.invalid/";
    frmDocument* doc = open("http://127.0.0.1/a");
    // Gives the page an entry on either side and a load in progress, so back, forward and stop all
    // have something to act on.
    backendOf(doc)->setHistory({{"0", QUrl("http://127.0.0.1/0")}}, {{"b", QUrl("http://127.0.0.1/b")}});
    backendOf(doc)->setLoading(true);
    // Opening the page recorded calls of its own, a navigate among them, which would end the wait
    // for the site rows too early.
    backendOf(doc)->clearCalls();
    // Needed for "save as"; in the other rows it queues a text that goes unused.
    m_responder->queueFile(argument.toString());
    choose(fMain->m_cMenu, key);
    QVariant first;
    QTRY_COMPARE(lastCall(doc, &first), call);
    if (argument.isValid())
        QCOMPARE(first, argument);
    // The commands work on the open page and open no second one.
    QCOMPARE(fMain->DocumentCount(), 1);
}

void TestMenus::newMenu()
{
    makeFrame();
    OptSites.SitesSearch = "http://search.invalid/";
    // An empty or blank clipboard opens nothing.
    for (const char* text : {"", "   "}) {
        QApplication::clipboard()->setText(text);
        choose(fMain->m_cNew, "mnuNewClipboard");
        QCOMPARE(fMain->DocumentCount(), 0);
    }
    // The blanks around the address do not stop it from being opened.
    QApplication::clipboard()->setText(" http://clip.invalid/ ");
    choose(fMain->m_cNew, "mnuNewClipboard");
    QCOMPARE(fMain->DocumentCount(), 1);
    QCOMPARE(lastCall(fMain->ActiveDocument()), QString("navigate"));
    // Each command of this menu opens a document of its own, so the count goes from 1 to 2 and
    // then to 3.
    choose(fMain->m_cNew, "mnuNewBlank");
    QCOMPARE(fMain->DocumentCount(), 2);
    QVariant url;
    choose(fMain->m_cNew, "mnuNewSearch");
    QCOMPARE(fMain->DocumentCount(), 3);
    QCOMPARE(lastCall(fMain->ActiveDocument(), &url), QString("navigate"));
    QCOMPARE(url.toUrl(), QUrl("http://search.invalid/"));
    // With no document the site commands open one.
    fMain->Unload();
    // The frame is destroyed from the event loop, and makeFrame must not replace fMain before
    // that.
    QTRY_VERIFY(!fMain);
    // Does between the two frames what cleanup and init do between tests; a closing flag or a
    // count left from the first frame would carry over to the second.
    Forms::SetClosing(false);
    OpenDocumentCount = 0;
    makeFrame();
    OptSites.SitesSearch = "http://search.invalid/";
    choose(fMain->m_cMenu, "mnuNavigateSearch");
    // The same command that reuses an open page in dispatch() has none here, so it opens one and
    // sends it to the address.
    QCOMPARE(fMain->DocumentCount(), 1);
    QCOMPARE(lastCall(fMain->ActiveDocument(), &url), QString("navigate"));
    QCOMPARE(url.toUrl(), QUrl("http://search.invalid/"));
}

void TestMenus::sourceViewIsNoTypedAddress()
{
    makeFrame();
    ScriptedBackend* page = backendOf(open("http://127.0.0.1/page"));
    const QUrl url("http://127.0.0.1/page");
    // Plays a whole load in the engine's order, so the document has taken on the page's address
    // before its source is asked for.
    page->emitNavigation(url);
    page->emitLoadStarted(url);
    page->emitUrlChanged(url);
    page->emitLoadFinished(url, true);
    // Taken after the load, so whatever that added is not held against the source view.
    const QStringList typed = fMain->TypedAddresses();
    choose(fMain->m_cMenu, "mnuViewSource");
    // The source opens in a document of its own beside the page, and that one becomes active.
    QCOMPARE(fMain->DocumentCount(), 2);
    QVariant source;
    QCOMPARE(lastCall(fMain->ActiveDocument(), &source), QString("navigate"));
    QCOMPARE(source.toUrl(), QUrl("view-source:http://127.0.0.1/page"));
    QCOMPARE(fMain->TypedAddresses(), typed);
}

TESVARAN_TEST_MAIN(TestMenus)
#include "tst_menus.moc"

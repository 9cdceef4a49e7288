// The frame with scripted documents: settings at start and exit, opening pages,
// the document list, tabs and their actions, progress, the popup killer and the
// exit cleaning.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/frmnavigator.h"
#include "core/globals.h"
#include "core/maincode.h"
#include "core/optionrecords.h"
#include "core/settingsbindings.h"
#include "core/settingskeys.h"
#include "platform/widgets/comboex.h"
#include "platform/system/handover.h"
#include "platform/widgets/rebar.h"
#include "tests/support/scriptedbackend.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/tabstrip.h"
#include "platform/forms/twips.h"
#include "platform/forms/vbtimer.h"
#include "platform/browser/webbrowser.h"
#include "support/responder.h"
#include "support/framefixture.h"
#include "platform/system/apppath.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QToolButton>
#include "platform/widgets/mdiarea.h"
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QAction>
#include <QScreen>

#include <memory>
#include <type_traits>

namespace {
ScriptedBackend* backendOf(frmDocument* doc) { return static_cast<ScriptedBackend*>(doc->WebBrowser1->Backend()); }

// A bound record field as text, to compare and to name in a failure.
QString fieldText(const SettingsBindings::Field& field)
{
    return std::visit(
        [](auto* f) {
            using T = std::remove_pointer_t<decltype(f)>;
            if constexpr (std::is_same_v<T, bool>)
                return QString(*f ? "True" : "False");
            else if constexpr (std::is_same_v<T, QString>)
                return *f;
            else
                return QString::number(*f);
        },
        field);
}

// Sets a bound field to a value other than the one it holds.
void changeField(const SettingsBindings::Field& field)
{
    std::visit(
        [](auto* f) {
            using T = std::remove_pointer_t<decltype(f)>;
            if constexpr (std::is_same_v<T, bool>)
                *f = !*f;
            else if constexpr (std::is_same_v<T, QString>)
                *f += "-changed";
            else
                *f = T(*f + 1);
        },
        field);
}

// The engine's reports of a main-frame load of url, to its completion.
void loadPage(frmDocument* doc, const QString& url)
{
    ScriptedBackend* page = backendOf(doc);
    page->emitNavigation(QUrl(url));
    page->emitLoadStarted(QUrl(url));
    page->emitUrlChanged(QUrl(url));
    page->emitLoadFinished(QUrl(url), true);
}

void resetRecords()
{
    OptGeneral = {};
    OptHistory = {};
    OptSites = {};
    OptSidebar = {};
    OptCustomLinks = {};
    OptSkins = {};
    OptControl = {};
    OptContent = {};
    OptPopup = {};
    AutoFormFill = ProtectCreditInfo = false;
    CreditInfoPassword.clear();
    OpenDocumentCount = 0;
}

// Typed into the active tab's bar, with a selection of what stood there.
void typeIntoBar(const QString& text, Qt::KeyboardModifiers enter = Qt::NoModifier)
{
    QTest::mouseClick(fMain->AddressBar->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(fMain->g_Focus);
    QWidget* bar = QApplication::focusWidget();
    QTest::keyClick(bar, Qt::Key_Home);
    QTest::keyClick(bar, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(bar, text);
    QTest::keyClick(bar, Qt::Key_Return, enter);
}

QUrl lastNavigation(ScriptedBackend* page)
{
    for (qsizetype i = page->calls().size() - 1; i >= 0; --i)
        if (page->calls().at(i).name == "navigate")
            return page->calls().at(i).args.first().toUrl();
    return QUrl();
}
} // namespace

class TestFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstExitWritesEveryKey_data();
    void firstExitWritesEveryKey();
    void typedAddressesRoundTrip();
    void exitWhileMinimisedKeepsPositions();
    void storedValuesCorrected_data();
    void storedValuesCorrected();
    void everyBoundFieldReadsBack();
    void minimiseWithoutTrayStaysOnTaskBar();
    void fourthDocumentGetsRowTabAndTag();
    void titleBarNamesTheActivePage();
    void closingRenumbers_data();
    void closingRenumbers();
    void typedListRules_data();
    void typedListRules();
    void tabSwitchLoadsNothing_data();
    void tabSwitchLoadsNothing();
    void altDSelectsTheAddress();
    void passwordsAreNotKept();
    void scriptAddressesFromOutside();
    void tabClickActions_data();
    void tabClickActions();
    void downloadOptions_data();
    void downloadOptions();
    void tabCaptions_data();
    void tabCaptions();
    void progressIcons_data();
    void progressIcons();
    void popupKiller_data();
    void popupKiller();
    void blacklistClosesFirstNavigation();
    void blankBlacklistLineBlocksNothing_data();
    void blankBlacklistLineBlocksNothing();
    // After the tests that leave files behind at exit: it needs a clean home.
    void emptyStoreGivesFirstRunState();
    void notesBoxKeepsTyping();
    void ctrlTabAndCtrlF4();
    void closingShowsNextDocument_data();
    void closingShowsNextDocument();
    void arrangementsKeepDocumentsShown();
    void maximizedFollowsTheActiveAfterArrangement();
    void closingShowsTheOneActiveBefore();
    void ctrlF4OnTheWindowClosesOne();
    void pageOpenedWindowIsAttachedBeforeShown();
    void closeButtonAfterPageOpenedWindow();
    void openingRunsNoEventLoop();
    void popupBlinkEndsWithItsDocument();
    void exitCleaningFlags_data();
    void exitCleaningFlags();

    // The frame's geometry at start and exit.
    void geometryStoredAsLoaded_data();
    void geometryStoredAsLoaded();
    void positionOffEveryScreen_data();
    void positionOffEveryScreen();
    void ontoNearestScreen_data();
    void ontoNearestScreen();

private:
    void makeFrame();
    bool activeFrame();
    frmDocument* open(const QString& url);
    TestSupport::DialogResponder* m_responder = nullptr;
};

void TestFrame::initTestCase()
{
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
}

void TestFrame::init()
{
    // Every test starts from a clean home: nothing a frame wrote at an earlier exit.
    TestSupport::resetHome();
    resetRecords();
    // A stored state that is not the first run and opens nothing by itself.
    TestSupport::SeedQuietStart({{"General", "SaveDocumentOnExit", "True"}});
    m_responder = new TestSupport::DialogResponder;
}

void TestFrame::cleanup()
{
    QVERIFY(TestSupport::UnloadFrame());
    delete m_responder;
    Forms::SetClosing(false);
    NoModalDialog = true;
}

void TestFrame::makeFrame()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
}

// Keys and focus changes reach the frame only while its window is active.
bool TestFrame::activeFrame()
{
    fMain->activateWindow();
    return QTest::qWaitForWindowActive(fMain);
}

frmDocument* TestFrame::open(const QString& url)
{
    fMain->LoadNewDoc(url);
    return fMain->ActiveDocument();
}

void TestFrame::emptyStoreGivesFirstRunState()
{
    // Not even the stored state init() gives the other tests, nor a shipped skin.
    TestSupport::resetHome();
    TestSupport::SeedQuietStart({{"Skins", "CurrentSkin", TestSupport::kNotStored}});
    makeFrame();
    QCOMPARE(fMain->WindowState(), FormWindowState::Maximized);
    frmNavigator* nav = ExistingInstance<frmNavigator>();
    QVERIFY(nav);
    QVERIFY(!nav->Visible());
    for (const char* band : {"Toolbar1", "Toolbar2", "Addressbar", "Tabbar"})
        QVERIFY2(fMain->cReBar1->BandVisible(band), band);
    QVERIFY(fMain->vbalStatusBar1->Visible());
    QVERIFY(!fMain->goNew->isChecked());
    QCOMPARE(fMain->Text1->font().family(), QString("Arial"));
    QCOMPARE(fMain->Text1->font().pointSize(), 12);
    QCOMPARE(OptSidebar.QNColor, 16737894);
    QCOMPARE(fMain->FavoritesTimer->Interval(), 600);
    QVERIFY(fMain->FavoritesTimer->Enabled());
    QCOMPARE(fMain->HistoryTimer->Interval(), 600);
    QCOMPARE(fMain->vbalStatusBar1->PanelIcon("Item4"), 3);
    QCOMPARE(int(OptPopup.BlacklistCount), 0);
    QCOMPARE(int(OptCustomLinks.CustomLinksCount), 0); // no Links folder shortcuts
    // The default skin is not in this (unseeded) data folder: message 1148, then "none".
    QCOMPARE(OptSkins.ActiveSkin, QString("none"));
    QCOMPARE(m_responder->messages().size(), 1);
    QCOMPARE(m_responder->messages().first().prompt,
             QString("Loading associated skin is generating errors. Skin will be reset."));
}

void TestFrame::firstExitWritesEveryKey_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("HistoryCount") << "Settings" << "HistoryCount" << "0";
    QTest::newRow("GoNew") << "Settings" << "GoNew" << "False";
    QTest::newRow("MainMaximized") << "Settings" << "MainMaximized" << "True";
    QTest::newRow("StatusBarVisible") << "Settings" << "StatusBarVisible" << "True";
    QTest::newRow("TabsBarVisible") << "Settings" << "TabsBarVisible" << "True";
    QTest::newRow("NavigatorVisible") << "Settings" << "NavigatorVisible" << "False";
    QTest::newRow("CheckIfDefault") << "General" << "CheckIfDefault" << "True";
    QTest::newRow("TrayPassword") << "General" << "TrayPassword" << "";
    QTest::newRow("CleanTemp") << "History" << "CleanTemp" << "False";
    QTest::newRow("QNFontName") << "Sidebar" << "QNFontName" << "Arial";
    QTest::newRow("QNColor in decimal") << "Sidebar" << "QNColor" << "16737894";
    QTest::newRow("FavRefresh") << "Sidebar" << "FavRefresh" << "10";
    QTest::newRow("CustomLinksCount") << "CustomLinks" << "CustomLinksCount" << "0";
    QTest::newRow("CurrentSkin") << "Skins" << "CurrentSkin" << "none";
    QTest::newRow("ControlShiftLeft") << "Control" << "ControlShiftLeft" << "4";
    QTest::newRow("ControlDouble") << "Control" << "ControlDouble" << "2";
    QTest::newRow("EnableImages") << "Content" << "EnableImages" << "True";
    QTest::newRow("SuppressErrors") << "Content" << "SuppressErrors" << "False";
    QTest::newRow("AutoFormFill") << "Forms" << "AutoFormFill" << "False";
    QTest::newRow("PopupKillerEnable") << "Popup" << "PopupKillerEnable" << "True";
    QTest::newRow("PopupSoundFile") << "Popup" << "PopupSoundFile" << AppPath() + "/popup.wav";
}

void TestFrame::firstExitWritesEveryKey()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    makeFrame();
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QCOMPARE(GetSetting(section, key, "<missing>"), value);
    // Every key of the option sections is written.
    for (const SettingsKeys::Key* k : SettingsKeys::All()) {
        const QString s = k->section;
        if (s == "Settings" || QString(k->name).startsWith("CustomLinksName") || QString(k->name).startsWith("CustomLinksURL"))
            continue;
        QVERIFY2(GetSetting(s, k->name, "<missing>") != "<missing>", k->name);
    }
}

void TestFrame::typedAddressesRoundTrip()
{
    SaveSetting("Settings", "HistoryCount", "3");
    SaveSetting("Settings", "HistorySite1", "one");
    SaveSetting("Settings", "HistorySite3", "three");
    makeFrame();
    QCOMPARE(fMain->TypedAddresses(), (QStringList{"three", "0", "one"}));
    for (int i = 0; i < 60; ++i)
        fMain->InsertTypedAddress(QString("site%1").arg(i));
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QCOMPARE(GetSetting("Settings", "HistoryCount"), QString("51"));
    QCOMPARE(GetSetting("Settings", "HistorySite51"), QString("site59"));
    QCOMPARE(GetSetting("Settings", "HistorySite1"), QString("site9"));
}

void TestFrame::exitWhileMinimisedKeepsPositions()
{
    SaveSetting("Settings", "MainLeft", "1234");
    SaveSetting("Settings", "MainMaximized", "True");
    makeFrame();
    fMain->showMinimized();
    QTRY_VERIFY(fMain->WindowState() == FormWindowState::Minimized);
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QCOMPARE(GetSetting("Settings", "MainLeft"), QString("1234"));
    QCOMPARE(GetSetting("Settings", "MainMaximized"), QString("False"));
}

void TestFrame::storedValuesCorrected_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("messages");
    // The skin list is case-sensitive: another letter case is not found.
    QTest::newRow("skin in another letter case") << "Skins" << "CurrentSkin" << "SilverXP" << "none" << 1;
    QTest::newRow("the shipped skin") << "Skins" << "CurrentSkin" << "silverXP" << "silverXP" << 0;
    QTest::newRow("empty notes font") << "Sidebar" << "QNFontName" << "" << "Arial" << 0;
    QTest::newRow("hex colour written in decimal") << "Sidebar" << "QNColor" << "&H000000FF" << "255" << 0;
    QTest::newRow("unconvertible value keeps the record's") << "Control" << "ControlLeft" << "abc" << "0" << 0;
    QTest::newRow("more than ten links") << "CustomLinks" << "CustomLinksCount" << "12" << "10" << 0;
    // Only -1 means "never saved": any other count goes back as it came.
    QTest::newRow("links count below -1") << "CustomLinks" << "CustomLinksCount" << "-5" << "-5" << 0;
}

void TestFrame::storedValuesCorrected()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, written);
    QFETCH(int, messages);
    AppPaths::SeedSharedAssets(); // the shipped skin
    SaveSetting(section, key, stored);
    SettingsStore::Sync();
    makeFrame();
    QCOMPARE(m_responder->messages().size(), messages);
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QCOMPARE(GetSetting(section, key), written);
}

void TestFrame::everyBoundFieldReadsBack()
{
    // What the exit writes of each field of the bindings table, the next start
    // reads back into the same field: the runs walked at start and at exit cover
    // the same bindings.
    makeFrame();
    QStringList expected;
    for (const SettingsBindings::Binding& b : SettingsBindings::All()) {
        // Kept as init() stored it, so that the next start opens nothing by itself.
        if (b.key != &SettingsKeys::LoadAction)
            changeField(b.field);
        expected << fieldText(b.field);
    }
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);

    resetRecords();
    makeFrame();
    const auto all = SettingsBindings::All();
    QCOMPARE(qsizetype(all.size()), expected.size());
    for (size_t i = 0; i < all.size(); ++i)
        QVERIFY2(fieldText(all[i].field) == expected[qsizetype(i)],
                 qPrintable(QString("%1/%2: %3, written %4")
                                .arg(all[i].key->section, all[i].key->name, fieldText(all[i].field),
                                     expected[qsizetype(i)])));
}

void TestFrame::minimiseWithoutTrayStaysOnTaskBar()
{
    // Offscreen there is no notification area: tray operation and a tray
    // password must neither hide the frame nor give up the single-instance lock.
    MainCode::IsFirstInstance(MainCode::kMutexName);
    QVERIFY(MainCode::InstanceMutex != 0);
    SaveSetting("General", "MinimizeToTray", "True");
    SaveSetting("General", "TrayPassword", "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    SettingsStore::Sync();
    makeFrame();
    fMain->showMinimized();
    QTRY_VERIFY(fMain->WindowState() == FormWindowState::Minimized);
    QVERIFY(fMain->isVisible());
    QVERIFY(MainCode::InstanceMutex != 0);
    MainCode::ReleaseInstanceMutex();
}

void TestFrame::fourthDocumentGetsRowTabAndTag()
{
    makeFrame();
    for (int i = 1; i <= 3; ++i)
        open(QString("http://127.0.0.1/%1").arg(i));
    frmDocument* fourth = open("http://127.0.0.1/4");
    QCOMPARE(fourth->WebBrowser1->Tag(), QString("4"));
    QCOMPARE(fMain->DocumentAt(4), fourth);
    QCOMPARE(fMain->vbalDTabControl1->Count(), 4);
    QCOMPARE(OpenDocumentCount, 4);
    QCOMPARE(backendOf(fourth)->calls().isEmpty(), false);
}

void TestFrame::titleBarNamesTheActivePage()
{
    makeFrame();
    const QString frame = fMain->windowTitle();
    QVERIFY(!frame.isEmpty());
    frmDocument* a = open("http://127.0.0.1/a");
    backendOf(a)->emitTitleChanged("Alpha");
    QTRY_COMPARE(fMain->windowTitle(), frame + " - [Alpha]");
    frmDocument* b = open("http://127.0.0.1/b");
    backendOf(b)->emitTitleChanged("Beta");
    QTRY_COMPARE(fMain->windowTitle(), frame + " - [Beta]");
    // A page in the background changing its title leaves the bar alone.
    backendOf(a)->emitTitleChanged("Alpha 2");
    QCoreApplication::processEvents();
    QCOMPARE(fMain->windowTitle(), frame + " - [Beta]");
    fMain->BringToFront(a);
    QTRY_COMPARE(fMain->windowTitle(), frame + " - [Alpha 2]");
    a->Unload();
    QTRY_COMPARE(fMain->windowTitle(), frame + " - [Beta]");
    b->Unload();
    QTRY_COMPARE(fMain->windowTitle(), frame);
}

void TestFrame::closingRenumbers_data()
{
    QTest::addColumn<bool>("byTabClose");
    QTest::newRow("by command") << false;
    QTest::newRow("by the tab's close button") << true;
}

void TestFrame::closingRenumbers()
{
    QFETCH(bool, byTabClose);
    makeFrame();
    frmDocument* a = open("http://127.0.0.1/a");
    frmDocument* b = open("http://127.0.0.1/b");
    frmDocument* c = open("http://127.0.0.1/c");
    if (byTabClose) {
        fMain->BringToFront(b);
        QTRY_COMPARE(fMain->ActiveDocument(), b);
        // The strip removes the tab itself, then reports the close.
        fMain->vbalDTabControl1->RemoveTab(2);
        fMain->vbalDTabControl1_TabClose(2);
    } else {
        b->Unload();
    }
    QCOMPARE(c->WebBrowser1->Tag(), QString("2"));
    QCOMPARE(a->WebBrowser1->Tag(), QString("1"));
    QCOMPARE(fMain->DocumentAt(2), c);
    QCOMPARE(fMain->vbalDTabControl1->Count(), 2);
    QCOMPARE(ExistingInstance<frmNavigator>()->RowCount(), 2);
    QCOMPARE(OpenDocumentCount, 2);
}

void TestFrame::typedListRules_data()
{
    QTest::addColumn<QString>("how"); // newtab, enter, choose, ctrlenter
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QStringList start{"a", "b", "c"};
    QTest::newRow("enter, third entry: stays") << "enter" << "c" << start;
    QTest::newRow("enter, new text: on top") << "enter" << "d" << QStringList{"d", "a", "b", "c"};
    QTest::newRow("chosen third entry: second copy on top") << "choose" << "c" << QStringList{"c", "a", "b", "c"};
    QTest::newRow("chosen top entry: once") << "choose" << "a" << start;
    QTest::newRow("new tab, third entry: second copy") << "newtab" << "c" << QStringList{"c", "a", "b", "c"};
    QTest::newRow("new tab, top entry: once") << "newtab" << "a" << start;
    QTest::newRow("ctrl+enter completes") << "ctrlenter" << "word"
                                          << QStringList{"http://www.word.com", "a", "b", "c"};
}

void TestFrame::typedListRules()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    makeFrame();
    QVERIFY(activeFrame());
    frmDocument* doc = open("http://127.0.0.1/x");
    fMain->AddressBar->Clear();
    for (const char* s : {"c", "b", "a"})
        fMain->InsertTypedAddress(s);
    ScriptedBackend* page = backendOf(doc);
    page->clearCalls();
    if (how == "newtab") {
        fMain->LoadNewDoc(text);
        QCOMPARE(fMain->TypedAddresses(), expected);
        return;
    }
    if (how == "choose") {
        QTest::mouseClick(fMain->AddressBar->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(fMain->g_Focus);
        QWidget* bar = QApplication::focusWidget();
        QTest::keyClick(bar, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = fMain->AddressBar->view();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < fMain->TypedAddresses().indexOf(text); ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
    } else {
        typeIntoBar(text, how == "ctrlenter" ? Qt::ControlModifier : Qt::NoModifier);
    }
    QCoreApplication::processEvents();
    QCOMPARE(fMain->TypedAddresses(), expected);
    // One navigation, to the text the bar shows.
    QCOMPARE(page->callNames().count("navigate"), 1);
    QCOMPARE(page->calls().last().args.first().toUrl(), QUrl::fromUserInput(fMain->AddressBar->Text()));
}

void TestFrame::tabSwitchLoadsNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("ctrl+tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
    QTest::newRow("ctrl+shift+tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
}

// A document's activation writes its address into the bar and moves the focus
// through it: that is no choice from the list, so nothing is loaded again and
// the typed list stays as it was.
void TestFrame::tabSwitchLoadsNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    makeFrame();
    QVERIFY(activeFrame());
    QList<frmDocument*> docs;
    for (const char* url : {"http://127.0.0.1/1", "http://127.0.0.1/2"}) {
        frmDocument* doc = open(url);
        loadPage(doc, url);
        docs << doc;
    }
    QTRY_COMPARE(fMain->AddressBar->Text(), QString("http://127.0.0.1/2"));
    const QStringList typed = fMain->TypedAddresses();
    for (frmDocument* doc : docs)
        backendOf(doc)->clearCalls();
    for (int round = 0; round < 2; ++round) {
        frmDocument* before = fMain->ActiveDocument();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(fMain->ActiveDocument() != before);
        QCOMPARE(fMain->AddressBar->Text(), fMain->ActiveDocument()->LocationURL());
    }
    QCoreApplication::processEvents();
    for (frmDocument* doc : docs)
        QCOMPARE(backendOf(doc)->callNames(), QStringList());
    QCOMPARE(fMain->TypedAddresses(), typed);
}

// Alt+D from the page: the bar's whole text is selected, so what is typed next
// replaces it.
void TestFrame::altDSelectsTheAddress()
{
    makeFrame();
    QVERIFY(activeFrame());
    frmDocument* doc = open("http://127.0.0.1/p1.html");
    loadPage(doc, "http://127.0.0.1/p1.html");
    QTRY_COMPARE(fMain->AddressBar->Text(), QString("http://127.0.0.1/p1.html"));
    doc->WebBrowser1->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!fMain->g_Focus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(fMain->g_Focus);
    QTest::keyClicks(QApplication::focusWidget(), "example.org");
    QCOMPARE(fMain->AddressBar->Text(), QString("example.org"));
    // Again while the bar already has the focus and its text is edited.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), "second.example");
    QCOMPARE(fMain->AddressBar->Text(), QString("second.example"));
}

// The page loads with the password of its address; nothing keeps it: not the
// typed list, the saved documents, nor the captions before the title.
void TestFrame::passwordsAreNotKept()
{
    SaveSetting("Settings", "HistoryCount", "1");
    SaveSetting("Settings", "HistorySite1", "http://old:pw0@127.0.0.1/old");
    SettingsStore::Sync();
    makeFrame();
    QVERIFY(activeFrame());
    frmDocument* doc = open("http://user:pw1@127.0.0.1/a");
    ScriptedBackend* page = backendOf(doc);
    QCOMPARE(lastNavigation(page).password(), QString("pw1"));
    QCOMPARE(fMain->TypedAddresses().first(), QString("http://user@127.0.0.1/a"));
    QVERIFY2(!doc->Caption().contains("pw1"), qPrintable(doc->Caption()));
    QVERIFY2(!fMain->vbalDTabControl1->Caption(1).contains("pw1"), qPrintable(fMain->vbalDTabControl1->Caption(1)));
    QVERIFY(!ExistingInstance<frmNavigator>()->RowCaption(1).contains("pw1"));

    typeIntoBar("http://bob:pw2@127.0.0.1/b");
    QCOMPARE(lastNavigation(page).password(), QString("pw2"));
    QCOMPARE(fMain->TypedAddresses().first(), QString("http://bob@127.0.0.1/b"));
    // The engine reports the address as it loaded it; the open pages are saved
    // at each completion and at exit.
    loadPage(doc, "http://bob:pw2@127.0.0.1/b");
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QFile ini(SettingsStore::FilePath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    for (const char* secret : {"pw0", "pw1", "pw2"})
        QVERIFY2(!stored.contains(secret), secret);
    QCOMPARE(GetSetting("Settings", "Document1", ""), QString("http://bob@127.0.0.1/b"));
    QVERIFY(stored.contains("http://old@127.0.0.1/old"));
}

// A script address from a shortcut file or another start's hand-over is
// neither opened nor kept; typed into the bar for the active page it runs.
void TestFrame::scriptAddressesFromOutside()
{
    makeFrame();
    QVERIFY(activeFrame());
    frmDocument* doc = open("http://127.0.0.1/x");
    ScriptedBackend* page = backendOf(doc);
    const QStringList typed = fMain->TypedAddresses();
    const QString shortcut = AppPath() + "/script.url";
    {
        QFile f(shortcut);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[InternetShortcut]\r\nURL=javascript:alert('shortcut')\r\n");
    }
    fMain->LoadNewDoc(shortcut);
    QFile::remove(shortcut);
    HandOver::Record record;
    record.data = QByteArray("JavaScript:alert('handed over')");
    record.cbData = int32_t(record.data.size());
    record.dwData = uint32_t(record.data.size());
    MainCode::MainWindowProc(record);
    QCOMPARE(fMain->DocumentCount(), 1);
    QCOMPARE(fMain->ActiveDocument(), doc);
    QCOMPARE(fMain->TypedAddresses(), typed);

    page->clearCalls();
    typeIntoBar("javascript:void(document.title='typed')");
    QCOMPARE(lastNavigation(page).scheme(), QString("javascript"));
}

void TestFrame::tabClickActions_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("configured"); // the action for that button and modifier
    QTest::addColumn<int>("docsAfter");
    QTest::addColumn<bool>("clickedActive");
    QTest::newRow("left, bring to front") << 1 << 0 << 0 << 3 << true;
    QTest::newRow("left on a background tab, close") << 1 << 0 << 1 << 2 << false;
    QTest::newRow("shift+left, duplicate") << 1 << 1 << 5 << 4 << false;
    QTest::newRow("ctrl+left counts as modifier") << 1 << 2 << 5 << 4 << false;
    QTest::newRow("right, close") << 2 << 0 << 1 << 2 << false;
    QTest::newRow("middle counts as other button") << 4 << 0 << 1 << 2 << false;
    QTest::newRow("unknown code does nothing") << 1 << 0 << 99 << 3 << true;
}

void TestFrame::tabClickActions()
{
    QFETCH(int, button);
    QFETCH(int, shift);
    QFETCH(int, configured);
    QFETCH(int, docsAfter);
    QFETCH(bool, clickedActive);
    makeFrame();
    open("http://127.0.0.1/1");
    frmDocument* second = open("http://127.0.0.1/2");
    open("http://127.0.0.1/3");
    OptControl.ControlLeft = OptControl.ControlShiftLeft = OptControl.ControlRight = OptControl.ControlShiftRight = 0;
    if (button == 1 && shift == 0)
        OptControl.ControlLeft = configured;
    else if (button == 1)
        OptControl.ControlShiftLeft = configured;
    else
        OptControl.ControlRight = configured;
    QPointer<frmDocument> guard(second);
    fMain->vbalDTabControl1_TabClick(2, button, shift, 0, 0);
    QTRY_COMPARE(fMain->DocumentCount(), docsAfter);
    if (clickedActive)
        QTRY_COMPARE(fMain->ActiveDocument(), second);
    // The guard: while the strip's Tag is "1" a click does nothing.
    fMain->vbalDTabControl1->SetTag("1");
    const int before = fMain->DocumentCount();
    OptControl.ControlLeft = 1;
    fMain->vbalDTabControl1_TabClick(1, 1, 0, 0, 0);
    QCOMPARE(fMain->DocumentCount(), before);
    fMain->vbalDTabControl1->SetTag("0");
}

void TestFrame::downloadOptions_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("flags");
    QTest::newRow("every switch on") << true << 0x70;
    QTest::newRow("every switch off") << false << 0x780;
}

void TestFrame::downloadOptions()
{
    QFETCH(bool, on);
    QFETCH(int, flags);
    makeFrame();
    frmDocument* doc = open("http://127.0.0.1/d");
    for (bool* f : {&OptContent.EnableImages, &OptContent.EnableSound, &OptContent.EnableVideo,
                    &OptContent.EnableScripts, &OptContent.EnableJava, &OptContent.EnableActiveXDL,
                    &OptContent.EnableActiveXRUN, &OptContent.EnableFlash})
        *f = on;
    doc->SetDownloadOptions();
    QCOMPARE(doc->WebBrowser1->AmbientDownloadControl(), flags);
    QCOMPARE(backendOf(doc)->content().scripts, on);
    QCOMPARE(backendOf(doc)->content().images, on);
}

void TestFrame::tabCaptions_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("shrunk");
    QTest::addColumn<int>("iconBefore");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("iconAfter");
    const QString fifty(50, 'x');
    QTest::newRow("50 characters whole") << fifty << false << 8 << fifty << 8;
    QTest::newRow("51 characters cut") << fifty + "y" << false << 8 << fifty + "..." << 8;
    QTest::newRow("shrunk: three characters, odd icon") << "Hello" << true << 8 << "Hel" << 9;
    QTest::newRow("normal tab from odd icon") << "Hello" << false << 5 << "Hello" << 4;
    QTest::newRow("shrunk keeps odd icon") << "Hello" << true << 9 << "Hel" << 9;
    QTest::newRow("-1 counts as odd") << "T" << false << -1 << "T" << -2;
    QTest::newRow("shrunk never splits a character") << QString::fromUtf8("ab\xF0\x9F\x98\x80zz") << true << 0
                                                     << QString::fromUtf8("ab\xF0\x9F\x98\x80") << 1;
}

void TestFrame::tabCaptions()
{
    QFETCH(QString, title);
    QFETCH(bool, shrunk);
    QFETCH(int, iconBefore);
    QFETCH(QString, caption);
    QFETCH(int, iconAfter);
    makeFrame();
    frmDocument* doc = open("http://127.0.0.1/t");
    TabStrip* tabs = fMain->vbalDTabControl1;
    tabs->SetShrinkMarker(1, shrunk ? "1" : "");
    tabs->SetIconIndex(1, iconBefore);
    doc->ModifyTabCaption(1, title);
    QCOMPARE(tabs->Caption(1), caption);
    QCOMPARE(tabs->IconIndex(1), iconAfter);
}

void TestFrame::progressIcons_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("shrunk");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("status");
    QTest::newRow("50 of 200") << 50 << 200 << false << 2 << "25%";
    QTest::newRow("49 of 200") << 49 << 200 << false << 0 << "24%";
    QTest::newRow("299 of 300") << 299 << 300 << false << 6 << "99%";
    QTest::newRow("shrunk 50 of 100") << 50 << 100 << true << 5 << "50%";
    QTest::newRow("-1 is 100%, icon kept") << -1 << 100 << false << 7 << "100%";
    QTest::newRow("completion") << 0 << 0 << false << 8 << "Completed";
    QTest::newRow("shrunk completion") << 0 << 0 << true << 9 << "Completed";
}

void TestFrame::progressIcons()
{
    QFETCH(int, progress);
    QFETCH(int, max);
    QFETCH(bool, shrunk);
    QFETCH(int, icon);
    QFETCH(QString, status);
    makeFrame();
    frmDocument* doc = open("http://127.0.0.1/p");
    fMain->vbalDTabControl1->SetShrinkMarker(1, shrunk ? "1" : "");
    fMain->vbalDTabControl1->SetIconIndex(1, 7);
    QMetaObject::invokeMethod(doc->WebBrowser1, "ProgressChange", Q_ARG(int, progress), Q_ARG(int, max));
    QCOMPARE(fMain->vbalDTabControl1->IconIndex(1), icon);
    QCOMPARE(ExistingInstance<frmNavigator>()->RowStatus(1), status);
    QCOMPARE(doc->IsLoading, max != 0);
    // Progress above its maximum changes nothing.
    QMetaObject::invokeMethod(doc->WebBrowser1, "ProgressChange", Q_ARG(int, 10), Q_ARG(int, 5));
    QCOMPARE(fMain->vbalDTabControl1->IconIndex(1), icon);
}

void TestFrame::popupKiller_data()
{
    QTest::addColumn<bool>("killer");
    QTest::addColumn<bool>("ctrlEnable");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("killed");
    QTest::newRow("script popup while loading") << true << true << false << false << true << true;
    QTest::newRow("user click while loading") << true << true << false << true << true << false;
    QTest::newRow("script popup after load") << true << true << false << false << false << false;
    QTest::newRow("alt held lets through") << true << true << true << false << true << false;
    QTest::newRow("alt ignored without ctrl-enable") << true << false << true << false << true << true;
    QTest::newRow("killer off") << false << true << false << false << true << false;
}

void TestFrame::popupKiller()
{
    QFETCH(bool, killer);
    QFETCH(bool, ctrlEnable);
    QFETCH(bool, alt);
    QFETCH(bool, user);
    QFETCH(bool, loading);
    QFETCH(bool, killed);
    makeFrame();
    OptPopup.PopupPlaySound = false;
    frmDocument* opener = open("http://127.0.0.1/opener");
    OptPopup.PopupKillerEnable = killer;
    OptPopup.PopupCtrlEnable = ctrlEnable;
    // The page's own navigation makes it a loading document, its completion
    // a loaded one.
    const QUrl page("http://127.0.0.1/opener");
    QVERIFY(backendOf(opener)->emitNavigation(page));
    backendOf(opener)->emitLoadStarted(page);
    backendOf(opener)->emitLoadProgress(30);
    if (!loading)
        backendOf(opener)->emitLoadFinished(page, true);
    QCOMPARE(opener->IsLoading, loading);
    AltKeyDown = alt;
    BrowserBackend* target = backendOf(opener)->emitNewWindow(QUrl("http://127.0.0.1/popup"), user);
    AltKeyDown = false;
    QCOMPARE(target == nullptr, killed);
    QCOMPARE(fMain->DocumentCount(), killed ? 1 : 2);
    QCOMPARE(opener->tmrKillPopup->Enabled(), killed);
    if (!killed) {
        frmDocument* popup = fMain->DocumentAt(2);
        QVERIFY(popup);
        QCOMPARE(popup->WebBrowser1->Tag(), QString("2"));
        QCOMPARE(fMain->vbalDTabControl1->Caption(2), QString());
        QCOMPARE(fMain->vbalDTabControl1->IconIndex(2), 0);
    }
}

void TestFrame::blacklistClosesFirstNavigation()
{
    makeFrame();
    OptPopup.PopupPlaySound = false;
    OptPopup.PopupKillerEnable = true;
    OptPopup.BlacklistCount = 1;
    OptPopup.Blacklist = QStringList{QString(), "ads.example"};
    frmDocument* doc = open("http://127.0.0.1/ok");
    QVERIFY(backendOf(doc)->emitNavigation(QUrl("http://127.0.0.1/ok")));
    QVERIFY(!doc->FirstNavigation);
    // A black-listed address typed into an existing tab is loaded.
    QVERIFY(backendOf(doc)->emitNavigation(QUrl("http://ADS.EXAMPLE/x")));
    QPointer<frmDocument> blocked = open("http://www.ads.example/");
    QVERIFY(blocked);
    // Its first navigation (the entry in another letter case) is refused ...
    QVERIFY(!backendOf(blocked)->emitNavigation(QUrl("http://WWW.ADS.EXAMPLE/")));
    // ... and the tab closes a moment later.
    QTRY_VERIFY_WITH_TIMEOUT(!blocked, 5000);
    QCOMPARE(fMain->DocumentCount(), 1);
}

void TestFrame::blankBlacklistLineBlocksNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty line") << QByteArray("ads.example\r\n\r\ntrack.example\r\n");
    QTest::newRow("line of blanks") << QByteArray("ads.example\r\n \t\r\ntrack.example\r\n");
    QTest::newRow("empty last line") << QByteArray("ads.example\r\ntrack.example\r\n\r\n");
}

void TestFrame::blankBlacklistLineBlocksNothing()
{
    QFETCH(QByteArray, file);
    {
        QFile f(AppPath() + "/blacklist.qvr");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    SaveSetting("Popup", "PopupPlaySound", "False");
    makeFrame();
    QCOMPARE(int(OptPopup.BlacklistCount), 3);
    QPointer<frmDocument> doc = open("http://127.0.0.1/ok");
    QVERIFY(backendOf(doc)->emitNavigation(QUrl("http://127.0.0.1/ok")));
    // The other entries still block.
    QPointer<frmDocument> blocked = open("http://track.example/");
    QVERIFY(!backendOf(blocked)->emitNavigation(QUrl("http://track.example/")));
    QTRY_VERIFY_WITH_TIMEOUT(!blocked, 5000);
    QVERIFY(doc);
    QCOMPARE(fMain->DocumentCount(), 1);
    // The blank entry itself is kept: the file goes back as it came.
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QFile f(AppPath() + "/blacklist.qvr");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), file);
}

void TestFrame::notesBoxKeepsTyping()
{
    // What is typed into the notes box is there at the next start.
    makeFrame();
    fMain->sidebar->setCurrentWidget(fMain->Text1->parentWidget());
    fMain->Text1->setFocus();
    QTRY_VERIFY(fMain->Text1->hasFocus());
    QTest::keyClicks(fMain->Text1, "remember this");
    QTest::keyClick(fMain->Text1, Qt::Key_Return);
    QTest::keyClicks(fMain->Text1, "and this");
    QCOMPARE(fMain->Text1->toPlainText(), QString("remember this\nand this"));
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QFile f(AppPath() + "/notes.qvr");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("remember this\r\nand this\r\n"));
    makeFrame();
    QCOMPARE(fMain->Text1->toPlainText(), QString("remember this\nand this"));
}

void TestFrame::ctrlTabAndCtrlF4()
{
    makeFrame();
    open("http://127.0.0.1/1");
    open("http://127.0.0.1/2");
    frmDocument* third = open("http://127.0.0.1/3");
    QCOMPARE(fMain->vbalDTabControl1->SelectedTab(), 3);
    QWidget* focus = third->WebBrowser1;
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(fMain->vbalDTabControl1->SelectedTab(), 1); // wraps to the first
    QTRY_COMPARE(fMain->ActiveDocument(), fMain->DocumentAt(1));
    QTest::keyClick(fMain->ActiveDocument()->WebBrowser1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fMain->vbalDTabControl1->SelectedTab(), 3); // and back to the last
    QTRY_COMPARE(fMain->ActiveDocument(), third);
    QTest::keyClick(third->WebBrowser1, Qt::Key_F4, Qt::ControlModifier);
    QTRY_COMPARE(fMain->DocumentCount(), 2);
}

namespace {
// The active document is shown, maximized, filling the area, with its tab
// selected and its row bold.
void verifyActiveShown()
{
    frmDocument* doc = fMain->ActiveDocument();
    QVERIFY(doc);
    QMdiSubWindow* sub = fMain->MdiArea1->currentSubWindow();
    QVERIFY(sub);
    QCOMPARE(sub->widget(), doc);
    QVERIFY(sub->isVisible());
    QVERIFY(doc->isVisible());
    QVERIFY(sub->isMaximized());
    QCOMPARE(sub->geometry(), fMain->MdiArea1->viewport()->rect());
    QCOMPARE(fMain->vbalDTabControl1->SelectedTab(), doc->Index());
    QVERIFY(ExistingInstance<frmNavigator>()->RowBold(doc->Index()));
}

QAbstractButton* tabCloseButton()
{
    TabStrip* strip = fMain->vbalDTabControl1;
    return strip->CloseButton(strip->SelectedTab());
}
} // namespace

void TestFrame::closingShowsNextDocument_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("tab close button") << "button";
    QTest::newRow("ctrl+f4") << "ctrl+f4";
    QTest::newRow("tab action") << "action";
    QTest::newRow("navigator close") << "navigator";
    QTest::newRow("window.close") << "script";
}

void TestFrame::closingShowsNextDocument()
{
    QFETCH(QString, way);
    makeFrame();
    fMain->resize(900, 700);
    open("http://127.0.0.1/1");
    open("http://127.0.0.1/2");
    QPointer<frmDocument> third = open("http://127.0.0.1/3");
    fMain->BringToFront(fMain->DocumentAt(2));
    QTRY_VERIFY(fMain->ActiveDocument() == fMain->DocumentAt(2));
    QPointer<frmDocument> closing = fMain->ActiveDocument();
    if (way == "button") {
        QAbstractButton* button = tabCloseButton();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (way == "ctrl+f4") {
        QTest::keyClick(fMain->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    } else if (way == "action") {
        OptControl.ControlLeft = 1;
        TabStrip* strip = fMain->vbalDTabControl1;
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    } else if (way == "navigator") {
        frmNavigator* nav = ExistingInstance<frmNavigator>();
        nav->ListView1->setCurrentItem(nav->ListView1->topLevelItem(1));
        nav->ButtonByKey("Close")->trigger();
    } else {
        backendOf(closing)->emitWindowCloseRequested();
    }
    QTRY_VERIFY(!closing);
    QCOMPARE(fMain->DocumentCount(), 2);
    QCOMPARE(fMain->vbalDTabControl1->Count(), 2);
    verifyActiveShown();
    // Every later close leaves the next one shown too, down to the last.
    third->Unload();
    QTRY_VERIFY(!third);
    verifyActiveShown();
}

void TestFrame::arrangementsKeepDocumentsShown()
{
    makeFrame();
    // Through the form's placement, which a plain resize() of the shown frame
    // does not change: room for three tiles below the bars.
    fMain->SetWindowState(FormWindowState::Normal);
    fMain->Move(0, 0, Twips::fromPixelsX(900), Twips::fromPixelsY(700));
    QTRY_VERIFY(fMain->height() > 600);
    open("http://127.0.0.1/1");
    open("http://127.0.0.1/2");
    frmDocument* third = open("http://127.0.0.1/3");
    const QRect area = fMain->MdiArea1->viewport()->rect();
    for (bool cascade : {true, false}) {
        if (cascade)
            QTest::mouseClick(fMain->Picture8, Qt::LeftButton);
        else
            QTest::mouseClick(fMain->Picture7, Qt::LeftButton);
        // Every page is on show in the area, the active one in front.
        for (QMdiSubWindow* sub : fMain->MdiArea1->subWindowList()) {
            QVERIFY(sub->isVisible());
            QVERIFY(sub->widget()->isVisible());
            QVERIFY2(sub->width() >= 100 && sub->height() >= 100, cascade ? "cascade" : "tile");
            QVERIFY(area.intersects(sub->geometry()));
        }
        QCOMPARE(fMain->ActiveDocument(), third);
        QCOMPARE(fMain->vbalDTabControl1->SelectedTab(), 3);
        // Nothing covers the active page.
        QMdiSubWindow* front = fMain->MdiArea1->currentSubWindow();
        QWidget* shown = fMain->MdiArea1->viewport()->childAt(front->geometry().center());
        QVERIFY(shown && (shown == front || front->isAncestorOf(shown)));
    }
    // Closing a page after an arrangement shows the next one maximized again.
    third->Unload();
    QTRY_COMPARE(fMain->DocumentCount(), 2);
    verifyActiveShown();
}

void TestFrame::maximizedFollowsTheActiveAfterArrangement()
{
    // After a cascade, the Window menu's Maximize All shows the active page
    // maximized; another tab chosen then comes maximized in front as well, as
    // the area carries the maximized state to the window it activates.
    makeFrame();
    fMain->resize(900, 700);
    open("http://127.0.0.1/1");
    open("http://127.0.0.1/2");
    open("http://127.0.0.1/3");
    QTest::mouseClick(fMain->Picture8, Qt::LeftButton);
    QVERIFY(!fMain->MdiArea1->currentSubWindow()->isMaximized());
    fMain->DoWindowCommand(-8003);
    verifyActiveShown();
    TabStrip* strip = fMain->vbalDTabControl1;
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center()); // the first tab
    QTRY_COMPARE(fMain->ActiveDocument(), fMain->DocumentAt(1));
    verifyActiveShown();
    // Nothing covers it.
    QMdiSubWindow* front = fMain->MdiArea1->currentSubWindow();
    QWidget* shown = fMain->MdiArea1->viewport()->childAt(front->geometry().center());
    QVERIFY(shown && (shown == front || front->isAncestorOf(shown)));
    // A tile leaves every page in its band again.
    QTest::mouseClick(fMain->Picture7, Qt::LeftButton);
    for (QMdiSubWindow* sub : fMain->MdiArea1->subWindowList())
        QVERIFY(!sub->isMaximized());
}

void TestFrame::closingShowsTheOneActiveBefore()
{
    // Each close brings back the page that was in front before the closed
    // one, down the order in which the pages were chosen.
    makeFrame();
    fMain->resize(900, 700);
    QList<QPointer<frmDocument>> docs;
    for (int i = 1; i <= 5; ++i)
        docs << QPointer<frmDocument>(open(QString("http://127.0.0.1/%1").arg(i)));
    TabStrip* strip = fMain->vbalDTabControl1;
    for (int tab : {2, 3}) {
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab - 1).center());
        QTRY_COMPARE(fMain->ActiveDocument(), docs[tab - 1].data());
    }
    // Chosen: 1 2 3 4 5, then 2, then 3.
    for (int expected : {2, 5, 4, 1}) {
        QPointer<frmDocument> closing = fMain->ActiveDocument();
        QTest::keyClick(fMain->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY(!closing);
        QCOMPARE(docs.indexOf(QPointer<frmDocument>(fMain->ActiveDocument())) + 1, expected);
        verifyActiveShown();
    }
}

void TestFrame::ctrlF4OnTheWindowClosesOne()
{
    // The key as the display delivers it: to the frame's window first, then to
    // the focused widget.
    makeFrame();
    open("http://127.0.0.1/1");
    open("http://127.0.0.1/2");
    QPointer<frmDocument> third = open("http://127.0.0.1/3");
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
    QTest::keyClick(fMain->windowHandle(), Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(!third);
    QCOMPARE(fMain->DocumentCount(), 2);
    QCOMPARE(fMain->vbalDTabControl1->Count(), 2);
    QCOMPARE(fMain->ActiveDocument(), fMain->DocumentAt(2));
}

void TestFrame::pageOpenedWindowIsAttachedBeforeShown()
{
    makeFrame();
    OptPopup.PopupKillerEnable = false;
    frmDocument* opener = open("http://127.0.0.1/opener");
    // Whatever the new window's activation sees, it sees a window that has
    // its row, Tag and tab.
    int indexWhenActivated = -1;
    int tabsWhenActivated = -1;
    int rowsWhenActivated = -1;
    auto conn = connect(fMain->MdiArea1, &QMdiArea::subWindowActivated, [&](QMdiSubWindow* sub) {
        auto* doc = sub ? qobject_cast<frmDocument*>(sub->widget()) : nullptr;
        if (doc && doc != opener) {
            indexWhenActivated = doc->Index();
            tabsWhenActivated = fMain->vbalDTabControl1->Count();
            rowsWhenActivated = fMain->DocumentCount();
        }
    });
    QVERIFY(backendOf(opener)->emitNewWindow(QUrl("http://127.0.0.1/new"), true));
    disconnect(conn);
    QCOMPARE(indexWhenActivated, 2);
    QCOMPARE(tabsWhenActivated, 2);
    QCOMPARE(rowsWhenActivated, 2);
    frmDocument* opened = fMain->DocumentAt(2);
    QVERIFY(opened);
    QTRY_COMPARE(fMain->ActiveDocument(), opened);
    QCOMPARE(fMain->vbalDTabControl1->SelectedTab(), 2);
    QVERIFY(ExistingInstance<frmNavigator>()->RowBold(2));
    QVERIFY(!ExistingInstance<frmNavigator>()->RowBold(1));
    verifyActiveShown();
}

void TestFrame::closeButtonAfterPageOpenedWindow()
{
    makeFrame();
    OptPopup.PopupKillerEnable = false;
    QPointer<frmDocument> opener = open("http://127.0.0.1/opener");
    QVERIFY(backendOf(opener)->emitNewWindow(QUrl("http://127.0.0.1/new"), true));
    QPointer<frmDocument> opened = fMain->DocumentAt(2);
    QVERIFY(opened);
    backendOf(opener)->emitTitleChanged("opener page");
    backendOf(opened)->emitTitleChanged("new page");
    QAbstractButton* button = tabCloseButton();
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // The close button closes the page it sits on, and its tab only.
    QTRY_VERIFY(!opened);
    QVERIFY(opener);
    QCOMPARE(fMain->DocumentCount(), 1);
    QCOMPARE(fMain->vbalDTabControl1->Count(), 1);
    QCOMPARE(fMain->DocumentAt(1), opener.data());
    QCOMPARE(fMain->vbalDTabControl1->Caption(1), QString("opener page"));
    QCOMPARE(fMain->vbalDTabControl1->SelectedTab(), 1);
    QCOMPARE(fMain->ActiveDocument(), opener.data());
}

void TestFrame::openingRunsNoEventLoop()
{
    makeFrame();
    // Content switches that differ from the control's own, so the options
    // pass has something to write.
    OptContent.EnableScripts = false;
    OptContent.EnableImages = false;
    // Anything posted before the page opens would run inside an event loop
    // that opening ran; a close posted then leaves the opening working on an
    // unloaded document.
    // Shared, not on this stack: the posted call may run after a failed check
    // has returned from the test.
    struct Seen {
        bool opening = true;
        bool ran = false;
        bool ranDuringOpen = false;
    };
    auto seen = std::make_shared<Seen>();
    QTimer::singleShot(0, fMain, [seen] {
        seen->ran = true;
        seen->ranDuringOpen = seen->opening;
    });
    fMain->LoadNewDoc("http://127.0.0.1/1");
    seen->opening = false;
    QVERIFY(!seen->ranDuringOpen);
    frmDocument* doc = fMain->ActiveDocument();
    QVERIFY(doc);
    QCOMPARE(doc->Index(), 1);
    QCOMPARE(fMain->vbalDTabControl1->Count(), 1);
    // The posted call runs once the opening is over.
    QTRY_VERIFY(seen->ran);
    QVERIFY(!seen->ranDuringOpen);
}

void TestFrame::popupBlinkEndsWithItsDocument()
{
    makeFrame();
    OptPopup.PopupPlaySound = false;
    OptPopup.PopupKillerEnable = true;
    frmDocument* keep = open("http://127.0.0.1/keep");
    QPointer<frmDocument> killer = open("http://127.0.0.1/killer");
    backendOf(killer)->emitNavigation(QUrl("http://127.0.0.1/killer"));
    backendOf(killer)->emitLoadStarted(QUrl("http://127.0.0.1/killer"));
    QVERIFY(!backendOf(killer)->emitNewWindow(QUrl("http://127.0.0.1/popup"), false));
    StatusBarEx* sb = fMain->vbalStatusBar1;
    QTRY_COMPARE(sb->PanelIcon("Item4"), 5);
    killer->Unload();
    QTRY_VERIFY(!killer);
    QCOMPARE(sb->PanelIcon("Item4"), 3);
    OptPopup.PopupKillerEnable = false;
    QVERIFY(keep);
}

void TestFrame::exitCleaningFlags_data()
{
    QTest::addColumn<bool>("cookies");
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("temp");
    QTest::addColumn<int>("flags");
    QTest::newRow("nothing") << false << false << false << 0;
    QTest::newRow("cookies") << true << false << false << 2;
    QTest::newRow("history") << false << true << false << 4;
    QTest::newRow("temporary files") << false << false << true << 1;
    QTest::newRow("all") << true << true << true << 7;
}

void TestFrame::exitCleaningFlags()
{
    QFETCH(bool, cookies);
    QFETCH(bool, history);
    QFETCH(bool, temp);
    QFETCH(int, flags);
    makeFrame();
    OptHistory.CleanCookies = cookies;
    OptHistory.CleanHistory = history;
    OptHistory.CleanTemp = temp;
    QList<int> seen;
    // A failing cleaner still lets the settings be saved.
    fMain->HistoryCleanerHook = [&](int f) {
        seen << f;
        return false;
    };
    OptSites.SitesHome2 = "http://saved.example/";
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    QCOMPARE(seen, flags ? QList<int>{flags} : QList<int>{});
    QCOMPARE(GetSetting("Sites", "SitesHome2"), QString("http://saved.example/"));
}

// ---- the frame's geometry -----------------------------------------------------

void TestFrame::geometryStoredAsLoaded_data()
{
    QTest::addColumn<QStringList>("stored"); // MainLeft, MainTop, MainWidth, MainHeight, MainMaximized
    // Twips that are no whole number of pixels (15 twips a pixel here).
    QTest::newRow("defaults, maximized") << QStringList{"1000", "1000", "6500", "6500", "True"};
    QTest::newRow("normal") << QStringList{"1001", "1234", "9999", "7777", "False"};
    QTest::newRow("maximized keeps its restore geometry") << QStringList{"1500", "1200", "9000", "7000", "True"};
}

void TestFrame::geometryStoredAsLoaded()
{
    QFETCH(QStringList, stored);
    const QStringList keys{"MainLeft", "MainTop", "MainWidth", "MainHeight", "MainMaximized"};
    for (int i = 0; i < keys.size(); ++i)
        SaveSetting("Settings", keys[i], stored[i]);
    SettingsStore::Sync();
    makeFrame();
    QCOMPARE(fMain->WindowState() == FormWindowState::Maximized, stored[4] == "True");
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(GetSetting("Settings", keys[i]), stored[i]);
}

void TestFrame::positionOffEveryScreen_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::newRow("far right") << "30000" << "1000";
    QTest::newRow("far above") << "1000" << "-32767";
    QTest::newRow("both") << "30000" << "-32767";
    QTest::newRow("far left, below") << "-40000" << "40000";
}

void TestFrame::positionOffEveryScreen()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    SaveSetting("Settings", "MainLeft", left);
    SaveSetting("Settings", "MainTop", top);
    SaveSetting("Settings", "MainMaximized", "False");
    SettingsStore::Sync();
    makeFrame();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The size is kept (once the frame's own margins are known).
    QTRY_COMPARE(fMain->frameGeometry().size(), QSize(433, 433));
    const QRect outer = fMain->frameGeometry();
    QVERIFY2(screen.contains(outer.topLeft()), qPrintable(QString("%1,%2").arg(outer.x()).arg(outer.y())));
    fMain->HistoryCleanerHook = [](int) { return true; };
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    // What is stored is where the frame was seen.
    QVERIFY(screen.contains(QPoint(GetSetting("Settings", "MainLeft").toInt() / 15, GetSetting("Settings", "MainTop").toInt() / 15)));
}

void TestFrame::ontoNearestScreen_data()
{
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRect>("expected");
    // Two screens side by side; the right one is shorter.
    QTest::newRow("on the first") << QRect(100, 100, 400, 300) << QRect(100, 100, 400, 300);
    QTest::newRow("on the second") << QRect(1400, 100, 400, 300) << QRect(1400, 100, 400, 300);
    QTest::newRow("title strip just visible") << QRect(-350, 1000, 400, 300) << QRect(-350, 1000, 400, 300);
    QTest::newRow("title above the top") << QRect(100, -20, 400, 300) << QRect(100, 0, 400, 300);
    QTest::newRow("far right, nearest the second") << QRect(5000, 100, 400, 300) << QRect(1880, 100, 400, 300);
    QTest::newRow("below the shorter screen") << QRect(1500, 900, 400, 300) << QRect(1500, 468, 400, 300);
    QTest::newRow("far above the first") << QRect(100, -2184, 433, 433) << QRect(100, 0, 433, 433);
    QTest::newRow("larger than the screen") << QRect(-3000, 100, 2000, 300) << QRect(0, 100, 2000, 300);
}

void TestFrame::ontoNearestScreen()
{
    QFETCH(QRect, outer);
    QFETCH(QRect, expected);
    const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1000, 768)};
    QCOMPARE(Forms::OntoNearestScreen(outer, screens), expected);
}

TESVARAN_TEST_MAIN(TestFrame)
#include "tst_frame.moc"

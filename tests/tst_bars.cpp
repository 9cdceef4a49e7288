// The frame's bars with scripted documents: the bands after the build, the band
// toggles, the toolbar buttons, their arrows and context menus, the toolbar
// style commands, the side-bar tabs and the bar layout file.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "interface/barlayout.h"
#include "interface/framebars.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/twips.h"
#include "platform/storage/settingsstore.h"
#include "platform/system/apppath.h"
#include "platform/widgets/mdiarea.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/rebar.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/toolbarex.h"
#include "interface/cleaningbox.h"
#include "platform/widgets/keyedtree.h"
#include "support/responder.h"
#include "support/framefixture.h"
#include "support/toolbuttonpart.h"
#include "tests/support/scriptedbackend.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QXmlStreamReader>

namespace {
// The cast is sound because initTestCase installs a factory that makes a ScriptedBackend for the
// browsers. A document whose browser got its backend in another way would break it.
ScriptedBackend* backendOf(frmDocument* doc) { return static_cast<ScriptedBackend*>(doc->WebBrowser1->Backend()); }

// The names come in call order. A test notes calls().size() before an action and takes mid(size)
// of this list afterwards, so it sees just what the action caused.
QStringList callNames(frmDocument* doc)
{
    QStringList names;
    for (const auto& c : backendOf(doc)->calls())
        names << c.name;
    return names;
}

// Searches from the newest call backwards for "navigate" and gives its first argument as text. The
// signed index matters: with no calls it starts at -1, the loop is skipped and the result is an
// empty string.
QString lastNavigation(frmDocument* doc)
{
    const auto& calls = backendOf(doc)->calls();
    for (qsizetype i = calls.size() - 1; i >= 0; --i)
        if (calls.at(i).name == "navigate")
            return calls.at(i).args.first().toUrl().toString();
    return QString();
}

// The default "<missing>" keeps a key that was never written apart from one stored as "False", so
// a comparison with "False" proves that the command saved its setting.
QString stored(const char* key) { return GetSetting("Settings", key, "<missing>"); }

// A right click as the window system delivers it (Qt makes the context-menu
// event from it), with the mouse cursor there.
void rightClick(QWidget* widget, const QPoint& at)
{
    // The cursor has to be at the click point before the click, because rightClickShowsContextMenu
    // compares the position the menu reports with QCursor::pos().
    QCursor::setPos(widget->mapToGlobal(at));
    // The click goes to the native window handle and not to the widget, so the point is mapped
    // into the coordinates of the top-level widget. That route is what makes Qt derive the
    // context-menu event.
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, widget->mapTo(top, at));
}
} // namespace

// Each test builds its own frame with makeFrame, because several tests first store settings or
// place files that the frame must find when it starts. Options and other globals outlive a frame,
// so init resets them and cleanup unloads the frame.
class TestBars : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, and init and cleanup around each test, for a data-driven
    // test around each of its rows. A slot ending in _data supplies the rows for the slot of the
    // same name without the ending.
    void initTestCase();
    void init();
    void cleanup();

    void bandsAfterBuild();
    void toolbarsAfterBuild();
    void sideBarTabs();
    void sideBarTabsFitTheBar_data();
    void sideBarTabsFitTheBar();
    void bandToggles_data();
    void bandToggles();
    void toolbarClicks_data();
    void toolbarClicks();
    void linkClicks_data();
    void linkClicks();
    void hiddenButtonsKeepPositions();
    void dropDownArrows_data();
    void dropDownArrows();
    void travelArrowsRunNoCommand();
    void rightClickShowsContextMenu_data();
    void rightClickShowsContextMenu();
    void styleCommandsThroughContextMenu();
    void storedStyleAtStart();
    void narrowFrame_data();
    void narrowFrame();
    void alignBottomAndBack();
    void layoutWrittenAtExit();
    void failedLayoutWriteKeepsOldFile();
    void chevronOnlyForToolbars();

private:
    void makeFrame();
    frmDocument* open(const QString& url);
    // Made in init and deleted by hand in cleanup, so it exists for the whole of each test,
    // including the unloading of the frame.
    TestSupport::DialogResponder* m_responder = nullptr;
};

// The factory must be in place before the first document is made, since backendOf casts whatever
// backend the browser holds.
void TestBars::initTestCase()
{
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
}

// Brings the process back to a known start: a fresh home, empty option records and no open
// documents. The home is reset before the assets and settings are seeded, as the seeding has to
// land in the new one.
void TestBars::init()
{
    TestSupport::resetHome();
    OptSites = {};
    OptCustomLinks = {};
    OptSkins = {};
    OptControl = {};
    OpenDocumentCount = 0;
    AppPaths::SeedSharedAssets();
    // No page of its own at start.
    TestSupport::SeedQuietStart({{"General", "SaveDocumentOnExit", "True"}});
    m_responder = new TestSupport::DialogResponder;
}

// The frame is unloaded while the responder still exists. The closing and modal flags belong to
// the process and not to the frame, so they are put back here for the next test or row.
void TestBars::cleanup()
{
    QVERIFY(TestSupport::UnloadFrame());
    delete m_responder;
    Forms::SetClosing(false);
    NoModalDialog = true;
}

// Waits until the window is exposed, because the tests send mouse events and compare geometry. A
// failed QVERIFY in here marks the test as failed but returns from this helper only, not from the
// calling test.
void TestBars::makeFrame()
{
    fMain = new frmMain();
    fMain->Load();
    fMain->SetWindowState(FormWindowState::Normal);
    fMain->resize(900, 600);
    fMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fMain));
    // Set after Load, so these addresses hold whatever the loading did with OptSites. Each one is
    // distinct, which lets a test tell from the address alone which button was run.
    OptSites.SitesHome1 = "http://home1.test/";
    OptSites.SitesHome2 = "http://home2.test/";
    OptSites.SitesMail = "http://mail.test/";
    OptSites.SitesSearch = "http://search.test/";
    OptSites.SitesNews = "http://news.test/";
}

// Relies on LoadNewDoc making the new document the active one. Tests keep the returned pointer to
// check later whether a click used this document or a new tab.
frmDocument* TestBars::open(const QString& url)
{
    fMain->LoadNewDoc(url);
    return fMain->ActiveDocument();
}

void TestBars::bandsAfterBuild()
{
    makeFrame();
    ReBar* bar = fMain->cReBar1;
    // The row number in this table is the expected band index. Logo is the one band that starts no
    // new row: it shares the first row with MenuBar, and the other five each begin a row.
    const struct {
        const char* key;
        QWidget* child;
        bool newRow;
        int minHeight;
    } expected[] = {
        {"MenuBar", fMain->tbhMenu, true, 24},   {"Logo", fMain->picTest, false, 0},
        {"Toolbar1", fMain->Toolbar1, true, 16}, {"Toolbar2", fMain->Toolbar2, true, 24},
        {"Addressbar", fMain->Picture1, true, 24}, {"Tabbar", fMain->Picture6, true, 0},
    };
    // Checked before the loop, which indexes both the table and the state list by the same number.
    QCOMPARE(bar->BandCount(), int(std::size(expected)));
    const QList<ReBar::BandState> state = bar->LayoutState();
    for (int i = 0; i < int(std::size(expected)); ++i) {
        const auto& e = expected[i];
        QCOMPARE(bar->BandKey(i), QString(e.key));
        QCOMPARE(bar->BandIndex(e.key), i);
        QCOMPARE(bar->BandChild(e.key), e.child);
        QVERIFY2(bar->BandVisible(e.key), e.key);
        QCOMPARE(state.at(i).newRow, e.newRow);
        QCOMPARE(bar->BandMinHeight(e.key), e.minHeight);
    }
    // The holder is as high as the bar, at the top of the frame.
    QTRY_COMPARE(fMain->picHolder->height(), bar->RebarHeight());
    QCOMPARE(fMain->picHolder->y(), 0);
    QVERIFY(fMain->picTest->pixmap().size() == QSize(16, 15));
}

void TestBars::toolbarsAfterBuild()
{
    makeFrame();
    // Position 7 has an empty key: it is the separator, which takes an index but has no button.
    // Home2 has its own key but shares the caption "Home", so buttons are told apart by key.
    const QStringList keys{"New", "Back", "Forward", "Refresh", "Stop", "Home", "Home2", "", "Mail", "Search", "News"};
    const QStringList captions{"New", "Back", "Forward", "Refresh", "Stop", "Home", "Home", "", "Mail", "Search", "News"};
    ToolBarEx* t1 = fMain->Toolbar1;
    QCOMPARE(t1->ButtonCount(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(t1->ButtonKey(i), keys[i]);
        QCOMPARE(t1->ButtonCaption(i), captions[i]);
        if (keys[i].isEmpty()) {
            QVERIFY(!t1->Button(i)); // the separator
            continue;
        }
        QCOMPARE(t1->Button(i)->toolTip(), captions[i]);
        // True for positions 0 to 4, New to Stop, which have a separate arrow part. From Home at
        // position 5 onwards the buttons are plain.
        const bool arrow = i >= 1 && i <= 4 ? true : i == 0;
        QCOMPARE(t1->Button(i)->popupMode() == QToolButton::MenuButtonPopup, arrow);
        // Defaults: large icons with captions at the right.
        QCOMPARE(t1->Button(i)->iconSize(), QSize(24, 24));
        QCOMPARE(t1->Button(i)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY2(!t1->Button(i)->icon().isNull(), qPrintable(keys[i]));
    }
    // Our own strips, seeded into the program folder: eleven images each.
    QVERIFY(QFile::exists(AppPath() + "/nav_24h.bmp"));
    QVERIFY(QFile::exists(AppPath() + "/nav_16h.bmp"));
    QCOMPARE(t1->ImageCount(), 11);
    // Toolbar1 starts with 24-pixel icons, so its image count says nothing about the 16-pixel
    // strip. A separate toolbar loads that strip to count its images.
    ToolBarEx probe;
    QVERIFY(probe.SetImageStrip(AppPath() + "/nav_16h.bmp", 16));
    QCOMPARE(probe.ImageCount(), 11);

    ToolBarEx* t2 = fMain->Toolbar2;
    QVERIFY(t2->ButtonCount() >= 1);
    // With no links set up, the sites toolbar still holds this placeholder button. Its key "hack"
    // has no link number, and linkClicks checks that clicking it opens nothing.
    QCOMPARE(t2->ButtonKey(0), QString("hack"));
    QCOMPARE(t2->ButtonCaption(0), QString("New"));
    QCOMPARE(t2->Button(0)->iconSize(), QSize(16, 16));
}

void TestBars::sideBarTabs()
{
    makeFrame();
    QTabWidget* bar = fMain->sidebar;
    QCOMPARE(bar->count(), 3);
    // The order here is the tab order. Panes are reached through the parent of a control inside
    // them, so a control moved to another pane fails the comparison with bar->widget(i).
    const struct {
        const char* key;
        const char* caption;
        const char* tooltip;
        QWidget* pane;
    } tabs[] = {{"QUICKNOTES", "Quick Notes", "Type your notes about websites", fMain->Text1->parentWidget()},
                {"FAVORITES", "Favorites", "Manage your favorites", fMain->TreeView1->parentWidget()},
                {"HISTORY", "History", "View internet history", fMain->TreeView2->parentWidget()}};
    // The favorites and history panes keep their buttons and cleaning box.
    QCOMPARE(fMain->btnAdd->parentWidget(), tabs[1].pane);
    QCOMPARE(fMain->Picture4->parentWidget(), tabs[2].pane);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(bar->tabBar()->tabData(i).toString(), QString(tabs[i].key));
        QCOMPARE(bar->tabText(i), QString(tabs[i].caption));
        QCOMPARE(bar->tabToolTip(i), QString(tabs[i].tooltip));
        QVERIFY(!bar->tabIcon(i).isNull());
        QCOMPARE(bar->widget(i), tabs[i].pane);
        QCOMPARE(fMain->picTab[i], tabs[i].pane);
    }
    QCOMPARE(bar->currentIndex(), 0);
    // Alt+H is not the side bar's: no tab has a mnemonic.
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
    // A mnemonic on the History tab would move the current index from 0 to 2 here.
    QTest::keyClick(fMain, Qt::Key_H, Qt::AltModifier);
    QCOMPARE(bar->currentIndex(), 0);
    // Alt+H may open a menu of the frame instead. It is closed so that it cannot hold the input
    // during the View commands that follow.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // The View commands bring their pane's tab to the front.
    fMain->mnuViewHistory();
    QCOMPARE(bar->tabBar()->tabData(bar->currentIndex()).toString(), QString("HISTORY"));
    fMain->mnuViewFav();
    QCOMPARE(bar->tabBar()->tabData(bar->currentIndex()).toString(), QString("FAVORITES"));
}

void TestBars::sideBarTabsFitTheBar_data()
{
    // Zero means that the width is left as the frame set it at start. The other row waits for the
    // width that View Favorites gives: at 96 dots per inch, 3150 twips are 3150 / 1440 * 96 = 210
    // pixels.
    QTest::addColumn<int>("twips");
    QTest::newRow("width at start") << 0;
    QTest::newRow("View Favorites") << 3150;
}

void TestBars::sideBarTabsFitTheBar()
{
    QFETCH(int, twips);
    makeFrame();
    QTabWidget* bar = fMain->sidebar;
    if (twips) {
        fMain->mnuViewFav();
        QTRY_COMPARE(bar->width(), Twips::toPixelsX(twips));
    }
    QTabBar* tabs = bar->tabBar();
    // Each tab is brought to the front in turn and the whole bar is checked again, because the tab
    // sizes may depend on which tab is current.
    for (int current = 0; current < bar->count(); ++current) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(current).center());
        QCOMPARE(bar->currentIndex(), current);
        // The front tab shows its whole caption; no tab needs the scroll arrows.
        const QRect front = tabs->tabRect(current);
        // Strictly greater, so a tab exactly as wide as its caption fails too.
        QVERIFY2(front.width() > tabs->fontMetrics().horizontalAdvance(bar->tabText(current)),
                 qPrintable(bar->tabText(current)));
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(bar->tabText(i)));
        // The tool buttons inside a QTabBar are its scroll arrows. They exist even when not
        // needed, so the test looks at their visibility and not at their number.
        for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
            QVERIFY(!arrow->isVisible());
    }
}

void TestBars::bandToggles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("band");
    QTest::newRow("browse toolbar") << "mnuViewBrowseToolbar" << "Toolbar1";
    QTest::newRow("sites toolbar") << "mnuViewSitesToolbar" << "Toolbar2";
    QTest::newRow("address bar") << "mnuViewAddressBar" << "Addressbar";
    QTest::newRow("tabs bar") << "mnuViewTabsBar" << "Tabbar";
}

void TestBars::bandToggles()
{
    QFETCH(QString, command);
    QFETCH(QString, band);
    makeFrame();
    const int item = fMain->m_cMenu->IndexForKey(command);
    // Test rows can carry the command as text, and this map turns it into the member function. The
    // same text is the key of the menu item whose check mark must follow the band.
    const QMap<QString, void (frmMain::*)()> toggles{
        {"mnuViewBrowseToolbar", &frmMain::mnuViewBrowseToolbar},
        {"mnuViewSitesToolbar", &frmMain::mnuViewSitesToolbar},
        {"mnuViewAddressBar", &frmMain::mnuViewAddressBar},
        {"mnuViewTabsBar", &frmMain::mnuViewTabsBar}};
    ReBar* bar = fMain->cReBar1;
    QWidget* child = bar->BandChild(band);
    const int height = bar->RebarHeight();
    (fMain->*toggles[command])();
    QVERIFY(!bar->BandVisible(band));
    QVERIFY(!fMain->m_cMenu->Checked(item));
    // Hiding and showing the child may wait for the event loop, hence the QTRY form, while the
    // band's state and the check mark must be right as soon as the command returns.
    QTRY_VERIFY(child->isHidden());
    // Each band toggled here has a row of its own, so hiding it must make the bar lower. After the
    // second toggle the bar has to return to exactly the height noted before.
    QVERIFY(bar->RebarHeight() < height);
    // The other bands stay shown.
    for (int i = 0; i < bar->BandCount(); ++i)
        if (bar->BandKey(i) != band)
            QVERIFY2(bar->BandVisible(bar->BandKey(i)), qPrintable(bar->BandKey(i)));
    (fMain->*toggles[command])();
    QVERIFY(bar->BandVisible(band));
    QVERIFY(fMain->m_cMenu->Checked(item));
    QTRY_VERIFY(child->isVisible());
    QTRY_COMPARE(bar->RebarHeight(), height);
}

void TestBars::toolbarClicks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("navNew");
    QTest::addColumn<bool>("withDocument");
    // What the open document receives, and the address a new tab opens (empty: none).
    QTest::addColumn<QString>("documentCall");
    QTest::addColumn<QString>("newTab");
    // An empty call means that the open document must not be navigated or reloaded. The site
    // buttons navigate it while ControlNavNew is false and leave it alone, opening a tab, when the
    // option is true.
    const struct {
        const char* key;
        const char* call;    // with a document, ControlNavNew false
        const char* newCall; // with a document, ControlNavNew true
        const char* url;
    } rows[] = {
        {"New", "", "", "http://home1.test/"},
        {"Back", "goBack", "goBack", ""},
        {"Forward", "goForward", "goForward", ""},
        {"Refresh", "reload", "reload", ""},
        {"Stop", "stop", "stop", ""},
        {"Home", "navigate", "", "http://home1.test/"},
        {"Home2", "navigate", "", "http://home2.test/"},
        {"Mail", "navigate", "", "http://mail.test/"},
        {"Search", "navigate", "", "http://search.test/"},
        {"News", "navigate", "", "http://news.test/"},
    };
    for (const auto& r : rows) {
        const QString url = r.url;
        // True for Back, Forward, Refresh and Stop, which work on an open document and never open
        // a tab. It is false for New, whose call is empty, and for the site buttons.
        const bool acts = QString(r.call) != "navigate" && !QString(r.call).isEmpty();
        // In the active document, or in a new tab (always for New; with no
        // document for the site buttons).
        QTest::addRow("%s active", r.key) << r.key << false << true << QString(r.call)
                                          << (QString(r.key) == "New" ? url : QString());
        QTest::addRow("%s navnew", r.key) << r.key << true << true << QString(r.newCall) << (acts ? QString() : url);
        QTest::addRow("%s no document", r.key) << r.key << false << false << QString() << (acts ? QString() : url);
        QTest::addRow("%s navnew no document", r.key) << r.key << true << false << QString() << (acts ? QString() : url);
    }
}

void TestBars::toolbarClicks()
{
    QFETCH(QString, key);
    QFETCH(bool, navNew);
    QFETCH(bool, withDocument);
    QFETCH(QString, documentCall);
    QFETCH(QString, newTab);
    makeFrame();
    OptControl.ControlNavNew = navNew;
    frmDocument* doc = withDocument ? open("http://first.test/") : nullptr;
    // Both counts are taken after the first document was opened, so its own tab and its first
    // navigation are not credited to the click.
    const int tabs = fMain->vbalDTabControl1->Count();
    const qsizetype calls = doc ? backendOf(doc)->calls().size() : 0;

    QToolButton* button = fMain->Toolbar1->Button(fMain->Toolbar1->ButtonIndex(key));
    QVERIFY(button);
    QSignalSpy shown(fMain->m_cNew, &PopupMenu::PopupShown);
    // The false picks the command part of the button. New, Back, Forward, Refresh and Stop also
    // have an arrow part, and a click there would test something else.
    QTest::mouseClick(button, Qt::LeftButton, {}, TestSupport::ToolButtonPart(button, false));

    QCOMPARE(fMain->vbalDTabControl1->Count(), tabs + (newTab.isEmpty() ? 0 : 1));
    if (!newTab.isEmpty())
        QCOMPARE(lastNavigation(fMain->ActiveDocument()), newTab);
    if (doc) {
        // Drops the calls made before the click. Without this the navigation to first.test would
        // look like a result of the button.
        const QStringList after = callNames(doc).mid(calls);
        if (documentCall.isEmpty())
            QVERIFY2(!after.contains("navigate") && !after.contains("reload"), qPrintable(after.join(',')));
        else
            QVERIFY2(after.contains(documentCall), qPrintable(after.join(',')));
        if (documentCall == "navigate")
            QCOMPARE(lastNavigation(doc), QString(key == "Home" ? "http://home1.test/"
                                                  : key == "Home2" ? "http://home2.test/"
                                                                   : "http://" + key.toLower() + ".test/"));
    }
    // The button part runs the command and opens no menu.
    QCOMPARE(shown.size(), 0);
}

void TestBars::linkClicks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("sitesNew");
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<QString>("opened"); // empty: nothing happens
    QTest::addColumn<bool>("inNewTab");
    QTest::newRow("link 3 in the active tab") << "Custom3" << 3 << false << true << "http://link3.test/" << false;
    QTest::newRow("link 3 new tab by option") << "Custom3" << 3 << true << true << "http://link3.test/" << true;
    // With no document there is nothing to navigate, so a new tab is expected although the option
    // is off.
    QTest::newRow("link 3 without document") << "Custom3" << 3 << false << false << "http://link3.test/" << true;
    QTest::newRow("link 1") << "Custom1" << 3 << false << true << "http://link1.test/" << false;
    QTest::newRow("link 10 of 10") << "Custom10" << 10 << false << true << "http://link10.test/" << false;
    // The button exists and address 4 is filled in, but the count is 3, so the click must do
    // nothing.
    QTest::newRow("link above the count") << "Custom4" << 3 << false << true << "" << false;
    // Here 11 is within the count of 12 and the click must still do nothing. The test fills in
    // addresses 1 to 10 only.
    QTest::newRow("link 11") << "Custom11" << 12 << false << true << "" << false;
    QTest::newRow("link 0") << "Custom0" << 3 << false << true << "" << false;
    QTest::newRow("negative link") << "Custom-1" << 3 << true << false << "" << false;
    QTest::newRow("not a number") << "Customx" << 3 << false << false << "" << false;
    QTest::newRow("placeholder") << "hack" << 3 << true << true << "" << false;
}

void TestBars::linkClicks()
{
    QFETCH(QString, key);
    QFETCH(int, count);
    QFETCH(bool, sitesNew);
    QFETCH(bool, withDocument);
    QFETCH(QString, opened);
    QFETCH(bool, inNewTab);
    makeFrame();
    OptControl.ControlSitesNew = sitesNew;
    OptCustomLinks.CustomLinksCount = int16_t(count);
    for (int i = 1; i <= 10; ++i)
        OptCustomLinks.CustomLinksURL[size_t(i)] = QString("http://link%1.test/").arg(i);
    ToolBarEx* t2 = fMain->Toolbar2;
    // The placeholder "hack" is there from the start and must not be added twice. The other keys
    // get a button here, even those with a bad number, so that the click handler is the part being
    // tested.
    if (t2->ButtonIndex(key) < 0)
        QVERIFY(t2->AddButton(key, 10, key, ToolBarEx::AutoSize, key) >= 0);
    frmDocument* doc = withDocument ? open("http://first.test/") : nullptr;
    const int tabs = fMain->vbalDTabControl1->Count();

    QToolButton* button = t2->Button(t2->ButtonIndex(key));
    QVERIFY(button);
    button->setVisible(true);
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(fMain->vbalDTabControl1->Count(), tabs + (inNewTab ? 1 : 0));
    if (opened.isEmpty()) {
        // A refused link must leave the open document on its first page. Without a document the
        // unchanged tab count is the whole check.
        if (doc)
            QCOMPARE(lastNavigation(doc), QString("http://first.test/"));
        return;
    }
    QCOMPARE(lastNavigation(inNewTab ? fMain->ActiveDocument() : doc), opened);
    // A link opened in a new tab must not also navigate the document that was active before.
    if (doc && inNewTab)
        QCOMPARE(lastNavigation(doc), QString("http://first.test/"));
}

void TestBars::hiddenButtonsKeepPositions()
{
    makeFrame();
    OptCustomLinks.CustomLinksCount = 2;
    OptCustomLinks.CustomLinksURL[1] = "http://link1.test/";
    OptCustomLinks.CustomLinksURL[2] = "http://link2.test/";
    ToolBarEx* t2 = fMain->Toolbar2;
    // The sites toolbar as its links make it: the placeholder hidden, the links after it.
    QVERIFY(t2->SetButtonVisible(0, false));
    // The returned index is 1 and not 0: a hidden button keeps its position. The doubled ampersand
    // in the caption is Qt's way to show a single one, as a lone ampersand would mark a mnemonic.
    QCOMPARE(t2->AddButton("One & Two", 10, "One && Two", ToolBarEx::AutoSize, "Custom1"), 1);
    QCOMPARE(t2->AddButton("Two", 10, "Two", ToolBarEx::AutoSize, "Custom2"), 2);
    QTRY_VERIFY(t2->Button(2)->isVisible());
    QVERIFY(!t2->ButtonVisible(0));
    QCOMPARE(t2->ButtonKey(2), QString("Custom2"));
    QCOMPARE(t2->Button(1)->text(), QString("One && Two"));
    // With no document each click opens its link in a new tab.
    QTest::mouseClick(t2->Button(2), Qt::LeftButton);
    // The frame starts without a tab, so this click gives the first one.
    QCOMPARE(fMain->vbalDTabControl1->Count(), 1);
    QCOMPARE(lastNavigation(fMain->ActiveDocument()), QString("http://link2.test/"));
    // Removing a link moves the later ones up one position.
    QVERIFY(t2->RemoveButton("Custom1"));
    QCOMPARE(t2->ButtonIndex("Custom2"), 1);
    QCOMPARE(t2->ButtonKey(1), QString("Custom2"));
    // A document is open by now, so without this option the link would load in the active tab and
    // the tab count would stay at 1.
    OptControl.ControlSitesNew = true;
    QTest::mouseClick(t2->Button(1), Qt::LeftButton);
    QCOMPARE(fMain->vbalDTabControl1->Count(), 2);
    QCOMPARE(lastNavigation(fMain->ActiveDocument()), QString("http://link2.test/"));
}

void TestBars::dropDownArrows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("New") << "New" << "m_cNew";
    QTest::newRow("Refresh") << "Refresh" << "m_cRefresh";
    QTest::newRow("Stop") << "Stop" << "m_cStop";
}

void TestBars::dropDownArrows()
{
    QFETCH(QString, key);
    QFETCH(QString, menu);
    makeFrame();
    frmDocument* doc = open("http://first.test/");
    const qsizetype calls = backendOf(doc)->calls().size();
    const int tabs = fMain->vbalDTabControl1->Count();
    const QMap<QString, PopupMenu*> menus{
        {"m_cNew", fMain->m_cNew}, {"m_cRefresh", fMain->m_cRefresh}, {"m_cStop", fMain->m_cStop}};
    // A QSignalSpy cannot be copied and a QMap needs values that can, so the map holds shared
    // pointers.
    QMap<QString, std::shared_ptr<QSignalSpy>> spies;
    for (auto it = menus.begin(); it != menus.end(); ++it) {
        // Something to show, so the popup really opens.
        if (it.value()->SubItems(0).isEmpty())
            it.value()->AddItem("Item", {}, 0, 0, -1, false, true, "testItem");
        spies[it.key()] = std::make_shared<QSignalSpy>(it.value(), &PopupMenu::PopupShown);
    }

    ToolBarEx* t1 = fMain->Toolbar1;
    const int position = t1->ButtonIndex(key);
    QToolButton* button = t1->Button(position);
    QTest::mouseClick(button, Qt::LeftButton, {}, TestSupport::ToolButtonPart(button, true));

    QCOMPARE(spies[menu]->size(), 1);
    const QPoint toolbarOnScreen = t1->mapToGlobal(QPoint(0, 0));
    const QList<QVariant> at = spies[menu]->first();
    // The menu opens with its left edge at the button's and its top at the lower edge of the
    // toolbar, in screen pixels. For a toolbar at (100, 50), 30 high, and a button at x 40, that
    // is (140, 80).
    QCOMPARE(at.at(0).toInt(), toolbarOnScreen.x() + button->x());
    QCOMPARE(at.at(1).toInt(), toolbarOnScreen.y() + t1->height());
    QTRY_VERIFY(menus[menu]->menuFor(0)->isVisible());
    for (auto it = spies.begin(); it != spies.end(); ++it)
        if (it.key() != menu)
            QCOMPARE(it.value()->size(), 0);
    // The arrow runs no command.
    QCOMPARE(fMain->vbalDTabControl1->Count(), tabs);
    // The pattern is anchored at both ends, so only these exact call names count. Other calls the
    // backend may have recorded since the click do not fail the test.
    QCOMPARE(callNames(doc).mid(calls).filter(QRegularExpression("^(reload|stop|navigate)$")), QStringList());
    // Closed here so that no popup is open when cleanup unloads the frame.
    menus[menu]->menuFor(0)->close();
}

void TestBars::travelArrowsRunNoCommand()
{
    makeFrame();
    frmDocument* doc = open("http://first.test/");
    const qsizetype calls = backendOf(doc)->calls().size();
    QSignalSpy newShown(fMain->m_cNew, &PopupMenu::PopupShown);
    // The new document has nowhere to go back or forward to. The arrows must then do nothing at
    // all: neither run the button's command nor show an empty menu.
    for (const char* key : {"Back", "Forward"}) {
        QToolButton* button = fMain->Toolbar1->Button(fMain->Toolbar1->ButtonIndex(key));
        QTest::mouseClick(button, Qt::LeftButton, {}, TestSupport::ToolButtonPart(button, true));
    }
    // With nothing in the travel log no menu opens, and the arrows never go back or forward.
    const QStringList after = callNames(doc).mid(calls);
    QVERIFY2(!after.contains("goBack") && !after.contains("goForward"), qPrintable(after.join(',')));
    QCOMPARE(newShown.size(), 0);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestBars::rightClickShowsContextMenu_data()
{
    QTest::addColumn<bool>("sites");
    QTest::newRow("navigation toolbar") << false;
    QTest::newRow("sites toolbar") << true;
}

void TestBars::rightClickShowsContextMenu()
{
    QFETCH(bool, sites);
    makeFrame();
    ToolBarEx* toolbar = sites ? fMain->Toolbar2 : fMain->Toolbar1;
    PopupMenu* menu = sites ? fMain->m_cSitesToolbar : fMain->m_cNavToolbar;
    PopupMenu* other = sites ? fMain->m_cNavToolbar : fMain->m_cSitesToolbar;
    QSignalSpy shown(menu, &PopupMenu::PopupShown);
    // The second spy catches a right click that reaches the wrong toolbar's handler, which the
    // first spy alone would not show.
    QSignalSpy otherShown(other, &PopupMenu::PopupShown);
    const int tabs = fMain->vbalDTabControl1->Count();
    QToolButton* button = toolbar->Button(0);
    rightClick(button, QPoint(4, 4));
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(QPoint(shown.first().at(0).toInt(), shown.first().at(1).toInt()), QCursor::pos());
    QTRY_COMPARE(QApplication::activePopupWidget(), menu->menuFor(0));
    QCOMPARE(otherShown.size(), 0);
    // A right click runs no button.
    QCOMPARE(fMain->vbalDTabControl1->Count(), tabs);
    menu->menuFor(0)->close();
}

void TestBars::styleCommandsThroughContextMenu()
{
    makeFrame();
    PopupMenu* menu = fMain->m_cNavToolbar;
    ToolBarEx* t1 = fMain->Toolbar1;
    ReBar* bar = fMain->cReBar1;

    // Opens the menu by a right click and clicks the item (inside its submenu).
    const auto choose = [&](const char* key) {
        rightClick(t1->Button(0), QPoint(4, 4));
        QTRY_VERIFY(menu->menuFor(0)->isVisible());
        const int item = menu->IndexForKey(key);
        const int parent = menu->ParentIndex(item);
        // Parent 0 stands for the top level. An item in a submenu needs a first click on the
        // submenu's entry, and the second click must wait until that submenu is visible, since its
        // geometry is used to aim.
        if (parent) {
            QAction* open = menu->actionFor(parent);
            QVERIFY(open);
            QMenu* top = menu->menuFor(0);
            QTest::mouseClick(top, Qt::LeftButton, {}, top->actionGeometry(open).center());
            QTRY_VERIFY(menu->menuFor(parent)->isVisible());
        }
        QMenu* shown = menu->menuFor(parent);
        QAction* action = menu->actionFor(item);
        QVERIFY(action && action->isEnabled());
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(action).center());
        QTRY_VERIFY(!menu->menuFor(0)->isVisible());
    };
    QString m;
    // The QTRY macros leave with a plain return, so this lambda cannot return a value. It passes
    // the text through m, and marks hands it on.
    const auto readMarks = [&] {
        m.clear();
        rightClick(t1->Button(0), QPoint(4, 4));
        QTRY_VERIFY(menu->menuFor(0)->isVisible());
        // One character for each state, in the order large icons, captions shown, align right,
        // align bottom, alignment submenu enabled. Small icons with captions below read "-T-Be".
        m = QString("%1%2%3%4%5")
                              .arg(menu->Checked(menu->IndexForKey("mnuTBLargeIcons")) ? "L" : "-")
                              .arg(menu->Checked(menu->IndexForKey("mnuTBShowText")) ? "T" : "-")
                              .arg(menu->RadioCheck(menu->IndexForKey("mnuTBTextAlignRight")) ? "R" : "-")
                              .arg(menu->RadioCheck(menu->IndexForKey("mnuTBTextAlignBottom")) ? "B" : "-")
                              .arg(menu->Enabled(menu->IndexForKey("mnuTBTextAlign")) ? "e" : "d");
        menu->menuFor(0)->close();
        QTRY_VERIFY(!menu->menuFor(0)->isVisible());
    };
    const auto marks = [&] {
        readMarks();
        return m;
    };
    QCOMPARE(marks(), QString("LTR-e"));
    // The minimum is still the 16 set at the build, and the change of icon size below leaves it
    // alone. Only the change of caption placement raises it to 24.
    QCOMPARE(bar->BandMinHeight("Toolbar1"), 16);

    choose("mnuTBLargeIcons");
    QTRY_COMPARE(t1->ButtonImageSize(), 16);
    QCOMPARE(t1->Button(0)->iconSize(), QSize(16, 16));
    QCOMPARE(bar->BandMinHeight("Toolbar1"), 16);
    QCOMPARE(stored("Toolbar1LargeIcons"), QString("False"));
    QCOMPARE(marks(), QString("-TR-e"));

    choose("mnuTBTextAlignBottom");
    QTRY_COMPARE(t1->Button(0)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(stored("Toolbar1TextAlignRight"), QString("False"));
    // Changing the caption placement sets the band's minimum height to 24 again.
    QCOMPARE(bar->BandMinHeight("Toolbar1"), 24);
    QCOMPARE(marks(), QString("-T-Be"));

    choose("mnuTBShowText");
    QTRY_COMPARE(t1->Button(0)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(stored("Toolbar1ShowText"), QString("False"));
    // Captions hidden: no Show Text mark, and the Text Align submenu is disabled.
    QCOMPARE(marks(), QString("---Bd"));
    QVERIFY(t1->ToolbarWidth() < t1->sizeHint().width() + 1);

    // Captions have to come back before the alignment is changed: while they are hidden the Text
    // Align submenu is disabled, and choose could not open it.
    choose("mnuTBShowText");
    QTRY_COMPARE(t1->Button(0)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    choose("mnuTBTextAlignRight");
    QTRY_COMPARE(t1->Button(0)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    choose("mnuTBLargeIcons");
    QTRY_COMPARE(t1->ButtonImageSize(), 24);
    QCOMPARE(stored("Toolbar1ShowText"), QString("True"));
    QCOMPARE(stored("Toolbar1TextAlignRight"), QString("True"));
    QCOMPARE(stored("Toolbar1LargeIcons"), QString("True"));
    QCOMPARE(marks(), QString("LTR-e"));
    // The sites toolbar kept its own style.
    QCOMPARE(fMain->Toolbar2->ButtonImageSize(), 16);
}

void TestBars::storedStyleAtStart()
{
    // Stored before the frame is made, since the test is about what it takes up while starting.
    // Toolbar2 gets no ShowText value, so its captions stay at the default, shown, and its
    // alignment setting puts them under the icons.
    SaveSetting("Settings", "Toolbar1LargeIcons", "False");
    SaveSetting("Settings", "Toolbar1ShowText", "False");
    SaveSetting("Settings", "Toolbar2LargeIcons", "True");
    SaveSetting("Settings", "Toolbar2TextAlignRight", "False");
    SettingsStore::Sync();
    makeFrame();
    QCOMPARE(fMain->Toolbar1->ButtonImageSize(), 16);
    QCOMPARE(fMain->Toolbar1->Button(0)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(fMain->Toolbar2->ButtonImageSize(), 24);
    QCOMPARE(fMain->Toolbar2->Button(0)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// The narrow widths lie around the 10 and 7 pixels that the frame takes off for its children,
// where a plain subtraction would go below zero.
void TestBars::narrowFrame_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("300") << 300;
    QTest::newRow("12") << 12;
    QTest::newRow("5") << 5;
    QTest::newRow("1") << 1;
}

void TestBars::narrowFrame()
{
    QFETCH(int, width);
    makeFrame();
    // The bar itself, as narrow as asked (the frame keeps a minimum of its own).
    fMain->cReBar1->setFixedWidth(width);
    QTRY_COMPARE(fMain->cReBar1->width(), width);
    const QRect address = fMain->cReBar1->BandChildRect("Addressbar");
    const QRect tabs = fMain->cReBar1->BandChildRect("Tabbar");
    QVERIFY(address.width() >= 0);
    // The child may be at most 10 pixels narrower than its band area, but never below zero: an
    // area 300 wide gives 290, and one 5 wide gives qMax(0, -5) = 0.
    QCOMPARE(fMain->Picture1->maximumWidth(), qMax(0, address.width() - 10));
    QCOMPARE(fMain->vbalDTabControl1->maximumWidth(), qMax(0, tabs.width() - 7));
    QVERIFY(fMain->Picture1->width() >= 0 && fMain->Picture1->width() <= qMax(0, address.width() - 10));
    QVERIFY(fMain->vbalDTabControl1->width() >= 0);
    // Back to a wide bar: the children grow with it.
    fMain->cReBar1->setMinimumWidth(0);
    fMain->cReBar1->setMaximumWidth(QWIDGETSIZE_MAX);
    fMain->cReBar1->setFixedWidth(400);
    QTRY_COMPARE(fMain->Picture1->maximumWidth(), fMain->cReBar1->BandChildRect("Addressbar").width() - 10);
    // The maximum alone is not enough here: the address box must also really grow back to fill it
    // after having been squeezed.
    QTRY_COMPARE(fMain->Picture1->width(), fMain->Picture1->maximumWidth());
}

void TestBars::alignBottomAndBack()
{
    makeFrame();
    QWidget* holder = fMain->picHolder;
    QTRY_COMPARE(holder->y(), 0);
    // False puts the bars at the bottom and true at the top. The holder's height must stay that of
    // the bar in both places.
    fMain->AlignBars(false);
    QTRY_VERIFY(holder->y() > fMain->MdiArea1->y());
    QCOMPARE(holder->height(), fMain->cReBar1->RebarHeight());
    fMain->AlignBars(true);
    QTRY_COMPARE(holder->y(), 0);
    // Mapped into the frame's coordinates because y() is relative to the parent widget. The
    // document area must begin below the bars and not under them.
    QVERIFY(fMain->MdiArea1->mapTo(fMain, QPoint(0, 0)).y() >= holder->height());
}

void TestBars::layoutWrittenAtExit()
{
    const QString path = AppPath() + "/layout.xml";
    QVERIFY(!QFile::exists(path));
    makeFrame();
    // One band is hidden so that the file must hold something other than the state after the
    // build: Toolbar2 is expected as "false" and the other bands as "true".
    fMain->mnuViewSitesToolbar();
    fMain->Unload();
    // The unloading is finished only when fMain is null. The file is read after that, and the
    // second makeFrame below also needs the first frame gone.
    QTRY_VERIFY(!fMain);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.startsWith("<?xml"));
    QXmlStreamReader xml(bytes);
    QStringList bands;
    // Collects the band elements in file order as "key:visible", so one list comparison covers
    // order, number and visibility. The reader's error is checked afterwards, as a broken file
    // would also end the loop.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("band"))
            bands << xml.attributes().value("key").toString() + ":" + xml.attributes().value("visible").toString();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(bands, QStringList({"MenuBar:true", "Logo:true", "Toolbar1:true", "Toolbar2:false", "Addressbar:true",
                                 "Tabbar:true"}));

    // The next start reads it and still makes the bands in their fixed order and shape.
    makeFrame();
    QCOMPARE(fMain->Bars()->LoadedLayout().toUtf8(), bytes);
    QCOMPARE(fMain->cReBar1->BandKey(3), QString("Toolbar2"));
    // Index 3 and a row of its own are the values from the build, so reading a file in which this
    // band is hidden has not moved it.
    QCOMPARE(fMain->cReBar1->LayoutState().at(3).newRow, true);
}

void TestBars::failedLayoutWriteKeepsOldFile()
{
    // The layout file stands for one in a place nothing may write to, even the
    // superuser: a link into /proc. A save that cannot write keeps it as it was.
    const QString path = AppPath() + "/layout.xml";
    QVERIFY(QFile::link("/proc/version", path));
    // Needs a Linux /proc. Where the file cannot be opened the test fails at the next check.
    QFile target("/proc/version");
    QVERIFY(target.open(QIODevice::ReadOnly));
    const QByteArray before = target.readAll();
    makeFrame();
    fMain->Unload();
    QTRY_VERIFY(!fMain);
    // A save that renamed a finished temporary file over the path would turn the link into a plain
    // file. The contents alone might not show that, so the link itself is checked, and below that
    // no temporary file is left.
    QVERIFY(QFileInfo(path).isSymLink());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QVERIFY(!QFileInfo::exists(AppPath() + "/layout.xml.tmp"));
}

void TestBars::chevronOnlyForToolbars()
{
    makeFrame();
    // At 120 pixels the toolbar cannot show all its buttons. The wait makes sure there is
    // something for the chevron menu to hold before it is pushed.
    fMain->cReBar1->setFixedWidth(120);
    QTRY_VERIFY(!fMain->Toolbar1->ButtonsOutOfRoom().isEmpty());
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    // Counts visible menus among the top-level widgets, as a popup menu is a window of its own.
    // Menus that exist but are closed are left out.
    const auto popups = [&] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible())
                ++n;
        return n;
    };
    // Through the frame's handler, as the rebar raises it (twips).
    const auto push = [&](const char* band) {
        QMetaObject::invokeMethod(fMain, [band] {
            fMain->Bars()->ChevronPushed(fMain->cReBar1->BandIndex(band), 0, 0, 1440, 300);
        });
    };
    // These two bands hold the address box and the tabs and not a toolbar, so there are no buttons
    // to list and no menu may appear. They come first, while no menu is open that could blur the
    // count.
    push("Addressbar");
    push("Tabbar");
    QCOMPARE(popups(), 0);
    // The popup may take a turn of the event loop to show, hence the waiting comparison. Exactly
    // one is expected.
    push("Toolbar1");
    QTRY_COMPARE(popups(), 1);
    Q_UNUSED(before);
}

TESVARAN_TEST_MAIN(TestBars)
#include "tst_bars.moc"

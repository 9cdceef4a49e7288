// The navigator window: its document list, toolbar, size timer, caption
// animation, activation rules and the close box that only hides it.
#include "support/testmain.h"

#include "support/framefixture.h"

#include "support/httpserver.h"

#include "core/frmdocument.h"
#include "platform/widgets/mdiarea.h"
#include "platform/browser/webbrowser.h"
#include "core/frmmain.h"
#include "core/frmnavigator.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "platform/widgets/popupmenu.h"
#include "platform/forms/twips.h"
#include "platform/forms/vbtimer.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>

namespace {
// A document window without a page: enough for rows, Close and activation.
class StandInDocument : public QWidget, public Form
{
public:
    // Form is given the widget it belongs to, so one object serves both as the QObject a row
    // refers to and as a form with Load and unload handling.
    StandInDocument() : QWidget(nullptr), Form(this) {}
    // Counts runs of Form_Unload, so a test with two documents can tell which of them was closed
    // and that it happened once.
    int unloads = 0;

protected:
    bool Form_Unload() override
    {
        // Returning false does not hold the unload back: in closeActsOnSelectedRowOnly the
        // document is gone after this has run and the posted deletes are flushed.
        ++unloads;
        return false;
    }
};

// Another window of ours, with something that takes the focus.
class OtherWindow : public QWidget, public Form
{
public:
    OtherWindow() : QWidget(nullptr), Form(this) { new QLineEdit(this); }
};

// An unloaded window lives on until its posted deletion is carried out, so a QPointer to it is
// still set right after the unload. Tests call this before they check that a window is gone or has
// survived.
void flushDeletes() { TestSupport::FlushDeletes(); }

// The event goes straight to the widget and has been handled by the time this returns, so callers
// can check the result on the next line. With no button held, Qt passes such a move on only to a
// widget that has mouse tracking on, apart from application event filters.
void sendMouseMove(QWidget* target)
{
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

// Ticks the size timer until it stops (at most 100 ticks); the heights after each tick.
QList<int> tickUntilStopped(frmNavigator* nav)
{
    // The signal is emitted by hand, so the timer's interval plays no part and no real tick comes
    // in between. The tick that finds the limit is recorded too: from 4950 shrinking by 450 there
    // are ten changes down to 450 and an eleventh, equal entry. A window already at its limit
    // gives one entry.
    QList<int> heights;
    // Enabled is read before each tick because the handler itself turns the timer off at the
    // limit. The cap ends the loop if that never happens, so callers that care check Enabled
    // afterwards.
    for (int i = 0; i < 100 && nav->Timer1->Enabled(); ++i) {
        emit nav->Timer1->Timer();
        heights.append(nav->Height());
    }
    return heights;
}

// The height in twips the window really gets for a requested height.
int realised(int twips) { return Twips::fromPixelsY(Twips::toPixelsY(twips)); }
} // namespace

// Qt Test runs the private slots in the order declared, with cleanup after each test and sizeTimer
// once per row of sizeTimer_data. Tests build their own navigator; what they share is the server
// and globals such as fMain, OptSites and the closing flag.
class TestNavigator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void designTexts();
    void rows();
    void rowFailures();
    void rowTagFollowsItsDocument();
    void listFitsTheClientArea();
    void clickBringsDocumentForward();
    void clickUsesTheFrameHook();
    void closeActsOnSelectedRowOnly();
    void refreshAndStopActOnSelectedRow();
    void newOpensFirstHomePage();
    void newDropDownShowsFrameMenu();
    void closeBoxOnlyHides();
    void closeBoxUnloadsWithTagOne();
    void defaultInstanceNotRecreatedWhileClosing();
    void sizeTimer_data();
    void sizeTimer();
    void tallWindowComesBackAtAboutTheLimit();
    void check1Tooltip();
    void activationStartsTheSizeTimer();
    void mouseMoveGrows();
    void steadyMouseMovesDoNotHoldTheTimer();
    void captionAnimation();

private:
    void makeFrame();
    // Serves the whole run, so its request counts add up across tests. The exact counts in
    // refreshAndStopActOnSelectedRow hold because no other test loads /a or /b.
    TestSupport::HttpServer m_server;
};

void TestNavigator::initTestCase()
{
    QVERIFY(m_server.start());
    m_server.addPage("/a", TestSupport::HtmlPage("Page A", "a"));
    m_server.addPage("/b", TestSupport::HtmlPage("Page B", "b"));
    m_server.addPage("/home", TestSupport::HtmlPage("Home", "home"));
}

// Runs after failed tests as well, so a test that calls makeFrame leaves the frame to this and the
// next one starts without it. It also runs after tests that made no frame.
void TestNavigator::cleanup() { TestSupport::DestroyFrame(); }

// The frame is neither loaded nor shown, so the menu is built by hand with the one item the
// navigator's close box acts on. The item starts out checked, which closeBoxOnlyHides relies on.
void TestNavigator::makeFrame()
{
    fMain = new frmMain();
    fMain->m_cMenu = new PopupMenu(fMain);
    fMain->m_cMenu->AddItem("&Navigator", QString(), 0, 0, -1, true, true, "mnuViewNavigator");
}

void TestNavigator::designTexts()
{
    // There is no frame here, so this also shows that the navigator loads without one.
    frmNavigator nav;
    nav.Load();
    QCOMPARE(nav.Caption(), QString("Navigator"));
    QCOMPARE(nav.ListView1->headerItem()->text(0), QString("Site"));
    QCOMPARE(nav.ListView1->headerItem()->text(1), QString("Status"));
    const QList<QStringList> buttons{{"New", "New", "New site"},
                                     {"Close", "Close", "Close selected site"},
                                     {"Refresh", "Refresh", "Reload current site"},
                                     {"Stop", "Stop", "Stop loading site"}};
    for (const QStringList& b : buttons) {
        QAction* action = nav.ButtonByKey(b[0]);
        QVERIFY2(action, qPrintable(b[0]));
        QCOMPARE(action->text(), b[1]);
        QCOMPARE(action->toolTip(), b[2]);
    }
    // An unknown key gives null, so callers must check before they use the action.
    QVERIFY(!nav.ButtonByKey("Other"));
    QCOMPARE(nav.Timer1->Interval(), 50);
    QCOMPARE(nav.tmrLoading->Interval(), 300);
    // Loading alone starts neither timer. The size timer waits for activation or a mouse move, the
    // caption timer for StartLoadingCaption.
    QVERIFY(!nav.Timer1->Enabled());
    QVERIFY(!nav.tmrLoading->Enabled());
    QVERIFY(!nav.Check1->isChecked());
}

void TestNavigator::rows()
{
    frmNavigator nav;
    nav.Load();
    // Declared after the navigator and so destroyed before it: at the end of the test the rows
    // outlive their documents.
    StandInDocument d1, d2, d3, d4;
    // Rows count from 1 while the tree's items count from 0, so row 2 is topLevelItem(1). AddRow
    // returns the row really used, which can differ from the one asked for: 99 with three rows
    // present gives 4.
    QCOMPARE(nav.AddRow(1, &d1, "one"), 1);
    QCOMPARE(nav.AddRow(2, &d2, "two"), 2);
    QCOMPARE(nav.AddRow(3, &d3, "three"), 3);
    // A window opened by a page starts with no text and no icon, after the others.
    QCOMPARE(nav.AddRow(99, &d4, QString(), false), 4);
    QCOMPARE(nav.RowCount(), 4);
    QVERIFY(!nav.ListView1->topLevelItem(0)->icon(0).isNull());
    QVERIFY(nav.ListView1->topLevelItem(3)->icon(0).isNull());
    QCOMPARE(nav.RowCaption(4), QString());
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(nav.RowStatus(row), QString());

    QVERIFY(nav.SetRowStatus(2, "42%"));
    QVERIFY(nav.SetRowStatus(3, "Completed"));
    QCOMPARE(nav.ListView1->topLevelItem(2)->text(1), QString("Completed"));
    QVERIFY(nav.SetRowCaption(4, "popup"));

    // One call moves the bold: it sets the new row in both columns and clears the old one, so at
    // most one row stands out.
    nav.SetActiveRow(2);
    QVERIFY(nav.RowBold(2));
    QVERIFY(nav.ListView1->topLevelItem(1)->font(1).bold());
    QVERIFY(!nav.RowBold(1) && !nav.RowBold(3));
    nav.SetActiveRow(3);
    QVERIFY(!nav.RowBold(2) && nav.RowBold(3));
    QVERIFY(!nav.ListView1->topLevelItem(1)->font(1).bold());

    // The middle row goes; the rows below move up with their documents and texts.
    QVERIFY(nav.RemoveRow(2));
    QCOMPARE(nav.RowCount(), 3);
    QCOMPARE(nav.Documents(), (QList<QObject*>{&d1, &d3, &d4}));
    QCOMPARE(nav.RowCaption(2), QString("three"));
    QCOMPARE(nav.RowStatus(2), QString("Completed"));
    // Row 3 was the active one; its bold moves up with it to row 2.
    QVERIFY(nav.RowBold(2));
    QCOMPARE(nav.RowCaption(3), QString("popup"));
    QCOMPARE(nav.RowOf(&d4), 3);
    // 0 means the document has no row, which cannot be mistaken for a real row because they start
    // at 1.
    QCOMPARE(nav.RowOf(&d2), 0);

    // Inserting in the middle shifts the rest down.
    QCOMPARE(nav.AddRow(2, &d2, "two again"), 2);
    QCOMPARE(nav.Documents(), (QList<QObject*>{&d1, &d2, &d3, &d4}));
    // 0 names no row, so this clears the bold without setting it elsewhere.
    nav.SetActiveRow(0);
    for (int row = 1; row <= 4; ++row)
        QVERIFY(!nav.RowBold(row));
}

void TestNavigator::rowFailures()
{
    frmNavigator nav;
    nav.Load();
    StandInDocument d;
    nav.AddRow(1, &d, "one");
    // With one row these are the values just outside the range on both sides, and a negative one.
    // The calls must report failure through false, null or an empty text and leave row 1 as it
    // was.
    for (int row : {0, -1, 2}) {
        QVERIFY(!nav.RemoveRow(row));
        QVERIFY(!nav.SetRowCaption(row, "x"));
        QVERIFY(!nav.SetRowStatus(row, "x"));
        QVERIFY(!nav.SetRowBold(row, true));
        QVERIFY(!nav.RowDocument(row));
        QCOMPARE(nav.RowCaption(row), QString());
    }
    QCOMPARE(nav.RowCount(), 1);
    QCOMPARE(nav.RowCaption(1), QString("one"));
    QVERIFY(!nav.RowOf(nullptr));
}

void TestNavigator::rowTagFollowsItsDocument()
{
    frmNavigator nav;
    nav.Load();
    // On the heap so that it can be destroyed while its row still exists.
    auto* doc = new StandInDocument;
    nav.AddRow(1, doc, "gone soon");
    QCOMPARE(nav.RowDocument(1), doc);
    delete doc;
    // A destroyed document leaves no dangling pointer in its row.
    QVERIFY(!nav.RowDocument(1));
    // The row itself stays, with a null document; removing it takes a RemoveRow call.
    QCOMPARE(nav.Documents(), QList<QObject*>{nullptr});
    // The row is made current so that Close and the click get as far as its missing document. Both
    // must do nothing then, and the row must still be there.
    nav.ListView1->setCurrentItem(nav.ListView1->topLevelItem(0));
    nav.Toolbar1_ButtonClick("Close");
    nav.ListView1_Click();
    QCOMPARE(nav.RowCount(), 1);
}

void TestNavigator::listFitsTheClientArea()
{
    frmNavigator nav;
    nav.Load();
    // Shown first, because a hidden widget gets its resize event only when it is shown and the
    // layout would not follow the sizes below.
    nav.show();
    for (const QSize& size : {QSize(300, 400), QSize(180, 120), QSize(500, 90)}) {
        nav.resize(size);
        const QRect list = nav.ListView1->geometry();
        QVERIFY2(nav.rect().contains(list), qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
        // QRect's bottom() is the last pixel row inside the rectangle, so the list has to start
        // one below it.
        QCOMPARE(list.top(), nav.Toolbar1->geometry().bottom() + 1);
        QCOMPARE(list.left(), Twips::toPixelsX(10));
        // right() is also the last pixel inside, hence the extra 1: a list that starts at x = 1
        // and is 298 wide in a 300 wide window has right() 298, which leaves 300 - 298 - 1 = 1
        // pixel of margin.
        QCOMPARE(nav.width() - list.right() - 1, Twips::toPixelsX(10));
        QCOMPARE(nav.height() - list.bottom() - 1, Twips::toPixelsY(10));
        QVERIFY(!nav.Check1->geometry().intersects(nav.Toolbar1->geometry()));
        QVERIFY(nav.rect().contains(nav.Check1->geometry()));
    }
    // Shrunk below the toolbar the list collapses instead of taking a negative size.
    nav.resize(200, 10);
    QCOMPARE(nav.ListView1->height(), 0);
}

void TestNavigator::clickBringsDocumentForward()
{
    QMdiArea area;
    auto* d1 = new StandInDocument;
    auto* d2 = new StandInDocument;
    // The area owns the sub-windows and these own the documents, so nothing is deleted by hand
    // here.
    QMdiSubWindow* s1 = area.addSubWindow(d1);
    QMdiSubWindow* s2 = area.addSubWindow(d2);
    area.show();
    s1->show();
    s2->show();
    // The second document is put in front first; otherwise the click on row 1 would have nothing
    // to change.
    area.setActiveSubWindow(s2);
    QCOMPARE(area.currentSubWindow(), s2);

    frmNavigator nav;
    nav.Load();
    nav.AddRow(1, d1, "one");
    nav.AddRow(2, d2, "two");
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    QTreeWidgetItem* row1 = nav.ListView1->topLevelItem(0);
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the list itself. No ActivateDocument hook is set, so the navigator has to bring the
    // sub-window forward on its own.
    QTest::mouseClick(nav.ListView1->viewport(), Qt::LeftButton, {}, nav.ListView1->visualItemRect(row1).center());
    QCOMPARE(nav.ListView1->currentItem(), row1);
    QCOMPARE(area.currentSubWindow(), s1);
    // The list keeps the input focus for the next click or key.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(nav.ListView1));
}

void TestNavigator::clickUsesTheFrameHook()
{
    frmNavigator nav;
    nav.Load();
    StandInDocument d1, d2;
    nav.AddRow(1, &d1, "one");
    nav.AddRow(2, &d2, "two");
    QList<QObject*> activated;
    // Once set, the hook receives the row's document, so these documents need no MDI area around
    // them.
    nav.ActivateDocument = [&](QObject* doc) { activated.append(doc); };
    nav.ListView1_Click(); // no current row: nothing
    QVERIFY(activated.isEmpty());
    nav.ListView1->setCurrentItem(nav.ListView1->topLevelItem(1));
    nav.ListView1_Click();
    // Exactly one call, with the document of row 2; the earlier click without a current row added
    // nothing.
    QCOMPARE(activated, QList<QObject*>{&d2});
}

void TestNavigator::closeActsOnSelectedRowOnly()
{
    frmNavigator nav;
    nav.Load();
    // On the heap, because closing deletes the document, and in a QPointer, because that shows
    // whether it did.
    QPointer<StandInDocument> d1 = new StandInDocument;
    QPointer<StandInDocument> d2 = new StandInDocument;
    d1->Load();
    d2->Load();
    nav.AddRow(1, d1, "one");
    nav.AddRow(2, d2, "two");

    // No row at all selected.
    nav.Toolbar1_ButtonClick("Close");
    // A current row that is not selected.
    nav.ListView1->setCurrentItem(nav.ListView1->topLevelItem(1));
    // Current and selected are separate states in Qt. setCurrentItem sets both, so the selection
    // is cleared again to leave a row that is only current; Close must ignore it.
    nav.ListView1->clearSelection();
    QVERIFY(!nav.ListView1->topLevelItem(1)->isSelected());
    nav.Toolbar1_ButtonClick("Close");
    // Unknown keys do nothing either.
    nav.ListView1->topLevelItem(1)->setSelected(true);
    // Row 2 is now current and selected, so only the unknown key can be why nothing happens.
    nav.Toolbar1_ButtonClick("Other");
    // A wrong close could have posted a deletion only, so the deletes are flushed before the
    // documents are checked.
    flushDeletes();
    QVERIFY(d1 && d2);
    QCOMPARE(d1->unloads + d2->unloads, 0);

    nav.ButtonByKey("Close")->trigger();
    // The unload runs inside the trigger but the deletion comes later, so the counter can still be
    // read here and not after the flush.
    QCOMPARE(d2->unloads, 1);
    QCOMPARE(d1->unloads, 0);
    flushDeletes();
    QVERIFY(!d2);
    QVERIFY(d1);
    // It has no parent and was not closed, so the test deletes it. Its row is still in the list
    // and loses its pointer, as in rowTagFollowsItsDocument.
    delete d1.data();
}

void TestNavigator::refreshAndStopActOnSelectedRow()
{
    // A server that takes requests and never answers keeps a page loading.
    TestSupport::SilentServer silent;
    QVERIFY(silent.start());

    // Declared before the navigator, so the documents outlive its rows.
    frmDocument docA, docB, docSlow;
    QSignalSpy finishedA(docA.WebBrowser1, &WebBrowser::DocumentComplete);
    QSignalSpy finishedB(docB.WebBrowser1, &WebBrowser::DocumentComplete);
    QSignalSpy finishedSlow(docSlow.WebBrowser1, &WebBrowser::DocumentComplete);
    docA.NavigateDoc(m_server.url("/a").toString());
    docB.NavigateDoc(m_server.url("/b").toString());
    // Both first loads must be over before the buttons are tried; after that a further signal or
    // request can only come from a reload.
    QTRY_COMPARE_WITH_TIMEOUT(finishedA.count(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(finishedB.count(), 1, 30000);
    QCOMPARE(m_server.requestCount("/a"), 1);
    QCOMPARE(m_server.requestCount("/b"), 1);

    frmNavigator nav;
    nav.Load();
    nav.AddRow(1, &docA, "A");
    nav.AddRow(2, &docB, "B");
    nav.AddRow(3, &docSlow, "slow");

    // Not selected: nothing is reloaded.
    nav.ListView1->setCurrentItem(nav.ListView1->topLevelItem(1));
    nav.ListView1->clearSelection();
    nav.Toolbar1_ButtonClick("Refresh");
    nav.ListView1->topLevelItem(1)->setSelected(true);
    nav.ButtonByKey("Refresh")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finishedB.count(), 2, 30000);
    // The first load plus one reload. Had the Refresh without a selection been obeyed, there would
    // be one request more.
    QCOMPARE(m_server.requestCount("/b"), 2);
    QCOMPARE(m_server.requestCount("/a"), 1);

    docSlow.NavigateDoc(silent.url("/never"));
    // Waits until the request has reached the server, so that Stop meets a load in progress and
    // not one that has yet to begin.
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections() > 0, 30000);
    QCOMPARE(finishedSlow.count(), 0);
    nav.ListView1->setCurrentItem(nav.ListView1->topLevelItem(2));
    nav.ButtonByKey("Stop")->trigger();
    // Stopping ends the load with a DocumentComplete of its own, whose first argument is false.
    // The server never answers, so the signal cannot come from a finished page.
    QTRY_COMPARE_WITH_TIMEOUT(finishedSlow.count(), 1, 30000);
    QCOMPARE(finishedSlow.at(0).at(0).toBool(), false);
    QCOMPARE(finishedA.count(), 1);
}

void TestNavigator::newOpensFirstHomePage()
{
    makeFrame();
    // Set before the click, which reads it. The option is global and keeps this address after the
    // test.
    OptSites.SitesHome1 = m_server.url("/home").toString();
    frmNavigator nav;
    nav.Load();
    QCOMPARE(fMain->MdiArea1->subWindowList().size(), 0);
    nav.ButtonByKey("New")->trigger();
    // The document window is there as soon as the click returns; the page request follows later
    // and needs the wait below.
    QCOMPARE(fMain->MdiArea1->subWindowList().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/home"), 30000);
}

void TestNavigator::newDropDownShowsFrameMenu()
{
    {
        // Without the frame's New menu the button has no arrow.
        frmNavigator plain;
        plain.Load();
        plain.show();
        auto* b = qobject_cast<QToolButton*>(plain.Toolbar1->widgetForAction(plain.ButtonByKey("New")));
        QVERIFY(b);
        QVERIFY(b->popupMode() != QToolButton::MenuButtonPopup);
        plain.Toolbar1_ButtonDropDown("New"); // no frame: nothing, no crash
    }
    makeFrame();
    // The frame's New menu is in place before the navigator is created, so the button has its
    // arrow by the time the window is shown.
    fMain->m_cNew = new PopupMenu(fMain);
    fMain->m_cNew->AddItem("Blank page");
    // With a frame present the navigator becomes its child as a tool window. The frame then owns
    // it, so the test does not delete it.
    auto* nav = new frmNavigator;
    nav->Load();
    QCOMPARE(nav->parentWidget(), static_cast<QWidget*>(fMain.data()));
    QVERIFY(nav->windowFlags() & Qt::Tool);
    nav->Move(1500, 1500, 4000, 4000);
    nav->show();
    QVERIFY(QTest::qWaitForWindowExposed(nav));
    auto* b = qobject_cast<QToolButton*>(nav->Toolbar1->widgetForAction(nav->ButtonByKey("New")));
    QCOMPARE(b->popupMode(), QToolButton::MenuButtonPopup);

    // Other keys have no drop-down.
    nav->Toolbar1_ButtonDropDown("Close");
    QMenu* menu = fMain->m_cNew->menuFor(0);
    QVERIFY(!menu->isVisible());

    // The style is asked where it draws the arrow, so the test does not assume a width. The option
    // has to name the menu part in both features and subControls for the style to work out a
    // rectangle for it.
    QStyleOptionToolButton opt;
    opt.initFrom(b);
    opt.features = QStyleOptionToolButton::MenuButtonPopup;
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow = b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, b);
    QVERIFY(arrow.isValid());
    // A press on the arrow must open the menu without counting as a click on New, which would open
    // a document.
    QSignalSpy clicked(nav->ButtonByKey("New"), &QAction::triggered);
    // Only the press is sent: the menu has to open on it. The release follows once the menu is
    // closed, so the button is not left down.
    QTest::mousePress(b, Qt::LeftButton, {}, arrow.center());
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(clicked.count(), 0);
    // The menu hangs from the lower edge of the toolbar, in line with the left edge of the button,
    // in screen coordinates.
    const QPoint expected(nav->Toolbar1->mapToGlobal(QPoint(b->x(), nav->Toolbar1->height())));
    QCOMPARE(menu->geometry().topLeft(), expected);
    menu->close();
    QTest::mouseRelease(b, Qt::LeftButton, {}, arrow.center());
}

void TestNavigator::closeBoxOnlyHides()
{
    makeFrame();
    const int item = fMain->m_cMenu->IndexForKey("mnuViewNavigator");
    QVERIFY(fMain->m_cMenu->Checked(item));
    QPointer<frmNavigator> nav = new frmNavigator;
    nav->Load();
    nav->show();
    nav->close();
    // Had the close box unloaded the window, its deletion would be carried out here and the next
    // check would fail.
    flushDeletes();
    QVERIFY(nav);
    QVERIFY(!nav->isVisible());
    // Still registered as a loaded form, and the frame's menu item has lost its check mark to
    // match the hidden window.
    QVERIFY(Forms::All().contains(nav.data()));
    QVERIFY(!fMain->m_cMenu->Checked(item));
    // The document list keeps working while hidden.
    StandInDocument doc;
    QCOMPARE(nav->AddRow(1, &doc, "after close"), 1);
    QCOMPARE(nav->RowDocument(1), &doc);
    // Shown again it is the same window with its rows.
    nav->show();
    QCOMPARE(nav->RowCount(), 1);
}

void TestNavigator::closeBoxUnloadsWithTagOne()
{
    QPointer<frmNavigator> nav = new frmNavigator;
    nav->Load();
    nav->show();
    // Started so that the test can see the unload stop it; a tick must not reach a window that is
    // going away.
    nav->Timer1->setEnabled(true);
    // Tag "1" tells the close box to unload the window and not just hide it. The exit sequence in
    // the next test sets the same tag.
    nav->SetTag("1");
    nav->close();
    QVERIFY(!nav->isVisible());
    QVERIFY(!nav->Timer1->Enabled());
    flushDeletes();
    QVERIFY(!nav);
}

void TestNavigator::defaultInstanceNotRecreatedWhileClosing()
{
    // The first call creates and loads the window; later calls return the same one.
    frmNavigator* nav = frmNavigator::Default();
    QVERIFY(nav);
    QVERIFY(nav->IsLoaded());
    QCOMPARE(nav->Caption(), QString("Navigator"));
    QCOMPARE(frmNavigator::Default(), nav);
    QVERIFY(!nav->isVisible()); // created on first use, not shown

    // The frame's exit: closing set, Tag "1", unloaded; nobody gets a new one.
    Forms::SetClosing(true);
    QCOMPARE(frmNavigator::Default(), nav); // still there until its unload
    nav->SetTag("1");
    QVERIFY(nav->Unload(UnloadMode::FormMDIForm));
    // Default gives null straight after the unload, before the posted deletion is carried out, so
    // no caller gets a window that is going away.
    QVERIFY(!frmNavigator::Default());
    flushDeletes();
    QVERIFY(!ExistingInstance<frmNavigator>());
    QVERIFY(!frmNavigator::Default());
    // The flag is global, so it is put back for the rest of this test and for those that follow.
    Forms::SetClosing(false);

    // The frame's own flag is enough.
    makeFrame();
    fMain->g_bClosing = true;
    QVERIFY(!frmNavigator::Default());
    fMain->g_bClosing = false;
    // With both flags off, the same call creates a window again.
    QVERIFY(frmNavigator::Default());
}

void TestNavigator::sizeTimer_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<int>("step"); // change per tick while running
    // Tag "0" or an empty one grows the window, other numbers shrink it. From 4950 the height
    // falls by 450 a tick to 450, the first value at or under 600.
    QTest::newRow("shrink") << "1" << 4950 << false << -450;
    QTest::newRow("shrink, other number") << "7" << 3000 << false << -450;
    // From 450 it takes eleven steps to reach 5400, the first value at or over 5000.
    QTest::newRow("grow") << "0" << 450 << false << 450;
    QTest::newRow("grow, empty tag reads as 0") << "" << 1200 << false << 450;
    // While frozen the height stays put, and the test returns before it reads step.
    QTest::newRow("frozen shrink") << "1" << 3000 << true << 0;
    QTest::newRow("frozen grow") << "0" << 3000 << true << 0;
    // A height of exactly 600 already counts as the limit, as does anything from 5000 up, so the
    // first tick only stops the timer.
    QTest::newRow("shrink at the limit") << "1" << 600 << false << 0;
    QTest::newRow("grow at the limit") << "0" << 5100 << false << 0;
}

void TestNavigator::sizeTimer()
{
    QFETCH(QString, direction);
    QFETCH(int, start);
    QFETCH(bool, frozen);
    QFETCH(int, step);
    frmNavigator nav;
    nav.Load();
    nav.show();
    nav.Check1->setChecked(frozen);
    nav.Move(1000, 1000, 3000, start);
    // A window's height is a whole number of pixels, so the height really obtained, not the one
    // asked for, is the base for the comparisons below.
    const int first = nav.Height();
    QCOMPARE(first, realised(start));
    const int left = nav.Left();
    const int width = nav.Width();
    nav.Timer1->Tag = direction;
    nav.Timer1->setEnabled(true);

    if (frozen) {
        for (int i = 0; i < 20; ++i)
            emit nav.Timer1->Timer();
        QCOMPARE(nav.Height(), first);
        // It keeps ticking: only a height at the limit stops it.
        QVERIFY(nav.Timer1->Enabled());
        return;
    }
    const QList<int> heights = tickUntilStopped(&nav);
    QVERIFY(!nav.Timer1->Enabled());
    QVERIFY(!heights.isEmpty());
    // The last tick found the limit and changed nothing.
    QCOMPARE(heights.last(), heights.size() > 1 ? heights.at(heights.size() - 2) : first);
    int previous = first;
    for (int i = 0; i + 1 < heights.size(); ++i) {
        // Rounding to pixels happens at each tick, so the expected value is worked out from the
        // previous real height and not from start plus a multiple of step. The loop leaves out the
        // last entry, which did not move.
        QCOMPARE(heights.at(i), realised(previous + step));
        previous = heights.at(i);
    }
    if (step < 0) {
        // The limit is checked before a step, so the last step may pass it by less than 450:
        // shrinking ends above 150 and up to 600, growing from 5000 to just under 5450.
        QVERIFY(heights.last() <= 600);
        QVERIFY(heights.last() > 600 - 450);
    } else if (step > 0) {
        QVERIFY(heights.last() >= 5000);
        QVERIFY(heights.last() < 5000 + 450);
    } else {
        QCOMPARE(heights.size(), 1);
    }
    // The timer changes the height alone; position and width from Move must survive the ticks.
    QCOMPARE(nav.Left(), left);
    QCOMPARE(nav.Width(), width);
}

void TestNavigator::tallWindowComesBackAtAboutTheLimit()
{
    frmNavigator nav;
    nav.Load();
    // Starts above the upper limit. Leaving pixel rounding aside, it shrinks in sixteen steps to
    // 300 and grows back in eleven to 5250, so the original 7500 is not restored.
    nav.Move(1000, 1000, 3000, 7500);
    nav.Timer1->Tag = "1";
    nav.Timer1->setEnabled(true);
    tickUntilStopped(&nav);
    QVERIFY(nav.Height() <= 600);
    nav.Timer1->Tag = "0";
    nav.Timer1->setEnabled(true);
    tickUntilStopped(&nav);
    QVERIFY(nav.Height() >= 5000 && nav.Height() < 5450);
}

void TestNavigator::check1Tooltip()
{
    frmNavigator nav;
    nav.Load();
    QCOMPARE(nav.Check1->toolTip(), QString("Keep visible"));
    // The tip names what the next click would switch to, so it has to change with the box in both
    // directions.
    QTest::mouseClick(nav.Check1, Qt::LeftButton);
    QVERIFY(nav.Check1->isChecked());
    QCOMPARE(nav.Check1->toolTip(), QString("Auto shrink"));
    QTest::mouseClick(nav.Check1, Qt::LeftButton);
    QCOMPARE(nav.Check1->toolTip(), QString("Keep visible"));
}

void TestNavigator::activationStartsTheSizeTimer()
{
    // A second form in the same application, so that activation can move between two of our own
    // windows.
    OtherWindow other;
    other.Load();
    other.resize(200, 200);
    other.show();
    frmNavigator nav;
    nav.Load();
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));

    nav.activateWindow();
    QTRY_COMPARE(nav.Timer1->Tag, QString("0"));
    QVERIFY(nav.Timer1->Enabled());

    // Turned off so that the check after the switch proves that losing activation started it anew,
    // this time to shrink.
    nav.Timer1->setEnabled(false);
    other.activateWindow();
    QTRY_COMPARE(nav.Timer1->Tag, QString("1"));
    QVERIFY(nav.Timer1->Enabled());

    // Leaving for another application and coming back changes nothing.
    nav.activateWindow();
    QTRY_COMPARE(nav.Timer1->Tag, QString("0"));
    nav.Timer1->setEnabled(false);
    // A value the window does not set itself: had either direction been started, it would have
    // been overwritten.
    nav.Timer1->Tag = "marker";
    // No active window at all stands for the user being in another application. The waits on
    // focusWidget make sure both changes have arrived before the tag is checked.
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!QApplication::focusWidget());
    QApplication::setActiveWindow(&nav);
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->window(), static_cast<QWidget*>(&nav));
    QCOMPARE(nav.Timer1->Tag, QString("marker"));
    QVERIFY(!nav.Timer1->Enabled());
}

void TestNavigator::mouseMoveGrows()
{
    frmNavigator nav;
    nav.Load();
    nav.show();
    // The list's viewport receives its own mouse moves, so the window would not notice the pointer
    // over the list unless both are handled.
    for (QWidget* target : {static_cast<QWidget*>(&nav), nav.ListView1->viewport()}) {
        // Reset on each pass to stopped and shrinking, so the second target cannot pass on what
        // the first one did.
        nav.Timer1->setEnabled(false);
        nav.Timer1->Tag = "1";
        sendMouseMove(target);
        QCOMPARE(nav.Timer1->Tag, QString("0"));
        QVERIFY(nav.Timer1->Enabled());
    }
}

void TestNavigator::steadyMouseMovesDoNotHoldTheTimer()
{
    frmNavigator nav;
    nav.Load();
    nav.show();
    nav.Move(1000, 1000, 3000, 1500);
    // Moves far more often than the timer's period must not keep restarting it.
    QTimer moves;
    // At 5 ms against the timer's 50 ms about ten moves arrive per period. If each restarted the
    // timer, it would never run out.
    moves.setInterval(5);
    connect(&moves, &QTimer::timeout, &nav, [&] { sendMouseMove(nav.ListView1->viewport()); });
    sendMouseMove(nav.ListView1->viewport());
    QVERIFY(nav.Timer1->Enabled());
    moves.start();
    QSignalSpy ticks(nav.Timer1, &VbTimer::Timer);
    // Waits for a real tick, not an emitted one, because the running timer is what is being
    // tested.
    QVERIFY(ticks.wait(3000));
    moves.stop();
    QVERIFY(nav.Height() > realised(1500));
}

void TestNavigator::captionAnimation()
{
    frmNavigator nav;
    nav.Load();
    QCOMPARE(nav.LoadingDots(), 0);
    nav.StartLoadingCaption();
    QVERIFY(nav.tmrLoading->Enabled());
    // The dots run from one to five and then back to none, a cycle of six. Seven ticks therefore
    // end on one dot again.
    const QStringList expected{"Navigator.", "Navigator..", "Navigator...", "Navigator....",
                               "Navigator.....", "Navigator", "Navigator."};
    for (const QString& caption : expected) {
        emit nav.tmrLoading->Timer();
        QCOMPARE(nav.Caption(), caption);
    }
    // Stopping puts the plain caption back but keeps the count.
    nav.StopLoadingCaption();
    QVERIFY(!nav.tmrLoading->Enabled());
    QCOMPARE(nav.Caption(), QString("Navigator"));
    // The count goes on where it stopped at the next page load.
    QCOMPARE(nav.LoadingDots(), 1);
    nav.StartLoadingCaption();
    // The count was 1, so the next tick shows two dots and does not begin again with one.
    emit nav.tmrLoading->Timer();
    QCOMPARE(nav.Caption(), QString("Navigator.."));
    // The running timer really drives it.
    QSignalSpy ticks(nav.tmrLoading, &VbTimer::Timer);
    QVERIFY(ticks.wait(2000));
    // wait returns at the first tick, so the caption has moved on by exactly one dot, from two to
    // three.
    QCOMPARE(nav.Caption(), QString("Navigator..."));
}

TESVARAN_TEST_MAIN(TestNavigator)
#include "tst_navigator.moc"

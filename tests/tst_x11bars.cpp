// The navigation toolbar on a real display (Xvfb with openbox), in this process
// with scripted documents: a real click on a button's arrow part opens its
// drop-down menu below the toolbar, a real right click opens the toolbar's
// context menu at the mouse, and a click on the button part runs the command.
#include "support/testhome.h"
#include "support/x11display.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/twips.h"
#include "platform/storage/settingsstore.h"
#include "platform/system/apppath.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/toolbarex.h"
#include "support/responder.h"
#include "support/settingsseed.h"
#include "support/toolbuttonpart.h"
#include "tests/support/scriptedbackend.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace TestSupport;

namespace {
X11Display& display()
{
    static X11Display d;
    return d;
}

// Real input on this process's display (DISPLAY is the test display here).
void xdo(const QStringList& arguments)
{
    QProcess p;
    p.start("xdotool", arguments);
    p.waitForFinished(15000);
}

void clickAt(const QPoint& at, int button = 1)
{
    xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", QString::number(button)});
}

// Clicks until the program shows it saw the click. On a busy machine a click
// right after a popup closed can go nowhere; a user clicks again.
// The point is found again before each click: the window manager may have
// moved or re-stacked the frame meanwhile.
template <typename Where, typename Seen> bool clickUntil(Where where, int button, Seen seen)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        fMain->raise();
        fMain->activateWindow();
        if (!QTest::qWaitForWindowActive(fMain, 5000))
            continue;
        clickAt(where(), button);
        if (QTest::qWaitFor(seen, 5000))
            return true;
    }
    return false;
}

// A part of a drop-down tool button on the screen.
QPoint screenPartOf(QToolButton* button, bool arrow)
{
    return button->mapToGlobal(TestSupport::ToolButtonPart(button, arrow));
}
} // namespace

class TestX11Bars : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void arrowOpensItsMenuBelowTheToolbar_data();
    void arrowOpensItsMenuBelowTheToolbar();
    void rightClickOpensTheContextMenu();
    void buttonPartRunsTheCommand();

private:
    void closePopup();
    DialogResponder* m_responder = nullptr;
};

void TestX11Bars::initTestCase()
{
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
    AppPaths::SeedSharedAssets();
    SeedQuietStart({{"General", "SaveDocumentOnExit", "True"}});
    m_responder = new DialogResponder;
    fMain = new frmMain();
    fMain->Load();
    fMain->SetWindowState(FormWindowState::Normal);
    fMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fMain));
    // Wide enough for the whole navigation toolbar, through the frame's own geometry.
    fMain->Move(Twips::fromPixelsX(100), Twips::fromPixelsY(100), Twips::fromPixelsX(1000), Twips::fromPixelsY(700));
    QTRY_VERIFY_WITH_TIMEOUT(fMain->width() > 900, 10000);
    QTRY_VERIFY(fMain->Toolbar1->ButtonsOutOfRoom().isEmpty());
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain, 20000));
    OptSites.SitesHome1 = "http://home1.test/";
    // Refresh and Stop are enabled only with a document open.
    fMain->LoadNewDoc("http://first.test/");
    QTRY_VERIFY(fMain->Toolbar1->ButtonEnabled(fMain->Toolbar1->ButtonIndex("Stop")));
    for (PopupMenu* menu : {fMain->m_cNew, fMain->m_cRefresh, fMain->m_cStop, fMain->m_cNavToolbar})
        if (menu->SubItems(0).isEmpty())
            menu->AddItem("Item", {}, 0, 0, -1, false, true, "testItem");
}

void TestX11Bars::init()
{
    // Each case starts with the frame in front, as a user sees it.
    fMain->raise();
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain, 10000));
}

void TestX11Bars::cleanupTestCase()
{
    if (fMain) {
        fMain->HistoryCleanerHook = [](int) { return true; };
        fMain->Unload();
    }
    QTRY_VERIFY(!fMain);
    delete m_responder;
}

void TestX11Bars::closePopup()
{
    // Closing is not what these cases look at: the popup is closed directly.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestX11Bars::arrowOpensItsMenuBelowTheToolbar_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("New") << "New";
    QTest::newRow("Refresh") << "Refresh";
    QTest::newRow("Stop") << "Stop";
}

void TestX11Bars::arrowOpensItsMenuBelowTheToolbar()
{
    QFETCH(QString, key);
    PopupMenu* menu = key == "New" ? fMain->m_cNew : key == "Refresh" ? fMain->m_cRefresh : fMain->m_cStop;
    ToolBarEx* t1 = fMain->Toolbar1;
    QToolButton* button = t1->Button(t1->ButtonIndex(key));
    QSignalSpy shown(menu, &PopupMenu::PopupShown);
    const int tabs = fMain->vbalDTabControl1->Count();
    QVERIFY(clickUntil([&] { return screenPartOf(button, true); }, 1, [&] { return !shown.isEmpty(); }));
    QCOMPARE(shown.size(), 1);
    const QPoint toolbar = t1->mapToGlobal(QPoint(0, 0));
    QCOMPARE(shown.first().at(0).toInt(), toolbar.x() + button->x());
    QCOMPARE(shown.first().at(1).toInt(), toolbar.y() + t1->height());
    QTRY_COMPARE(QApplication::activePopupWidget(), menu->menuFor(0));
    // The menu drops below the toolbar, its left edge at the button's.
    QCOMPARE(menu->menuFor(0)->geometry().topLeft(), QPoint(toolbar.x() + button->x(), toolbar.y() + t1->height()));
    QCOMPARE(fMain->vbalDTabControl1->Count(), tabs);
    closePopup();
}

void TestX11Bars::rightClickOpensTheContextMenu()
{
    ToolBarEx* t1 = fMain->Toolbar1;
    QSignalSpy shown(fMain->m_cNavToolbar, &PopupMenu::PopupShown);
    QVERIFY(clickUntil([&] { return t1->Button(t1->ButtonIndex("Home"))->mapToGlobal(QPoint(6, 6)); }, 3, [&] { return !shown.isEmpty(); }));
    QCOMPARE(shown.size(), 1);
    const QPoint at = t1->Button(t1->ButtonIndex("Home"))->mapToGlobal(QPoint(6, 6));
    QCOMPARE(QPoint(shown.first().at(0).toInt(), shown.first().at(1).toInt()), at);
    QTRY_COMPARE(QApplication::activePopupWidget(), fMain->m_cNavToolbar->menuFor(0));
    closePopup();
}

void TestX11Bars::buttonPartRunsTheCommand()
{
    ToolBarEx* t1 = fMain->Toolbar1;
    QSignalSpy shown(fMain->m_cNew, &PopupMenu::PopupShown);
    const int tabs = fMain->vbalDTabControl1->Count();
    QVERIFY(clickUntil([&] { return screenPartOf(t1->Button(t1->ButtonIndex("New")), false); }, 1, [&] { return fMain->vbalDTabControl1->Count() > tabs; }));
    QCOMPARE(fMain->vbalDTabControl1->Count(), tabs + 1);
    QCOMPARE(shown.size(), 0);
}

int main(int argc, char** argv)
{
    // The display's own processes need an event loop, and the application on
    // the display needs the display first: a first run of this program starts
    // the display and runs the tests in a second run of itself there.
    if (qEnvironmentVariableIsEmpty("TESVARAN_X11BARS_DISPLAYED")) {
        QCoreApplication app(argc, argv);
        if (!display().start(true)) {
            qCritical("no X display");
            return 1;
        }
        QProcess tests;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(display().environment());
        env.insert("TESVARAN_X11BARS_DISPLAYED", "1");
        tests.setProcessEnvironment(env);
        tests.setProcessChannelMode(QProcess::ForwardedChannels);
        tests.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
        tests.waitForFinished(280000);
        const int rc = tests.exitStatus() == QProcess::NormalExit ? tests.exitCode() : 1;
        display().stop();
        return rc;
    }
    TestSupport::prepareEnvironment();
    AppPaths::PrepareApplicationAttributes();
    QApplication app(argc, argv);
    AppPaths::SetApplicationIdentity();
    TestX11Bars tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_x11bars.moc"

/*
 * Drives a status bar of seven keyed panels and checks both what its calls answer and what it
 * draws. Each test builds its own BarWindow, so no panel state passes from one test to the next.
 * Tests that need real geometry, painting or mouse input show the window first, since the layout
 * is only settled then. Layout and paint results arrive through the event loop, which is why many
 * checks retry instead of comparing once. Drawing is judged by the colour of pixels in a grabbed
 * picture, clicks by signal spies.
 */
#include "support/testmain.h"

#include "platform/widgets/imagelist.h"
#include "platform/widgets/plaintooltip.h"
#include "platform/widgets/statusbar.h"

#include <QHelpEvent>
#include <QMainWindow>
#include <QPainter>
#include <QSignalSpy>
#include <QToolTip>

namespace {

// A frame-like window with the seven panels of the program's status bar.
struct BarWindow {
    QMainWindow window;
    StatusBarEx* bar = nullptr;

    BarWindow()
    {
        bar = new StatusBarEx(&window);
        window.setStatusBar(bar);
        struct Row { int width, style; bool spring; };
        // The keys run from Item1 to Item7 in this order. The widths add up to 526: 145 + 145 + 3
        // * 16 + 172 + 16. Item1 is the spring panel and Item6 the owner-drawn one; several tests
        // rely on these places.
        const Row rows[] = {{145, 0, true}, {145, 0, false}, {16, 2304, false}, {16, 2304, false},
                            {16, 2304, false}, {172, StatusBarEx::OwnerDraw, false}, {16, 256, false}};
        int i = 1;
        for (const Row& r : rows)
            bar->AddPanel(QStringLiteral("Item%1").arg(i++), r.width, r.style, -1, QString(), r.spring);
        window.resize(900, 300);
    }
    bool shown()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // Finds the panel by object name, so it depends on the bar naming each panel's widget after
    // its key.
    QWidget* panel(const QString& key) const { return bar->findChild<QWidget*>(key); }
    // In the bar's coordinates, which fit a picture grabbed from the bar; a position in the window
    // has to be mapped first.
    QPoint centre(const QString& key) const { return bar->PanelRect(key).center(); }
};

} // namespace

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void panelsByKey();
    void panelProperties();
    void widths();
    void narrowWindowIsNotHeldWide();
    void tagAndVisible();
    void ownerDrawnPanel();
    void redrawRaisesDrawAgain();
    void plainPanelsShowIconAndText();
    void fitWidthHoldsIconAndText();
    void clicksAndDoubleClicks_data();
    void clicksAndDoubleClicks();
    void tooltipsAreShownLiterally();
};

void TestStatusBar::panelsByKey()
{
    BarWindow w;
    QCOMPARE(w.bar->PanelCount(), 7);
    for (int i = 1; i <= 7; ++i) {
        QCOMPARE(w.bar->PanelKey(i), QStringLiteral("Item%1").arg(i));
        QCOMPARE(w.bar->PanelIndex(QStringLiteral("Item%1").arg(i)), i);
    }
    // Panel numbers start at 1, so both 0 and 8 lie outside and give an empty key. That leaves 0
    // free as PanelIndex's answer for an unknown key.
    QCOMPARE(w.bar->PanelKey(0), QString());
    QCOMPARE(w.bar->PanelKey(8), QString());
    QCOMPARE(w.bar->PanelIndex("Item8"), 0);
    // A key already in use and an empty key are both refused, and the count below shows that no
    // panel was added.
    QVERIFY(!w.bar->AddPanel("Item3", 10));
    QVERIFY(!w.bar->AddPanel(QString(), 10));
    QCOMPARE(w.bar->PanelCount(), 7);
    QCOMPARE(w.bar->PanelStyle("Item6"), StatusBarEx::OwnerDraw);
    QCOMPARE(w.bar->PanelStyle("Item3"), 2304);
    QVERIFY(w.bar->PanelSpring("Item1"));
    QVERIFY(!w.bar->PanelSpring("Item2"));

    // An unknown key is no error: the setters and Redraw return false, the icon reads -1 and the
    // rectangle is a null one.
    QVERIFY(!w.bar->SetPanelText("Item9", "x"));
    QVERIFY(!w.bar->SetPanelIcon("Item9", 1));
    QVERIFY(!w.bar->SetPanelToolTip("Item9", "x"));
    QVERIFY(!w.bar->Redraw("Item9"));
    QCOMPARE(w.bar->PanelIcon("Item9"), -1);
    QCOMPARE(w.bar->PanelRect("Item9"), QRect());
}

void TestStatusBar::panelProperties()
{
    BarWindow w;
    QCOMPARE(w.bar->PanelIcon("Item5"), -1);
    QCOMPARE(w.bar->PanelText("Item1"), QString());
    QVERIFY(w.bar->SetPanelText("Item1", "Done"));
    QVERIFY(w.bar->SetPanelIcon("Item4", 3));
    QVERIFY(w.bar->SetPanelToolTip("Item3", "Double click to view options"));
    QCOMPARE(w.bar->PanelText("Item1"), QString("Done"));
    QCOMPARE(w.bar->PanelIcon("Item4"), 3);
    QCOMPARE(w.bar->PanelToolTip("Item3"), QString("Double click to view options"));
    // A second spring panel is an ordinary one: the first keeps the rest.
    QVERIFY(w.bar->AddPanel("Item8", 20, 0, -1, QString(), true));
    QVERIFY(!w.bar->PanelSpring("Item8"));
    QVERIFY(w.bar->PanelSpring("Item1"));
}

void TestStatusBar::widths()
{
    BarWindow w;
    QVERIFY(w.shown());
    for (int i = 2; i <= 7; ++i) {
        const QString key = QStringLiteral("Item%1").arg(i);
        QCOMPARE(w.bar->PanelRect(key).width(), w.bar->PanelWidth(key));
    }
    // The spring panel takes what the others leave.
    const int rest = w.bar->PanelRect("Item1").width();
    // The other six panels ask for 526 - 145 = 381 pixels of a window 900 wide, so far more than
    // Item1's own 145 is left.
    QVERIFY(rest > 145);
    w.window.resize(1100, 300);
    // The window grew from 900 to 1100, and the spring panel must take all 200 of the new pixels.
    QTRY_COMPARE(w.bar->PanelRect("Item1").width(), rest + 200);
    QCOMPARE(w.bar->PanelRect("Item6").width(), 172);
    // Panels stand left to right in the order added.
    for (int i = 2; i <= 7; ++i)
        QVERIFY(w.bar->PanelRect(w.bar->PanelKey(i)).left() > w.bar->PanelRect(w.bar->PanelKey(i - 1)).right());

    QVERIFY(w.bar->SetPanelWidth("Item2", 200));
    QTRY_COMPARE(w.bar->PanelRect("Item2").width(), 200);
    QCOMPARE(w.bar->PanelWidth("Item2"), 200);
}

void TestStatusBar::narrowWindowIsNotHeldWide()
{
    BarWindow w;
    QVERIFY(w.shown());
    // Narrower than the panels' widths together (526 pixels).
    w.window.resize(300, 200);
    QTRY_COMPARE(w.window.width(), 300);
    // A main window cannot become narrower than its status bar's minimum allows, so the bar must
    // not report the sum of its panels as its minimum.
    QVERIFY(w.bar->minimumSizeHint().width() < 300);
    // A minimum width holds.
    QVERIFY(w.bar->SetPanelMinWidth("Item6", 172));
    QCOMPARE(w.bar->PanelMinWidth("Item6"), 172);
    // The window is still 300 wide, so the other panels have to give way for Item6 to keep its
    // 172.
    QTRY_COMPARE(w.bar->PanelRect("Item6").width(), 172);
}

void TestStatusBar::tagAndVisible()
{
    BarWindow w;
    QCOMPARE(w.bar->Tag(), QString());
    w.bar->SetTag("50");
    QCOMPARE(w.bar->Tag(), QString("50"));
    // The tag can also be read by name through Qt's property system, and both ways must agree.
    QCOMPARE(w.bar->property("Tag").toString(), QString("50"));
    // Visible is the bar's own wish, whether its window is on screen or not.
    QVERIFY(w.bar->Visible());
    // The window is not on screen yet, so isVisible() would be false in any case. Visible() has to
    // remember the wish, and showing the window afterwards must not bring the hidden bar back.
    w.bar->SetVisible(false);
    QVERIFY(!w.bar->Visible());
    QVERIFY(w.shown());
    QVERIFY(!w.bar->isVisible());
    w.bar->SetVisible(true);
    QVERIFY(w.bar->Visible());
    QVERIFY(w.bar->isVisible());
}

void TestStatusBar::ownerDrawnPanel()
{
    BarWindow w;
    QList<QRect> rects;
    QStringList keys;
    connect(w.bar, &StatusBarEx::DrawPanel, w.bar, [&](const QString& key, QPainter* painter, const QRect& rect) {
        keys << key;
        rects << rect;
        // Asked again, the rectangle is the same; drawing past it is cut off.
        painter->fillRect(QRect(w.bar->PanelRect(key).topLeft(), QSize(rect.width() + 100, rect.height())), Qt::red);
    });
    QVERIFY(w.shown());
    QTRY_VERIFY(!rects.isEmpty());
    // The counts are equal only if every key received was Item6.
    QVERIFY(keys.count("Item6") == keys.size()); // only the drawn panel is handed out
    QCOMPARE(rects.last(), w.bar->PanelRect("Item6"));

    // The red block starts at the panel's corner in the bar's coordinates and runs 100 pixels past
    // its right edge. Item7 is 16 wide and stands next to it, so its centre would be red too if
    // the painter were not clipped.
    const QImage shot = w.bar->grab().toImage();
    const QRect panel = w.bar->PanelRect("Item6");
    QCOMPARE(shot.pixelColor(panel.center()), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(panel.topLeft()), QColor(Qt::red));
    const QPoint past(w.bar->PanelRect("Item7").center());
    QVERIFY(shot.pixelColor(past) != QColor(Qt::red));
}

void TestStatusBar::redrawRaisesDrawAgain()
{
    BarWindow w;
    QVERIFY(w.shown());
    QTRY_VERIFY(w.panel("Item6")->isVisible());
    QApplication::processEvents(); // the first painting
    QSignalSpy draws(w.bar, &StatusBarEx::DrawPanel);
    w.bar->SetTag("75");
    QVERIFY(w.bar->Redraw("Item6"));
    // The spy's wait() only notices signals that come after it is called, so Redraw must leave the
    // painting to the event loop. Paintings still pending from the first show would spoil this,
    // hence the processEvents above.
    QVERIFY(draws.wait());
    QCOMPARE(draws.last().at(0).toString(), QString("Item6"));
}

void TestStatusBar::plainPanelsShowIconAndText()
{
    BarWindow w;
    // Room for four icons of 16 by 16 pixels, so index 3 is the last one.
    QImage strip(4 * 16, 16, QImage::Format_RGB32);
    strip.fill(Qt::green);
    w.bar->SetImageList(ImageList::FromStrip(strip));
    QVERIFY(w.shown());
    QVERIFY(w.bar->SetPanelIcon("Item4", 3));
    QVERIFY(w.bar->SetPanelText("Item1", "<b>not bold</b>"));
    QImage shot;
    // The comma expression grabs a new picture on each retry and leaves the last one in shot for
    // the next check. The extra parentheses keep the macro from reading the comma as an argument
    // separator.
    QTRY_VERIFY((shot = w.bar->grab().toImage(), shot.pixelColor(w.centre("Item4")) == QColor(Qt::green)));
    QVERIFY(shot.pixelColor(w.centre("Item5")) != QColor(Qt::green));
    QVERIFY(w.bar->SetPanelIcon("Item4", -1));
    QTRY_VERIFY(w.bar->grab().toImage().pixelColor(w.centre("Item4")) != QColor(Qt::green));
    QCOMPARE(w.bar->PanelText("Item1"), QString("<b>not bold</b>"));
}

void TestStatusBar::fitWidthHoldsIconAndText()
{
    BarWindow w;
    QImage strip(4 * 16, 16, QImage::Format_RGB32);
    strip.fill(Qt::green);
    w.bar->SetImageList(ImageList::FromStrip(strip));
    QCOMPARE(w.bar->FitWidth("nothing"), 0);
    const int empty = w.bar->FitWidth("Item2");
    QVERIFY(empty > 0);
    const QString text("Thursday, 31 December 2026    23:59:59");
    QVERIFY(w.bar->SetPanelText("Item2", text));
    const int withText = w.bar->FitWidth("Item2");
    // At least, not exactly: the panel may add margins or gaps around its text.
    QVERIFY(withText >= empty + w.bar->fontMetrics().horizontalAdvance(text));
    QVERIFY(w.bar->SetPanelIcon("Item2", 1));
    QVERIFY(w.bar->FitWidth("Item2") >= withText + 16);

    // Given that width, the panel gets it while the bar has room.
    QVERIFY(w.bar->SetPanelWidth("Item2", w.bar->FitWidth("Item2")));
    QVERIFY(w.shown());
    // Item2 now asks for more than its first 145 pixels, and the spring panel gives up the
    // difference.
    QTRY_COMPARE(w.bar->PanelRect("Item2").width(), w.bar->FitWidth("Item2"));
}

void TestStatusBar::clicksAndDoubleClicks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Qt::MouseButton>("qtButton");
    // The number PanelClick is expected to report: 1 for the left button, 2 for the right.
    QTest::addColumn<int>("button");

    QTest::newRow("options panel") << "Item3" << Qt::LeftButton << 1;
    QTest::newRow("popup panel") << "Item4" << Qt::LeftButton << 1;
    QTest::newRow("drawn panel") << "Item6" << Qt::LeftButton << 1;
    QTest::newRow("status text, right") << "Item1" << Qt::RightButton << 2;
}

void TestStatusBar::clicksAndDoubleClicks()
{
    QFETCH(QString, key);
    QFETCH(Qt::MouseButton, qtButton);
    QFETCH(int, button);

    BarWindow w;
    QVERIFY(w.shown());
    QSignalSpy clicks(w.bar, &StatusBarEx::PanelClick);
    QSignalSpy doubles(w.bar, &StatusBarEx::PanelDblClick);
    // The clicks go to the top-level window, so Qt itself finds the panel under the pointer as
    // with a real mouse; the point must therefore be in window coordinates.
    const QPoint at = w.bar->mapTo(&w.window, w.centre(key));

    QTest::mouseClick(w.window.windowHandle(), qtButton, {}, at);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0), (QList<QVariant>{key, button}));
    QCOMPARE(doubles.count(), 0);

    clicks.clear();
    // This presses the button twice. With the left button the second press becomes the double
    // click; with the right one it is just another click, so two clicks and no double click are
    // expected.
    QTest::mouseDClick(w.window.windowHandle(), qtButton, {}, at);
    if (button == 1) {
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(doubles.at(0).at(0).toString(), key);
        QCOMPARE(clicks.count(), 1); // the first press
    } else {
        QCOMPARE(doubles.count(), 0);
        QCOMPARE(clicks.count(), 2);
    }
}

void TestStatusBar::tooltipsAreShownLiterally()
{
    BarWindow w;
    QVERIFY(w.shown());
    const QString text = "12/05/2004    <i>10:00</i> &amp;";
    QVERIFY(w.bar->SetPanelToolTip("Item2", text));
    QWidget* panel = w.panel("Item2");
    QVERIFY(panel);
    const QPoint at = panel->rect().center();
    // Sent straight to the panel, the event needs no pointer resting there and no hover delay.
    QHelpEvent help(QEvent::ToolTip, at, panel->mapToGlobal(at));
    QApplication::sendEvent(panel, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    // How that text shows is the tab strip test's; the bar hands it over.
    QCOMPARE(QToolTip::text(), PlainToolTip::Html(text));
    // Without this check the comparison above would also pass if Html() returned its input
    // unchanged.
    QVERIFY(QToolTip::text() != text);
    // The tip belongs to the whole application, not to this window, so it is taken down here.
    QToolTip::hideText();
}

TESVARAN_TEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"

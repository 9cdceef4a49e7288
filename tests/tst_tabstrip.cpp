/*
 * Drives TabStrip, a QTabBar subclass, through synthetic mouse, wheel, key and help events and
 * through its own calls, and reads back signals, geometry, properties and grabbed pictures;
 * ImageList and PlainToolTip are tested beside it. The helpers build a shown strip and work out
 * where to click. TabStrip's own calls count tabs from 1 and use 0 for no tab, while QTabBar's
 * count from 0, so the code shifts by one wherever it mixes them. Tests that click at a position
 * wait for the window to be exposed first. Two tests compare a strip with a second one that serves
 * as the reference.
 */
#include "support/testmain.h"

#include "platform/widgets/imagelist.h"
#include "platform/widgets/plaintooltip.h"
#include "platform/widgets/tabstrip.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// A shown window holding a strip with the given tabs (keys "k1", "k2", ...).
struct StripWindow {
    // Owns the strip as its parent, so the strip goes away with this struct and must not be
    // deleted by hand.
    QWidget window;
    TabStrip* strip = nullptr;

    // Keys come from the position, so captions may repeat. The first tab ends up selected, as
    // QTabBar selects the first tab added to an empty bar.
    explicit StripWindow(const QStringList& captions)
    {
        auto* layout = new QHBoxLayout(&window);
        strip = new TabStrip(&window);
        layout->addWidget(strip, 1);
        for (int i = 0; i < captions.size(); ++i)
            strip->AddTab(QStringLiteral("k%1").arg(i + 1), captions[i]);
        window.resize(700, 60);
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }
    QPoint centre(int tab) const { return strip->tabRect(tab - 1).center(); }
    // A point on the empty part of the bar, right of the last tab.
    QPoint empty() const
    {
        // Halfway between the last tab's right edge and the strip's: a last tab ending at 99 in a
        // strip 699 wide gives x = (99 + 699) / 2 = 399. This needs a strip wider than its tabs;
        // otherwise the point is not on the empty part.
        const QRect last = strip->tabRect(strip->count() - 1);
        return QPoint((last.right() + strip->width()) / 2, last.center().y());
    }
    QTabBar::ButtonPosition closeSide() const
    {
        return QTabBar::ButtonPosition(strip->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, strip));
    }
    // A real double click as the window system reports it: press, release,
    // double click, release (QTest's widget overload sends the double click alone).
    void doubleClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& at)
    {
        // The event goes to the native window, so the point is converted from strip to window
        // coordinates. The window has to be shown before, since a widget without a native window
        // has no handle.
        QTest::mouseDClick(window.windowHandle(), button, modifiers, strip->mapTo(&window, at));
    }
    QAbstractButton* closeButton(int tab) const
    {
        return strip->CloseButton(tab);
    }
    // Where a background tab keeps the close button's room: the place the
    // selected tab's button has in its own tab. A click there belongs to the tab.
    QPoint closeRoom(int tab) const
    {
        // With the selected tab at (0, 0) and its button centred on (50, 10), the offset is (50,
        // 10), and a tab starting at (60, 0) gives (110, 10). The offset counts from the left
        // edge, so the tabs should be about equally wide. A null point means there is no button to
        // measure or the tab is the selected one, so callers check for it before they click.
        const int selected = strip->currentIndex();
        QAbstractButton* button = closeButton(selected + 1);
        if (!button || tab - 1 == selected)
            return QPoint();
        const QPoint offset = button->geometry().center() - strip->tabRect(selected).topLeft();
        return strip->tabRect(tab - 1).topLeft() + offset;
    }
};

// What the tooltip's text shows to the user.
QString shownText(const QString& tooltip)
{
    // Picks HTML or plain text by the test Qt itself uses for tooltips, then reads back the
    // visible characters. Markup that got through would be missing from the result, so comparing
    // it with the original text reveals it.
    QTextDocument doc;
    if (Qt::mightBeRichText(tooltip))
        doc.setHtml(tooltip);
    else
        doc.setPlainText(tooltip);
    return doc.toPlainText();
}

// Puts the cell's number into the red channel of its top half, so a single pixel tells which cell
// was cut out: cell 3 has the colour (30, 100, 200). The lower half and the extra columns stay
// magenta, which FromStrip makes transparent unless told otherwise. Red must stay within 255, so
// cell numbers can go up to 25.
QImage stripImage(int cells, int size, int extra = 0)
{
    QImage image(cells * size + extra, size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    for (int c = 0; c < cells; ++c)
        for (int y = 0; y < size / 2; ++y)
            for (int x = 0; x < size; ++x)
                image.setPixelColor(c * size + x, y, QColor::fromRgb(10 * c, 100, 200));
    return image;
}

// The strip as QTabBar alone would fill every tab's paint options.
class FullOptionStrip : public TabStrip
{
public:
    using TabStrip::TabStrip;

protected:
    // The qualified call goes straight to QTabBar and passes by whatever TabStrip itself does with
    // the options. That makes this class the reference picture in tabsOutOfViewPaintAsBefore.
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override
    {
        QTabBar::initStyleOption(option, tabIndex);
        // The selected tab's text keeps clear of the close button.
        const auto* close = findChild<QAbstractButton*>(QStringLiteral("TabStripClose"));
        // findChild gives null when the strip has no button of that name; the options then stay as
        // QTabBar filled them.
        if (tabIndex == currentIndex() && close) {
            // The conditional below yields one of the two size fields itself, not a copy, so the
            // assignment writes to the side on which the style puts the button.
            const bool right = style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, this) == RightSide;
            (right ? option->rightButtonSize : option->leftButtonSize) = close->size();
        }
    }
};

// Counts the paints a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    // Returning false lets the event go on to the widget, so counting does not suppress the paint.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};


// A strip's tabs as a person sees them: captions, icons, the selected one.
struct StripState {
    QStringList captions;
    // Runs parallel to captions, with -1 for no icon. A list that is too short is allowed:
    // SizedStrip::add reads the missing entries as -1.
    QList<int> icons;
    // Counts from 1, as SetSelectedTab does.
    int selected = 1;
};

// Makes a tab far wider for a moment, so a width kept from that moment would stand out once the
// short caption is back.
const QString kLongCaption = QStringLiteral("A very long page title that takes far more room than any other tab here");

// A strip in a window wide and tall enough to show every tab of the cases below.
struct SizedStrip {
    QWidget window;
    TabStrip* strip = nullptr;
    // Uses a set geometry instead of a layout, so two of these strips have the same 1200 by 500
    // pixels and their hints, rectangles and pictures can be compared directly.
    SizedStrip()
    {
        strip = new TabStrip(&window);
        strip->SetImageList(ImageList::FromStrip(stripImage(4, 16)));
        strip->setGeometry(0, 0, 1200, 500);
        window.resize(1200, 500);
    }
    void add(const StripState& state)
    {
        for (int i = 0; i < state.captions.size(); ++i)
            strip->AddTab(QStringLiteral("k%1").arg(i + 1), state.captions[i], state.icons.value(i, -1));
        // Comes after the tabs, because SetSelectedTab refuses a number that has no tab yet.
        strip->SetSelectedTab(state.selected);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

// What each case ends with.
StripState finalState(const QString& change)
{
    // These are the starting tabs with the third caption already changed to "3". A change without
    // a branch below, such as "font" or "icon set and removed", must leave captions, icons and
    // selection like this.
    StripState state{{"One", "Two", "3", "Four", "Five"}, {-1, -1, -1, -1, -1}, 1};
    if (change == "icon set")
        state.icons[1] = 1;
    if (change == "icon size")
        state.icons = {0, 1, -1, 2, 3};
    if (change == "selection" || change == "style sheet sizes the selected tab")
        state.selected = 4;
    // Matches the steps in history: "Two" is selected and removed, "New" goes in at the front with
    // icon 2, and tab 2, now "One", is selected.
    if (change == "removed and inserted")
        state = StripState{{"New", "One", "3", "Four", "Five"}, {2, -1, -1, -1, -1}, 2};
    return state;
}

// The look both strips get, the fresh one before its tabs exist.
void configure(TabStrip* strip, const QString& change, QObject* owner)
{
    if (change == "font") {
        QFont font = strip->font();
        font.setPointSize(font.pointSize() * 2);
        strip->setFont(font);
    } else if (change == "icon size") {
        strip->setIconSize(QSize(32, 32));
    } else if (change == "shape") {
        strip->setShape(QTabBar::RoundedWest);
    } else if (change == "document mode") {
        strip->setDocumentMode(true);
    } else if (change == "style") {
        QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
        // QWidget::setStyle does not take ownership, so the owner keeps the style alive and
        // deletes it. The owner must therefore outlive the strip.
        style->setParent(owner);
        strip->setStyle(style);
    } else if (change == "style sheet sizes the selected tab") {
        // Makes a tab's width depend on whether it is selected, so moving the selection changes
        // the size of two tabs.
        strip->setStyleSheet(QStringLiteral("QTabBar::tab:selected { padding-left: 30px; padding-right: 30px; }"));
    }
}

// What the strip in use goes through, from the starting tabs to the final state.
void history(TabStrip* strip, const QString& change)
{
    // "document mode" has no branch here: switching it in configure, on a strip already laid out,
    // is the whole change.
    if (change == "longer then shorter caption" || change == "font" || change == "shape" || change == "style") {
        strip->SetCaption(3, kLongCaption);
        // Lets the strip lay out and paint with the long caption. Without this the caption could
        // be replaced before it was ever measured, and the case would prove nothing. The other
        // calls to processEvents in this function do the same for their steps.
        QCoreApplication::processEvents();
        strip->SetCaption(3, "3");
    } else if (change == "icon set and removed") {
        strip->SetIconIndex(2, 1);
        QCoreApplication::processEvents();
        strip->SetIconIndex(2, -1);
    } else if (change == "icon set") {
        strip->SetIconIndex(2, 1);
    } else if (change == "icon size") {
        // Taken from finalState so that both agree. The list includes -1 for tab 3, which stays
        // without an icon among tabs that get larger ones.
        const QList<int> icons = finalState(change).icons;
        for (int i = 0; i < icons.size(); ++i)
            strip->SetIconIndex(i + 1, icons[i]);
    } else if (change == "selection" || change == "style sheet sizes the selected tab") {
        // Ends on 4, the selection finalState expects. The stops before it let tabs 3, 5 and 2 be
        // measured as selected and then as background tabs again.
        for (int tab : {3, 5, 2, 4}) {
            strip->SetSelectedTab(tab);
            QCoreApplication::processEvents();
        }
    } else if (change == "removed and inserted") {
        strip->SetSelectedTab(2);
        strip->RemoveTab(2);
        QCoreApplication::processEvents();
        strip->InsertTab(1, "new", "New", 2);
        strip->SetSelectedTab(2);
    }
}

} // namespace

class TestTabStrip : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its _data slot by name and runs it once for each row, so both have
    // to be renamed together.
    void tabClick_data();
    void tabClick();
    void pressOnEmptyPart_data();
    void pressOnEmptyPart();
    void doubleClicks();
    void closeButtonOnlyOnSelectedTab();
    void captionChangeRelaysOutTheStrip();
    void closeButtonRemovesTabThenReports();
    void closeCancelledPutsTabBack();
    void tabPropertiesFollowTheirTab();
    void keysAreUnique();
    void selectionByCode();
    void captionsAreLiteralAndTakeNoMnemonic();
    void plainToolTipText_data();
    void plainToolTipText();
    void tooltipsAreShownLiterally();
    void wheelDoesNotChangeTab();
    void iconsComeFromImageList();
    void unchangedIconPaintsNothing();
    void tabsOutOfViewPaintAsBefore_data();
    void tabsOutOfViewPaintAsBefore();
    void imageListFromStrip();
    void imageListFromFile();
    void clickedTabStaysUnderTheMouse();
    void sizesFollowWhatTheyAreMeasuredFrom_data();
    void sizesFollowWhatTheyAreMeasuredFrom();
};

void TestTabStrip::tabClick_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<Qt::MouseButton>("qtButton");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("button");
    // Expected as a sum: 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift gives 3. The button
    // column uses 1 for left, 2 for right and 4 for middle.
    QTest::addColumn<int>("shift");
    // Stays 1, the starting selection, in the rows for the right and middle buttons, as those
    // report a click without selecting the tab.
    QTest::addColumn<int>("selectedAfter");

    QTest::newRow("left selects") << 2 << Qt::LeftButton << Qt::KeyboardModifiers() << 1 << 0 << 2;
    QTest::newRow("shift+left") << 3 << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 1 << 3;
    QTest::newRow("ctrl+left") << 2 << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << 2 << 2;
    QTest::newRow("alt+left") << 2 << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier) << 1 << 4 << 2;
    QTest::newRow("ctrl+shift+left") << 2 << Qt::LeftButton
                                     << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << 1 << 3 << 2;
    QTest::newRow("right selects nothing") << 3 << Qt::RightButton << Qt::KeyboardModifiers() << 2 << 0 << 1;
    QTest::newRow("shift+right") << 2 << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2 << 1 << 1;
    QTest::newRow("middle selects nothing") << 2 << Qt::MiddleButton << Qt::KeyboardModifiers() << 4 << 0 << 1;
}

void TestTabStrip::tabClick()
{
    QFETCH(int, tab);
    QFETCH(Qt::MouseButton, qtButton);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, button);
    QFETCH(int, shift);
    QFETCH(int, selectedAfter);

    StripWindow w({"one", "two", "three"});
    QVERIFY(w.exposed());
    QCOMPARE(w.strip->SelectedTab(), 1);
    // The selection is already made when the handler runs.
    int selectedInHandler = -1;
    connect(w.strip, &TabStrip::TabClick, w.strip, [&] { selectedInHandler = w.strip->SelectedTab(); });
    QSignalSpy clicks(w.strip, &TabStrip::TabClick);
    QSignalSpy bar(w.strip, &TabStrip::BarClick);

    // Kept in the strip's own coordinates, since the signal's last two arguments are compared with
    // it.
    const QPoint at = w.centre(tab);
    QTest::mouseClick(w.strip, qtButton, modifiers, at);

    QCOMPARE(clicks.count(), 1);
    const QList<QVariant> args = clicks.takeFirst();
    QCOMPARE(args.at(0).toInt(), tab);
    QCOMPARE(args.at(1).toInt(), button);
    QCOMPARE(args.at(2).toInt(), shift);
    QCOMPARE(args.at(3).toInt(), at.x());
    QCOMPARE(args.at(4).toInt(), at.y());
    // A press on a tab is reported through TabClick alone; BarClick is for the part without tabs.
    QCOMPARE(bar.count(), 0);
    QCOMPARE(selectedInHandler, selectedAfter);
    QCOMPARE(w.strip->SelectedTab(), selectedAfter);
}

void TestTabStrip::pressOnEmptyPart_data()
{
    QTest::addColumn<Qt::MouseButton>("qtButton");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("shift");

    QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers() << 2 << 0;
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << 1 << 0;
    // Ctrl+left gives (1, 2) with the real position: never the (-1, -1) pair.
    QTest::newRow("ctrl+left") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << 2;
}

void TestTabStrip::pressOnEmptyPart()
{
    QFETCH(Qt::MouseButton, qtButton);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, button);
    QFETCH(int, shift);

    StripWindow w({"one", "two"});
    QVERIFY(w.exposed());
    QSignalSpy clicks(w.strip, &TabStrip::TabClick);
    QSignalSpy bar(w.strip, &TabStrip::BarClick);
    const QPoint at = w.empty();
    // Guards the premise: if the point hit a tab, the checks below would be about the wrong kind
    // of press.
    QCOMPARE(w.strip->tabAt(at), -1);

    QTest::mouseClick(w.strip, qtButton, modifiers, at);

    QCOMPARE(clicks.count(), 0);
    QCOMPARE(bar.count(), 1);
    // BarClick carries no tab number, so its arguments start with the button, where TabClick's
    // start with the tab.
    QCOMPARE(bar.at(0), (QList<QVariant>{button, shift, at.x(), at.y()}));
    QCOMPARE(w.strip->SelectedTab(), 1);
}

void TestTabStrip::doubleClicks()
{
    StripWindow w({"one", "two", "three"});
    QVERIFY(w.exposed());
    QSignalSpy clicks(w.strip, &TabStrip::TabClick);
    QSignalSpy doubles(w.strip, &TabStrip::TabDoubleClick);
    QSignalSpy bar(w.strip, &TabStrip::BarClick);

    // On a background tab: its first press is a click (which selects it), the
    // second the double click. Selecting moves no tab, so nothing lands on the
    // close button that appears.
    QList<QRect> rects;
    for (int i = 0; i < w.strip->count(); ++i)
        rects.append(w.strip->tabRect(i));
    w.doubleClick(Qt::LeftButton, Qt::ShiftModifier, w.centre(3));
    QCOMPARE(w.strip->Count(), 3);
    for (int i = 0; i < w.strip->count(); ++i)
        QCOMPARE(w.strip->tabRect(i), rects.at(i));
    // Four events give two signals: the first press makes the click and the second the double
    // click. The second press must not add another TabClick.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 3);
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(doubles.at(0).at(0).toInt(), 3);
    // The shift value sits in the same place as in TabClick; it is 1 for the Shift key held during
    // the gesture.
    QCOMPARE(doubles.at(0).at(2).toInt(), 1);
    QCOMPARE(bar.count(), 0);

    // On the empty part: the double click is the one gesture that gives (1, 2, -1, -1).
    clicks.clear();
    w.doubleClick(Qt::LeftButton, Qt::NoModifier, w.empty());
    QCOMPARE(clicks.count(), 0);
    // bar was still at 0 before this gesture, so both entries belong to it: the first press, then
    // the double click.
    QCOMPARE(bar.count(), 2);
    QCOMPARE(bar.at(0).at(0).toInt(), 1); // the first press, at its position
    QVERIFY(bar.at(0).at(2).toInt() >= 0);
    QCOMPARE(bar.at(1), (QList<QVariant>{1, 2, -1, -1}));

    // A right double click is two right presses, never a double click.
    clicks.clear();
    doubles.clear();
    w.doubleClick(Qt::RightButton, Qt::NoModifier, w.centre(2));
    QCOMPARE(doubles.count(), 0);
    QCOMPARE(clicks.count(), 2);
    for (const QList<QVariant>& c : clicks)
        QCOMPARE(c.at(1).toInt(), 2);
}

void TestTabStrip::closeButtonOnlyOnSelectedTab()
{
    StripWindow w({"one", "two", "three", "four"});
    QVERIFY(w.exposed());
    // Gives false at the first tab that breaks the rule: the selected tab needs a visible button,
    // while another tab may have none or a hidden one. For a strip without tabs the loop does not
    // run and the answer is true, so it says something only when there are tabs.
    auto check = [&] {
        for (int t = 1; t <= w.strip->Count(); ++t) {
            QAbstractButton* b = w.closeButton(t);
            if (t == w.strip->SelectedTab()) {
                if (!b || !b->isVisible())
                    return false;
            } else if (b && b->isVisible()) {
                return false;
            }
        }
        return true;
    };
    QVERIFY(check());
    // Where a background tab keeps room for the button, a click selects the tab.
    QSignalSpy clicks(w.strip, &TabStrip::TabClick);
    const QPoint room = w.closeRoom(2);
    QVERIFY(!room.isNull());
    QTest::mouseClick(w.strip, Qt::LeftButton, {}, room);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 2);
    // Still four tabs: the click in the reserved room closed nothing.
    QCOMPARE(w.strip->Count(), 4);
    QCOMPARE(w.strip->SelectedTab(), 2);
    QVERIFY(check());
    QTest::mouseClick(w.strip, Qt::LeftButton, {}, w.centre(3));
    QCOMPARE(w.strip->SelectedTab(), 3);
    QVERIFY(check());
    // Selecting by code has to move the button just as a click does.
    QVERIFY(w.strip->SetSelectedTab(2));
    QVERIFY(check());
    // Removing the selected tab moves the button to the newly selected one.
    QVERIFY(w.strip->RemoveTab(2));
    QVERIFY(w.strip->SelectedTab() >= 1);
    QVERIFY(check());
    QTRY_VERIFY(check()); // also once the old tab's widgets are gone
    // Goes in before the selected tab, whose number rises by one. The button has to stay with its
    // tab and not with the old number.
    QVERIFY(w.strip->InsertTab(1, "k9", "new"));
    QVERIFY(check());
    w.strip->RemoveAll();
    QCOMPARE(w.strip->Count(), 0);
    // The first tab in an emptied strip becomes the selected one and needs a button again.
    QVERIFY(w.strip->AddTab("again", "again"));
    QVERIFY(check());
}

void TestTabStrip::captionChangeRelaysOutTheStrip()
{
    StripWindow w({"one", "two", "three"});
    QVERIFY(w.exposed());
    const QRect second = w.strip->tabRect(1);
    const QRect third = w.strip->tabRect(2);
    // A longer caption widens its tab and moves the ones after it.
    QVERIFY(w.strip->SetCaption(2, "a much longer caption than before"));
    QCOMPARE(w.strip->Caption(2), QString("a much longer caption than before"));
    QVERIFY(w.strip->tabRect(1).width() > second.width());
    // The tab grows to the right: its left edge stays where it was, and the tab after it moves.
    QCOMPARE(w.strip->tabRect(1).left(), second.left());
    QVERIFY(w.strip->tabRect(2).left() > third.left());
    // Still as wide as when it holds the close button: selecting it moves nothing.
    QList<QRect> rects;
    for (int i = 0; i < w.strip->count(); ++i)
        rects.append(w.strip->tabRect(i));
    QTest::mouseClick(w.strip, Qt::LeftButton, {}, w.centre(2));
    QCOMPARE(w.strip->SelectedTab(), 2);
    QVERIFY(w.closeButton(2));
    for (int i = 0; i < w.strip->count(); ++i)
        QCOMPARE(w.strip->tabRect(i), rects.at(i));
    // And back to a shorter one, on the selected tab.
    QVERIFY(w.strip->SetCaption(2, "2"));
    // Compared with the rectangles of the long caption, not those from the start, so this shows
    // that the width is given back while the tab is selected and holds the button.
    QVERIFY(w.strip->tabRect(1).width() < rects.at(1).width());
    QVERIFY(w.strip->tabRect(2).left() < rects.at(2).left());
}

void TestTabStrip::closeButtonRemovesTabThenReports()
{
    StripWindow w({"one", "two", "three"});
    QVERIFY(w.exposed());
    QVERIFY(w.strip->SetSelectedTab(2));
    QList<int> reported;
    int countInHandler = -1;
    QSignalSpy clicks(w.strip, &TabStrip::TabClick);
    // Leaves the cancel flag alone, so the close goes through. closeCancelledPutsTabBack covers
    // the other answer.
    connect(w.strip, &TabStrip::TabClose, w.strip, [&](int tab, bool*) {
        reported.append(tab);
        countInHandler = w.strip->Count();
    });

    QAbstractButton* close = w.closeButton(2);
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);

    // The signal gives the number the tab had before it was removed. By then position 2 holds
    // "three", so a handler must not use the number to look up the closed tab.
    QCOMPARE(reported, QList<int>{2});
    QCOMPARE(countInHandler, 2); // the strip removed the tab itself, first
    QCOMPARE(w.strip->Count(), 2);
    QCOMPARE(w.strip->Caption(1), QString("one"));
    QCOMPARE(w.strip->Caption(2), QString("three"));
    QCOMPARE(w.strip->TabIndexForKey("k2"), 0);
    QCOMPARE(clicks.count(), 0); // the close button is no tab click
    // Another tab takes over the selection and must have the button; which one it is stays open
    // here.
    QVERIFY(w.closeButton(w.strip->SelectedTab()));
}

void TestTabStrip::closeCancelledPutsTabBack()
{
    StripWindow w({"one", "two", "three"});
    QVERIFY(w.exposed());
    ImageList icons = ImageList::FromStrip(stripImage(3, 16));
    // Needed for the tabIcon check below: without an image list a tab has an icon index but no
    // picture.
    w.strip->SetImageList(icons);
    QVERIFY(w.strip->SetSelectedTab(2));
    QVERIFY(w.strip->SetToolTipText(2, "Second page"));
    QVERIFY(w.strip->SetIconIndex(2, 1));
    QVERIFY(w.strip->SetShrinkMarker(2, "1"));
    QVERIFY(w.strip->SetTabTag(2, "tag2"));
    // The tab is already out of the strip when this runs, so cancelling means inserting it again.
    // Key, caption, tooltip, icon, marker, tag and selection all have to come back with it, as the
    // checks below require.
    connect(w.strip, &TabStrip::TabClose, w.strip, [](int, bool* cancel) { *cancel = true; });

    QTest::mouseClick(w.closeButton(2), Qt::LeftButton);

    QCOMPARE(w.strip->Count(), 3);
    QCOMPARE(w.strip->SelectedTab(), 2);
    QCOMPARE(w.strip->Key(2), QString("k2"));
    QCOMPARE(w.strip->Caption(2), QString("two"));
    QCOMPARE(w.strip->ToolTipText(2), QString("Second page"));
    QCOMPARE(w.strip->IconIndex(2), 1);
    QVERIFY(!w.strip->tabIcon(1).isNull());
    QCOMPARE(w.strip->ShrinkMarker(2), QString("1"));
    QCOMPARE(w.strip->TabTag(2), QString("tag2"));
    // Retried for a while, as the new button may become visible only after pending events are
    // handled. The pointer is tested first because the tab may have no button yet.
    QTRY_VERIFY(w.closeButton(2) && w.closeButton(2)->isVisible());
}

void TestTabStrip::tabPropertiesFollowTheirTab()
{
    TabStrip strip;
    // AddTab returns the new tab's number, counted from 1. Index 8 is stored although this strip
    // has no image list.
    QCOMPARE(strip.AddTab("a", "A", 8), 1);
    QCOMPARE(strip.AddTab("b", "B"), 2);
    QVERIFY(strip.SetShrinkMarker(1, "1"));
    QVERIFY(strip.SetTabTag(2, "tb"));
    QCOMPARE(strip.IconIndex(2), -1);

    // A tab put in front moves the others' properties along with them.
    QCOMPARE(strip.InsertTab(1, "c", "C", 3), 1);
    QCOMPARE(strip.Count(), 3);
    QCOMPARE(strip.Key(1), QString("c"));
    QCOMPARE(strip.ShrinkMarker(1), QString());
    QCOMPARE(strip.Key(2), QString("a"));
    QCOMPARE(strip.ShrinkMarker(2), QString("1"));
    QCOMPARE(strip.IconIndex(2), 8);
    QCOMPARE(strip.TabTag(3), QString("tb"));
    QCOMPARE(strip.TabIndexForKey("b"), 3);

    // A position past the end adds at the end.
    QCOMPARE(strip.InsertTab(99, "d", "D"), 4);
    // Position 0 is also outside the valid numbers and adds at the end, so the result is 5 and not
    // 1.
    QCOMPARE(strip.InsertTab(0, "e", "E"), 5);

    // Takes "a" out of c, a, b, d, e, so "b" moves from 3 to 2 and brings its tag along.
    QVERIFY(strip.RemoveTab(2));
    QCOMPARE(strip.Key(2), QString("b"));
    QCOMPARE(strip.TabTag(2), QString("tb"));
    QCOMPARE(strip.TabIndexForKey("a"), 0);

    // Tabs inserted through QTabBar itself get their own (empty) properties.
    strip.insertTab(0, "raw");
    QCOMPARE(strip.Key(1), QString());
    QCOMPARE(strip.IconIndex(1), -1);
    QCOMPARE(strip.Key(2), QString("c"));

    // Five tabs exist at this point, so these numbers lie below and above the valid 1 to 5.
    // Setters answer false, the caption is empty and the icon index is -1.
    for (int bad : {0, -1, 99}) {
        QVERIFY(!strip.RemoveTab(bad));
        QVERIFY(!strip.SetCaption(bad, "x"));
        QVERIFY(!strip.SetIconIndex(bad, 1));
        QVERIFY(!strip.SetShrinkMarker(bad, "1"));
        QCOMPARE(strip.Caption(bad), QString());
        QCOMPARE(strip.IconIndex(bad), -1);
    }
}

void TestTabStrip::keysAreUnique()
{
    TabStrip strip;
    QCOMPARE(strip.AddTab("same", "1"), 1);
    // 0 is the refusal, and the count that follows shows that the second tab was not added.
    QCOMPARE(strip.AddTab("same", "2"), 0);
    QCOMPARE(strip.Count(), 1);
    // Tabs without a key are many, and never found by the empty key.
    QCOMPARE(strip.AddTab(QString(), "x"), 2);
    QCOMPARE(strip.AddTab(QString(), "y"), 3);
    QCOMPARE(strip.TabIndexForKey(QString()), 0);
}

void TestTabStrip::selectionByCode()
{
    StripWindow w({"one", "two", "three"});
    QVERIFY(w.exposed());
    QSignalSpy clicks(w.strip, &TabStrip::TabClick);
    QVERIFY(w.strip->SetSelectedTab(3));
    QCOMPARE(w.strip->SelectedTab(), 3);
    QVERIFY(w.strip->Selected(3));
    QVERIFY(!w.strip->Selected(1));
    // 0 and 4 are the nearest numbers outside 1 to 3. A refused call leaves the selection on 3.
    QVERIFY(!w.strip->SetSelectedTab(0));
    QVERIFY(!w.strip->SetSelectedTab(4));
    QCOMPARE(w.strip->SelectedTab(), 3);
    // TabClick stands for the mouse; a selection made by code sends none, so code that needs to
    // react to it cannot wait for this signal.
    QCOMPARE(clicks.count(), 0);

    w.strip->SetTag("1");
    QCOMPARE(w.strip->Tag(), QString("1"));
    // The tag can also be read as a Qt property by its name, with the same value.
    QCOMPARE(w.strip->property("Tag").toString(), QString("1"));

    TabStrip empty;
    QCOMPARE(empty.SelectedTab(), 0);
}

void TestTabStrip::captionsAreLiteralAndTakeNoMnemonic()
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* strip = new TabStrip(&window);
    // Serves as the control: it shows that Alt+D really reaches tab shortcuts in this window, so
    // the strip's unchanged selection cannot be put down to a lost key press.
    auto* plain = new QTabBar(&window);
    layout->addWidget(strip);
    layout->addWidget(plain);
    strip->AddTab("a", "first");
    strip->AddTab("b", "R&D News");
    plain->addTab("first");
    plain->addTab("R&D News");
    window.show();
    window.activateWindow();
    // Shortcuts work in the active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QCOMPARE(strip->Caption(2), QString("R&D News"));
    // The bar holds the ampersand doubled, which Qt draws as a single one without making a
    // mnemonic. Caption undoes this, so callers get back what they passed in.
    QCOMPARE(strip->tabText(1), QString("R&&D News"));

    // A plain tab bar takes Alt+D for its tab; the strip does not.
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(plain->currentIndex(), 1);
    QCOMPARE(strip->SelectedTab(), 1);

    // Has a doubled ampersand and a trailing one. Escaped it is A&&&&B&&, and halving that gives
    // A&&B& again; a conversion that dropped or merged single ampersands would fail here.
    QVERIFY(strip->SetCaption(1, "A&&B&"));
    QCOMPARE(strip->Caption(1), QString("A&&B&"));
}

void TestTabStrip::plainToolTipText_data()
{
    QTest::addColumn<QString>("text");
    // True where Html must return the text as it came, false where the text has to be changed to
    // be shown literally.
    QTest::addColumn<bool>("unchanged");

    QTest::newRow("plain") << "Example Domain" << true;
    QTest::newRow("ampersand") << "Tom & Jerry" << true;
    QTest::newRow("lone angle") << "a < b" << true;
    QTest::newRow("tags") << "<b>News</b> today" << false;
    // Qt takes &lt; as a sign of rich text, so left alone this would be shown as: a < b & c.
    QTest::newRow("entity") << "a &lt; b &amp; c" << false;
    // HTML folds a run of blanks into one, so the four blanks need protection as well as the tags.
    QTest::newRow("spaces kept") << "12/05/2004    <i>10:00</i>" << false;
    QTest::newRow("line break kept") << "<p>one\ntwo" << false;
}

void TestTabStrip::plainToolTipText()
{
    QFETCH(QString, text);
    QFETCH(bool, unchanged);
    const QString html = PlainToolTip::Html(text);
    QCOMPARE(shownText(html), text);
    // The check above holds the result to what the user sees; this one also makes sure that text
    // Qt already shows literally is not wrapped without need.
    QCOMPARE(html == text, unchanged);
}

void TestTabStrip::tooltipsAreShownLiterally()
{
    StripWindow w({"one", "two"});
    QVERIFY(w.exposed());
    const QString title = "<b>Tom & Jerry</b> &lt;3";
    QVERIFY(w.strip->SetToolTipText(2, title));
    QCOMPARE(w.strip->ToolTipText(2), title);

    const QPoint at = w.centre(2);
    // This is the event Qt sends once the mouse has rested on a widget. Sending it by hand avoids
    // the wait, and it needs the point in both widget and screen coordinates.
    QHelpEvent help(QEvent::ToolTip, at, w.strip->mapToGlobal(at));
    QApplication::sendEvent(w.strip, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(shownText(QToolTip::text()), title);
    QToolTip::hideText();

    // Ordinary text stays as it is.
    QVERIFY(w.strip->SetToolTipText(1, "Tom & Jerry"));
    const QPoint first = w.centre(1);
    QHelpEvent help1(QEvent::ToolTip, first, w.strip->mapToGlobal(first));
    QApplication::sendEvent(w.strip, &help1);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("Tom & Jerry"));
    QToolTip::hideText();
}

void TestTabStrip::wheelDoesNotChangeTab()
{
    StripWindow w({"one", "two", "three"});
    QVERIFY(w.exposed());
    const QPoint at = w.centre(1);
    // Starts and ends with the direction that moves on, since from tab 1 a step back could not be
    // seen. A bar that followed the wheel would go to 2, 1, 2 and fail the check.
    for (int delta : {-120, 120, -120}) {
        QWheelEvent wheel(at, w.strip->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.strip, &wheel);
    }
    QCOMPARE(w.strip->SelectedTab(), 1);
}

void TestTabStrip::iconsComeFromImageList()
{
    TabStrip strip;
    strip.AddTab("a", "A", 1);
    strip.AddTab("b", "B", 7); // beyond the list
    // The index alone gives no picture. SetImageList below must apply the indexes stored earlier,
    // without the tabs being added again.
    QVERIFY(strip.tabIcon(0).isNull());
    strip.SetImageList(ImageList::FromStrip(stripImage(4, 16)));
    QVERIFY(!strip.tabIcon(0).isNull());
    QVERIFY(strip.tabIcon(1).isNull());
    // An index beyond the list is kept as it was set, even though no icon is shown for it.
    QCOMPARE(strip.IconIndex(2), 7);
    QVERIFY(strip.SetIconIndex(1, -1));
    QVERIFY(strip.tabIcon(0).isNull());
    QVERIFY(strip.SetIconIndex(1, 3));
    const QImage shown = strip.tabIcon(0).pixmap(16, 16).toImage();
    // Cell 3 has a red value of 10 * 3 = 30, which proves that the icon comes from the right cell.
    QCOMPARE(shown.pixelColor(0, 0), QColor::fromRgb(30, 100, 200));
}

void TestTabStrip::unchangedIconPaintsNothing()
{
    // Every progress report of a page sets its tab's icon: one it already
    // shows must not paint the strip again.
    StripWindow w({"A", "B"});
    w.strip->SetImageList(ImageList::FromStrip(stripImage(4, 16)));
    QVERIFY(w.exposed());
    QVERIFY(w.strip->SetIconIndex(2, 1));
    PaintCounter counter;
    w.strip->installEventFilter(&counter);
    // Waits for the paint the first icon change asked for, so that it is over before the counter
    // goes back to 0.
    QTRY_VERIFY(counter.paints > 0);
    counter.paints = 0;
    for (int i = 0; i < 5; ++i) {
        QVERIFY(w.strip->SetIconIndex(2, 1));
        // Gives a requested paint the chance to happen inside the loop; otherwise it would still
        // be pending, and uncounted, at the check.
        QCoreApplication::processEvents();
    }
    QCOMPARE(counter.paints, 0);
    // Shows that the counter still works and that a real change does paint, so the 0 above means
    // something.
    QVERIFY(w.strip->SetIconIndex(2, 2));
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(w.strip->IconIndex(2), 2);
}

void TestTabStrip::tabsOutOfViewPaintAsBefore_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("shape");
    QTest::newRow("first selected") << 1 << int(QTabBar::RoundedNorth);
    QTest::newRow("middle selected") << 20 << int(QTabBar::RoundedNorth);
    QTest::newRow("last selected") << 40 << int(QTabBar::RoundedNorth);
    QTest::newRow("tabs below") << 33 << int(QTabBar::RoundedSouth);
    QTest::newRow("tabs on the side") << 25 << int(QTabBar::RoundedWest);
}

void TestTabStrip::tabsOutOfViewPaintAsBefore()
{
    // Many tabs in a narrow strip, scrolled to the selected one: what is
    // drawn equals what the full paint options of every tab give.
    QFETCH(int, selected);
    QFETCH(int, shape);
    QImage images[2];
    for (int n = 0; n < 2; ++n) {
        QWidget window;
        // The first round draws the strip under test, the second the reference with QTabBar's full
        // options. The window ends with the loop body and takes its strip along, so the picture is
        // all that is kept.
        TabStrip* strip = n == 0 ? new TabStrip(&window) : new FullOptionStrip(&window);
        strip->setShape(QTabBar::Shape(shape));
        strip->SetImageList(ImageList::FromStrip(stripImage(4, 16)));
        // Forty captions do not fit into 320 pixels, so the strip has to scroll. The icons run 1,
        // 2, 3, 0, which makes neighbouring tabs differ in the picture.
        for (int i = 1; i <= 40; ++i)
            strip->AddTab(QStringLiteral("k%1").arg(i), QStringLiteral("Page number %1").arg(i), i % 4);
        strip->SetToolTipText(selected, QStringLiteral("tip"));
        // Equally wide and high, so the tabs also overflow when they run down the side.
        strip->setGeometry(0, 0, 320, 320);
        window.resize(320, 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(strip->SetSelectedTab(selected));
        images[n] = strip->grab().toImage();
    }
    // Two null images would compare as equal, so an empty grab has to be ruled out first.
    QVERIFY(!images[0].isNull());
    QCOMPARE(images[0], images[1]);
}

void TestTabStrip::imageListFromStrip()
{
    // Four 16-pixel cells and 10 pixels that make no cell.
    const ImageList list = ImageList::FromStrip(stripImage(4, 16, 10));
    QCOMPARE(list.Count(), 4);
    for (int i = 0; i < list.Count(); ++i) {
        const QImage cell = list.Icon(i).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        // Cells are 16 rows high: row 2 is in the coloured half (0 to 7) and row 12 in the magenta
        // half (8 to 15).
        QCOMPARE(cell.size(), QSize(16, 16));
        QCOMPARE(cell.pixelColor(3, 2), QColor::fromRgb(10 * i, 100, 200)); // its own cell, top half
        QCOMPARE(qAlpha(cell.pixel(3, 12)), 0);                           // magenta is see-through
    }
    QVERIFY(list.Icon(-1).isNull());
    QVERIFY(list.Icon(4).isNull());

    // Without a mask colour every pixel stays.
    const ImageList opaque = ImageList::FromStrip(stripImage(2, 16), QColor());
    const QImage cell = opaque.Icon(1).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(cell.pixelColor(3, 12), QColor(Qt::magenta));

    // A null image is accepted and gives a list without icons.
    QCOMPARE(ImageList::FromStrip(QImage()).Count(), 0);
}

void TestTabStrip::imageListFromFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("nav_24h.bmp");
    // The picture is 264 by 24 pixels and no cell size is passed on, so the count of 11 has to
    // come from 264 / 24: a cell is as wide as the strip is high.
    QVERIFY(stripImage(11, 24).save(path, "BMP"));
    const auto list = ImageList::FromStripFile(path);
    QVERIFY(list);
    QCOMPARE(list->Count(), 11);
    // A missing file and one that holds no picture are separate failures, and both must give a
    // result that tests as false.
    QVERIFY(!ImageList::FromStripFile(dir.filePath("missing.bmp")));
    QFile junk(dir.filePath("junk.bmp"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing writes the buffered bytes out before the file is read by name.
    junk.close();
    QVERIFY(!ImageList::FromStripFile(junk.fileName()));
}

void TestTabStrip::clickedTabStaysUnderTheMouse()
{
    // Scrolled back from the selected last tab, a click on a tab in view
    // selects it where it is: the strip does not move it from under the mouse.
    QStringList captions;
    for (int i = 1; i <= 30; ++i)
        captions << QStringLiteral("Page number %1").arg(i);
    StripWindow w(captions);
    QVERIFY(w.exposed());
    // Scrolls the strip to its far end, so the left arrow has something to scroll back to.
    w.strip->SetSelectedTab(30);
    QToolButton* left = nullptr;
    // QTabBar does not hand out its scroll arrows, so the left one is looked up among the child
    // buttons by its arrow type and by being visible.
    for (QToolButton* b : w.strip->findChildren<QToolButton*>())
        if (b->isVisible() && b->arrowType() == Qt::LeftArrow)
            left = b;
    QVERIFY(left);
    for (int i = 0; i < 8; ++i)
        QTest::mouseClick(left, Qt::LeftButton);
    int target = -1;
    for (int tab = 1; tab <= 30 && target < 0; ++tab) {
        // Rectangles move with the scrolling, so a left edge above 0 means the tab is not cut off
        // there. For tab 1 the neighbour has index -1, whose empty rectangle has its left edge at
        // 0, so tab 1 is not picked. Staying within two thirds of the width keeps clear of tabs
        // cut off at the right.
        const QRect r = w.strip->tabRect(tab - 1);
        // The second tab wholly in view from the left.
        if (r.left() > 0 && w.strip->tabRect(tab - 2).left() > 0 && r.right() < w.strip->width() * 2 / 3)
            target = tab;
    }
    QVERIFY(target > 0);
    const QRect before = w.strip->tabRect(target - 1);
    QTest::mouseClick(w.strip, Qt::LeftButton, {}, before.center());
    QCOMPARE(w.strip->SelectedTab(), target);
    // Weaker than equal rectangles on purpose: the tab may shift a little, as long as the clicked
    // point is still on it.
    QVERIFY(w.strip->tabRect(target - 1).contains(before.center()));
}

void TestTabStrip::sizesFollowWhatTheyAreMeasuredFrom_data()
{
    QTest::addColumn<QString>("change");
    // configure, history and finalState compare these names as text, so a name must be changed in
    // all of them together. One that none of them knows would run as a case without any change.
    for (const char* change : {"longer then shorter caption", "font", "icon set and removed", "icon set", "icon size",
                               "shape", "document mode", "style", "selection", "style sheet sizes the selected tab",
                               "removed and inserted"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TestTabStrip::sizesFollowWhatTheyAreMeasuredFrom()
{
    // A strip in use, laid out and then changed, has the tabs a fresh strip
    // made in the final state has: no tab keeps a size measured before.
    QFETCH(QString, change);
    // Declared before both strips and so destroyed after them: the styles it owns outlive the
    // widgets that use them.
    QObject styles;
    SizedStrip used;
    used.add(StripState{{"One", "Two", "Three", "Four", "Five"}, {-1, -1, -1, -1, -1}, 1});
    QVERIFY(used.show());
    // Asks for a rectangle so that the tabs have been measured before anything changes; the case
    // depends on there being old sizes.
    QVERIFY(used.strip->tabRect(0).isValid());
    configure(used.strip, change, &styles);
    history(used.strip, change);
    // Brings the third caption to "3" in the cases where history did not. After "removed and
    // inserted" tab 3 is still the former "Three", since one tab left and one came in ahead of it.
    used.strip->SetCaption(3, "3");
    QCoreApplication::processEvents();
    // Taken before the fresh strip's window shows, while this one is the
    // only window: both are drawn the same way.
    const QSize usedHint = used.strip->sizeHint();
    const QSize usedMinimum = used.strip->minimumSizeHint();
    QList<QRect> usedRects;
    for (int i = 0; i < used.strip->count(); ++i)
        usedRects.append(used.strip->tabRect(i));
    const QImage usedImage = used.strip->grab().toImage();

    const StripState state = finalState(change);
    // Captions, icons and selection are settled first, so a later difference from the fresh strip
    // is about size or drawing and not about the wrong tabs.
    QCOMPARE(used.strip->count(), state.captions.size());
    for (int tab = 1; tab <= used.strip->count(); ++tab) {
        QCOMPARE(used.strip->Caption(tab), state.captions[tab - 1]);
        QCOMPARE(used.strip->IconIndex(tab), state.icons[tab - 1]);
    }
    QCOMPARE(used.strip->SelectedTab(), state.selected);
    QVERIFY(used.strip->CloseButton(state.selected));
    const QRect usedClose = used.strip->CloseButton(state.selected)->geometry();
    // Leaves the fresh window as the only one shown, the same situation in which the used strip
    // was grabbed.
    used.window.hide();

    SizedStrip fresh;
    // The look is set while the strip has no tabs, so its tabs are first measured in the final
    // state, unlike those of the used strip.
    configure(fresh.strip, change, &styles);
    fresh.add(state);
    QVERIFY(fresh.show());
    QCOMPARE(usedHint, fresh.strip->sizeHint());
    QCOMPARE(usedMinimum, fresh.strip->minimumSizeHint());
    for (int i = 0; i < fresh.strip->count(); ++i)
        QCOMPARE(usedRects.at(i), fresh.strip->tabRect(i));
    QVERIFY(fresh.strip->CloseButton(state.selected));
    QCOMPARE(usedClose, fresh.strip->CloseButton(state.selected)->geometry());
    // Covers what the rectangles leave out, such as where text and icons sit inside a tab.
    QCOMPARE(usedImage, fresh.strip->grab().toImage());
}

TESVARAN_TEST_MAIN(TestTabStrip)
#include "tst_tabstrip.moc"

#include "support/testmain.h"

#include "platform/widgets/rebar.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// A child that asks for a given size and paints nothing of its own.
class SizedChild : public QWidget
{
public:
    SizedChild(int w, int h) : m_hint(w, h) {}
    QSize sizeHint() const override { return m_hint; }
    void setHint(QSize hint)
    {
        m_hint = hint;
        updateGeometry();
    }

private:
    QSize m_hint;
};

// A rebar at the top of a shown window, with the frame's four bands.
struct BarWindow {
    QWidget window;
    ReBar* bar = nullptr;
    QHash<QString, SizedChild*> child;

    BarWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new ReBar(&window);
        layout->addWidget(bar);
        layout->addStretch(1);
        add("Toolbar1", 300, 30, true, 16);
        add("Toolbar2", 200, 20, true, 16);
        add("Addressbar", 250, 22, true, 24);
        add("Tabbar", 280, 26, true, 0);
        window.resize(800, 300);
    }
    int add(const QString& key, int w, int h, bool newRow, int minHeight, bool fixed = false)
    {
        auto* c = new SizedChild(w, h);
        child.insert(key, c);
        return bar->AddBand(key, c, newRow, QString(), minHeight, fixed);
    }
    bool shown()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

QPixmap checker()
{
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::red);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tile.setPixelColor(x, y, Qt::blue);
    return QPixmap::fromImage(tile);
}

} // namespace

class TestReBar : public QObject
{
    Q_OBJECT

private slots:
    void bandsByKey();
    void showAndHideByKey();
    void orderIsStable();
    void rowsAndWidths();
    void rowTooNarrow();
    void heightFollowsChildren();
    void childResizeReported();
    void layoutStateRoundTrip();
    void restoreWithUnknownAndMissingKeys();
    void backgroundIsTiled();
    void backgroundFile();
    void releaseDropsChildren();
    void deletedChildIsPassedOver();
};

void TestReBar::bandsByKey()
{
    BarWindow w;
    QCOMPARE(w.bar->BandCount(), 4);
    QCOMPARE(w.bar->BandIndex("Addressbar"), 2);
    QCOMPARE(w.bar->BandKey(3), QString("Tabbar"));
    QCOMPARE(w.bar->BandIndex("MenuBar"), -1);
    QCOMPARE(w.bar->BandKey(4), QString());
    QCOMPARE(w.bar->BandKey(-1), QString());
    QCOMPARE(w.bar->BandChild("Toolbar2"), w.child["Toolbar2"]);
    QCOMPARE(w.child["Toolbar2"]->parentWidget(), w.bar);
    QCOMPARE(w.bar->BandMinHeight("Addressbar"), 24);

    // Keys are unique and a band needs a key and a child.
    QWidget spare;
    QCOMPARE(w.bar->AddBand("Toolbar1", &spare), -1);
    QCOMPARE(w.bar->AddBand(QString(), &spare), -1);
    QCOMPARE(w.bar->AddBand("Logo", nullptr), -1);
    QCOMPARE(w.bar->BandCount(), 4);

    QVERIFY(!w.bar->SetBandVisible("nope", false));
    QVERIFY(!w.bar->SetBandMinHeight("nope", 5));
    QVERIFY(!w.bar->ResizeBandChild("nope", 5, 5));
    QVERIFY(!w.bar->BandVisible("nope"));
}

void TestReBar::showAndHideByKey()
{
    BarWindow w;
    QVERIFY(w.shown());
    const int full = w.bar->RebarHeight();
    QCOMPARE(w.bar->height(), full);
    QSignalSpy heights(w.bar, &ReBar::HeightChanged);

    QVERIFY(w.bar->SetBandVisible("Toolbar2", false));
    QVERIFY(!w.bar->BandVisible("Toolbar2"));
    QVERIFY(!w.child["Toolbar2"]->isVisible());
    QCOMPARE(w.bar->BandChildRect("Toolbar2"), QRect());
    QCOMPARE(heights.count(), 1);
    QCOMPARE(heights.at(0).at(0).toInt(), full - 22); // its row: 20 pixels and the room around it
    QTRY_COMPARE(w.bar->height(), full - 22);
    // The bands below move up.
    QCOMPARE(w.child["Addressbar"]->y(), w.child["Toolbar1"]->geometry().bottom() + 3);

    QVERIFY(w.bar->SetBandVisible("Toolbar2", true));
    QVERIFY(w.bar->BandVisible("Toolbar2"));
    QVERIFY(w.child["Toolbar2"]->isVisible());
    QCOMPARE(w.bar->RebarHeight(), full);

    // Visibility is the band's own, also while the window is hidden.
    w.window.hide();
    QVERIFY(w.bar->BandVisible("Tabbar"));
    QVERIFY(w.bar->SetBandVisible("Tabbar", false));
    QVERIFY(!w.bar->BandVisible("Tabbar"));
    QVERIFY(w.shown());
    QVERIFY(!w.child["Tabbar"]->isVisible());
    QVERIFY(w.child["Addressbar"]->isVisible());
}

void TestReBar::orderIsStable()
{
    BarWindow w;
    QVERIFY(w.shown());
    const QStringList keys{"Toolbar1", "Toolbar2", "Addressbar", "Tabbar"};
    for (const bool visible : {false, true}) {
        for (const QString& key : keys) {
            QVERIFY(w.bar->SetBandVisible(key, visible));
            QVERIFY(w.bar->SetBandVisible(key, !visible));
            QVERIFY(w.bar->SetBandVisible(key, visible));
        }
    }
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(w.bar->BandKey(i), keys[i]);
    // Each band has its own row, in band order, top to bottom.
    for (int i = 1; i < keys.size(); ++i)
        QVERIFY(w.child[keys[i]]->y() > w.child[keys[i - 1]]->geometry().bottom());
}

void TestReBar::rowsAndWidths()
{
    BarWindow w;
    // A band that starts no row joins the one before it; a fixed one keeps its size.
    QCOMPARE(w.add("Logo", 16, 15, false, 0, true), 4);
    QCOMPARE(w.add("Extra", 100, 10, false, 0), 5);
    QVERIFY(w.shown());
    const QRect tabs = w.bar->BandChildRect("Tabbar");
    const QRect logo = w.bar->BandChildRect("Logo");
    const QRect extra = w.bar->BandChildRect("Extra");
    QCOMPARE(logo.size(), QSize(16, 15));
    QVERIFY(logo.left() > tabs.right());
    QVERIFY(extra.left() > logo.right());
    QCOMPARE(tabs.width(), 280);
    QCOMPARE(tabs.height(), 26); // the row's height: its highest band
    QCOMPARE(extra.height(), 26);
    QVERIFY(logo.top() > tabs.top() && logo.bottom() < tabs.bottom());
    // The last band of a row takes what is left.
    QCOMPARE(extra.right(), w.bar->width() - 1 - 2);
    QCOMPARE(w.bar->BandChildRect("Toolbar1").right(), w.bar->width() - 1 - 2);

    // The minimum child height holds against a smaller hint.
    QCOMPARE(w.bar->BandChildRect("Addressbar").height(), 24);
    QVERIFY(w.bar->SetBandMinHeight("Addressbar", 30));
    QCOMPARE(w.bar->BandChildRect("Addressbar").height(), 30);

    // A width given to the band's child wins over the child's own hint.
    QVERIFY(w.bar->ResizeBandChild("Tabbar", 150, 0));
    QCOMPARE(w.bar->BandChildRect("Tabbar").width(), 150);
    QVERIFY(w.bar->ResizeBandChild("Toolbar2", 0, 40));
    QCOMPARE(w.bar->BandChildRect("Toolbar2").height(), 40);

    // A last band of fixed size does not stretch.
    BarWindow f;
    QCOMPARE(f.add("Fixed", 50, 10, true, 0, true), 4);
    QVERIFY(f.shown());
    QCOMPARE(f.bar->BandChildRect("Fixed").width(), 50);
}

void TestReBar::rowTooNarrow()
{
    BarWindow w;
    w.add("Logo", 40, 15, false, 0, true);
    QVERIFY(w.shown());
    w.window.resize(200, 300);
    QTRY_COMPARE(w.bar->width(), 200);
    // The band that is not fixed gives up width; the fixed one keeps its own.
    const QRect tabs = w.bar->BandChildRect("Tabbar");
    const QRect logo = w.bar->BandChildRect("Logo");
    QCOMPARE(logo.width(), 40);
    QVERIFY(tabs.width() < 280);
    QVERIFY(logo.right() <= 200);
    // The bar does not hold its window wide.
    QCOMPARE(w.bar->minimumSizeHint().width(), 0);
}

void TestReBar::heightFollowsChildren()
{
    BarWindow w;
    auto* label = new QLabel("one line");
    QVERIFY(w.bar->AddBand("Label", label) >= 0);
    QVERIFY(w.shown());
    const int before = w.bar->RebarHeight();
    QSignalSpy heights(w.bar, &ReBar::HeightChanged);
    // A child's new size hint reaches the bar without a call.
    w.child["Toolbar1"]->setHint(QSize(300, 50));
    QVERIFY(heights.wait());
    QCOMPARE(w.bar->RebarHeight(), before + 20);
    QCOMPARE(w.bar->BandChildRect("Toolbar1").height(), 50);
    label->setText("two\nlines");
    QVERIFY(heights.wait());
    QVERIFY(w.bar->RebarHeight() > before + 20);
    QTRY_COMPARE(w.bar->height(), w.bar->RebarHeight());
}

void TestReBar::childResizeReported()
{
    BarWindow w;
    QVERIFY(w.shown());
    QSignalSpy resized(w.bar, &ReBar::ChildResize);
    w.window.resize(600, 300);
    QTRY_COMPARE(w.bar->width(), 600);
    // Every band of the frame is the last of its row: all four widen.
    QCOMPARE(resized.count(), 4);
    for (const QList<QVariant>& args : resized) {
        const int position = args.at(0).toInt();
        const QRect rect = args.at(1).toRect();
        QCOMPARE(rect, w.bar->BandChildRect(w.bar->BandKey(position)));
        QCOMPARE(rect, w.child[w.bar->BandKey(position)]->geometry());
    }
    resized.clear();
    w.bar->Relayout();
    QCOMPARE(resized.count(), 0); // nothing moved
}

void TestReBar::layoutStateRoundTrip()
{
    BarWindow a;
    QVERIFY(a.shown());
    QVERIFY(a.bar->SetBandVisible("Toolbar2", false));
    QVERIFY(a.bar->ResizeBandChild("Toolbar1", 120, 0));
    QList<ReBar::BandState> state = a.bar->LayoutState();
    QCOMPARE(state.size(), 4);
    QCOMPARE(state[1], (ReBar::BandState{"Toolbar2", false, true, 0}));
    QCOMPARE(state[0].width, 120);
    // Address bar and tabs share a row, tabs first.
    state.swapItemsAt(2, 3);
    state[3].newRow = false;
    a.bar->RestoreLayout(state);
    QCOMPARE(a.bar->LayoutState(), state);
    QCOMPARE(a.bar->BandKey(2), QString("Tabbar"));
    QCOMPARE(a.bar->BandChildRect("Tabbar").top(), a.bar->BandChildRect("Addressbar").top());
    QVERIFY(a.bar->BandChildRect("Addressbar").left() > a.bar->BandChildRect("Tabbar").right());

    // The same state given to a bar built in the fixed order gives the same bar.
    BarWindow b;
    QVERIFY(b.shown());
    b.bar->RestoreLayout(a.bar->LayoutState());
    QCOMPARE(b.bar->LayoutState(), a.bar->LayoutState());
    QCOMPARE(b.bar->RebarHeight(), a.bar->RebarHeight());
    for (const char* key : {"Toolbar1", "Toolbar2", "Addressbar", "Tabbar"})
        QCOMPARE(b.bar->BandChildRect(key), a.bar->BandChildRect(key));
}

void TestReBar::restoreWithUnknownAndMissingKeys()
{
    BarWindow w;
    w.bar->RestoreLayout({{"Tabbar", false, true, 0}, {"Gone", true, true, 0}, {"Toolbar2", true, true, 90}});
    // Named bands first, in the list's order; the others keep theirs.
    QCOMPARE(w.bar->BandKey(0), QString("Tabbar"));
    QCOMPARE(w.bar->BandKey(1), QString("Toolbar2"));
    QCOMPARE(w.bar->BandKey(2), QString("Toolbar1"));
    QCOMPARE(w.bar->BandKey(3), QString("Addressbar"));
    QCOMPARE(w.bar->BandCount(), 4);
    QVERIFY(!w.bar->BandVisible("Tabbar"));
    QCOMPARE(w.bar->LayoutState()[1].width, 90);

    w.bar->RestoreLayout({});
    QCOMPARE(w.bar->BandCount(), 4);
    QCOMPARE(w.bar->BandKey(0), QString("Tabbar"));
}

void TestReBar::backgroundIsTiled()
{
    BarWindow w;
    QVERIFY(w.shown());
    QVERIFY(!w.bar->HasBackground());
    w.bar->SetBackground(checker());
    QVERIFY(w.bar->HasBackground());
    const QImage shot = w.bar->grab().toImage();
    // The tile repeats from the top-left corner, under the children too.
    for (const QPoint p : {QPoint(1, 1), QPoint(9, 1), QPoint(17, 9), QPoint(401, 33)})
        QCOMPARE(shot.pixelColor(p), QColor(Qt::blue));
    for (const QPoint p : {QPoint(5, 1), QPoint(13, 5), QPoint(1, 5), QPoint(405, 37)})
        QCOMPARE(shot.pixelColor(p), QColor(Qt::red));

    w.bar->ClearBackground();
    QVERIFY(!w.bar->HasBackground());
    const QImage plain = w.bar->grab().toImage();
    QVERIFY(plain.pixelColor(1, 1) != QColor(Qt::blue));
}

void TestReBar::backgroundFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A skin file keeps its own extension; the picture is known by its content.
    const QString skin = dir.filePath("silverXP.qvs");
    QVERIFY(checker().save(skin, "BMP"));
    ReBar bar;
    QVERIFY(bar.SetBackgroundFile(skin));
    QVERIFY(bar.HasBackground());
    QVERIFY(!bar.SetBackgroundFile(dir.filePath("missing.qvs")));
    QVERIFY(!bar.HasBackground());
    QVERIFY(bar.SetBackgroundFile(skin));
    QVERIFY(bar.SetBackgroundFile(QString()));
    QVERIFY(!bar.HasBackground());
}

void TestReBar::releaseDropsChildren()
{
    BarWindow w;
    QVERIFY(w.shown());
    w.bar->SetBackground(checker());
    QPointer<QWidget> tabs = w.child["Tabbar"];
    w.bar->Release();
    QCOMPARE(w.bar->BandCount(), 0);
    QCOMPARE(w.bar->RebarHeight(), 0);
    QVERIFY(!w.bar->HasBackground());
    QVERIFY(!w.bar->BandVisible("Tabbar"));
    // The children stay with their parent, hidden, untouched by the bar.
    QVERIFY(tabs);
    QVERIFY(!tabs->isVisible());
    delete tabs.data();
    w.bar->Relayout();
    w.window.resize(500, 200);
    QTRY_COMPARE(w.bar->width(), 500);
    // The bar can be built again.
    QCOMPARE(w.bar->AddBand("Again", new SizedChild(10, 10)), 0);
    QVERIFY(w.bar->RebarHeight() > 0);
}

void TestReBar::deletedChildIsPassedOver()
{
    BarWindow w;
    QVERIFY(w.shown());
    const int before = w.bar->RebarHeight();
    delete w.child["Toolbar2"];
    QTRY_COMPARE(w.bar->RebarHeight(), before - 22);
    QCOMPARE(w.bar->BandChild("Toolbar2"), nullptr);
    QVERIFY(w.bar->SetBandVisible("Toolbar2", true));
    w.window.resize(500, 200);
    QTRY_COMPARE(w.bar->width(), 500);
    QCOMPARE(w.bar->RebarHeight(), before - 22);
}

TESVARAN_TEST_MAIN(TestReBar)
#include "tst_rebar.moc"

// The frame's assembly at start and its skins: the order of the steps, which
// skin file a stored name loads, the skin list, the reset of a skin the list
// does not hold, and where the skin picture shows.
#include "support/testmain.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "interface/cleaningbox.h"
#include "interface/miscicons.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/resstrings.h"
#include "platform/storage/settingsstore.h"
#include "platform/system/apppath.h"
#include "platform/system/userfiles.h"
#include "platform/widgets/mdiarea.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/rebar.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/toolbarex.h"
#include "support/framefixture.h"
#include "support/responder.h"
#include "tests/support/scriptedbackend.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>

namespace {

// The tests look for this exact colour in pictures of the frame, so it has to differ from whatever
// the frame paints by itself.
const QColor kSkinColour(200, 30, 160);

QString skinsFolder() { return UserFiles::SkinsFolder(); }

// A file in the skins folder (or beside it, for a relative name that leaves
// it) of the kind named: a bitmap of one colour, a PNG, a metafile, a folder.
void makeSkinFile(const QString& name, const QString& kind, const QColor& colour = kSkinColour)
{
    // filePath does not resolve "..", so "../x.qvs" ends up beside the skins folder. The next line
    // creates the parent, which a name such as "sub/x.qvs" needs.
    const QString path = QDir(skinsFolder()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (kind == "dir") {
        // A QVERIFY that fails in a helper marks the test as failed but returns from the helper
        // only; the calling test carries on.
        QVERIFY(QDir().mkpath(path));
        return;
    }
    if (kind == "emf") {
        // An enhanced-metafile header record: type 1, then " EMF" at offset 40.
        QByteArray bytes(88, '\0');
        bytes[0] = 1;
        // The size field, low byte first, matches the 88 bytes of the array.
        bytes[4] = 88;
        bytes.replace(40, 4, " EMF");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return;
    }
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    // The format is named because Qt would otherwise choose it from the suffix, and qvs is not one
    // it knows. BMP also keeps the colour exact, which the pixel comparisons rely on.
    QVERIFY(image.save(path, kind == "png" ? "PNG" : "BMP"));
}

QStringList seenPrompts(const TestSupport::DialogResponder& responder)
{
    QStringList prompts;
    for (const auto& m : responder.messages())
        prompts << m.prompt;
    return prompts;
}

// An id without a string gives its number as text, so a failed comparison shows which id was
// meant.
QString text(int id) { return LoadResString(id).value_or(QString::number(id)); }

// A point of the widget that none of its shown children covers; null when
// there is none.
std::optional<QPoint> uncoveredPoint(QWidget* widget)
{
    // Tries every second pixel and leaves out the outermost ones, so a gap one pixel wide can be
    // missed. A widget less than three pixels wide or high has no candidate and gives null.
    for (int y = 1; y < widget->height() - 1; y += 2)
        for (int x = 1; x < widget->width() - 1; x += 2) {
            bool covered = false;
            // Direct children only, because geometry() is relative to a widget's own parent; for
            // deeper descendants the numbers would not be in this widget's coordinates.
            for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                covered = covered || (child->isVisible() && child->geometry().contains(x, y));
            if (!covered)
                return QPoint(x, y);
        }
    return std::nullopt;
}

QColor pixelOf(const QImage& shot, QWidget* frame, QWidget* widget, const QPoint& at)
{
    // The widget has to lie inside the frame for mapTo to work. The point is used unscaled, so the
    // picture must have one pixel per widget unit.
    return shot.pixelColor(widget->mapTo(frame, at));
}

// A widget that paints the frame's skin as its Paint, over a plain face.
class TileTarget : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The painter is a temporary that ends with this statement. It has to be gone before
        // MyPaintPicture paints on the same widget, as Qt allows one active painter per device.
        QPainter(this).fillRect(rect(), Qt::white);
        fMain->MyPaintPicture(fMain->Picture2, this);
    }
};

} // namespace

// The skin is chosen while the frame is being built, so a test puts its skin files and settings in
// place first, then calls makeFrame, then looks at the frame, OptSkins and the recorded messages.
class TestSkins : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stripNull_data();
    void stripNull();
    void assemblyOrder_data();
    void assemblyOrder();
    void skinResolution_data();
    void skinResolution();
    void listIsSortedAndSkipsOthers();
    void skinResetLeavesNoPictureOnBars();
    void skinShowsBehindBarsNotOverPage();
    void tilesFromTopLeft_data();
    void tilesFromTopLeft();
    void noSkinPaintsNothing();
    void shippedSkinsLoad_data();
    void shippedSkinsLoad();
    void firstStartOutsideNtFamily();

private:
    void makeFrame(const std::function<void(const char*)>& hook = {});
    TestSupport::DialogResponder* m_responder = nullptr;
};

void TestSkins::initTestCase()
{
    // Set once, before any frame exists, so that the pages opened by these tests run on the
    // scripted backend.
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
}

void TestSkins::init()
{
    // The reset comes before the seeding, since the seeded settings live in the home being reset.
    // OptSkins is a global and would otherwise still hold the skin list of the test before.
    TestSupport::resetHome();
    OptSkins = {};
    TestSupport::SeedQuietStart();
    // Made before any frame, so that messages raised while one loads are recorded.
    m_responder = new TestSupport::DialogResponder;
}

void TestSkins::cleanup()
{
    // The frame goes before the responder, so a message raised during the unload still finds it.
    // assemblyOrder has already unloaded its frame by now, so this call also has to succeed when
    // there is none.
    QVERIFY(TestSupport::UnloadFrame());
    delete m_responder;
    Forms::SetClosing(false);
    NoModalDialog = true;
}

void TestSkins::makeFrame(const std::function<void(const char*)>& hook)
{
    // The global is set before Load because the tests' hooks read fMain while the frame is still
    // being built. The hook itself also has to be in place by then to see the steps.
    fMain = new frmMain();
    fMain->BuildInterfaceHook = hook;
    fMain->Load();
    // A fixed size gives the tests that look at pixels the same room for the bars and the page on
    // every run.
    fMain->resize(900, 700);
    fMain->show();
}

void TestSkins::stripNull_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("stripped");
    // Joined from pieces because a QString made from a plain C string ends at the first NUL, so
    // "abc\0def" would never reach StripNull whole.
    QTest::newRow("NUL inside") << QString("abc") + QChar(u'\0') + "def" << "abc";
    QTest::newRow("no NUL") << "abc" << "abc";
    QTest::newRow("NUL first") << QChar(u'\0') + QString("abc") << "";
    QTest::newRow("empty") << "" << "";
}

void TestSkins::stripNull()
{
    QFETCH(QString, s);
    QFETCH(QString, stripped);
    QCOMPARE(frmMain::StripNull(s), stripped);
}

void TestSkins::assemblyOrder_data()
{
    QTest::addColumn<bool>("skinFileThere");
    QTest::newRow("skin loads") << true;
    QTest::newRow("skin file missing") << false;
}

void TestSkins::assemblyOrder()
{
    QFETCH(bool, skinFileThere);
    SaveSetting("Skins", "CurrentSkin", "silverXP");
    SettingsStore::Sync();
    if (skinFileThere)
        makeSkinFile("silverXP.qvs", "bmp");

    // What each step has left by the time it reports.
    QStringList steps;
    QStringList wrong;
    // A QVERIFY inside the hook would leave just the lambda and let the load go on. Failed steps
    // are collected by name instead and reported together once the frame is up.
    const auto expect = [&](bool ok, const char* step) {
        if (!ok)
            wrong << step;
    };
    makeFrame([&](const char* step) {
        steps << step;
        frmMain* f = fMain;
        const QString s(step);
        // Several branches check what must not exist yet as well as what must: after MenuBar the
        // rebar still has no bands, and after LoadLayout cProgress is still null. In SkinPicture
        // the leading "!" belongs to isNull alone, so the condition reads "a picture is there
        // exactly when the file is". A step without a branch, such as ToolbarBitmaps, is checked
        // for its place in the order only.
        if (s == "CurrentSkin")
            expect(OptSkins.ActiveSkin == "silverXP" && f->g_sNextSkin == "silverXP", step);
        else if (s == "SkinPicture")
            expect(!qobject_cast<QLabel*>(f->Picture2)->pixmap().isNull() == skinFileThere
                       && f->g_sNextSkin == (skinFileThere ? "silverXP" : "none"),
                   step);
        else if (s == "BuildSideBar")
            expect(f->sidebar->count() == 3, step);
        else if (s == "BuildToolbars")
            expect(f->Toolbar1->ButtonCount() > 0 && !f->m_cMenu, step);
        else if (s == "Menus")
            expect(f->m_cMenu && f->m_cNew && f->m_cNavToolbar && f->m_cSitesToolbar && f->m_cTabMenu
                       && f->m_cRefresh && f->m_cStop && !f->tbhMenu->findChild<QMenuBar*>(),
                   step);
        else if (s == "MenuBar")
            expect(f->tbhMenu->findChild<QMenuBar*>() && f->cReBar1->BandCount() == 0, step);
        else if (s == "LoadLayout")
            expect(f->cReBar1->BandIndex("MenuBar") == 0 && f->cReBar1->HasBackground() == skinFileThere
                       && !f->cProgress,
                   step);
        else if (s == "cProgress")
            expect(f->cProgress != nullptr, step);
        else if (s == "BuildStatusBar")
            expect(f->vbalStatusBar1->PanelCount() == 7 && f->vbalDTabControl1->Images().isEmpty(), step);
        else if (s == "ProgressIL")
            expect(f->vbalDTabControl1->Images().size() == MiscIcons::TabImageCount, step);
    });

    const QStringList order = {"ToolbarBitmaps", "CurrentSkin", "SkinPicture",    "BuildSideBar",
                               "BuildToolbars",  "Menus",       "MenuBar",        "LoadLayout",
                               "cProgress",      "BuildStatusBar", "ProgressIL"};
    // Compared before the collected failures, because a step that never reported would add nothing
    // to wrong. The whole list has to match, so a missing, extra or repeated step fails here.
    QCOMPARE(steps, order);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    // The failing skin step says so once and leaves no skin for this run or the next.
    QCOMPARE(seenPrompts(*m_responder), skinFileThere ? QStringList() : QStringList{text(1148)});
    QCOMPARE(OptSkins.ActiveSkin, QString(skinFileThere ? "silverXP" : "none"));
    QCOMPARE(fMain->g_sNextSkin, OptSkins.ActiveSkin);
    QVERIFY(TestSupport::UnloadFrame());
    // OptSkins is a global and still holds the name after the unload. With the file missing, the
    // setting that started as silverXP must now read none.
    QCOMPARE(GetSetting("Skins", "CurrentSkin"), OptSkins.ActiveSkin);
}

void TestSkins::skinResolution_data()
{
    QTest::addColumn<QStringList>("files"); // name:kind
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QList<int>>("messages");
    QTest::addColumn<QString>("active");
    QTest::addColumn<int>("listed");

    QStringList many;
    // Runs from 0 to 100 inclusive, which makes 101 files, a000 to a100. The padding to three
    // digits makes the order by name the order by number.
    for (int i = 0; i <= 100; ++i)
        many << QString("a%1.qvs:bmp").arg(i, 3, 10, QChar('0'));

    // The listed column counts the "none" entry too, so one skin file gives 2.
    QTest::newRow("exact name") << QStringList{"silverXP.qvs:bmp"} << "silverXP" << true << QList<int>{}
                                << "silverXP" << 2;
    QTest::newRow("extension in capitals") << QStringList{"Blue.QVS:bmp"} << "Blue" << true << QList<int>{}
                                           << "Blue" << 2;
    // Found whatever the case, then not in the list by its exact name.
    QTest::newRow("name in another case") << QStringList{"silverXP.qvs:bmp"} << "SilverXP" << true
                                          << QList<int>{15002} << "none" << 2;
    // Two messages tell two failures apart: 1148 when no picture could be loaded for the name,
    // 15002 when the picture loaded but the list lacks the name.
    QTest::newRow("missing file") << QStringList{"other.qvs:bmp"} << "silverXP" << false << QList<int>{1148}
                                  << "none" << 2;
    // The file does exist, just outside the folder. The failure therefore comes from the name
    // being refused, not from a file that is absent.
    QTest::newRow("out of the folder") << QStringList{"../x.qvs:bmp"} << "../x" << false << QList<int>{1148}
                                       << "none" << 1;
    QTest::newRow("into a folder") << QStringList{"sub/x.qvs:bmp"} << "sub/x" << false << QList<int>{1148}
                                   << "none" << 1;
    // On a system where a backslash is an ordinary character this is one file directly in the
    // folder. It is listed, yet the name is still not loaded.
    QTest::newRow("backslash") << QStringList{"a\\b.qvs:bmp"} << "a\\b" << false << QList<int>{1148} << "none"
                               << 2;
    // The list goes by file name and not by content, so this file and the PNG below are counted
    // although neither loads as a skin.
    QTest::newRow("metafile") << QStringList{"meta.qvs:emf"} << "meta" << false << QList<int>{1148} << "none"
                              << 2;
    QTest::newRow("picture of another kind") << QStringList{"pic.qvs:png"} << "pic" << false
                                             << QList<int>{1148} << "none" << 2;
    // A folder with the right suffix is no skin, and a file called just ".qvs" has no name left
    // before the suffix. Neither is listed, which leaves "none" alone.
    QTest::newRow("a folder and a bare extension") << QStringList{"x.qvs:dir", ".qvs:bmp"} << "x" << false
                                                   << QList<int>{1148} << "none" << 1;
    // "none" is not looked up as a file, so it brings no message even though no none.qvs exists.
    QTest::newRow("no skin") << QStringList{"silverXP.qvs:bmp"} << "none" << false << QList<int>{} << "none"
                             << 2;
    QTest::newRow("101 files, one listed") << many << "a050" << true << QList<int>{} << "a050" << 100;
    // Loaded by its file, then missing from the full list.
    QTest::newRow("101 files, the one left out") << many << "a100" << true << QList<int>{15002} << "none"
                                                 << 100;
}

void TestSkins::skinResolution()
{
    QFETCH(QStringList, files);
    QFETCH(QString, stored);
    QFETCH(bool, loads);
    QFETCH(QList<int>, messages);
    QFETCH(QString, active);
    QFETCH(int, listed);

    // "../x.qvs" needs this: its path runs through the skins folder, and the system can step back
    // out of a folder only if it exists.
    QDir().mkpath(skinsFolder());
    for (const QString& file : files) {
        // Splits at the last colon, so "../x.qvs:bmp" gives the name "../x.qvs" and the kind
        // "bmp".
        const qsizetype colon = file.lastIndexOf(':');
        makeSkinFile(file.left(colon), file.mid(colon + 1));
    }
    SaveSetting("Skins", "CurrentSkin", stored);
    SettingsStore::Sync();

    bool pictureLoaded = false;
    // The picture is sampled at its own step because a later one may take it away again. In the
    // rows with message 15002 it loads here, and yet the active skin ends as "none".
    makeFrame([&](const char* step) {
        if (qstrcmp(step, "SkinPicture") == 0)
            pictureLoaded = !qobject_cast<QLabel*>(fMain->Picture2)->pixmap().isNull();
    });

    QCOMPARE(pictureLoaded, loads);
    QStringList expected;
    for (int id : messages)
        expected << text(id);
    QCOMPARE(seenPrompts(*m_responder), expected);
    QCOMPARE(OptSkins.ActiveSkin, active);
    QCOMPARE(fMain->g_sNextSkin, active);
    QCOMPARE(int(OptSkins.SkinCount), listed);
    QCOMPARE(OptSkins.SkinNames[1], QString("none"));
    // The list stops at 100 entries and is counted from 1. "none" takes entry 1 and a000 entry 2,
    // so entry 100 is a098, and the last two files, a099 and a100, do not fit.
    if (listed == 100) {
        QCOMPARE(OptSkins.SkinNames[2], QString("a000"));
        QCOMPARE(OptSkins.SkinNames[100], QString("a098"));
    }
}

void TestSkins::listIsSortedAndSkipsOthers()
{
    for (const char* name : {"b.qvs", "Blue.QVS", "a.Qvs", "C.qvs"})
        makeSkinFile(name, "bmp");
    // Three that must not be listed: a file with another suffix, one whose whole name is "qvs"
    // without a dot, and a folder.
    makeSkinFile("notes.txt", "bmp");
    makeSkinFile("qvs", "bmp");
    makeSkinFile("x.qvs", "dir");
    makeSkinFile("silverXP.qvs", "bmp");
    SaveSetting("Skins", "CurrentSkin", "b");
    SettingsStore::Sync();
    makeFrame();

    QStringList names;
    for (int i = 1; i <= OptSkins.SkinCount; ++i)
        names << OptSkins.SkinNames[size_t(i)];
    // Sorted without regard to case; by character code Blue and C would come before a. The suffix
    // is cut off however it is spelled, so a.Qvs is listed as "a".
    QCOMPARE(names, (QStringList{"none", "a", "b", "Blue", "C", "silverXP"}));
    QVERIFY(seenPrompts(*m_responder).isEmpty());

    // The Skins submenu lists them, the skin of the next start marked.
    PopupMenu* m = fMain->m_cMenu;
    // The Window menu makes its Skins submenu as it opens, the submenu its entries.
    emit m->InitPopupMenu(m->IndexForKey("mnuWindow"));
    const int parent = m->IndexForKey("mnuSkin");
    // Sub-entries are looked up by the index found here, so the Window menu has to have made its
    // Skins entry first.
    QVERIFY(parent > 0);
    emit m->InitPopupMenu(parent);
    QStringList shown;
    QString marked;
    for (int i : m->SubItems(parent)) {
        shown << m->Caption(i);
        if (m->RadioCheck(i))
            marked = m->Caption(i);
    }
    QCOMPARE(shown, names);
    QCOMPARE(marked, QString("b"));
}

void TestSkins::skinResetLeavesNoPictureOnBars()
{
    // The file is found whatever its case, then the list's exact check fails.
    makeSkinFile("Red.qvs", "bmp");
    // Stored in lower case while the file is Red.qvs, which gives a skin that loads first and is
    // reset afterwards.
    SaveSetting("Skins", "CurrentSkin", "red");
    SettingsStore::Sync();
    makeFrame();
    QCOMPARE(seenPrompts(*m_responder), QStringList{text(15002)});
    QCOMPARE(OptSkins.ActiveSkin, QString("none"));

    // By now the picture may already have been handed to the bars, so each place that can hold it
    // is checked by itself: the rebar, the menu holder, the popup menu and Picture2.
    QVERIFY(!fMain->cReBar1->HasBackground());
    QVERIFY(!fMain->tbhMenu->autoFillBackground());
    QVERIFY(fMain->m_cMenu->BackgroundPicture().isNull());
    QVERIFY(qobject_cast<QLabel*>(fMain->Picture2)->pixmap().isNull());

    // Picture4 sits on this sidebar page and has to be showing, or the grab below would not
    // include it.
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    QTRY_VERIFY(fMain->Picture4->isVisible());
    const QImage shot = fMain->grab().toImage();
    // Counts the skin's exact colour over the whole frame, so a single leftover pixel on any
    // visible part fails the test.
    int skinPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            skinPixels += shot.pixelColor(x, y) == kSkinColour;
    QCOMPARE(skinPixels, 0);
}

void TestSkins::skinShowsBehindBarsNotOverPage()
{
    makeSkinFile("plain.qvs", "bmp");
    SaveSetting("Skins", "CurrentSkin", "plain");
    SettingsStore::Sync();
    makeFrame();
    QVERIFY(seenPrompts(*m_responder).isEmpty());
    // Opens a document so that there is a page to look at. The checks need its area on screen, not
    // any content loaded into it.
    fMain->LoadNewDoc("http://127.0.0.1:9/");
    QVERIFY(fMain->ActiveDocument());
    fMain->sidebar->setCurrentWidget(fMain->picTab[2]);
    QTRY_VERIFY(fMain->Picture4->isVisible());
    QTRY_VERIFY(fMain->Toolbar1->isVisible());

    const QImage shot = fMain->grab().toImage();
    // Behind the toolbars, the address row, the tab band and the cleaning box.
    for (QWidget* holder : {static_cast<QWidget*>(fMain->Toolbar1), static_cast<QWidget*>(fMain->Toolbar2),
                            fMain->Picture1, fMain->Picture6, static_cast<QWidget*>(fMain->Picture4)}) {
        // The holder's children may paint over the skin, so the sample comes from a spot that none
        // of the visible ones covers. If there is no such spot the test fails with the holder's
        // name.
        const std::optional<QPoint> at = uncoveredPoint(holder);
        QVERIFY2(at, qPrintable(holder->objectName()));
        QCOMPARE(pixelOf(shot, fMain, holder, *at), kSkinColour);
    }
    // The rebar itself between the bands.
    QCOMPARE(pixelOf(shot, fMain, fMain->cReBar1, QPoint(fMain->cReBar1->width() - 2, 1)), kSkinColour);
    // The menu bar, at the edge of its first item, top to bottom: no shade
    // line of the style's own across the picture.
    auto* bar = fMain->tbhMenu->findChild<QMenuBar*>();
    QVERIFY(bar && !bar->actions().isEmpty());
    // One pixel inside the first item's left edge, a column chosen to stay clear of the item's
    // text so that the background alone is seen.
    const int x = bar->actionGeometry(bar->actions().first()).left() + 1;
    for (int y = 0; y < bar->height(); ++y)
        QVERIFY2(pixelOf(shot, fMain, bar, QPoint(x, y)) == kSkinColour, qPrintable(QString::number(y)));

    // Not over the page, nor over the status bar.
    QWidget* page = fMain->ActiveDocument()->WebBrowser1;
    QVERIFY(page->isVisible());
    // Makes sure that (5, 5) and the middle are real points of the page; on a collapsed page the
    // checks below would say nothing.
    QVERIFY(page->width() > 20 && page->height() > 20);
    for (const QPoint& p : {QPoint(5, 5), QPoint(page->width() / 2, page->height() / 2)})
        QVERIFY(pixelOf(shot, fMain, page, p) != kSkinColour);
    QVERIFY(pixelOf(shot, fMain, fMain->vbalStatusBar1, QPoint(fMain->vbalStatusBar1->width() / 2, 3))
            != kSkinColour);
}

void TestSkins::tilesFromTopLeft_data()
{
    QTest::addColumn<QSize>("target");
    // Against the 8 x 6 picture these targets cover whole repeats (16 x 12), a picture cut off
    // before its first repeat (5 x 4) and a repeat cut off halfway (12 x 9).
    QTest::newRow("twice the picture each way") << QSize(16, 12);
    QTest::newRow("smaller than the picture") << QSize(5, 4);
    QTest::newRow("one and a half pictures") << QSize(12, 9);
}

void TestSkins::tilesFromTopLeft()
{
    QFETCH(QSize, target);
    // An 8 x 6 picture whose every pixel differs.
    QImage picture(8, 6, QImage::Format_RGB32);
    // Red goes up by 25 per column and green by 30 per row, so a pixel's colour tells its place:
    // (3, 2) is (95, 90, 100). A shifted or scaled tile cannot match by chance.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixelColor(x, y, QColor(20 + x * 25, 30 + y * 30, 100));
    QDir().mkpath(skinsFolder());
    QVERIFY(picture.save(QDir(skinsFolder()).filePath("grid.qvs"), "BMP"));
    SaveSetting("Skins", "CurrentSkin", "grid");
    SettingsStore::Sync();
    makeFrame();
    QCOMPARE(OptSkins.ActiveSkin, QString("grid"));
    QCOMPARE(fMain->Picture2->size(), QSize(8, 6));

    // Never shown: grab() is enough to run its paintEvent, which draws the frame's current skin.
    TileTarget holder;
    holder.resize(target);
    const QImage shot = holder.grab().toImage();
    QCOMPARE(shot.size(), target);
    // Each pixel must equal the one at its position modulo the picture's size. In the 12 x 9
    // target, (10, 7) repeats the picture's (2, 1), which is (70, 60, 100).
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            QCOMPARE(shot.pixelColor(x, y), picture.pixelColor(x % 8, y % 6));
}

void TestSkins::noSkinPaintsNothing()
{
    // A skin file is there on purpose, to show that its presence alone does not bring a skin up.
    makeSkinFile("silverXP.qvs", "bmp");
    makeFrame(); // the stored skin is "none"
    QCOMPARE(OptSkins.ActiveSkin, QString("none"));
    QVERIFY(seenPrompts(*m_responder).isEmpty());
    TileTarget holder;
    holder.resize(20, 20);
    const QImage shot = holder.grab().toImage();
    // White is the face TileTarget paints first, so any other colour would come from
    // MyPaintPicture.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            QCOMPARE(shot.pixelColor(x, y), QColor(Qt::white));
    QVERIFY(!fMain->cReBar1->HasBackground());
}

void TestSkins::shippedSkinsLoad_data()
{
    QTest::addColumn<QString>("skin");
    QTest::newRow("silverXP") << "silverXP";
    QTest::newRow("oceanBlue") << "oceanBlue";
    QTest::newRow("graphite") << "graphite";
}

void TestSkins::shippedSkinsLoad()
{
    // A first start: nothing stored, the shipped assets seeded.
    QFETCH(QString, skin);
    // Done again although init has just done it, because init's seeding stores "none" as the skin
    // and this test needs a home without that.
    TestSupport::resetHome();
    // silverXP is tested as the default, with nothing stored, while the other two are stored by
    // name.
    TestSupport::SeedQuietStart({{"Skins", "CurrentSkin", skin == "silverXP" ? TestSupport::kNotStored : skin}});
    // Has to come before makeFrame, which looks for the skin files as it builds the frame.
    QVERIFY(AppPaths::SeedSharedAssets() >= 3);
    makeFrame();
    QVERIFY2(seenPrompts(*m_responder).isEmpty(), qPrintable(seenPrompts(*m_responder).join(", ")));
    QCOMPARE(OptSkins.ActiveSkin, skin);
    QVERIFY(fMain->cReBar1->HasBackground());
    QVERIFY(!qobject_cast<QLabel*>(fMain->Picture2)->pixmap().isNull());
    QStringList names;
    for (int i = 1; i <= OptSkins.SkinCount; ++i)
        names << OptSkins.SkinNames[size_t(i)];
    QVERIFY(names.contains("silverXP") && names.contains("oceanBlue") && names.contains("graphite"));
}

void TestSkins::firstStartOutsideNtFamily()
{
    // No skin by default there: no message, nothing on the bars.
    TestSupport::resetHome();
    TestSupport::SeedQuietStart({{"Skins", "CurrentSkin", TestSupport::kNotStored}});
    // The shipped skins are in place here too, so ending with "none" comes from the default and
    // not from a missing file.
    QVERIFY(AppPaths::SeedSharedAssets() >= 3);
    IsWinNT = false;
    makeFrame();
    // Restored before the first check that follows, because a failing QVERIFY returns at once and
    // would leave later tests with the flag off.
    IsWinNT = true;
    QVERIFY(seenPrompts(*m_responder).isEmpty());
    QCOMPARE(OptSkins.ActiveSkin, QString("none"));
    QVERIFY(!fMain->cReBar1->HasBackground());
    QVERIFY(qobject_cast<QLabel*>(fMain->Picture2)->pixmap().isNull());
}

// The moc file included after this is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
TESVARAN_TEST_MAIN(TestSkins)
#include "tst_skins.moc"

// The options carried over to the running frame when the options dialog closes,
// run through the frame's Options command with the dialog driven by its own
// widgets, and the dialog's buttons that act at once: the notes font and colour
// pickers, the refresh sliders and buttons, the toolbar picture browsers, Load
// Now and Make default.
#include "support/typing.h"
#include "support/testmain.h"

#include "support/framefixture.h"
#include "support/modalanswer.h"
#include "support/responder.h"
#include "support/scriptedbackend.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "options/frmoptions1.h"
#include "options/frmtray.h"
#include "options/optionspages1.h"
#include "options/optionspages2.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/vbtimer.h"
#include "platform/forms/wincolor.h"
#include "platform/storage/settingsstore.h"
#include "platform/system/trayhost.h"
#include "platform/system/userfiles.h"
#include "platform/system/xdgdefaults.h"
#include "platform/widgets/keyedtree.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/statusbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

using TestSupport::DialogResponder;

namespace {

// Stands in for the desktop's tray and counts the calls, so a test can tell an icon that was added
// or removed from one that was left alone.
class FakeTray : public TrayHost::Host
{
public:
    int adds = 0;
    int removes = 0;
    bool shown = false;
    bool Available() const override { return true; }
    bool StatusNotifierHost() const override { return false; }
    // The icon, its text and the activation callback are dropped, so nothing in these tests can
    // click the icon.
    void Add(const QIcon&, const QString&, std::function<void(QSystemTrayIcon::ActivationReason)>) override
    {
        ++adds;
        shown = true;
    }
    void Remove() override
    {
        ++removes;
        shown = false;
    }
    bool Shown() const override { return shown; }
};

enum class Ending { Ok, Cancel };

// An id without a string gives an empty text, which messagesWith() would then match against empty
// prompts.
QString text(int id) { return LoadResString(id).value_or(QString()); }

// Presses the dialog's real button, so the dialog closes through its own click handling and not by
// a direct call.
void end(frmOptions1* dialog, Ending ending)
{
    QTest::mouseClick(ending == Ending::Ok ? dialog->btnOk : dialog->btnCancel, Qt::LeftButton);
}

// A check box takes clicks on its box and text only.
void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }


// Moves a slider with its keys: Home, then Page Up (5 each) and Right (1 each).
void slideTo(QSlider* slider, int value)
{
    // Home makes the result independent of where the slider stood. For 7 the keys are Home, one
    // Page Up and two Rights; this needs a slider that starts at 0 and steps by 5 and 1.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Home);
    for (int i = 0; i < value / 5; ++i)
        QTest::keyClick(slider, Qt::Key_PageUp);
    for (int i = 0; i < value % 5; ++i)
        QTest::keyClick(slider, Qt::Key_Right);
}

bool favoritesShows(const QString& name)
{
    // The search is recursive, so an entry inside a folder of the tree counts as well.
    return !fMain->TreeView1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
}

void writeShortcut(const QString& name, const QString& url)
{
    // The folder may be gone, since resetHome() empties the data folders before each test.
    QDir().mkpath(UserFiles::FavoritesFolder());
    QFile f(UserFiles::FavoritesFolder() + '/' + name + ".url");
    // A failed check here leaves only this helper: the failure is recorded, but the calling test
    // runs on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n");
}

} // namespace

// Lets the enum travel through QTest::addColumn and QFETCH, which pass values as QVariant.
Q_DECLARE_METATYPE(Ending)

class TestApplyOptions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test function, or
    // around each row where a _data function supplies rows. Every row therefore gets a new frame.
    void initTestCase();
    void init();
    void cleanup();

    void callersOpenTheirPage_data();
    void callersOpenTheirPage();
    void trayIcon_data();
    void trayIcon();
    void reloadTimers_data();
    void reloadTimers();
    void reloadTimersAtStart_data();
    void reloadTimersAtStart();
    void sideBarAndNotesFont();
    void contentMarks();
    void skinNoticeUntilRunningSkinChosen();
    void toolbarPictureNotice();
    void formProfileReloadedIntoEveryDocument();
    void sliderLabels();
    void fontPicker();
    void colourPicker();
    void refreshNow_data();
    void refreshNow();
    void loadNow();
    void makeDefault();

private:
    // The frame's Options command; drive gets the dialog once it is up and
    // ends it as a person would. False when no dialog came.
    bool runOptions(const std::function<void(frmOptions1*)>& drive, const std::function<void()>& command = {});
    // How many message boxes since init() showed the string with this id. The count is not reset
    // between two runOptions() calls, so tests compare running totals.
    int messagesWith(int id) const;
    // Made in init() and deleted in cleanup(). It records message boxes and picker requests and
    // gives the queued answers.
    DialogResponder* m_responder = nullptr;
    // Owned by the test; TrayHost is given the bare pointer, so it has to be unhooked before the
    // object is deleted.
    FakeTray* m_tray = nullptr;
};

void TestApplyOptions::initTestCase()
{
    // Set before the first frame exists, so the documents the tests open run on the scripted
    // backend and not on a web engine.
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
}

void TestApplyOptions::init()
{
    // The order matters: the home is emptied, then the quiet settings are written, and only then
    // is a frame built that reads them in Load(). The tray and the responder are in place before
    // the frame too, so that they catch what it does while starting.
    TestSupport::resetHome();
    TestSupport::SeedQuietStart();
    m_tray = new FakeTray;
    TrayHost::SetHost(m_tray);
    m_responder = new DialogResponder;
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    fMain->HistoryCleanerHook = [](int) { return true; };
    // These globals outlive a frame, so each row sets them again and does not inherit what the row
    // before left.
    OptionsStartPage = 1;
    NoModalDialog = true;
    // Loading the frame may have touched the tray; from here on the counts show only what the test
    // causes.
    m_tray->adds = m_tray->removes = 0;
}

void TestApplyOptions::cleanup()
{
    // The frame is taken down without its unload, which would end the
    // application's event loop and with it every later modal loop here.
    TestSupport::FlushDeletes();
    // The frame goes while the fake tray is still hooked up, so a tray call during its destruction
    // still finds a live object.
    TestSupport::DestroyFrame();
    // Deletes the tray form only if one was made; deleting a null pointer does nothing.
    delete ExistingInstance<frmTray>();
    TestSupport::FlushDeletes();
    // Unhook first, delete second, or TrayHost would be left with a dangling pointer.
    TrayHost::SetHost(nullptr);
    delete m_tray;
    m_tray = nullptr;
    delete m_responder;
    m_responder = nullptr;
    NoModalDialog = true;
}

bool TestApplyOptions::runOptions(const std::function<void(frmOptions1*)>& drive, const std::function<void()>& command)
{
    // The answer has to be set up before the command below, because the command does not return
    // until the modal dialog has closed; drive runs inside that wait. A modal that is not the
    // options dialog is closed without calling drive.
    TestSupport::ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmOptions1*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // A failed QVERIFY or QCOMPARE inside drive returns from that lambda only, so control
        // still comes back here and the dialog can be closed.
        drive(dialog);
        // A drive that failed half-way leaves the dialog open: close it.
        if (!dialog->IsClosed())
            end(dialog, Ending::Cancel);
    });
    // Never left waiting on a dialog that did not come down.
    const TestSupport::ModalTimeout guard;
    if (command)
        command();
    else
        fMain->mnuViewOptions();
    // False also when some other modal came up in place of the options dialog.
    return answer.answered() == QLatin1String("frmOptions1");
}

int TestApplyOptions::messagesWith(int id) const
{
    int n = 0;
    // Compared by text and not by id: two ids with the same string would be counted together.
    for (const auto& seen : m_responder->messages())
        n += seen.prompt == text(id) ? 1 : 0;
    return n;
}

void TestApplyOptions::callersOpenTheirPage_data()
{
    // The part before the colon picks the menu and the part after it is the item's key; "panel"
    // stands for the double click on the status bar.
    QTest::addColumn<QString>("caller");
    QTest::addColumn<int>("page");
    QTest::newRow("View menu") << "menu:mnuViewOptions" << 1;
    QTest::newRow("Form Data") << "menu:mnuContentFormData" << 9;
    QTest::newRow("sites toolbar's customise entry") << "sites:mnuCustomSitesToolbar" << 5;
    QTest::newRow("options panel double click") << "panel" << 1;
}

void TestApplyOptions::callersOpenTheirPage()
{
    QFETCH(QString, caller);
    QFETCH(int, page);
    // No page has this number, so the comparison below fails if the dialog never came up.
    int shown = -1;
    const auto command = [caller] {
        if (caller == "panel") {
            StatusBarEx* bar = fMain->vbalStatusBar1;
            // The panel's rectangle is in the status bar's coordinates, while the click goes to
            // the frame's window, so the centre is mapped over.
            const QPoint centre = bar->mapTo(fMain, bar->PanelRect("Item3").center());
            QTest::mouseDClick(fMain->windowHandle(), Qt::LeftButton, {}, centre);
            return;
        }
        PopupMenu* menu = caller.startsWith("menu:") ? fMain->m_cMenu : fMain->m_cSitesToolbar;
        // "menu:mnuViewOptions" gives the key "mnuViewOptions". A key that is not in the menu must
        // not reach Click, hence the check that follows.
        const int item = menu->IndexForKey(caller.section(':', 1));
        QVERIFY(item > 0);
        emit menu->Click(item);
    };
    QVERIFY(runOptions([&](frmOptions1* dialog) {
        shown = dialog->ShownPage();
        end(dialog, Ending::Cancel);
    }, command));
    QCOMPARE(shown, page);
    // The start page is used for one opening and is back at 1 afterwards, whichever page was asked
    // for. This is why other tests set OptionsStartPage again before each dialog that needs a
    // certain page.
    QCOMPARE(OptionsStartPage, 1);
}

void TestApplyOptions::trayIcon_data()
{
    // The last two columns are the exact numbers of Add and Remove calls: one call when OK
    // confirms a change, none when nothing changed or the change was cancelled.
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("adds");
    QTest::addColumn<int>("removes");
    QTest::newRow("off to on") << false << true << Ending::Ok << 1 << 0;
    QTest::newRow("on to off") << true << true << Ending::Ok << 0 << 1;
    QTest::newRow("off unchanged") << false << false << Ending::Ok << 0 << 0;
    QTest::newRow("on unchanged") << true << false << Ending::Ok << 0 << 0;
    QTest::newRow("toggled on, Cancel") << false << true << Ending::Cancel << 0 << 0;
    QTest::newRow("toggled off, Cancel") << true << true << Ending::Cancel << 0 << 0;
}

void TestApplyOptions::trayIcon()
{
    QFETCH(bool, before);
    QFETCH(bool, toggle);
    QFETCH(Ending, ending);
    OptGeneral.MinimizeToTray = before;
    OptGeneral.TrayPassword.clear();
    QVERIFY(runOptions([&](frmOptions1* dialog) {
        // The page must start from the record, or the click below would toggle from the wrong
        // state.
        QCOMPARE(dialog->frameGeneral->chkMinimize2Tray->isChecked(), before);
        if (toggle)
            clickBox(dialog->frameGeneral->chkMinimize2Tray);
        end(dialog, ending);
    }));
    QTEST(m_tray->adds, "adds");
    QTEST(m_tray->removes, "removes");
    // After OK the record is before XOR toggle: on and toggled gives off, on and untouched stays
    // on. After Cancel it is the value from before.
    QCOMPARE(OptGeneral.MinimizeToTray, ending == Ending::Ok ? before != toggle : before);
}

void TestApplyOptions::reloadTimers_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("slider"); // -1: left alone
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("interval");
    // The timers' interval before the dialog, to see one that is kept.
    constexpr int earlier = 1234;
    // Stopping only switches the timer off; its interval of 1234 is left as it was. In the other
    // rows the interval is the minutes times 60.
    QTest::newRow("0 stops") << 10 << 0 << Ending::Ok << false << earlier;
    QTest::newRow("1 minute") << 10 << 1 << Ending::Ok << true << 60;
    QTest::newRow("10 minutes") << 0 << 10 << Ending::Ok << true << 600;
    QTest::newRow("60 minutes") << 10 << 60 << Ending::Ok << true << 3600;
    // The slider is moved to 25, but Cancel drops that and applies the stored 10, which gives 10 *
    // 60 = 600.
    QTest::newRow("Cancel restarts the count") << 10 << 25 << Ending::Cancel << true << 600;
    // A stored period the slider cannot show: Cancel keeps it, and its product
    // overflows 16 bits as at start, so the interval stays as it was.
    QTest::newRow("600 overflows") << 600 << -1 << Ending::Cancel << true << earlier;
}

void TestApplyOptions::reloadTimers()
{
    QFETCH(int, stored);
    QFETCH(int, slider);
    QFETCH(Ending, ending);
    QFETCH(bool, enabled);
    QFETCH(int, interval);
    // The records are 16 bits wide, which sets the limit for the product: 600 * 60 = 36000 is
    // above 32767.
    OptSidebar.FavRefresh = int16_t(stored);
    OptSidebar.HistRefresh = int16_t(stored);
    // Both timers start from the same odd interval and switched on, so a change and a value left
    // alone can both be seen.
    for (VbTimer* timer : {fMain->FavoritesTimer, fMain->HistoryTimer}) {
        timer->setInterval(1234);
        timer->setEnabled(true);
    }
    // Half a period counted already.
    for (int i = 0; i < 600; ++i)
        emit fMain->FavoritesTimer->Timer();
    // Written after the frame has loaded its favorites, so the entry can appear only through a
    // later reload.
    writeShortcut("Fresh", "http://fresh.test/");
    QVERIFY(!favoritesShows("Fresh"));

    OptionsStartPage = 4;
    QVERIFY(runOptions([&](frmOptions1* dialog) {
        // In the overflow row the slider stays untouched, since moving it would replace the stored
        // 600.
        if (slider >= 0) {
            slideTo(dialog->frameSideBar->slideFavorites, slider);
            slideTo(dialog->frameSideBar->slideHistory, slider);
            QCOMPARE(dialog->frameSideBar->slideFavorites->value(), slider);
        }
        end(dialog, ending);
    }));
    for (VbTimer* timer : {fMain->FavoritesTimer, fMain->HistoryTimer}) {
        QCOMPARE(timer->Enabled(), enabled);
        QCOMPARE(timer->Interval(), interval);
    }
    // A stopped timer has no count to follow.
    if (!enabled)
        return;
    // The count started again from 0: the reload comes at the 1000th tick
    // from now, not at the 400th.
    for (int i = 0; i < 999; ++i)
        emit fMain->FavoritesTimer->Timer();
    // Had the 600 earlier ticks still counted, the reload would have come after 400 more and the
    // entry would be here already.
    QVERIFY(!favoritesShows("Fresh"));
    emit fMain->FavoritesTimer->Timer();
    QVERIFY(favoritesShows("Fresh"));
    QVERIFY(fMain->FavoritesTimer->Enabled());
}

void TestApplyOptions::reloadTimersAtStart_data()
{
    // Stored as text, just as the settings file holds it, so that values that are no number can be
    // tried too.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("interval");
    QTest::newRow("0") << "0" << false << 0;
    QTest::newRow("10") << "10" << true << 600;
    // 546 * 60 = 32760 still fits into 16 signed bits; 547 * 60 = 32820 does not.
    QTest::newRow("546, the last that fits") << "546" << true << 32760;
    // The product overflows: on, with the design's interval of 0 (never fires).
    QTest::newRow("547 overflows") << "547" << true << 0;
    // A negative period and a text that is no number act like 0: the timer is off and its interval
    // stays 0.
    QTest::newRow("negative") << "-5" << false << 0;
    QTest::newRow("not a number") << "soon" << false << 0;
}

// The same rule the dialog's closing applies, as the frame reads it at start.
void TestApplyOptions::reloadTimersAtStart()
{
    QFETCH(QString, stored);
    // The frame from init() has already read its settings, so it is replaced by one that loads
    // after the new values are stored. cleanup() then destroys the new one through the same
    // global.
    TestSupport::DestroyFrame();
    SaveSetting("Sidebar", "FavRefresh", stored);
    SaveSetting("Sidebar", "HistRefresh", stored);
    SettingsStore::Sync();
    fMain = new frmMain();
    fMain->Load();
    for (VbTimer* timer : {fMain->FavoritesTimer, fMain->HistoryTimer}) {
        QTEST(timer->Enabled(), "enabled");
        QTEST(timer->Interval(), "interval");
    }
}

void TestApplyOptions::sideBarAndNotesFont()
{
    // Each value set here differs from what is picked later, except the underline, so the checks
    // at the end can only pass if the dialog's choices reached the frame.
    OptSidebar.EnableSidebar = true;
    OptSidebar.QNFontName = "DejaVu Sans";
    OptSidebar.QNFontSize = 11;
    OptSidebar.QNColor = 0x00336699;
    OptSidebar.QNBold = false;
    OptSidebar.QNItalic = true;
    OptSidebar.QNUnderline = false;
    // Shown by hand first, so that finding it hidden later is the dialog's doing.
    fMain->sidebar->show();
    OptionsStartPage = 4;
    // The answers are queued ahead because each picker is opened, answered and closed within the
    // click on its button.
    m_responder->queueFont(QFont("DejaVu Serif", 14, QFont::Bold));
    m_responder->queueColor(QColor(0x12, 0x34, 0x56));
    QVERIFY(runOptions([](frmOptions1* dialog) {
        SidebarPage* page = dialog->frameSideBar;
        clickBox(page->chkEnableSidebar);
        QTest::mouseClick(page->btnFont, Qt::LeftButton);
        QTest::mouseClick(page->picColor, Qt::LeftButton);
        end(dialog, Ending::Ok);
    }));
    QVERIFY(!fMain->sidebar->isVisible());
    const QFont font = fMain->Text1->font();
    QCOMPARE(font.family(), QString("DejaVu Serif"));
    QCOMPARE(font.pointSize(), 14);
    QVERIFY(font.bold());
    // The record had italic on; the chosen font turns it off, so styles are cleared as well as
    // set.
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
    QCOMPARE(fMain->Text1->palette().color(QPalette::Text), QColor(0x12, 0x34, 0x56));

    // Cancel applies the records as they are: the side bar comes back.
    OptSidebar.EnableSidebar = true;
    QVERIFY(runOptions([](frmOptions1* dialog) { end(dialog, Ending::Cancel); }));
    QVERIFY(fMain->sidebar->isVisible());
}

void TestApplyOptions::contentMarks()
{
    OptContent.EnableImages = true;
    // This option is a global of its own and not part of OptContent, but it has a mark in the same
    // menu.
    AutoFormFill = false;
    OptionsStartPage = 8;
    QVERIFY(runOptions([](frmOptions1* dialog) {
        // Images start switched on, so this click switches them off. Java starts from whatever the
        // record holds and is compared with the record later.
        clickBox(dialog->frameContent->chkImages);
        clickBox(dialog->frameContent->chkJava);
        end(dialog, Ending::Ok);
    }));
    PopupMenu* menu = fMain->m_cMenu;
    QVERIFY(!menu->Checked(menu->IndexForKey("mnuContentImage")));
    QCOMPARE(menu->Checked(menu->IndexForKey("mnuContentJava")), OptContent.EnableJava);
    // Every mark shows its record, also those the dialog left alone.
    const std::pair<const char*, bool> marks[] = {
        {"mnuContentSound", OptContent.EnableSound},       {"mnuContentVideo", OptContent.EnableVideo},
        {"mnuContentScripts", OptContent.EnableScripts},   {"mnuContentDLACTX", OptContent.EnableActiveXDL},
        {"mnuContentRUNACTX", OptContent.EnableActiveXRUN}, {"mnuContentFlash", OptContent.EnableFlash},
        {"mnuContentAutoFill", AutoFormFill},
    };
    for (const auto& [key, value] : marks)
        QVERIFY2(menu->Checked(menu->IndexForKey(key)) == value, key);
    // The loop only shows that mark and record agree; this pins the mark to the false set at the
    // start.
    QVERIFY(!menu->Checked(menu->IndexForKey("mnuContentAutoFill")));
}

void TestApplyOptions::skinNoticeUntilRunningSkinChosen()
{
    // The names are filled from index 1, matching the count of 3.
    OptSkins.SkinCount = 3;
    OptSkins.SkinNames[1] = "none";
    OptSkins.SkinNames[2] = "blue";
    OptSkins.SkinNames[3] = "silverXP";
    OptSkins.ActiveSkin = "none";
    // Two values are at work: ActiveSkin names the running skin and g_sNextSkin the one for the
    // next start. The notice depends on whether they differ.
    fMain->g_sNextSkin = "none";
    OptionsStartPage = 6;
    // Builds a drive for one skin. The name is captured by value because the returned lambda runs
    // after this call has ended.
    const auto choose = [](const QString& skin) {
        return [skin](frmOptions1* dialog) {
            QComboBox* list = dialog->frameSkins->lstSkin;
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Home);
            // Stops at the last entry too, so a skin missing from the list fails the comparison
            // below and does not loop forever.
            while (list->currentText() != skin && list->currentIndex() < list->count() - 1)
                QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->currentText(), skin);
            end(dialog, Ending::Ok);
        };
    };
    const auto cancel = [](frmOptions1* dialog) { end(dialog, Ending::Cancel); };
    const auto ok = [](frmOptions1* dialog) {
        // The list shows the skin chosen for the next start.
        QCOMPARE(dialog->frameSkins->lstSkin->currentText(), QString("blue"));
        end(dialog, Ending::Ok);
    };

    // The running skin is still the chosen one, so closing the dialog says nothing.
    QVERIFY(runOptions(cancel));
    QCOMPARE(messagesWith(1147), 0);
    QVERIFY(runOptions(choose("blue")));
    QCOMPARE(messagesWith(1147), 1);
    const Dialogs::MessageSeen seen = m_responder->messages().last();
    QCOMPARE(seen.style, int(MsgBoxStyle::Information));
    QCOMPARE(seen.title, QString("Tesvaran"));
    // Choosing another skin leaves the running one as it is until the next start.
    QCOMPARE(OptSkins.ActiveSkin, QString("none"));
    OptionsStartPage = 6;
    // Even Cancel repeats the notice, because "blue" is still waiting for the next start.
    QVERIFY(runOptions(cancel));
    QCOMPARE(messagesWith(1147), 2);
    OptionsStartPage = 6;
    QVERIFY(runOptions(ok));
    QCOMPARE(messagesWith(1147), 3);
    OptionsStartPage = 6;
    // Going back to the running skin ends the notices: the total stays at 3 here and after the
    // following Cancel.
    QVERIFY(runOptions(choose("none")));
    QCOMPARE(messagesWith(1147), 3);
    QVERIFY(runOptions(cancel));
    QCOMPARE(messagesWith(1147), 3);
    // This is the notice about toolbar pictures, which a change of skin must not set off.
    QCOMPARE(messagesWith(15005), 0);
}

void TestApplyOptions::toolbarPictureNotice()
{
    // The pictures are not looked at here; the test compares only the paths as text.
    OptSkins.ToolbarLargeBitmap = "/pics/large.bmp";
    OptSkins.ToolbarSmallBitmap = "/pics/small.bmp";
    OptionsStartPage = 6;
    // Changed and changed back before OK: nothing to say.
    QVERIFY(runOptions([](frmOptions1* dialog) {
        // The two edits leave the box with the recorded path, so a test for "edited" alone would
        // wrongly bring up the notice.
        TestSupport::TypeOver(dialog->frameSkins->txtToolbarImageLarge, "/pics/other.bmp");
        TestSupport::TypeOver(dialog->frameSkins->txtToolbarImageLarge, "/pics/large.bmp");
        end(dialog, Ending::Ok);
    }));
    QCOMPARE(messagesWith(15005), 0);
    // Changed, then Cancel: the record is as it was.
    OptionsStartPage = 6;
    QVERIFY(runOptions([](frmOptions1* dialog) {
        TestSupport::TypeOver(dialog->frameSkins->txtToolbarImageSmall, "/pics/other.bmp");
        end(dialog, Ending::Cancel);
    }));
    QCOMPARE(messagesWith(15005), 0);

    // The browse button: a cancelled pick leaves the box, a real one fills it.
    OptionsStartPage = 6;
    // Taken in the order of the clicks below: the empty answer goes to the large picture as a
    // cancelled pick, the path to the small one.
    m_responder->queueFile(std::nullopt);
    m_responder->queueFile(QString("/pics/new small.bmp"));
    QVERIFY(runOptions([](frmOptions1* dialog) {
        QTest::mouseClick(dialog->frameSkins->btnNavigateLarge, Qt::LeftButton);
        QCOMPARE(dialog->frameSkins->txtToolbarImageLarge->text(), QString("/pics/large.bmp"));
        QTest::mouseClick(dialog->frameSkins->btnNavigateSmall, Qt::LeftButton);
        QCOMPARE(dialog->frameSkins->txtToolbarImageSmall->text(), QString("/pics/new small.bmp"));
        end(dialog, Ending::Ok);
    }));
    QCOMPARE(m_responder->fileRequests().size(), 2);
    for (const Dialogs::FileRequest& request : m_responder->fileRequests()) {
        QCOMPARE(request.title, QString("Select Image File..."));
        QCOMPARE(request.filter, QString("Bitmap Files (*.bmp)"));
        QVERIFY(!request.save);
    }
    // The first notice in the whole test, which shows that the two earlier dialogs added none.
    QCOMPARE(messagesWith(15005), 1);
    QCOMPARE(m_responder->messages().last().style, int(MsgBoxStyle::Information));
    QCOMPARE(m_responder->messages().last().title, QString("Tesvaran"));
    QCOMPARE(OptSkins.ToolbarSmallBitmap, QString("/pics/new small.bmp"));
    // Shown only for the dialog in which it changed.
    QVERIFY(runOptions([](frmOptions1* dialog) { end(dialog, Ending::Ok); }));
    // The new path is in the record now, so this dialog starts and ends with the same value.
    QCOMPARE(messagesWith(15005), 1);
}

void TestApplyOptions::formProfileReloadedIntoEveryDocument()
{
    {
        // This customizer serves only to write the profile file and is gone before the documents
        // are opened.
        WBCustomizer profile;
        profile.AddField("firstname", "Alice", false);
        profile.AddField("city", "Lyon", false);
        QVERIFY(profile.SaveFields(UserFiles::FormProfileFile()));
    }
    for (int i = 0; i < 3; ++i)
        fMain->LoadNewDoc("about:blank");
    QCOMPARE(fMain->DocumentCount(), 3);
    // Documents are numbered from 1.
    for (int i = 1; i <= 3; ++i) {
        WBCustomizer* helper = fMain->DocumentAt(i)->CustomWB;
        QVERIFY(helper);
        // Each helper gets contents that are not in the file, so a reload shows itself both by the
        // new fields and by the loss of this one.
        helper->ClearFields();
        helper->AddField("stale", "old", false);
    }
    // The second document's helper is gone: it cannot reload, the others still do.
    WBCustomizer* missing = fMain->DocumentAt(2)->CustomWB;
    fMain->DocumentAt(2)->CustomWB = nullptr;
    const bool ran = runOptions([](frmOptions1* dialog) { end(dialog, Ending::Cancel); });
    // Put back before the result is checked: a failing QVERIFY leaves the function, and the
    // document would otherwise stay without its helper.
    fMain->DocumentAt(2)->CustomWB = missing;
    QVERIFY(ran);
    for (int i : {1, 3}) {
        const WBCustomizer* helper = fMain->DocumentAt(i)->CustomWB;
        QCOMPARE(helper->GetField("firstname"), QString("Alice"));
        QCOMPARE(helper->GetField("city"), QString("Lyon"));
        // The reload replaces the fields and does not merge them: "stale" is gone and only the two
        // from the file remain.
        QCOMPARE(helper->GetField("stale"), QString());
        QCOMPARE(helper->Fields().size(), 2);
    }
    // The helper that was taken out kept its old field, so the reload reached helpers only through
    // their documents.
    QCOMPARE(missing->GetField("stale"), QString("old"));
}

void TestApplyOptions::sliderLabels()
{
    // Two different values, so labels that were swapped or shared would be noticed.
    OptSidebar.FavRefresh = 10;
    OptSidebar.HistRefresh = 0;
    OptionsStartPage = 4;
    QVERIFY(runOptions([](frmOptions1* dialog) {
        SidebarPage* page = dialog->frameSideBar;
        // As loaded from the records.
        QCOMPARE(page->lblFavorites->text(), QString("10 minutes"));
        QCOMPARE(page->lblHistory->text(), QString("Stopped"));
        // The order counts: 7 comes last and is the value the history slider keeps until OK, while
        // 60 just before it means the sliders also move down. A value of 1 keeps the plural.
        const std::pair<int, const char*> rows[] = {
            {0, "Stopped"}, {1, "1 minutes"}, {60, "60 minutes"}, {7, "7 minutes"}};
        for (const auto& [value, label] : rows) {
            slideTo(page->slideFavorites, value);
            slideTo(page->slideHistory, value);
            QCOMPARE(page->lblFavorites->text(), QString(label));
            QCOMPARE(page->lblHistory->text(), QString(label));
        }
        // Past the end stays at 60.
        QTest::keyClick(page->slideFavorites, Qt::Key_End);
        // One step beyond the end has to leave both the value and the label as they are.
        QTest::keyClick(page->slideFavorites, Qt::Key_PageUp);
        QCOMPARE(page->lblFavorites->text(), QString("60 minutes"));
        end(dialog, Ending::Ok);
    }));
    // OK stores each slider's own last position: favorites from the End key, history from the last
    // row of the table.
    QCOMPARE(OptSidebar.FavRefresh, int16_t(60));
    QCOMPARE(OptSidebar.HistRefresh, int16_t(7));
}

void TestApplyOptions::fontPicker()
{
    OptSidebar.QNFontName = "DejaVu Sans";
    OptSidebar.QNFontSize = 11;
    OptSidebar.QNBold = false;
    OptSidebar.QNItalic = false;
    // Underline starts on and is off in the font chosen later, which shows that a style can also
    // be taken away.
    OptSidebar.QNUnderline = true;
    OptionsStartPage = 4;
    QVERIFY(runOptions([this](frmOptions1* dialog) {
        SidebarPage* page = dialog->frameSideBar;
        const QFont before = page->txtPreview->font();
        // Cancelled: the preview stays as it was.
        QTest::mouseClick(page->btnFont, Qt::LeftButton);
        // Nothing is queued yet, so this pick counts as cancelled; the request is still recorded
        // and shows which font the picker was opened with.
        QCOMPARE(m_responder->fontRequests().size(), 1);
        const QFont preset = m_responder->fontRequests().first();
        QCOMPARE(preset.family(), QString("DejaVu Sans"));
        QCOMPARE(preset.pointSize(), 11);
        QVERIFY(preset.underline());
        QCOMPARE(page->txtPreview->font(), before);
        // Chosen: its five values reach the preview.
        QFont chosen("DejaVu Serif", 16);
        chosen.setItalic(true);
        // Strike-out is not among the five values (name, size, bold, italic, underline), so it
        // must be lost on the way to the preview.
        chosen.setStrikeOut(true);
        m_responder->queueFont(chosen);
        QTest::mouseClick(page->btnFont, Qt::LeftButton);
        const QFont after = page->txtPreview->font();
        QCOMPARE(after.family(), QString("DejaVu Serif"));
        QCOMPARE(after.pointSize(), 16);
        QVERIFY(after.italic());
        QVERIFY(!after.bold());
        QVERIFY(!after.underline());
        QVERIFY(!after.strikeOut());
        end(dialog, Ending::Ok);
    }));
    QCOMPARE(OptSidebar.QNFontName, QString("DejaVu Serif"));
    QCOMPARE(OptSidebar.QNFontSize, int16_t(16));
    QVERIFY(OptSidebar.QNItalic);
    QVERIFY(!OptSidebar.QNUnderline);
    // OK also gives the font to the frame's notes box, not just to the record.
    QCOMPARE(fMain->Text1->font().pointSize(), 16);
}

void TestApplyOptions::colourPicker()
{
    OptSidebar.QNColor = 0x00336699;
    // A COLORREF holds its bytes as blue, green, red from high to low, so 0x00336699 is red 0x99,
    // green 0x66 and blue 0x33.
    const QColor stored = WinColor::FromColorRef(0x00336699);
    OptionsStartPage = 4;
    QVERIFY(runOptions([this, stored](frmOptions1* dialog) {
        SidebarPage* page = dialog->frameSideBar;
        QTest::mouseClick(page->picColor, Qt::LeftButton);
        // With no colour queued the first pick is cancelled: the picker was opened with the stored
        // colour, and the preview and the button keep it.
        QCOMPARE(m_responder->colorRequests().size(), 1);
        QCOMPARE(m_responder->colorRequests().first(), stored);
        QCOMPARE(page->txtPreview->palette().color(QPalette::Text), stored);
        QCOMPARE(page->picColor->palette().color(QPalette::Window), stored);
        m_responder->queueColor(QColor(200, 10, 30));
        QTest::mouseClick(page->picColor, Qt::LeftButton);
        QCOMPARE(page->txtPreview->palette().color(QPalette::Text), QColor(200, 10, 30));
        QCOMPARE(page->picColor->palette().color(QPalette::Window), QColor(200, 10, 30));
        end(dialog, Ending::Ok);
    }));
    // Stored in the same byte order: QColor(200, 10, 30) becomes 0x001E0AC8.
    QCOMPARE(uint32_t(OptSidebar.QNColor), WinColor::ToColorRef(QColor(200, 10, 30)));
    QCOMPARE(fMain->Text1->palette().color(QPalette::Text), QColor(200, 10, 30));
}

void TestApplyOptions::refreshNow_data()
{
    // dropped makes the reload report failure, and message is the string expected for that
    // outcome; the four combinations have four different strings.
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<int>("message");
    QTest::newRow("favorites") << false << false << 15012;
    QTest::newRow("favorites dropped") << false << true << 15013;
    QTest::newRow("history") << true << false << 15014;
    QTest::newRow("history unreadable") << true << true << 15015;
}

void TestApplyOptions::refreshNow()
{
    QFETCH(bool, history);
    QFETCH(bool, dropped);
    QFETCH(int, message);
    // Written after the frame has loaded, so only a reload that really runs can bring it into the
    // tree.
    writeShortcut("Fresh", "http://fresh.test/");
    OptionsStartPage = 4;
    QVERIFY(runOptions([&](frmOptions1* dialog) {
        SidebarPage* page = dialog->frameSideBar;
        QPushButton* button = history ? page->cmdRefreshHistory : page->cmdRefreshFavorites;
        // A reference to the page's own callback, so assigning to it below changes what the button
        // runs. The original is copied first so that the replacement can still call it.
        std::function<bool()>& refresh = history ? page->RefreshHistory : page->RefreshFavorites;
        const std::function<bool()> real = refresh;
        bool busy = false;
        // While the reload runs the button is off and the hourglass shows.
        refresh = [&, real] {
            // The busy state can be seen only from inside the callback, because by the time the
            // click returns the reload is over and the button is back.
            busy = !button->isEnabled() && dialog->cursor().shape() == Qt::WaitCursor;
            return dropped ? false : real();
        };
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(busy);
        // Button and cursor have to be restored after a failed reload just as after a good one.
        QVERIFY(button->isEnabled());
        QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
        end(dialog, Ending::Cancel);
    }));
    QCOMPARE(messagesWith(message), 1);
    const Dialogs::MessageSeen first = m_responder->messages().first();
    QCOMPARE(first.prompt, text(message));
    QCOMPARE(first.style, int(MsgBoxStyle::OKOnly));
    QCOMPARE(first.title, QApplication::applicationName());
    // In the dropped row the real reload never ran, so the entry must still be missing. The
    // history rows do not touch this tree.
    if (!history)
        QCOMPARE(favoritesShows("Fresh"), !dropped);
}

void TestApplyOptions::loadNow()
{
    const auto press = [](frmOptions1* dialog) {
        GeneralPage* page = dialog->frameGeneral;
        // Clicked only when it is off, since a click on a checked box would switch it off. Both
        // this box and the option after it are set before the button is expected to be enabled.
        if (!page->chkAutoSave->isChecked())
            clickBox(page->chkAutoSave);
        // Like a check box, a radio button takes clicks only on its mark and text, so the click
        // lands near the left edge and not in the centre.
        QTest::mouseClick(page->optAsk2Load[3], Qt::LeftButton, {}, QPoint(6, page->optAsk2Load[3]->height() / 2));
        QVERIFY(page->btnLoadNow->isEnabled());
        QTest::mouseClick(page->btnLoadNow, Qt::LeftButton);
        // The dialog stays open.
        QVERIFY(!dialog->IsClosed());
        end(dialog, Ending::Cancel);
    };
    // No list has been saved yet, so the button can only report that and opens nothing.
    QVERIFY(runOptions(press));
    QCOMPARE(messagesWith(15009), 1);
    QCOMPARE(m_responder->messages().first().style, int(MsgBoxStyle::Information));
    QCOMPARE(m_responder->messages().first().title, QApplication::applicationName());
    QCOMPARE(fMain->DocumentCount(), 0);

    // A count that is no number saves nothing either.
    SaveSetting("Settings", "DocumentCount", "many");
    SaveSetting("Settings", "Document1", "http://saved.test/one");
    SettingsStore::Sync();
    QVERIFY(runOptions(press));
    QCOMPARE(messagesWith(15009), 2);
    QCOMPARE(fMain->DocumentCount(), 0);

    // Document1 is still stored from the step before, so with a count of 2 the list is complete
    // and both pages open with no further message.
    SaveSetting("Settings", "DocumentCount", "2");
    SaveSetting("Settings", "Document2", "http://saved.test/two");
    SettingsStore::Sync();
    QVERIFY(runOptions(press));
    QCOMPARE(messagesWith(15009), 2);
    QCOMPARE(fMain->DocumentCount(), 2);
}

void TestApplyOptions::makeDefault()
{
    // The applications folder cannot be made: a file stands in its place.
    const QString folder = XdgDefaults::UserApplicationsFolder();
    // Only the parent folder is made, which leaves the name itself free for the file that blocks
    // it.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const auto press = [](frmOptions1* dialog) {
        QPushButton* button = dialog->frameGeneral->btnMakeDefault;
        QTest::mouseClick(button, Qt::LeftButton);
        // Checked for both runs: the button and the cursor come back whether or not the change
        // worked.
        QVERIFY(button->isEnabled());
        QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
        end(dialog, Ending::Cancel);
    };
    QVERIFY(runOptions(press));
    QCOMPARE(messagesWith(15011), 1);
    // A failure must not also report success.
    QCOMPARE(messagesWith(15010), 0);
    QCOMPARE(m_responder->messages().last().prompt, text(15011));
    QCOMPARE(m_responder->messages().last().style, int(MsgBoxStyle::Information));
    QCOMPARE(m_responder->messages().last().title, QApplication::applicationName());

    // With the blocking file gone, the same press can create the folder and write its desktop
    // entry there.
    QVERIFY(QFile::remove(folder));
    QVERIFY(runOptions(press));
    QCOMPARE(messagesWith(15010), 1);
    QCOMPARE(m_responder->messages().last().prompt, text(15010));
    // The message alone would not prove it, so the entry is looked for on the disk.
    QVERIFY(QFileInfo(folder + "/tesvaran.desktop").isFile());
}

// Expands to main(), which prepares the temporary home before the application object exists. The
// moc output is included after it because the test class, with its Q_OBJECT, is declared in this
// source file and not in a header.
TESVARAN_TEST_MAIN(TestApplyOptions)
#include "tst_applyoptions.moc"

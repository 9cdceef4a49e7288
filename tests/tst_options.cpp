// The options dialog over a real frame: opening on a start page, page switching
// by clicks and arrow keys, every page's loader and saver against its record,
// the OK chain with its refusals, Cancel, custom links and the black list.
#include "support/typing.h"
#include "support/optionsdialog.h"
#include "support/testmain.h"

#include "support/responder.h"
#include "support/scriptedbackend.h"
#include "support/dialogending.h"
#include "support/framefixture.h"
#include "support/modalanswer.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "options/frmlink.h"
#include "options/frmoptions1.h"
#include "options/optionspages1.h"
#include "options/optionspages2.h"
#include "options/optionspages3.h"
#include "options/optionsforms.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/msgbox.h"
#include "platform/storage/passwordhash.h"
#include "platform/storage/settingsstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

using TestSupport::DialogResponder;

namespace {
using Ending = TestSupport::DialogEnding;

using TestSupport::FlushDeletes;

// Every field the dialog can reach, as "name=value" lines.
QStringList snapshot()
{
    // Reads the live globals, so a snapshot taken before the dialog opens and one taken after it
    // closes can be compared line by line. It adds the same lines in the same order on each call,
    // which changed() relies on.
    QStringList s;
    const auto b = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
    // The name goes before the first equals sign. Values such as URLs may contain more of them,
    // because changed() cuts at the first one.
    const auto add = [&s](const char* name, const QString& v) { s << QString::fromLatin1(name) + '=' + v; };
    add("SaveDocumentOnExit", b(OptGeneral.SaveDocumentOnExit));
    add("LoadAction", QString::number(OptGeneral.LoadAction));
    add("MinimizeToTray", b(OptGeneral.MinimizeToTray));
    add("TrayPassword", OptGeneral.TrayPassword);
    add("CheckIfDefault", b(OptGeneral.CheckIfDefault));
    add("CleanAddress", b(OptHistory.CleanAddress));
    add("CleanSearch", b(OptHistory.CleanSearch));
    add("CleanCookies", b(OptHistory.CleanCookies));
    add("CleanHistory", b(OptHistory.CleanHistory));
    add("CleanTemp", b(OptHistory.CleanTemp));
    add("SitesHome1", OptSites.SitesHome1);
    add("SitesHome2", OptSites.SitesHome2);
    add("SitesSearch", OptSites.SitesSearch);
    add("SitesNews", OptSites.SitesNews);
    add("SitesMail", OptSites.SitesMail);
    add("EnableSidebar", b(OptSidebar.EnableSidebar));
    add("QNFontName", OptSidebar.QNFontName);
    add("QNFontSize", QString::number(OptSidebar.QNFontSize));
    add("QNBold", b(OptSidebar.QNBold));
    add("QNItalic", b(OptSidebar.QNItalic));
    add("QNUnderline", b(OptSidebar.QNUnderline));
    add("QNColor", QString::number(OptSidebar.QNColor));
    add("FavRefresh", QString::number(OptSidebar.FavRefresh));
    add("HistRefresh", QString::number(OptSidebar.HistRefresh));
    add("CustomLinksCount", QString::number(OptCustomLinks.CustomLinksCount));
    // Takes all ten slots, whatever CustomLinksCount says, so a write past the count shows too.
    // Slot 0 is unused. The ten lines share one name, so a difference here says that a link
    // changed but not which one.
    for (int i = 1; i <= 10; ++i)
        add("CustomLink", OptCustomLinks.CustomLinksName[i] + '|' + OptCustomLinks.CustomLinksURL[i]);
    add("ActiveSkin", OptSkins.ActiveSkin);
    // The picked skin is kept on the frame and not in OptSkins, so a snapshot needs a live fMain.
    add("g_sNextSkin", fMain->g_sNextSkin);
    add("ToolbarLargeBitmap", OptSkins.ToolbarLargeBitmap);
    add("ToolbarSmallBitmap", OptSkins.ToolbarSmallBitmap);
    add("ControlNavNew", b(OptControl.ControlNavNew));
    add("ControlSitesNew", b(OptControl.ControlSitesNew));
    add("ControlFavNew", b(OptControl.ControlFavNew));
    add("ControlHistNew", b(OptControl.ControlHistNew));
    add("ControlLeft", QString::number(OptControl.ControlLeft));
    add("ControlShiftLeft", QString::number(OptControl.ControlShiftLeft));
    add("ControlRight", QString::number(OptControl.ControlRight));
    add("ControlShiftRight", QString::number(OptControl.ControlShiftRight));
    add("ControlDouble", QString::number(OptControl.ControlDouble));
    add("EnableImages", b(OptContent.EnableImages));
    add("EnableSound", b(OptContent.EnableSound));
    add("EnableVideo", b(OptContent.EnableVideo));
    add("EnableScripts", b(OptContent.EnableScripts));
    add("EnableFlash", b(OptContent.EnableFlash));
    add("EnableJava", b(OptContent.EnableJava));
    add("EnableActiveXDL", b(OptContent.EnableActiveXDL));
    add("EnableActiveXRUN", b(OptContent.EnableActiveXRUN));
    add("SuppressErrors", b(OptContent.SuppressErrors));
    add("SuppressScriptErrors", b(OptContent.SuppressScriptErrors));
    add("AutoFormFill", b(AutoFormFill));
    add("PopupKillerEnable", b(OptPopup.PopupKillerEnable));
    add("PopupCtrlEnable", b(OptPopup.PopupCtrlEnable));
    add("PopupPlaySound", b(OptPopup.PopupPlaySound));
    add("PopupSoundFile", OptPopup.PopupSoundFile);
    // The count goes in beside the joined list, so a saver that updates one without the other
    // still makes a difference.
    add("Blacklist", QString::number(OptPopup.BlacklistCount) + ':' + OptPopup.Blacklist.join('|'));
    return s;
}

// The names of the lines that differ.
QStringList changed(const QStringList& before, const QStringList& after)
{
    // Pairs lines by position. Two snapshots with FavRefresh=15 and FavRefresh=16 in the same
    // place give the single name FavRefresh. The names come out in snapshot order, not in the
    // order of the edits, and expected lists must be written that way.
    QStringList names;
    for (int i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
            names << before[i].section('=', 0, 0);
    return names;
}

// The hash the tests treat as already stored, made from a known password.
QString storedTrayPassword()
{
    // Computed once per process, so tests can compare the record with it by plain equality even if
    // make() gives a different text on each call.
    static const QString stored = PasswordHash::make("secret").value_or(QString());
    return stored;
}

// A state where no field holds its type's default, so a saver that forgets a
// field or writes the wrong one shows.
void seedRecords()
{
    // Positional initialisation follows the declaration order of each record, so inserting or
    // moving a field there silently shifts the values here.
    OptGeneral = {true, 2, true, storedTrayPassword(), true};
    OptHistory = {true, false, true, false, true};
    OptSites = {"http://home1.test/", "http://home2.test/", "http://search.test/", "http://news.test/",
                "http://mail.test/"};
    // Cleared first, so fields not named below, such as QNItalic, do not carry over from the
    // previous test.
    OptSidebar = {};
    OptSidebar.EnableSidebar = true;
    OptSidebar.QNFontName = "DejaVu Sans";
    OptSidebar.QNFontSize = 11;
    OptSidebar.QNBold = true;
    OptSidebar.QNUnderline = true;
    // The low byte is red: 0x00336699 is red 0x99, green 0x66, blue 0x33, which sidebarFontSize
    // checks against the preview.
    OptSidebar.QNColor = 0x00336699;
    OptSidebar.FavRefresh = 15;
    OptSidebar.HistRefresh = 30;
    OptCustomLinks = {};
    // Three links are in use while the loop fills all ten slots. The round trip can then show that
    // OK leaves slots 4 to 10 as they were.
    OptCustomLinks.CustomLinksCount = 3;
    for (int i = 1; i <= 10; ++i) {
        OptCustomLinks.CustomLinksName[i] = QString("Link %1").arg(i);
        OptCustomLinks.CustomLinksURL[i] = QString("http://link%1.test/").arg(i);
    }
    OptSkins = {};
    OptSkins.SkinCount = 3;
    // Skin names count from 1, whereas rows in the dialog's list count from 0, so "blue" is row 1.
    OptSkins.SkinNames[1] = "none";
    OptSkins.SkinNames[2] = "blue";
    OptSkins.SkinNames[3] = "silverXP";
    OptSkins.ActiveSkin = "blue";
    OptSkins.ToolbarLargeBitmap = "/tmp/large.bmp";
    OptSkins.ToolbarSmallBitmap = "/tmp/small.bmp";
    // Matches ActiveSkin, since OK writes the selected name here. With a different value the
    // untouched round trip would report a change.
    fMain->g_sNextSkin = "blue";
    // Five different codes, so a saver that swaps two of the mouse lists is caught.
    OptControl = {true, false, true, false, 1, 2, 3, 4, 5};
    OptContent = {true, false, true, false, true, false, true, false, true, true};
    OptPopup = {};
    OptPopup.PopupKillerEnable = true;
    OptPopup.PopupCtrlEnable = false;
    OptPopup.PopupPlaySound = true;
    OptPopup.PopupSoundFile = "/tmp/popup.wav";
    OptPopup.BlacklistCount = 2;
    // Entry 0 is an unused blank and the real entries start at 1, so a count of 2 goes with a list
    // of three strings.
    OptPopup.Blacklist = QStringList{QString(), "ads.", "tracker"};
    AutoFormFill = true;
    ProtectCreditInfo = false;
}

void endDialog(frmOptions1* dialog, Ending ending)
{
    TestSupport::EndDialog(dialog, dialog->btnOk, dialog->btnCancel, ending);
}

// A check box or option button takes clicks on its box and text only, which
// need not reach the middle of a widget the layout stretched.
void click(QAbstractButton* button)
{
    // Six pixels from the left edge lands on the box or button itself, however wide the layout
    // made the widget.
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

void clickNode(QTreeWidget* tree, QTreeWidgetItem* node)
{
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the tree. The node's parent has to be expanded, or the node has no rectangle to click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// Types text at the end of a box, as a person adds to it.
void typeAtEnd(QLineEdit* box, const QString& text)
{
    // Focus comes first, then the cursor moves to the end without selecting. Otherwise the keys
    // could land in the middle of the text or replace a selection.
    box->setFocus();
    box->end(false);
    QTest::keyClicks(box, text);
}


} // namespace

// Each test runs against a fresh frame: init() builds it and seeds the records, the test opens the
// dialog and acts on it through real clicks and keys, and cleanup() tears both down. The records
// are process-wide globals, so tests change them before opening, because the pages load their
// controls from them when the dialog opens. Qt Test runs the slots in the order declared here.
class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // First: a frame's unload ends the application's event loop, after which
    // no nested loop (a modal dialog's) runs in this process.
    void viewOptionsOpensModalOverFrame();
    void startPage_data();
    void startPage();
    void rootClickKeepsPage();
    void arrowKeysSwitchPages();
    void texts();
    void roundTripChangesNothing();
    void eachControlReachesItsField_data();
    void eachControlReachesItsField();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void generalRefusalStopsChain();
    void popupRefusalStopsChain();
    void trayPassword_data();
    void trayPassword();
    void trayPasswordKeptWhenTrayTurnedBackOn();
    void generalEnabling_data();
    void generalEnabling();
    void popupEnabling_data();
    void popupEnabling();
    void sidebarFontSize_data();
    void sidebarFontSize();
    void controlCodeOutsideRange();
    void skinWithoutMatch();
    void customLinksAddAtLimit();
    void customLinksAddAndEdit();
    void customLinksMoveAndDelete();
    void blackListBlockAndUnblock();
    void soundFileBrowse();
    void useCurrentFillsLastSiteBox();
    void cleanSelectedAddressOnly();
    void enterInABoxIsOk();
    void useCurrentReadsActiveDocument();
    void popupRefusalWithDisabledBox();

private:
    frmOptions1* open(int startPage = 1);
    // Answers message boxes and file pickers and records what they asked. It is owned here and
    // made anew for each test, so message counts start at zero.
    DialogResponder* m_responder = nullptr;
    // Turns null when the dialog is deleted, so a test can tell a closed dialog from a destroyed
    // one, and cleanup() can skip one that is gone.
    QPointer<frmOptions1> m_dialog;
};

void TestOptions::initTestCase()
{
    // Must be set before the first frame is made, so each browser created later gets the scripted
    // backend. useCurrentReadsActiveDocument casts to that type on the strength of this.
    WebBrowser::SetBackendFactory([] { return new ScriptedBackend; });
    IsWinNT = true;
}

void TestOptions::init()
{
    // The home folder is reset and seeded before the frame loads, so Load starts from the same
    // settings in each test.
    TestSupport::resetHome();
    TestSupport::SeedQuietStart();
    m_responder = new DialogResponder;
    // The frame must exist before seedRecords(), which writes to it. Seeding after Load also
    // overwrites whatever loading put in the records.
    fMain = new frmMain();
    fMain->Load();
    fMain->show();
    // Replaces the history cleaner with one that reports success. The history test installs its
    // own hook to record calls or to fail.
    fMain->HistoryCleanerHook = [](int) { return true; };
    seedRecords();
    OptionsStartPage = 1;
    NoModalDialog = true;
    // Tests that open the link dialog install their own hook, so none may be left over from an
    // earlier test.
    frmLink::ShowModalHook() = nullptr;
}

// Runs after a failed test as well, so it cannot assume the dialog was closed or deleted.
void TestOptions::cleanup()
{
    // The dialog goes before the frame that it was opened over, and its deferred deletion is
    // carried out before the frame is unloaded.
    if (m_dialog)
        m_dialog->Unload();
    FlushDeletes();
    // The hooks capture local variables of the test by reference, so they must not stay installed
    // once it has returned.
    frmLink::ShowModalHook() = nullptr;
    if (fMain)
        fMain->Unload();
    // Deletion of the frame is deferred, so this keeps processing events until the pointer turns
    // null. The next init() assigns a new frame to the same global.
    QTRY_VERIFY(!fMain);
    // The responder outlives the frame, so a message raised while unloading still finds it.
    delete m_responder;
    m_responder = nullptr;
    // Process-wide flags are put back so that the next test does not inherit them.
    Forms::SetClosing(false);
    NoModalDialog = true;
}

// Opens the dialog on startPage with a fixed address standing for the current document. The
// returned raw pointer dangles once deferred deletes have run; after that point use m_dialog.
frmOptions1* TestOptions::open(int startPage)
{
    m_dialog = TestSupport::ShowOptionsDialog(startPage, QStringLiteral("http://current.test/page"));
    return m_dialog;
}

void TestOptions::startPage_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("shown");
    // The tree node that is selected, which can differ from the page shown.
    QTest::addColumn<int>("node");
    QTest::newRow("1 General") << 1 << 1 << 1;
    QTest::newRow("5 Custom Links") << 5 << 5 << 5;
    QTest::newRow("9 Forms") << 9 << 9 << 9;
    // 0 and 11 lie just outside the pages 1 to 10. No page is shown, yet the tree still has its
    // first page node selected.
    QTest::newRow("0 none") << 0 << 0 << 1;
    QTest::newRow("11 none") << 11 << 0 << 1;
}

void TestOptions::startPage()
{
    QFETCH(int, start);
    QFETCH(int, shown);
    QFETCH(int, node);
    frmOptions1* dialog = open(start);
    // The flag is False while the dialog is open and True again after it closes, as checked at the
    // end.
    QVERIFY(!NoModalDialog);
    QCOMPARE(dialog->ShownPage(), shown);
    // Checks each frame and not just ShownPage(), so a second frame left visible is caught.
    for (int page = 1; page <= frmOptions1::kPageCount; ++page)
        QCOMPARE(dialog->PageFrame(page)->isVisible(), page == shown);
    QCOMPARE(dialog->TreeView1->currentItem(), dialog->PageNode(node));
    // The page nodes hang under the root, so they can be clicked only while it is expanded.
    QVERIFY(dialog->PageNode(0)->isExpanded());
    if (shown == 0) {
        // A click on the node the tree building selected shows its page.
        clickNode(dialog->TreeView1, dialog->PageNode(1));
        QCOMPARE(dialog->ShownPage(), 1);
        QVERIFY(dialog->frameGeneral->isVisible());
    }
    QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    // Closing puts the start page back to 1. A dialog opened on 9 therefore does not make the next
    // one open there.
    QCOMPARE(OptionsStartPage, 1);
    QVERIFY(NoModalDialog);
    // The test does not delete the dialog. Closing it schedules the deletion, which happens here
    // and clears m_dialog.
    FlushDeletes();
    QVERIFY(!m_dialog);
}

void TestOptions::rootClickKeepsPage()
{
    // Opens on 3 and then moves to 7, so the page the root click has to keep is neither the start
    // page nor the first one.
    frmOptions1* dialog = open(3);
    clickNode(dialog->TreeView1, dialog->PageNode(7));
    QCOMPARE(dialog->ShownPage(), 7);
    QVERIFY(dialog->frameControl->isVisible());
    clickNode(dialog->TreeView1, dialog->PageNode(0));
    QCOMPARE(dialog->ShownPage(), 7);
    QVERIFY(dialog->frameControl->isVisible());
    // A node click does not change the start page.
    QCOMPARE(OptionsStartPage, 3);
}

void TestOptions::arrowKeysSwitchPages()
{
    frmOptions1* dialog = open(1);
    QTreeWidget* tree = dialog->TreeView1;
    // Keys reach the selection only when the tree has focus.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(dialog->ShownPage(), 2);
    // Two steps from page 2 give page 4. End then jumps to the last node, 10, and Up steps back to
    // 9.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(dialog->ShownPage(), 4);
    QVERIFY(dialog->frameSideBar->isVisible());
    QTest::keyClick(tree, Qt::Key_End);
    QCOMPARE(dialog->ShownPage(), 10);
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(dialog->ShownPage(), 9);
    QTest::keyClick(tree, Qt::Key_Home);
    // The root keeps the page shown.
    QCOMPARE(tree->currentItem(), dialog->PageNode(0));
    // Home selects the root, which has no page of its own, so page 9 from the step before stays.
    QCOMPARE(dialog->ShownPage(), 9);
}

void TestOptions::texts()
{
    frmOptions1* dialog = open(1);
    QCOMPARE(dialog->Caption(), QString("Tesvaran Options"));
    QCOMPARE(dialog->btnOk->text(), QString("&OK"));
    QCOMPARE(dialog->btnCancel->text(), QString("&Cancel"));
    QVERIFY(dialog->btnOk->isDefault());
    const QStringList texts = {"Tesvaran Options", "General", "History", "User Sites", "Side Bar", "Custom Links",
                               "Skins", "Control", "Content", "Forms", "Popup Killer"};
    const QStringList keys = {"QVOptions", "General", "History", "Sites", "Sidebar", "CustomLinks",
                              "Skins", "Control", "Content", "Form", "Popup"};
    // Index 0 is the root and 1 to 10 are the pages, so both lists above must stay in tree order.
    for (int i = 0; i <= 10; ++i) {
        QCOMPARE(dialog->PageNode(i)->text(0), texts[i]);
        // The keys are separate from the captions: node 3 reads "User Sites" but has the key
        // "Sites", and node 9 reads "Forms" but has the key "Form".
        QCOMPARE(dialog->PageNode(i)->data(0, Qt::UserRole).toString(), keys[i]);
        QVERIFY(!dialog->PageNode(i)->icon(0).isNull());
    }
    // The blank at the end is part of the caption.
    QCOMPARE(dialog->frameGeneral->chkAutoSave->text(), QString("Enable Saving Documents "));
    QCOMPARE(dialog->frameContent->chkJava->text(), QString("Enable &Java"));
    QCOMPARE(dialog->framePopup->btnRemove->text(), QString("Unblock Site"));
    QCOMPARE(dialog->frameForm->chkAutoFormFill->text(), QString("Enable Automatic Form filling"));
}

void TestOptions::roundTripChangesNothing()
{
    // Loading all pages and saving them without an edit must be lossless. This covers conversions
    // such as the colour and font size, and the tray password, whose boxes hold a filler text that
    // must not be hashed in its place.
    const QStringList before = snapshot();
    frmOptions1* dialog = open(1);
    endDialog(dialog, Ending::OkButton);
    QVERIFY(m_responder->messages().isEmpty());
    QCOMPARE(snapshot(), before);
    QVERIFY(NoModalDialog);
    // The dialog wrote nothing to the settings store.
    QCOMPARE(GetSetting("General", "SaveDocumentOnExit", "<absent>"), QString("<absent>"));
}

void TestOptions::eachControlReachesItsField_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    // The control is looked up by its object name and the field is a line name from snapshot(), so
    // a rename on either side has to be repeated here. The control also names the test row.
    const auto row = [](int page, const char* control, const char* field) {
        QTest::addRow("%s", control) << page << QString(control) << QString(field);
    };
    row(1, "chkAutoSave", "SaveDocumentOnExit");
    // Buttons 1 to 3 share this object name. The seeded LoadAction is 2, so clicking the third
    // changes it to 3.
    row(1, "optAsk2Load", "LoadAction"); // the third button
    row(1, "chkMinimize2Tray", "MinimizeToTray");
    row(1, "chkDefault", "CheckIfDefault");
    row(2, "chkAutoAddress", "CleanAddress");
    row(2, "chkAutoSearch", "CleanSearch");
    row(2, "chkAutoCookies", "CleanCookies");
    row(2, "chkAutoHistory", "CleanHistory");
    row(2, "chkAutoTemp", "CleanTemp");
    row(3, "txtHome1", "SitesHome1");
    row(3, "txtHome2", "SitesHome2");
    row(3, "txtSearch", "SitesSearch");
    row(3, "txtNews", "SitesNews");
    row(3, "txtMail", "SitesMail");
    row(4, "chkEnableSidebar", "EnableSidebar");
    row(4, "slideFavorites", "FavRefresh");
    row(4, "slideHistory", "HistRefresh");
    // Picking a skin changes the frame's next skin, not OptSkins.ActiveSkin.
    row(6, "lstSkin", "g_sNextSkin");
    row(6, "txtToolbarImageLarge", "ToolbarLargeBitmap");
    row(6, "txtToolbarImageSmall", "ToolbarSmallBitmap");
    row(7, "lstNavigate", "ControlNavNew");
    row(7, "lstSites", "ControlSitesNew");
    row(7, "lstFavorites", "ControlFavNew");
    row(7, "lstHistory", "ControlHistNew");
    row(7, "lstTabLeft", "ControlLeft");
    row(7, "lstTabShftLeft", "ControlShiftLeft");
    row(7, "lstTabRight", "ControlRight");
    row(7, "lstTabShftRight", "ControlShiftRight");
    row(7, "lstTabDbl", "ControlDouble");
    row(8, "chkImages", "EnableImages");
    row(8, "chkSounds", "EnableSound");
    row(8, "chkVideo", "EnableVideo");
    row(8, "chkScript", "EnableScripts");
    row(8, "chkFlash", "EnableFlash");
    row(8, "chkJava", "EnableJava");
    row(8, "chkDownloadActiveX", "EnableActiveXDL");
    row(8, "chkRunActiveX", "EnableActiveXRUN");
    row(9, "chkAutoFormFill", "AutoFormFill");
    row(10, "chkEnablePopupKiller", "PopupKillerEnable");
    row(10, "chkDisablePopup", "PopupCtrlEnable");
    row(10, "chkPlaySound", "PopupPlaySound");
    row(10, "txtPopupSndFile", "PopupSoundFile");
}

void TestOptions::eachControlReachesItsField()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QString, field);
    const QStringList before = snapshot();
    frmOptions1* dialog = open(page);
    QWidget* frame = dialog->PageFrame(page);
    // Searches within the page's own frame and takes the last match, which picks the third of the
    // like-named option buttons. For a name used once, last and first are the same.
    QList<QWidget*> found = frame->findChildren<QWidget*>(control);
    QVERIFY(!found.isEmpty());
    QWidget* widget = found.last();
    // A hidden or disabled control would ignore the input and make the row fail for the wrong
    // reason. The seeded records keep the controls in the table enabled.
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    // One edit for each kind of control, chosen so that the value is bound to change.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        click(button);
    } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        typeAtEnd(box, "x");
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        list->setFocus();
        // Moves up unless the first entry is selected, where Up would do nothing. Whichever entry
        // was loaded, the selection changes by one.
        QTest::keyClick(list, list->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
    } else {
        // What remains is the sliders, where the Up key raises the value by one step.
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Up);
    }
    endDialog(dialog, Ending::OkButton);
    // After OK the dialog may be closed and awaiting deletion, or already deleted. Either counts
    // as ended.
    QVERIFY(!m_dialog || m_dialog->IsClosed());
    // Exactly one name is expected, so the row fails if the field was not written, if a wrong one
    // was, or if a second one changed along with it.
    QCOMPARE(changed(before, snapshot()), QStringList{field});
}

void TestOptions::cancelWritesNothing_data()
{
    QTest::addColumn<Ending>("ending");
    // Three ways out that must behave alike.
    QTest::newRow("Cancel") << Ending::CancelButton;
    QTest::newRow("Esc") << Ending::EscapeKey;
    QTest::newRow("close box") << Ending::CloseBox;
}

void TestOptions::cancelWritesNothing()
{
    QFETCH(Ending, ending);
    const QStringList before = snapshot();
    frmOptions1* dialog = open(1);
    // Edits on four pages, so each page's controls differ from its record when the dialog is
    // dismissed.
    click(dialog->frameGeneral->chkAutoSave);
    dialog->ShowPage(3);
    typeAtEnd(dialog->frameSites->txtNews, "changed");
    dialog->ShowPage(8);
    click(dialog->frameContent->chkVideo);
    dialog->ShowPage(10);
    TestSupport::TypeOver(dialog->framePopup->txtBlackList, "blocked");
    // Adding to the black list changes the list box at once, but the record has to wait for OK.
    QTest::mouseClick(dialog->framePopup->btnAdd, Qt::LeftButton);
    endDialog(dialog, ending);
    QVERIFY(m_dialog->IsClosed());
    // Compares the full snapshot, so a page that writes through while being edited is caught as
    // well.
    QCOMPARE(snapshot(), before);
    QCOMPARE(OptionsStartPage, 1);
    QVERIFY(NoModalDialog);
}

void TestOptions::generalRefusalStopsChain()
{
    const QStringList before = snapshot();
    frmOptions1* dialog = open(2);
    // History is saved after General, so this edit must not reach its record once General refuses.
    click(dialog->frameHistory->chkAutoSearch);
    dialog->ShowPage(1);
    GeneralPage* general = dialog->frameGeneral;
    // The option is clicked before saving is turned off, since turning it off disables the three
    // option buttons.
    click(general->optAsk2Load[3]);
    click(general->chkAutoSave);
    // Two different texts while tray mode is on cause the refusal.
    TestSupport::TypeOver(general->txtPassword, "one");
    TestSupport::TypeOver(general->txtConfirm, "two");
    // Leaves the General page, so the jump back to it on refusal can be seen.
    dialog->ShowPage(8);
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QCOMPARE(m_responder->messages().size(), 1);
    const Dialogs::MessageSeen seen = m_responder->messages().first();
    QCOMPARE(seen.prompt, QString("Error passwords do NOT match, please type a correct password"));
    QCOMPARE(seen.style, int(MsgBoxStyle::Exclamation));
    QCOMPARE(seen.title, QString("Tesvaran"));
    QVERIFY(!dialog->IsClosed());
    QCOMPARE(dialog->ShownPage(), 1);
    QCOMPARE(dialog->TreeView1->currentItem(), dialog->PageNode(1));
    // Asks the dialog and not the application, so the answer does not depend on the window being
    // active. The confirm box has its text selected, ready to be typed over.
    QCOMPARE(dialog->focusWidget(), general->txtConfirm);
    QCOMPARE(general->txtConfirm->selectedText(), QString("two"));
    // These two are written before the passwords are compared, so they stay. CleanSearch is
    // missing from the list because the chain stopped before History.
    const QStringList written = {"SaveDocumentOnExit", "LoadAction"};
    QCOMPARE(changed(before, snapshot()), written);
    QCOMPARE(OptGeneral.LoadAction, 3);
    // What the refused OK wrote stays after Cancel.
    QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    QCOMPARE(changed(before, snapshot()), written);
    QCOMPARE(OptGeneral.TrayPassword, storedTrayPassword());
}

void TestOptions::popupRefusalStopsChain()
{
    // Even with the popup killer off the empty sound file is refused.
    OptPopup.PopupKillerEnable = false;
    const QStringList before = snapshot();
    frmOptions1* dialog = open(2);
    // Edits on pages 2, 8 and 9, all saved before the Popup page, show how far the chain gets.
    click(dialog->frameHistory->chkAutoSearch);
    dialog->ShowPage(8);
    click(dialog->frameContent->chkSounds);
    dialog->ShowPage(9);
    click(dialog->frameForm->chkAutoFormFill);
    dialog->ShowPage(10);
    PopupPage* popup = dialog->framePopup;
    // On loading, this box follows the play-sound switch alone, so it accepts text although the
    // killer is off.
    QVERIFY(popup->txtPopupSndFile->isEnabled());
    TestSupport::TypeOver(popup->txtPopupSndFile, "");
    QTest::mouseClick(popup->lstBlackList, Qt::LeftButton,{}, popup->lstBlackList->visualItemRect(popup->lstBlackList->item(0)).center());
    QTest::mouseClick(popup->btnRemove, Qt::LeftButton);
    // Leaves the Popup page, so the refusal has to bring it back.
    dialog->ShowPage(3);
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QCOMPARE(m_responder->messages().size(), 1);
    QCOMPARE(m_responder->messages().first().prompt, QString("Invalid Sound file!!!"));
    QCOMPARE(m_responder->messages().first().style, int(MsgBoxStyle::Exclamation));
    QCOMPARE(m_responder->messages().first().title, QString("Tesvaran"));
    QVERIFY(!dialog->IsClosed());
    QCOMPARE(dialog->ShownPage(), 10);
    QCOMPARE(dialog->focusWidget(), popup->txtPopupSndFile);
    // Every page before it and the popup switches are written; the sound file
    // and the black list are not.
    const QStringList written = {"CleanSearch", "EnableSound", "AutoFormFill"};
    QCOMPARE(changed(before, snapshot()), written);
    QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    // Cancel does not undo the pages already saved by the refused OK.
    QCOMPARE(changed(before, snapshot()), written);
    QCOMPARE(OptPopup.PopupSoundFile, QString("/tmp/popup.wav"));
    QCOMPARE(OptPopup.BlacklistCount, int16_t(2));
}

void TestOptions::trayPassword_data()
{
    QTest::addColumn<bool>("trayOn");
    QTest::addColumn<QString>("password"); // "<untouched>": not edited
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("stored");   // "<old>", "" or the password that verifies
    QTest::newRow("untouched") << true << "<untouched>" << "<untouched>" << "<old>";
    // Clearing both boxes is how the stored password is removed.
    QTest::newRow("both cleared") << true << "" << "" << "";
    QTest::newRow("both x") << true << "x" << "x" << "x";
    // With tray mode off a mismatch is not refused; the edit is dropped and the old hash stays.
    QTest::newRow("tray off, mismatched edit") << false << "abc" << "abd" << "<old>";
    // A matching pair is stored even with tray mode off.
    QTest::newRow("tray off, matching edit") << false << "y" << "y" << "y";
}

void TestOptions::trayPassword()
{
    QFETCH(bool, trayOn);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, stored);
    frmOptions1* dialog = open(1);
    GeneralPage* general = dialog->frameGeneral;
    // The boxes stand for the stored password without showing it.
    QVERIFY(!general->txtPassword->text().isEmpty());
    // Both boxes are loaded with the same filler, so leaving them alone passes the match check.
    QCOMPARE(general->txtPassword->text(), general->txtConfirm->text());
    QCOMPARE(general->txtPassword->echoMode(), QLineEdit::Password);
    if (password != "<untouched>")
        TestSupport::TypeOver(general->txtPassword, password);
    if (confirm != "<untouched>")
        TestSupport::TypeOver(general->txtConfirm, confirm);
    // Typing comes before this click, because turning tray mode off disables the password boxes.
    if (!trayOn) {
        click(general->chkMinimize2Tray);
        QVERIFY(!general->txtPassword->isEnabled());
    }
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QVERIFY(m_responder->messages().isEmpty());
    QVERIFY(dialog->IsClosed());
    QCOMPARE(OptGeneral.MinimizeToTray, trayOn);
    // The old hash is compared as text, which shows it was not made again. A new password is
    // checked with verify(), since the record holds a hash and not the password.
    if (stored == "<old>")
        QCOMPARE(OptGeneral.TrayPassword, storedTrayPassword());
    else if (stored.isEmpty())
        QVERIFY(OptGeneral.TrayPassword.isEmpty());
    else
        QVERIFY(PasswordHash::verify(stored, OptGeneral.TrayPassword));
}

void TestOptions::trayPasswordKeptWhenTrayTurnedBackOn()
{
    // Tray mode was turned off earlier; the password stayed stored.
    OptGeneral.MinimizeToTray = false;
    frmOptions1* dialog = open(1);
    GeneralPage* general = dialog->frameGeneral;
    QVERIFY(!general->txtPassword->isEnabled());
    // Enabling the boxes must leave them marked as unedited. Otherwise OK would hash the filler
    // text and lose the old password.
    click(general->chkMinimize2Tray);
    QVERIFY(general->txtPassword->isEnabled());
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QVERIFY(m_responder->messages().isEmpty());
    QVERIFY(dialog->IsClosed());
    QVERIFY(OptGeneral.MinimizeToTray);
    QCOMPARE(OptGeneral.TrayPassword, storedTrayPassword());
}

void TestOptions::generalEnabling_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("action");
    // The option that ends up checked. Codes outside 1 to 3, here 0 and 7, fall back to option 1.
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("loadNow");
    for (bool save : {false, true}) {
        const char* s = save ? "saving" : "not saving";
        QTest::addRow("%s, load 1", s) << save << 1 << 1 << false;
        QTest::addRow("%s, load 2", s) << save << 2 << 2 << false;
        // Load now goes with action 3 alone, whether or not saving is on.
        QTest::addRow("%s, load 3", s) << save << 3 << 3 << true;
        QTest::addRow("%s, load 0", s) << save << 0 << 1 << false;
        QTest::addRow("%s, load 7", s) << save << 7 << 1 << false;
    }
}

void TestOptions::generalEnabling()
{
    QFETCH(bool, save);
    QFETCH(int, action);
    QFETCH(int, selected);
    QFETCH(bool, loadNow);
    OptGeneral.SaveDocumentOnExit = save;
    OptGeneral.LoadAction = action;
    OptGeneral.MinimizeToTray = save; // the password boxes follow tray mode
    frmOptions1* dialog = open(1);
    GeneralPage* general = dialog->frameGeneral;
    // The buttons are enabled by the saving switch, but the stored choice is shown even while they
    // are disabled.
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(general->optAsk2Load[i]->isEnabled(), save);
        QCOMPARE(general->optAsk2Load[i]->isChecked(), i == selected);
    }
    QCOMPARE(general->btnLoadNow->isEnabled(), loadNow);
    QCOMPARE(general->txtPassword->isEnabled(), save);
    QCOMPARE(general->txtConfirm->isEnabled(), save);
    // A value outside 1 to 3 is stored as 1.
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    // OK without an edit therefore turns a stored 7 into 1 and leaves a stored 2 alone.
    QCOMPARE(OptGeneral.LoadAction, selected);
}

void TestOptions::popupEnabling_data()
{
    QTest::addColumn<bool>("killer");
    QTest::addColumn<bool>("sound");
    // The two switches follow the killer and the file box with its button follows the sound, so
    // the four rows cover each combination.
    QTest::addColumn<bool>("switches");
    QTest::addColumn<bool>("file");
    QTest::newRow("on, sound") << true << true << true << true;
    QTest::newRow("on, silent") << true << false << true << false;
    QTest::newRow("off, sound") << false << true << false << true;
    QTest::newRow("off, silent") << false << false << false << false;
}

void TestOptions::popupEnabling()
{
    QFETCH(bool, killer);
    QFETCH(bool, sound);
    QFETCH(bool, switches);
    QFETCH(bool, file);
    OptPopup.PopupKillerEnable = killer;
    OptPopup.PopupPlaySound = sound;
    frmOptions1* dialog = open(10);
    PopupPage* popup = dialog->framePopup;
    QCOMPARE(popup->chkDisablePopup->isEnabled(), switches);
    QCOMPARE(popup->chkPlaySound->isEnabled(), switches);
    QCOMPARE(popup->txtPopupSndFile->isEnabled(), file);
    QCOMPARE(popup->btnBrowsePopup->isEnabled(), file);
    // No text is typed and no row is selected yet, so neither black list button has anything to
    // act on.
    QVERIFY(!popup->btnAdd->isEnabled());
    QVERIFY(!popup->btnRemove->isEnabled());
}

void TestOptions::sidebarFontSize_data()
{
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<double>("pickedSize"); // 0: none picked
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("result");
    // A stored 0 shows as 12, and OK then stores that 12.
    QTest::newRow("0 shows 12") << 0 << 0.0 << 12 << 12;
    QTest::newRow("9 stays") << 9 << 0.0 << 9 << 9;
    // Halves go to the even number: 10.5 gives 10 and 11.5 gives 12. Plain rounding up would give
    // 11 for the first.
    QTest::newRow("10.5 gives 10") << 11 << 10.5 << 11 << 10;
    QTest::newRow("11.5 gives 12") << 11 << 11.5 << 11 << 12;
}

void TestOptions::sidebarFontSize()
{
    QFETCH(int, storedSize);
    QFETCH(double, pickedSize);
    QFETCH(int, shown);
    QFETCH(int, result);
    OptSidebar.QNFontSize = int16_t(storedSize);
    frmOptions1* dialog = open(4);
    SidebarPage* sidebar = dialog->frameSideBar;
    // Checked before any font is picked, so this is the size from the loaded record.
    QCOMPARE(sidebar->txtPreview->font().pointSize(), shown);
    QCOMPARE(sidebar->txtPreview->text(), QString("Quick Notes Preview"));
    // The stored colour has red in its low byte, so 0x00336699 must show as red 0x99, green 0x66,
    // blue 0x33.
    QCOMPARE(sidebar->picColor->palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
    QCOMPARE(sidebar->txtPreview->palette().color(QPalette::Text), QColor(0x99, 0x66, 0x33));
    if (pickedSize > 0) {
        // What the font picker leaves in the preview.
        QFont font = sidebar->txtPreview->font();
        font.setPointSizeF(pickedSize);
        sidebar->txtPreview->setFont(font);
    }
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QCOMPARE(int(OptSidebar.QNFontSize), result);
    // The colour must convert back to the same number when nobody picked a new one.
    QCOMPARE(OptSidebar.QNColor, 0x00336699);
}

void TestOptions::controlCodeOutsideRange()
{
    OptControl.ControlLeft = 3;
    // 9 and -1 match no entry. The lists show no selection for them, not the nearest or first
    // entry.
    OptControl.ControlDouble = 9;
    OptControl.ControlRight = -1;
    frmOptions1* dialog = open(7);
    ControlPage* control = dialog->frameControl;
    QCOMPARE(control->lstTabLeft->currentText(), QString("Show Tab Menu"));
    QCOMPARE(control->lstTabDbl->currentIndex(), -1);
    QCOMPARE(control->lstTabRight->currentIndex(), -1);
    // The seeded True for navigation and False for sites select these two texts.
    QCOMPARE(control->lstNavigate->currentText(), QString("open in new tab"));
    QCOMPARE(control->lstSites->currentText(), QString("open in active tab"));
    // Picking an entry stores it; the other unknown code stays as stored.
    control->lstTabRight->setFocus();
    // With nothing selected, Down moves from -1 to the first entry, which stores code 0.
    QTest::keyClick(control->lstTabRight, Qt::Key_Down);
    QCOMPARE(control->lstTabRight->currentIndex(), 0);
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    // A list left without a selection does not write, so the unknown 9 survives OK.
    QCOMPARE(OptControl.ControlDouble, 9);
    QCOMPARE(OptControl.ControlRight, 0);
    QCOMPARE(OptControl.ControlLeft, 3);
}

void TestOptions::skinWithoutMatch()
{
    OptSkins.SkinCount = 4;
    // Slot 4 now repeats slot 2, and the selection lands on row 3, which is slot 4 counted from 0.
    OptSkins.SkinNames[4] = "blue"; // the last of equal names is selected
    frmOptions1* dialog = open(6);
    QCOMPARE(dialog->frameSkins->lstSkin->count(), 4);
    QCOMPARE(dialog->frameSkins->lstSkin->currentIndex(), 3);
    // Each page loads when its dialog is opened, so the changed records need a new one.
    dialog->Unload();
    FlushDeletes();

    OptSkins.ActiveSkin = "Blue"; // names compare case-sensitively
    fMain->g_sNextSkin = "Blue";
    dialog = open(6);
    QCOMPARE(dialog->frameSkins->lstSkin->currentIndex(), -1);
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    // With no row selected OK stores an empty next skin, while ActiveSkin is left alone.
    QCOMPARE(fMain->g_sNextSkin, QString());
    QCOMPARE(OptSkins.ActiveSkin, QString("Blue"));
}

void TestOptions::customLinksAddAtLimit()
{
    OptCustomLinks.CustomLinksCount = 10;
    int shown = 0;
    // Counts how often the link dialog would appear. The limit has to be checked before it opens,
    // so the count stays 0.
    frmLink::ShowModalHook() = [&](frmLink&) { ++shown; };
    frmOptions1* dialog = open(5);
    CustomLinksPage* links = dialog->frameCustomLinks;
    QCOMPARE(links->lstCustomLinks->topLevelItemCount(), 10);
    QTest::mouseClick(links->btnAddLink, Qt::LeftButton);
    QCOMPARE(shown, 0);
    QCOMPARE(m_responder->messages().size(), 1);
    QCOMPARE(m_responder->messages().first().prompt, QString("Custom Links cannot be more than 10"));
    QCOMPARE(m_responder->messages().first().style, int(MsgBoxStyle::OKOnly));
    QCOMPARE(m_responder->messages().first().title, QString("Tesvaran"));
    QCOMPARE(links->lstCustomLinks->topLevelItemCount(), 10);
}

void TestOptions::customLinksAddAndEdit()
{
    // One below the limit, so the added link takes the tenth and last slot.
    OptCustomLinks.CustomLinksCount = 9;
    QStringList titles;
    bool press = true;
    // Runs in place of the link dialog's modal loop, so it shows the form, fills it in and ends
    // it. It captures by reference, so changing press later changes how the next call ends. A
    // failed check in here leaves the lambda but not the test.
    frmLink::ShowModalHook() = [&](frmLink& link) {
        titles << link.Caption();
        QVERIFY(!NoModalDialog);
        link.show();
        // Only the first call adds a link. The later ones edit, so their boxes start with the
        // link's own texts.
        if (titles.size() == 1) {
            QCOMPARE(link.txtName->text(), QString());
            QCOMPARE(link.txtURL->text(), QString("http://"));
        }
        TestSupport::TypeOver(link.txtName, "Mine");
        typeAtEnd(link.txtURL, "mine.test/");
        if (press)
            QTest::mouseClick(link.btnOK, Qt::LeftButton);
        else
            QTest::keyClick(&link, Qt::Key_Escape);
        QVERIFY(!link.isVisible());
    };
    frmOptions1* dialog = open(5);
    CustomLinksPage* links = dialog->frameCustomLinks;
    QTest::mouseClick(links->btnAddLink, Qt::LeftButton);
    QCOMPARE(titles, QStringList{"Add new custom link"});
    QCOMPARE(links->lstCustomLinks->topLevelItemCount(), 10);
    // Row 9 is the tenth link. Column 1 holds the name and column 2 the address.
    QCOMPARE(links->lstCustomLinks->topLevelItem(9)->text(1), QString("Mine"));
    QCOMPARE(links->lstCustomLinks->topLevelItem(9)->text(2), QString("http://mine.test/"));
    // The dialog stays over the options dialog: NoModalDialog is still False.
    QVERIFY(!NoModalDialog);

    // Edit with Esc changes nothing.
    QTreeWidget* list = links->lstCustomLinks;
    // Row 1 is the second link, "Link 2".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    QVERIFY(links->btnEditLink->isEnabled());
    press = false;
    QTest::mouseClick(links->btnEditLink, Qt::LeftButton);
    QCOMPARE(titles.last(), QString("Edit custom link"));
    QCOMPARE(list->topLevelItem(1)->text(1), QString("Link 2"));
    QCOMPARE(list->topLevelItem(1)->text(2), QString("http://link2.test/"));
    // Edit with OK writes both texts back.
    press = true;
    QTest::mouseClick(links->btnEditLink, Qt::LeftButton);
    QCOMPARE(list->topLevelItem(1)->text(1), QString("Mine"));
    // The appended text follows the address already there, which shows that the form was loaded
    // with the link's own address.
    QCOMPARE(list->topLevelItem(1)->text(2), QString("http://link2.test/mine.test/"));

    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QCOMPARE(OptCustomLinks.CustomLinksCount, int16_t(10));
    // Rows count from 0 and slots from 1, so edited row 1 is saved to slot 2 and added row 9 to
    // slot 10.
    QCOMPARE(OptCustomLinks.CustomLinksName[2], QString("Mine"));
    QCOMPARE(OptCustomLinks.CustomLinksName[10], QString("Mine"));
    QCOMPARE(OptCustomLinks.CustomLinksURL[10], QString("http://mine.test/"));
    QVERIFY(NoModalDialog);
}

void TestOptions::customLinksMoveAndDelete()
{
    frmOptions1* dialog = open(5);
    CustomLinksPage* links = dialog->frameCustomLinks;
    QTreeWidget* list = links->lstCustomLinks;
    QCOMPARE(list->topLevelItemCount(), 3);
    // No row is selected at first, so nothing can be edited, deleted or moved.
    for (QPushButton* b : {links->btnEditLink, links->btnDeleteLink, links->btnUp, links->btnDown})
        QVERIFY(!b->isEnabled());
    // The row must exist. The click goes to the viewport, whose coordinates visualItemRect uses.
    const auto clickRow = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
    };
    const auto names = [list] {
        QStringList n;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            n << list->topLevelItem(i)->text(1);
        return n;
    };
    // The middle of three rows can move both ways. At either end one of the two buttons is
    // disabled.
    clickRow(1);
    QVERIFY(links->btnUp->isEnabled());
    QVERIFY(links->btnDown->isEnabled());
    QTest::mouseClick(links->btnUp, Qt::LeftButton);
    QCOMPARE(names(), (QStringList{"Link 2", "Link 1", "Link 3"}));
    // The address has to move together with the name.
    QCOMPARE(list->topLevelItem(0)->text(2), QString("http://link2.test/"));
    // The selection follows the moved link, so the next press moves the same one. Two presses of
    // Down below take "Link 2" from row 0 to row 2.
    QCOMPARE(list->selectedItems(), QList<QTreeWidgetItem*>{list->topLevelItem(0)});
    QVERIFY(!links->btnUp->isEnabled());
    QVERIFY(links->btnDown->isEnabled());
    QTest::mouseClick(links->btnDown, Qt::LeftButton);
    QTest::mouseClick(links->btnDown, Qt::LeftButton);
    QCOMPARE(names(), (QStringList{"Link 1", "Link 3", "Link 2"}));
    QVERIFY(!links->btnDown->isEnabled());
    QVERIFY(links->btnUp->isEnabled());

    // Delete, answered No: nothing changes.
    m_responder->queueAnswer(MsgBoxResult::No);
    // The answer is queued before the click, because the question is asked and answered within it.
    QTest::mouseClick(links->btnDeleteLink, Qt::LeftButton);
    QCOMPARE(m_responder->messages().last().prompt, QString("Are you sure you want to delete this custom link?"));
    QCOMPARE(m_responder->messages().last().style, int(MsgBoxStyle::YesNo | MsgBoxStyle::Question));
    QCOMPARE(m_responder->messages().last().title, QString("Delete custom link"));
    QCOMPARE(list->topLevelItemCount(), 3);
    // Yes: the row goes and the four buttons wait for the next click.
    clickRow(0);
    m_responder->queueAnswer(MsgBoxResult::Yes);
    QTest::mouseClick(links->btnDeleteLink, Qt::LeftButton);
    QCOMPARE(names(), (QStringList{"Link 3", "Link 2"}));
    // Deleting leaves no row selected, which is why each further deletion below starts with a
    // click on a row.
    QVERIFY(list->selectedItems().isEmpty());
    for (QPushButton* b : {links->btnEditLink, links->btnDeleteLink, links->btnUp, links->btnDown})
        QVERIFY(!b->isEnabled());
    clickRow(0);
    m_responder->queueAnswer(MsgBoxResult::Yes);
    QTest::mouseClick(links->btnDeleteLink, Qt::LeftButton);
    clickRow(0);
    m_responder->queueAnswer(MsgBoxResult::Yes);
    QTest::mouseClick(links->btnDeleteLink, Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 0);
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    // An empty list is a valid result and is saved as a count of 0.
    QCOMPARE(OptCustomLinks.CustomLinksCount, int16_t(0));
}

void TestOptions::blackListBlockAndUnblock()
{
    frmOptions1* dialog = open(10);
    PopupPage* popup = dialog->framePopup;
    QListWidget* list = popup->lstBlackList;
    QCOMPARE(list->count(), 2);
    QVERIFY(!popup->btnAdd->isEnabled());
    // The blanks around the word are deliberate: the entry must be stored as typed, without
    // trimming.
    TestSupport::TypeOver(popup->txtBlackList, " spam ");
    QVERIFY(popup->btnAdd->isEnabled());
    QTest::mouseClick(popup->btnAdd, Qt::LeftButton);
    // The text stays in the box, selected and focused, so a second press adds the same entry
    // again. Duplicates are accepted: two rows plus two makes four.
    QCOMPARE(popup->txtBlackList->selectedText(), QString(" spam "));
    QCOMPARE(dialog->focusWidget(), popup->txtBlackList);
    QTest::mouseClick(popup->btnAdd, Qt::LeftButton);
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(2)->text(), QString(" spam "));
    QCOMPARE(list->item(3)->text(), QString(" spam "));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QVERIFY(popup->btnRemove->isEnabled());
    QTest::mouseClick(popup->btnRemove, Qt::LeftButton);
    // Unblocking puts the removed entry back into the box, so it can be corrected and blocked
    // again.
    QCOMPARE(popup->txtBlackList->text(), QString("ads."));
    QCOMPARE(popup->txtBlackList->selectedText(), QString("ads."));
    QCOMPARE(dialog->focusWidget(), popup->txtBlackList);
    QVERIFY(!popup->btnRemove->isEnabled());
    QCOMPARE(list->count(), 3);

    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QCOMPARE(OptPopup.BlacklistCount, int16_t(3));
    // Saved from slot 1 on, with slot 0 kept blank, so a count of 3 goes with four strings.
    QCOMPARE(OptPopup.Blacklist, (QStringList{QString(), "tracker", " spam ", " spam "}));
}

void TestOptions::soundFileBrowse()
{
    frmOptions1* dialog = open(10);
    PopupPage* popup = dialog->framePopup;
    // No file stands for a cancelled picker, and the path in the box must stay as it was.
    m_responder->queueFile(std::nullopt);
    QTest::mouseClick(popup->btnBrowsePopup, Qt::LeftButton);
    QCOMPARE(popup->txtPopupSndFile->text(), QString("/tmp/popup.wav"));
    m_responder->queueFile(QString("/sounds/ding.wav"));
    QTest::mouseClick(popup->btnBrowsePopup, Qt::LeftButton);
    QCOMPARE(popup->txtPopupSndFile->text(), QString("/sounds/ding.wav"));
    QCOMPARE(m_responder->fileRequests().size(), 2);
    QCOMPARE(m_responder->fileRequests().first().title, QString("Select Sound File..."));
    QCOMPARE(m_responder->fileRequests().first().filter, QString("Sound Files (*.wav)"));
    // The picker is for opening an existing file, not for saving one.
    QVERIFY(!m_responder->fileRequests().first().save);
    // A path of one blank is accepted.
    TestSupport::TypeOver(popup->txtPopupSndFile, " ");
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QVERIFY(m_responder->messages().isEmpty());
    QCOMPARE(OptPopup.PopupSoundFile, QString(" "));
}

void TestOptions::useCurrentFillsLastSiteBox()
{
    frmOptions1* dialog = open(3);
    SitesPage* sites = dialog->frameSites;
    QVERIFY(sites->btnUseCurrent->isEnabled());
    // No site box has been clicked yet, so the address goes to the first home page box.
    QTest::mouseClick(sites->btnUseCurrent, Qt::LeftButton);
    QCOMPARE(sites->txtHome1->text(), QString("http://current.test/page"));
    QTest::mouseClick(sites->txtMail, Qt::LeftButton);
    // Needs the box to have the real application focus, because the button fills the site box that
    // was used last.
    QCOMPARE(QApplication::focusWidget(), sites->txtMail);
    QTest::mouseClick(sites->btnUseCurrent, Qt::LeftButton);
    QCOMPARE(sites->txtMail->text(), QString("http://current.test/page"));
    // Clicking the button moves the focus off the box, so the page keeps its own record of it. The
    // mail box is number 4.
    QCOMPARE(sites->LastSiteBox, 4);
    dialog->Unload();
    FlushDeletes();

    // No document when the dialog loads: the button stays disabled.
    OptionsStartPage = 3;
    // Built directly and not through open(), which supplies a current address. HasDocument has to
    // be replaced before Show, since the button's state is decided while the dialog loads.
    m_dialog = new frmOptions1;
    m_dialog->HasDocument = [] { return false; };
    m_dialog->Show();
    QVERIFY(!m_dialog->frameSites->btnUseCurrent->isEnabled());
}

void TestOptions::cleanSelectedAddressOnly()
{
    QList<int> cleanerCalls;
    // Records the flags of each call, so the test can tell a cleaning that went through the hook
    // from one that did not.
    fMain->HistoryCleanerHook = [&](int flags) {
        cleanerCalls << flags;
        return true;
    };
    frmOptions1* dialog = open(2);
    HistoryPage* history = dialog->frameHistory;
    QVERIFY(!history->btnCleanSel->isEnabled());
    // Ticking something to clean is what enables the button.
    click(history->chkManAddress);
    QVERIFY(history->btnCleanSel->isEnabled());
    QTest::mouseClick(history->btnCleanSel, Qt::LeftButton);
    // The address list is cleaned without the hook, and success is still reported.
    QVERIFY(cleanerCalls.isEmpty());
    QCOMPARE(m_responder->messages().size(), 1);
    QCOMPARE(m_responder->messages().first().prompt, QString("Successfully cleaned history"));
    QVERIFY(history->btnCleanAll->isEnabled());
    QVERIFY(history->btnCleanSel->isEnabled());

    QTest::mouseClick(history->btnCleanAll, Qt::LeftButton);
    // Clean all goes through the hook in a single call.
    QCOMPARE(cleanerCalls, QList<int>{7});
    // From here on the cleaner reports failure. Cookies do go through the hook, so the failure
    // message appears.
    fMain->HistoryCleanerHook = [](int) { return false; };
    click(history->chkManCookies);
    QTest::mouseClick(history->btnCleanSel, Qt::LeftButton);
    QCOMPARE(m_responder->messages().last().prompt, QString("Failed to clean history"));
    // Both buttons must be usable again after a failure, just as after a success.
    QVERIFY(history->btnCleanAll->isEnabled());
    QVERIFY(history->btnCleanSel->isEnabled());
}

void TestOptions::viewOptionsOpensModalOverFrame()
{
    // Set directly, because the menu command takes no page and reads this global.
    OptionsStartPage = 5;
    bool seen = false;
    // Answers the modal dialog from inside its own loop, as a person would.
    TestSupport::ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmOptions1*>(modal);
        // Leaves the lambda if another kind of window came up. seen then stays false, and the
        // check after the menu call fails too.
        QVERIFY(dialog);
        seen = true;
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(fMain.data()));
        QCOMPARE(dialog->ShownPage(), 5);
        QVERIFY(!NoModalDialog);
        // Ends the modal loop, which lets the menu call below return.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Never left waiting on a dialog that did not come.
    TestSupport::ModalTimeout timeout(10000);
    // Does not return until the dialog is closed, so both the answer and the timeout must be in
    // place before it.
    fMain->mnuViewOptions();
    QVERIFY(seen);
    QCOMPARE(OptionsStartPage, 1);
    QVERIFY(NoModalDialog);
}

void TestOptions::enterInABoxIsOk()
{
    frmOptions1* dialog = open(3);
    typeAtEnd(dialog->frameSites->txtNews, "x");
    // Return in a text box acts as the default button, which is OK.
    QTest::keyClick(dialog->frameSites->txtNews, Qt::Key_Return);
    QVERIFY(dialog->IsClosed());
    QCOMPARE(OptSites.SitesNews, QString("http://news.test/x"));

    dialog = open(10);
    TestSupport::TypeOver(dialog->framePopup->txtBlackList, "blocked");
    QTest::keyClick(dialog->framePopup->txtBlackList, Qt::Key_Return);
    QVERIFY(dialog->IsClosed());
    // Here too Return means OK and not Block, so the typed text is dropped and the two seeded
    // entries remain.
    QCOMPARE(OptPopup.BlacklistCount, int16_t(2));
}

void TestOptions::useCurrentReadsActiveDocument()
{
    fMain->LoadNewDoc("http://127.0.0.1/start");
    QVERIFY(fMain->ActiveDocument());
    // The cast relies on the factory installed in initTestCase().
    auto* page = static_cast<ScriptedBackend*>(fMain->ActiveDocument()->Browser()->Backend());
    // Differs from the address that was loaded, so the test shows that the dialog reads where the
    // page is now.
    page->setUrl(QUrl("http://shop.test/item?id=7"));
    page->setTitle("The Shop");
    // The dialog asks the frame (no test functions in place).
    OptionsStartPage = 3;
    m_dialog = new frmOptions1;
    m_dialog->Show();
    SitesPage* sites = m_dialog->frameSites;
    QVERIFY(sites->btnUseCurrent->isEnabled());
    QTest::mouseClick(sites->btnUseCurrent, Qt::LeftButton);
    QCOMPARE(sites->txtHome1->text(), QString("http://shop.test/item?id=7"));

    bool enabled = false;
    frmLink::ShowModalHook() = [&](frmLink& link) {
        link.show();
        // Kept in a variable and checked after the click, so the result is tested in the test
        // function itself.
        enabled = link.btnCurrent->isEnabled();
        // Fills both the name and the address from the active document: its title and its URL.
        QTest::mouseClick(link.btnCurrent, Qt::LeftButton);
        QTest::mouseClick(link.btnOK, Qt::LeftButton);
    };
    m_dialog->ShowPage(5);
    QTest::mouseClick(m_dialog->frameCustomLinks->btnAddLink, Qt::LeftButton);
    QVERIFY(enabled);
    // Three links are seeded, so the new one is row 3. The call gives null if nothing was added,
    // hence the check before its texts are read.
    QTreeWidgetItem* added = m_dialog->frameCustomLinks->lstCustomLinks->topLevelItem(3);
    QVERIFY(added);
    QCOMPARE(added->text(1), QString("The Shop"));
    QCOMPARE(added->text(2), QString("http://shop.test/item?id=7"));
}

void TestOptions::popupRefusalWithDisabledBox()
{
    frmOptions1* dialog = open(10);
    PopupPage* popup = dialog->framePopup;
    // Emptied first, while the box is still enabled; the next click disables it.
    TestSupport::TypeOver(popup->txtPopupSndFile, "");
    click(popup->chkEnablePopupKiller);
    // Unticking the killer by hand disables this box even with the sound on, unlike loading with
    // the killer off, where the box stays enabled.
    QVERIFY(!popup->txtPopupSndFile->isEnabled());
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QCOMPARE(m_responder->messages().size(), 1);
    QCOMPARE(m_responder->messages().first().prompt, QString("Invalid Sound file!!!"));
    QVERIFY(!dialog->IsClosed());
    // The switch that enables the box has the focus.
    QCOMPARE(dialog->focusWidget(), popup->chkEnablePopupKiller);
    // The switches are written before the file is checked, so turning the killer off has taken
    // effect although OK was refused.
    QVERIFY(!OptPopup.PopupKillerEnable);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
TESVARAN_TEST_MAIN(TestOptions)
#include "tst_options.moc"

/*
 * Carries out the main window's menu commands: a click arrives as an item number, is turned into
 * the item's key, and the key is looked up in a constant table that names the procedure to run.
 * Procedures ask the frame for its active document at the moment they run, so each has to cope
 * with there being none. Site addresses, content switches and custom links live in shared global
 * records that are read or changed in place. The enabled state of menu items and the links on the
 * sites toolbar are not kept up by themselves: ModifyMenu has to run again when the number of open
 * documents changes, and BuildSitesToolbar when the links do.
 */
#include "interface/framecommands.h"

#include "core/frmautrefresh.h"
#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/frmnavigator.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/settingskeys.h"
#include "interface/framemenus.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/vbtimer.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/rebar.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/toolbarex.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

using Command = void (*)(FrameCommands*);

// Wraps a member procedure in a plain function, so it has the same pointer type as a lambda
// without captures and both can stand in one table.
template <void (FrameCommands::*Procedure)()>
void cmd(FrameCommands* self)
{
    (self->*Procedure)();
}

// The key is compared whole and with case. The command gets the FrameCommands object as its
// argument because it cannot capture anything.
struct KeyedCommand {
    const char* key;
    Command run;
};

// Runs the command of the first entry whose key is exactly key.
template <size_t N>
bool runKeyed(FrameCommands* self, const KeyedCommand (&table)[N], const QString& key)
{
    // A linear search in table order, so a key entered twice would run only its first entry.
    for (const KeyedCommand& entry : table)
        if (key == QLatin1String(entry.key)) {
            // The command may destroy self along with the frame, so nothing after this call may
            // touch self.
            entry.run(self);
            return true;
        }
    // An unknown key is no error: m_cMenu_Click goes on to test such keys by prefix, and the other
    // menus ignore them.
    return false;
}

// Each through the frame's procedure of the same name: other parts of the frame
// own them (the bars, the side bar, the options and the about box).
template <void (frmMain::*Procedure)()>
void onFrame(FrameCommands*)
{
    // The tables are built without a frame, so the global pointer is looked up at the time of the
    // click and a missing frame makes the command do nothing.
    if (fMain)
        (fMain.data()->*Procedure)();
}

// Keys made at run time, those of the windows and the skins, cannot be listed here; m_cMenu_Click
// recognises them by their first letters. A new fixed item needs an entry here to do anything, and
// its key must not start with "mnuWin" or "skin", or a second action would follow the first.
const KeyedCommand kMainMenu[] = {
    {"mnuFileNew", cmd<&FrameCommands::NewHome1>},
    {"mnuFileOpen", cmd<&FrameCommands::mnuFileOpen>},
    {"mnuFileClose", cmd<&FrameCommands::mnuFileClose>},
    {"mnuFileSaveAs", cmd<&FrameCommands::mnuFileSaveAs>},
    {"mnuFileProperties", cmd<&FrameCommands::mnuFileProperties>},
    {"mnuFilePageSetup", cmd<&FrameCommands::mnuFilePageSetup>},
    {"mnuFilePrintPreview", cmd<&FrameCommands::mnuFilePrintPreview>},
    {"mnuFilePrint", cmd<&FrameCommands::mnuFilePrint>},
    {"mnuFileExit", cmd<&FrameCommands::mnuFileExit>},
    {"mnuEditCut", cmd<&FrameCommands::mnuEditCut>},
    {"mnuEditCopy", cmd<&FrameCommands::mnuEditCopy>},
    {"mnuEditPaste", cmd<&FrameCommands::mnuEditPaste>},
    {"mnuEditIncFont", cmd<&FrameCommands::mnuEditIncFont>},
    {"mnuEditDecFont", cmd<&FrameCommands::mnuEditDecFont>},
    {"mnuEditResetFont", cmd<&FrameCommands::mnuEditResetFont>},
    {"mnuEditSelectAll", cmd<&FrameCommands::mnuEditSelectAll>},
    {"mnuEditFind", cmd<&FrameCommands::mnuEditFind>},
    {"mnuViewNavigator", cmd<&FrameCommands::mnuViewNavigator>},
    {"mnuAlignTop", [](FrameCommands*) { if (fMain) fMain->AlignBars(true); }},
    {"mnuAlignBottom", [](FrameCommands*) { if (fMain) fMain->AlignBars(false); }},
    {"mnuViewSource", cmd<&FrameCommands::mnuViewSource>},
    {"mnuViewInternetOptions", cmd<&FrameCommands::mnuViewInternetOptions>},
    {"mnuNavigateBack", cmd<&FrameCommands::Back>},
    {"mnuNavigateForward", cmd<&FrameCommands::Forward>},
    {"mnuNavigateStop", cmd<&FrameCommands::StopActive>},
    {"mnuNavigateRefresh", cmd<&FrameCommands::RefreshActive>},
    {"mnuTabAutoRefresh1", [](FrameCommands* c) { c->AutoRefresh(60); }},
    {"mnuTabAutoRefresh2", [](FrameCommands* c) { c->AutoRefresh(120); }},
    {"mnuTabAutoRefresh5", [](FrameCommands* c) { c->AutoRefresh(300); }},
    {"mnuTabAutoRefreshCustom", cmd<&FrameCommands::AutoRefreshCustom>},
    {"mnuTabAutoRefreshStop", [](FrameCommands* c) { c->AutoRefresh(0); }},
    {"mnuNavigateHome1", cmd<&FrameCommands::Home1>},
    {"mnuNavigateHome2", cmd<&FrameCommands::mnuNavigateHome2>},
    {"mnuNavigateMail", cmd<&FrameCommands::NavigateMail>},
    {"mnuNavigateSearch", cmd<&FrameCommands::NavigateSearch>},
    {"mnuNavigateNews", cmd<&FrameCommands::NavigateNews>},
    {"mnuContentAutoFill", cmd<&FrameCommands::mnuContentAutoFill>},
    {"mnuContentFillForm", cmd<&FrameCommands::mnuContentFillForm>},
    {"mnuContentFormData", cmd<&FrameCommands::mnuContentFormData>},
    {"mnuContentImage", cmd<&FrameCommands::mnuContentImage>},
    {"mnuContentSound", cmd<&FrameCommands::mnuContentSound>},
    {"mnuContentVideo", cmd<&FrameCommands::mnuContentVideo>},
    {"mnuContentScripts", cmd<&FrameCommands::mnuContentScripts>},
    {"mnuContentJava", cmd<&FrameCommands::mnuContentJava>},
    {"mnuContentDLACTX", cmd<&FrameCommands::mnuContentDLACTX>},
    {"mnuContentRUNACTX", cmd<&FrameCommands::mnuContentRUNACTX>},
    {"mnuContentFlash", cmd<&FrameCommands::mnuContentFlash>},
    {"mnuContentSuppressErrors", cmd<&FrameCommands::mnuContentSuppressErrors>},
    {"mnuContentSuppressScriptErrors", cmd<&FrameCommands::mnuContentSuppressScriptErrors>},
    {"mnuHelpOnTheWeb", cmd<&FrameCommands::mnuHelpOnTheWeb>},
    {"mnuHelpContents", cmd<&FrameCommands::mnuHelpContents>},
    {"mnuHelpQuickTour", cmd<&FrameCommands::mnuHelpQuickTour>},
    {"mnuHelpReportBug", cmd<&FrameCommands::mnuHelpReportBug>},
    {"mnuViewBrowseToolbar", &onFrame<&frmMain::mnuViewBrowseToolbar>},
    {"mnuViewSitesToolbar", &onFrame<&frmMain::mnuViewSitesToolbar>},
    {"mnuViewAddressBar", &onFrame<&frmMain::mnuViewAddressBar>},
    {"mnuViewTabsBar", &onFrame<&frmMain::mnuViewTabsBar>},
    {"mnuViewStatusBar", &onFrame<&frmMain::mnuViewStatusBar>},
    {"mnuViewFav", &onFrame<&frmMain::mnuViewFav>},
    {"mnuViewAddToFav", &onFrame<&frmMain::mnuViewAddToFav>},
    {"mnuViewOrgFav", &onFrame<&frmMain::mnuViewOrgFav>},
    {"mnuViewHistory", &onFrame<&frmMain::mnuViewHistory>},
    {"mnuViewTabsShrinkAll", &onFrame<&frmMain::mnuViewTabsShrinkAll>},
    {"mnuViewTabsShrinkActive", &onFrame<&frmMain::mnuViewTabsShrinkActive>},
    {"mnuViewTabsShrinkAllbutActive", &onFrame<&frmMain::mnuViewTabsShrinkAllbutActive>},
    {"mnuViewTabsResetAll", &onFrame<&frmMain::mnuViewTabsResetAll>},
    {"mnuViewQSearch", &onFrame<&frmMain::mnuViewQSearch>},
    {"mnuViewOptions", &onFrame<&frmMain::mnuViewOptions>},
    {"mnuHelpAbout", &onFrame<&frmMain::mnuHelpAbout>},
};

// These entries open a new document whether or not one is active, unlike the mnuNavigate commands
// of the main menu.
const KeyedCommand kNewMenu[] = {
    {"mnuNewHome1", cmd<&FrameCommands::NewHome1>},
    {"mnuNewHome2", cmd<&FrameCommands::NewHome2>},
    {"mnuNewBlank", cmd<&FrameCommands::mnuNewBlank>},
    {"mnuNewCurrent", cmd<&FrameCommands::mnuNewCurrent>},
    {"mnuNewClipboard", cmd<&FrameCommands::mnuNewClipboard>},
    {"mnuNewEmail", cmd<&FrameCommands::NewEmail>},
    {"mnuNewSearch", cmd<&FrameCommands::NewSearch>},
    {"mnuNewNews", cmd<&FrameCommands::NewNews>},
};

// The entries act on the active document; the clicked item number only tells which command was
// chosen, not which tab.
const KeyedCommand kTabMenu[] = {
    {"mnuTabRefresh", [](FrameCommands*) { if (fMain) if (frmDocument* d = fMain->ActiveDocument()) d->RefreshDoc(); }},
    {"mnuTabClose", cmd<&FrameCommands::mnuFileClose>},
    {"mnuTabToggleShrink", &onFrame<&frmMain::mnuTabToggleShrink>},
    {"mnuTabDuplicate", cmd<&FrameCommands::mnuNewCurrent>},
    {"mnuTabAutoRefresh1", [](FrameCommands* c) { c->AutoRefresh(60); }},
    {"mnuTabAutoRefresh2", [](FrameCommands* c) { c->AutoRefresh(120); }},
    {"mnuTabAutoRefresh5", [](FrameCommands* c) { c->AutoRefresh(300); }},
    {"mnuTabAutoRefreshCustom", cmd<&FrameCommands::AutoRefreshCustom>},
    {"mnuTabAutoRefreshStop", [](FrameCommands* c) { c->AutoRefresh(0); }},
    {"mnuTabAdd2Fav", &onFrame<&frmMain::mnuViewAddToFav>},
};

// The items of one radio group. Every key that AutoRefreshMark can return has to be listed, or its
// mark would stay on after another item is chosen.
const char* const kAutoRefreshKeys[] = {"mnuTabAutoRefresh1", "mnuTabAutoRefresh2", "mnuTabAutoRefresh5",
                                        "mnuTabAutoRefreshCustom", "mnuTabAutoRefreshStop"};

// The commands that act on the active document, and the side bar's Add button,
// are enabled only while a document is open.
const char* const kDocumentItems[] = {
    "mnuFileClose", "mnuFileSaveAs", "mnuFileProperties", "mnuFilePageSetup", "mnuFilePrintPreview",
    "mnuFilePrint", "mnuEditIncFont", "mnuEditDecFont", "mnuEditResetFont", "mnuEditSelectAll", "mnuEditFind",
    "mnuViewAddToFav", "mnuViewTabs", "mnuViewSource", "mnuNavigateBack",
    "mnuNavigateForward", "mnuNavigateStop", "mnuNavigateRefresh", "mnuContentFillForm"};

// One command both ways: called with a result variant it reads the text size, called with a number
// it sets it.
constexpr int kZoom = WebBrowser::OLECMDID_ZOOM;
// Text size steps must run without a dialog, so they ask the control not to prompt.
constexpr int kNoPrompt = WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER;
// For commands such as printing and saving, where the control decides itself whether to prompt.
constexpr int kDefault = WebBrowser::OLECMDEXECOPT_DODEFAULT;

} // namespace

// The frame is also the QObject parent, so it deletes this object and m_frame stays valid for as
// long as the object lives.
FrameCommands::FrameCommands(frmMain* frame) : QObject(frame), m_frame(frame) {}

// ---- the menus' events --------------------------------------------------------

void FrameCommands::m_cMenu_Click(int ItemNumber)
{
    // Key and data are both read before the command runs, because the command may rebuild the menu
    // or take it away, after which the item number would mean nothing.
    PopupMenu* m = m_frame->m_cMenu;
    const QString key = m->ItemKey(ItemNumber);
    const int32_t data = m->ItemData(ItemNumber);
    // A local guard rather than a member: if the command destroys the frame, this object goes with
    // it and its members can no longer be read.
    QPointer<frmMain> frame(m_frame);
    runKeyed(this, kMainMenu, key);
    if (!frame)
        return;
    // No key in kMainMenu starts with "mnuWin" or "skin", so a click never runs a table command
    // and one of these as well. Window items are told apart by their item data, skins by the key
    // itself.
    if (key.left(6) == QLatin1String("mnuWin"))
        m_frame->DoWindowCommand(data);
    else if (key.left(4) == QLatin1String("skin"))
        m_frame->SelectSkin(key);
}

// Window and skin lists are built, and the auto refresh mark is set, just as their submenu opens,
// so they need no upkeep in between.
void FrameCommands::m_cMenu_InitPopupMenu(int ParentItemNumber)
{
    const QString key = m_frame->m_cMenu->ItemKey(ParentItemNumber);
    if (key == QLatin1String("mnuWindow"))
        m_frame->BuildWindowMenu(key);
    else if (key == QLatin1String("mnuSkin"))
        m_frame->BuildSkinsMenu(key);
    else if (key == QLatin1String("mnuTabAutoRefresh"))
        MarkAutoRefresh(m_frame->m_cMenu, m_frame->ActiveDocument());
}

// Works back from the document's timer to the menu item that stands for it. A missing document and
// a stopped timer both count as Stop.
const char* FrameCommands::AutoRefreshMark(frmDocument* doc)
{
    if (!doc || !doc->tmrAutoRefresh->Enabled())
        return "mnuTabAutoRefreshStop";
    // The cases must stay equal to the seconds the menu tables pass to AutoRefresh. An interval of
    // 120 gives mnuTabAutoRefresh2, even if it was typed as a custom one; 90 matches no case and
    // gives the custom item.
    switch (doc->tmrAutoRefresh->Interval()) {
    case 60: return "mnuTabAutoRefresh1";
    case 120: return "mnuTabAutoRefresh2";
    case 300: return "mnuTabAutoRefresh5";
    default: return "mnuTabAutoRefreshCustom";
    }
}

// Clears the whole group before setting one mark, so exactly one is on whatever was marked before.
// A null document is allowed and marks Stop.
void FrameCommands::MarkAutoRefresh(PopupMenu* menu, frmDocument* doc)
{
    for (const char* key : kAutoRefreshKeys)
        menu->setRadioCheck(menu->IndexForKey(key), false);
    menu->setRadioCheck(menu->IndexForKey(AutoRefreshMark(doc)), true);
}

void FrameCommands::m_cNew_Click(int ItemNumber) { runKeyed(this, kNewMenu, m_frame->m_cNew->ItemKey(ItemNumber)); }

// Reloads every open document. The item number is not used, which lets toggleContent call this
// with 0.
void FrameCommands::m_cRefresh_Click(int)
{
    // Tabs count from 1, and a tab without a document is skipped.
    for (int i = 1; i <= m_frame->vbalDTabControl1->Count(); ++i)
        if (frmDocument* doc = m_frame->DocumentAt(i)) {
            // The download options go in before the reload, as toggleContent relies on this loop
            // to bring a changed switch to the pages already open.
            doc->SetDownloadOptions();
            doc->RefreshDoc();
        }
}

void FrameCommands::m_cStop_Click(int)
{
    for (int i = 1; i <= m_frame->vbalDTabControl1->Count(); ++i)
        if (frmDocument* doc = m_frame->DocumentAt(i))
            doc->StopDoc();
}

void FrameCommands::m_cTabMenu_Click(int ItemNumber)
{
    runKeyed(this, kTabMenu, m_frame->m_cTabMenu->ItemKey(ItemNumber));
}

// The name passed on is also the key of the toolbar's band, and toolbarStyle compares it to choose
// which settings to save.
void FrameCommands::m_cNavToolbar_Click(int ItemNumber)
{
    toolbarStyle(m_frame->m_cNavToolbar, ItemNumber, m_frame->Toolbar1, QStringLiteral("Toolbar1"));
}

void FrameCommands::m_cSitesToolbar_Click(int ItemNumber)
{
    PopupMenu* m = m_frame->m_cSitesToolbar;
    const QString key = m->ItemKey(ItemNumber);
    if (key == QLatin1String("mnuCustomSitesToolbar")) {
        // mnuViewOptions takes no argument, so the page to start on is handed over in this global
        // and has to be set before the call.
        OptionsStartPage = 5;
        m_frame->mnuViewOptions();
    } else if (key == QLatin1String("mnuImportIELinks")) {
        mnuImportIELinks();
    } else {
        toolbarStyle(m, ItemNumber, m_frame->Toolbar2, QStringLiteral("Toolbar2"));
    }
}

// Applies one style item to either toolbar and saves the result under that toolbar's own setting.
void FrameCommands::toolbarStyle(PopupMenu* menu, int item, ToolBarEx* toolbar, const QString& name)
{
    using namespace SettingsKeys;
    if (!toolbar)
        return;
    const bool first = name == QLatin1String("Toolbar1");
    const QString key = menu->ItemKey(item);
    if (key == QLatin1String("mnuTBLargeIcons")) {
        // The mark still shows the state before the click, so its opposite is what the user wants:
        // a marked item gives false, which means small icons.
        const bool large = !menu->Checked(item);
        (first ? Toolbar1LargeIcons : Toolbar2LargeIcons).save(large);
        m_frame->ApplyToolbarIconSize(toolbar, name, large);
    } else if (key == QLatin1String("mnuTBShowText")) {
        const bool show = !menu->Checked(item);
        // Applied before saving, because the saved value is read back from the toolbar. Positions
        // count from 0, so a button at position 1 exists only when ButtonCount() is at least 2.
        m_frame->ApplyToolbarShowText(toolbar, name, show);
        // What the toolbar shows now, read from its button at position 1 (the
        // sites toolbar's first link); with none there, what was asked.
        (first ? Toolbar1ShowText : Toolbar2ShowText).save(toolbar->ButtonCount() > 1 ? toolbar->ButtonShowsCaption(1) : show);
    } else if (key == QLatin1String("mnuTBTextAlignRight") || key == QLatin1String("mnuTBTextAlignBottom")) {
        // The two alignment items are a choice, not a toggle, so the mark is not read. Saving
        // comes second here too, since it stores what the toolbar reports.
        m_frame->ApplyToolbarTextAlign(toolbar, name, key == QLatin1String("mnuTBTextAlignRight"));
        (first ? Toolbar1TextAlignRight : Toolbar2TextAlignRight).save(toolbar->TextAlignRight());
    } else {
        // Another key has changed no setting, so there is nothing to sync.
        return;
    }
    SettingsStore::Sync();
}

// ---- File ---------------------------------------------------------------------

void FrameCommands::mnuFileOpen()
{
    // Asks for a file and opens it in a new document, with the path as its caption.
    Dialogs::FileRequest req;
    req.title = QStringLiteral("Open");
    req.filter = QStringLiteral("HTML Files (*.htm *.html *.url)");
    // False exactly while the dialog is up. It must be put back before the test below, or a
    // cancelled dialog would leave it false.
    NoModalDialog = false;
    const auto file = Dialogs::GetFile(req);
    NoModalDialog = true;
    // No value and an empty name are both treated as nothing chosen.
    if (!file || file->isEmpty())
        return;
    m_frame->LoadNewDoc(*file);
    // Asked for after loading, so the caption goes to whichever document is active by then.
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->SetCaption(*file);
}

void FrameCommands::mnuFileClose()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->Unload();
}

void FrameCommands::mnuFileSaveAs()
{
    // The empty variant passes no input and the null pointer asks for no result; the other File
    // commands below call ExecWBDoc the same way.
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->ExecWBDoc(WebBrowser::OLECMDID_SAVEAS, kDefault, QVariant(), nullptr);
}

void FrameCommands::mnuFileProperties()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->ExecWBDoc(WebBrowser::OLECMDID_PROPERTIES, kDefault, QVariant(), nullptr);
}

void FrameCommands::mnuFilePageSetup()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->ExecWBDoc(WebBrowser::OLECMDID_PAGESETUP, kDefault, QVariant(), nullptr);
}

void FrameCommands::mnuFilePrintPreview()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->ExecWBDoc(WebBrowser::OLECMDID_PRINTPREVIEW, kDefault, QVariant(), nullptr);
}

void FrameCommands::mnuFilePrint()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->ExecWBDoc(WebBrowser::OLECMDID_PRINT, kDefault, QVariant(), nullptr);
}

// This may end the frame and this object with it, which is why m_cMenu_Click checks its guard
// after running a command.
void FrameCommands::mnuFileExit() { m_frame->Unload(); }

// ---- Edit ---------------------------------------------------------------------

void FrameCommands::sendKeystroke(int key, Qt::KeyboardModifiers modifiers)
{
    // Queued: the widget that had the focus before the menu opened has it back
    // only once the menu has gone.
    QTimer::singleShot(0, this, [key, modifiers] {
        // Looked up when the timer fires, not when the command was chosen. With this object as the
        // timer's context, the call is dropped if the object is gone by then.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        // Handling the key press can delete the widget, for example by closing its window; the
        // release is then not sent.
        QPointer<QWidget> guard(target);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        if (!guard)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    });
}

// Cut, Copy and Paste go out as the older editing shortcuts Shift+Delete, Ctrl+Insert and
// Shift+Insert, so the focused widget does the work itself, be it a text field or a page.
void FrameCommands::mnuEditCut() { sendKeystroke(Qt::Key_Delete, Qt::ShiftModifier); }
void FrameCommands::mnuEditCopy() { sendKeystroke(Qt::Key_Insert, Qt::ControlModifier); }
void FrameCommands::mnuEditPaste() { sendKeystroke(Qt::Key_Insert, Qt::ShiftModifier); }

// Reads the present size, moves it by delta and writes it back, so no copy of the size is kept
// that could differ from the control's.
void FrameCommands::stepTextSize(int delta)
{
    frmDocument* doc = m_frame->ActiveDocument();
    if (!doc)
        return;
    QVariant step;
    // If the size cannot be read there is nothing to count from, so it is left alone.
    if (!doc->ExecWBDoc(kZoom, kNoPrompt, QVariant(), &step))
        return;
    // Holds the size between 0 and the last step: one step down from 0 gives -1, which becomes 0
    // again.
    const int z = qBound(0, step.toInt() + delta, WebBrowser::kTextSizeSteps - 1);
    doc->ExecWBDoc(kZoom, kNoPrompt, z, nullptr);
}

void FrameCommands::mnuEditIncFont() { stepTextSize(+1); }
void FrameCommands::mnuEditDecFont() { stepTextSize(-1); }

void FrameCommands::mnuEditResetFont()
{
    // Step by step towards the middle; without a document the count starts at 0
    // and the two steps do nothing.
    int c = 0;
    if (frmDocument* doc = m_frame->ActiveDocument()) {
        QVariant step;
        // If the read fails, c stays 0, the same start as without a document.
        if (doc->ExecWBDoc(kZoom, kNoPrompt, QVariant(), &step))
            c = qBound(0, step.toInt(), WebBrowser::kTextSizeSteps - 1);
    }
    // At most one of the two loops runs. With the middle at 2, a size of 4 calls mnuEditDecFont
    // twice and the second loop is skipped; a size of 2 skips both.
    for (; c > WebBrowser::kTextSizeMiddle; --c)
        mnuEditDecFont();
    for (; c < WebBrowser::kTextSizeMiddle; ++c)
        mnuEditIncFont();
}

void FrameCommands::mnuEditSelectAll()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->WebBrowser1->Exec(WebBrowser::IDM_SELECTALL, WebBrowser::OLECMDEXECOPT_PROMPTUSER, 2);
}

void FrameCommands::mnuEditFind()
{
    frmDocument* doc = m_frame->ActiveDocument();
    if (!doc)
        return;
    // The page must have the focus before the queued keystroke looks for its target, or Ctrl+F
    // would go to another widget.
    doc->WebBrowser1->setFocus();
    sendKeystroke(Qt::Key_F, Qt::ControlModifier);
}

// ---- View ---------------------------------------------------------------------

void FrameCommands::mnuViewNavigator()
{
    PopupMenu* m = m_frame->m_cMenu;
    const int item = m->IndexForKey(QStringLiteral("mnuViewNavigator"));
    // The menu mark is the record of whether the navigator is shown; it is flipped first and the
    // window then follows it.
    const bool shown = !m->Checked(item);
    m->setChecked(item, shown);
    if (frmNavigator* nav = frmNavigator::Default())
        nav->SetVisible(shown);
}

void FrameCommands::mnuViewSource()
{
    // A document of its own on the page's source; not a typed address.
    if (frmDocument* doc = m_frame->ActiveDocument())
        m_frame->LoadNewDoc(QStringLiteral("view-source:") + doc->LocationURL(), false);
}

void FrameCommands::mnuViewInternetOptions()
{
    // The system's dialog has no counterpart: the control refuses the command.
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->WebBrowser1->Exec(WebBrowser::IDM_INTERNETOPTIONS, kDefault);
}

// ---- navigation and the sites -------------------------------------------------

void FrameCommands::Back()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->GoBackDoc();
}

void FrameCommands::Forward()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->GoForwardDoc();
}

void FrameCommands::StopActive()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->StopDoc();
}

void FrameCommands::RefreshActive()
{
    if (frmDocument* doc = m_frame->ActiveDocument()) {
        // The same order as in m_cRefresh_Click: options first, then the reload that uses them.
        doc->SetDownloadOptions();
        doc->RefreshDoc();
    }
}

// Goes to a site in the active document. When there is none, open makes one first, and the active
// document is then asked for again because the first answer is out of date.
void FrameCommands::siteCommand(const QString& address, void (FrameCommands::*open)())
{
    if (!m_frame->ActiveDocument())
        (this->*open)();
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->NavigateDoc(address);
}

void FrameCommands::Home1() { siteCommand(OptSites.SitesHome1, &FrameCommands::NewHome1); }
void FrameCommands::NavigateHome2() { siteCommand(OptSites.SitesHome2, &FrameCommands::NewHome2); }
void FrameCommands::NavigateMail() { siteCommand(OptSites.SitesMail, &FrameCommands::NewEmail); }
void FrameCommands::NavigateSearch() { siteCommand(OptSites.SitesSearch, &FrameCommands::NewSearch); }
void FrameCommands::NavigateNews() { siteCommand(OptSites.SitesNews, &FrameCommands::NewNews); }

// Does one or the other: goes there in the active document, or opens a new one. It does not pass
// through siteCommand as NavigateHome2 does.
void FrameCommands::mnuNavigateHome2()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->NavigateDoc(OptSites.SitesHome2);
    else
        m_frame->LoadNewDoc(OptSites.SitesHome2);
}

// Besides serving the menus, these procedures are the ones siteCommand calls when no document is
// open.
void FrameCommands::NewHome1() { m_frame->LoadNewDoc(OptSites.SitesHome1); }
void FrameCommands::NewHome2() { m_frame->LoadNewDoc(OptSites.SitesHome2); }
void FrameCommands::NewEmail() { m_frame->LoadNewDoc(OptSites.SitesMail); }
void FrameCommands::NewSearch() { m_frame->LoadNewDoc(OptSites.SitesSearch); }
void FrameCommands::NewNews() { m_frame->LoadNewDoc(OptSites.SitesNews); }
void FrameCommands::mnuNewBlank() { m_frame->LoadNewDoc(QStringLiteral("about:blank")); }

// Also the tab menu's Duplicate. Without a document it falls back to the first home page, so the
// command still opens something.
void FrameCommands::mnuNewCurrent()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        m_frame->LoadNewDoc(doc->LocationURL());
    else
        m_frame->LoadNewDoc(OptSites.SitesHome1);
}

void FrameCommands::mnuNewClipboard()
{
    // Nothing to open in an empty clipboard: no blank tab for it.
    const QString text = QApplication::clipboard()->text().trimmed();
    // The text was trimmed first, so a clipboard with only spaces or line breaks counts as empty
    // too.
    if (!text.isEmpty())
        m_frame->LoadNewDoc(text);
}

// The menus pass 60, 120 or 300 seconds, and 0 for Stop. A new fixed interval also needs a case in
// AutoRefreshMark and a key in kAutoRefreshKeys.
void FrameCommands::AutoRefresh(int seconds)
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->SetAutoRefresh(seconds);
}

// The dialog is not opened without a document, as there would be nothing to set the interval on.
void FrameCommands::AutoRefreshCustom()
{
    if (m_frame->ActiveDocument())
        frmAutRefresh::ShowModal();
}

// ---- Content ------------------------------------------------------------------

void FrameCommands::mnuContentAutoFill()
{
    // The flag is flipped before the mark is drawn from it. Switching on also fills the page now
    // shown; switching off leaves what is already filled in.
    AutoFormFill = !AutoFormFill;
    m_frame->setMenuChecked("mnuContentAutoFill", AutoFormFill);
    if (AutoFormFill)
        mnuContentFillForm();
}

// The argument to FillForm is true only while ProtectCreditInfo is set and CreditInfoUnlocked is
// not; any other pairing passes false. A document may have no CustomWB yet, and is then left
// alone.
void FrameCommands::mnuContentFillForm()
{
    if (frmDocument* doc = m_frame->ActiveDocument())
        if (doc->CustomWB)
            doc->CustomWB->FillForm(ProtectCreditInfo && !CreditInfoUnlocked);
}

void FrameCommands::mnuContentFormData()
{
    OptionsStartPage = 9;
    m_frame->mnuViewOptions();
}

// The field is a reference into the shared OptContent record, so the flip is seen at once by
// whatever reads that record. It has to come before the reload, which would otherwise run with the
// old value.
void FrameCommands::toggleContent(bool& field, const char* key, bool refreshAll)
{
    field = !field;
    m_frame->setMenuChecked(key, field);
    if (refreshAll)
        m_cRefresh_Click(0);
}

// The switches for what a page may load or run pass true, because pages already open show the
// change only once they are loaded again.
void FrameCommands::mnuContentImage() { toggleContent(OptContent.EnableImages, "mnuContentImage", true); }
void FrameCommands::mnuContentSound() { toggleContent(OptContent.EnableSound, "mnuContentSound", true); }
void FrameCommands::mnuContentVideo() { toggleContent(OptContent.EnableVideo, "mnuContentVideo", true); }
void FrameCommands::mnuContentScripts() { toggleContent(OptContent.EnableScripts, "mnuContentScripts", true); }
void FrameCommands::mnuContentJava() { toggleContent(OptContent.EnableJava, "mnuContentJava", true); }
void FrameCommands::mnuContentDLACTX() { toggleContent(OptContent.EnableActiveXDL, "mnuContentDLACTX", true); }
void FrameCommands::mnuContentRUNACTX() { toggleContent(OptContent.EnableActiveXRUN, "mnuContentRUNACTX", true); }
void FrameCommands::mnuContentFlash() { toggleContent(OptContent.EnableFlash, "mnuContentFlash", true); }

// This switch is about messages, not page content, so it does not cost a reload of every tab.
void FrameCommands::mnuContentSuppressErrors()
{
    toggleContent(OptContent.SuppressErrors, "mnuContentSuppressErrors", false);
}

void FrameCommands::mnuContentSuppressScriptErrors()
{
    toggleContent(OptContent.SuppressScriptErrors, "mnuContentSuppressScriptErrors", false);
    // No reload takes place here, so the new value is handed straight to the active document's
    // control.
    if (frmDocument* doc = m_frame->ActiveDocument())
        doc->WebBrowser1->WBCtrl()->SetSilent(OptContent.SuppressScriptErrors);
}

// ---- Help ---------------------------------------------------------------------

QString FrameCommands::SitePage(const QString& path)
{
    const QString site = SettingsKeys::ProductSite();
    // The bundled pages keep the help and the contact page under names of their
    // own; a folder of local files would show as a listing, so its index opens.
    QString page = path;
    // On a local site "/help.html" becomes "/help/" and then "/help/index.html", and "/" becomes
    // "/index.html". On a web site each path is used as it was given.
    if (QUrl(site).isLocalFile()) {
        if (path == QLatin1String("/help.html"))
            page = QStringLiteral("/help/");
        else if (path == QLatin1String("/ContactUs.html"))
            page = QStringLiteral("/contact.html");
        // Tested after the renaming, so that "/help/" gets its index page as well.
        if (page.endsWith('/'))
            page += QLatin1String("index.html");
    }
    // Plain joining: each path begins with a slash, so the site is expected to end without one.
    return site + page;
}

void FrameCommands::mnuHelpOnTheWeb() { m_frame->LoadNewDoc(SitePage(QStringLiteral("/"))); }
void FrameCommands::mnuHelpContents() { m_frame->LoadNewDoc(SitePage(QStringLiteral("/help.html"))); }
void FrameCommands::mnuHelpQuickTour() { m_frame->LoadNewDoc(SitePage(QStringLiteral("/qtour/"))); }
void FrameCommands::mnuHelpReportBug() { m_frame->LoadNewDoc(SitePage(QStringLiteral("/ContactUs.html"))); }

// ---- the sites toolbar ----------------------------------------------------------

void FrameCommands::mnuImportIELinks()
{
    const QString title = QApplication::applicationName();
    // Asks only when there are links to lose. Any answer but Yes leaves them untouched.
    if (OptCustomLinks.CustomLinksCount > 0
        && MsgBox(LoadResString(15003).value_or(QString()), MsgBoxStyle::YesNo | MsgBoxStyle::Question, title)
            != MsgBoxResult::Yes)
        return;
    if (IELinkCount < 1) {
        MsgBox(LoadResString(15004).value_or(QString()), MsgBoxStyle::Exclamation, title);
        return;
    }
    // At most ten links are taken, the number BuildSitesToolbar can show: 14 found give 10, 3
    // found give 3.
    const int count = qMin(IELinkCount, 10);
    OptCustomLinks.CustomLinksCount = int16_t(count);
    // Links count from 1 on both sides. Slots above the new count keep their old text, which does
    // not show because BuildSitesToolbar stops at the count.
    for (int i = 1; i <= count; ++i) {
        OptCustomLinks.CustomLinksName[size_t(i)] = IELinkNames.value(i);
        OptCustomLinks.CustomLinksURL[size_t(i)] = IELinkURLs.value(i);
    }
    m_frame->BuildSitesToolbar();
}

// Rebuilds the link buttons from the custom links. It can run again at any time, since it first
// removes what an earlier run added.
void FrameCommands::BuildSitesToolbar()
{
    ToolBarEx* bar = m_frame->Toolbar2;
    if (!bar)
        return;
    // Goes through all ten possible keys, not the present count: after a cut from 8 links to 3,
    // the buttons Custom4 to Custom8 have to go too.
    for (int i = 1; i <= 10; ++i)
        bar->RemoveButton(QStringLiteral("Custom%1").arg(i));
    // The placeholder keeps the toolbar's height while it has no links.
    bar->SetButtonVisible(0, false);
    // With a count of 0 the loop adds nothing and only the hidden placeholder at position 0 is
    // left. The first link therefore sits at position 1, where toolbarStyle reads it.
    for (int i = 1; i <= qMin<int>(OptCustomLinks.CustomLinksCount, 10); ++i) {
        const QString& name = OptCustomLinks.CustomLinksName[size_t(i)];
        // A single & in a caption marks a shortcut letter, so it is doubled to be shown: "A & B"
        // becomes "A && B". The key Custom1 to Custom10 is what the removal above looks for.
        bar->AddButton(name, 10, QString(name).replace('&', "&&"), ToolBarEx::AutoSize, QStringLiteral("Custom%1").arg(i));
    }
    // True is the starting value in case no setting has been stored.
    bool showText = true;
    SettingsKeys::Toolbar2ShowText.load(showText);
    // Comes after the buttons are added, because the new ones have to take on the text style as
    // well.
    m_frame->ApplyToolbarShowText(bar, QStringLiteral("Toolbar2"), showText);
}

// Brings the document commands in line with whether any document is open. It counts open documents
// and does not ask for the active one.
void FrameCommands::ModifyMenu()
{
    const bool e = OpenDocumentCount >= 1;
    // Documents may load before the interface is built (the saved session).
    if (PopupMenu* m = m_frame->m_cMenu) {
        for (const char* key : kDocumentItems)
            m->setEnabled(m->IndexForKey(QLatin1String(key)), e);
        // There is no system Internet options dialog to open (the control
        // refuses the command): an enabled item would do nothing when chosen.
        m->setEnabled(m->IndexForKey(QStringLiteral("mnuViewInternetOptions")), false);
    }
    // The toolbar may not exist yet either. Its buttons are addressed by position, so changing the
    // order of the first ones also changes which are switched here.
    if (ToolBarEx* bar = m_frame->Toolbar1)
        for (int i = 1; i <= 4; ++i)
            bar->SetButtonEnabled(i, e);
    // Used without a test, unlike the menu and the toolbar, so the button must exist before the
    // first call.
    m_frame->btnAdd->setEnabled(e);
}

/*
 * Holds one browser tab: it turns the events of its WebBrowser into captions, icons, status and
 * address text, and applies the content, popup and form-fill options to the page. A load goes from
 * NavigateDoc through BeforeNavigate2, which may cancel it, to ProgressChange, where a maximum of
 * 0 means the end. The frame's bars are shared by the documents, so a document writes page text
 * and progress there while IsActive and refills them in Form_Activate. Its index ties together the
 * tab, the navigator row and the document, and Form_Unload keeps the later ones in step.
 */
#include "frmdocument.h"

#include "core/blacklist.h"
#include "core/frmmain.h"
#include "core/frmnavigator.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/saveddocuments.h"
#include "core/strings.h"
#include "platform/system/soundplayer.h"
#include "platform/system/userfiles.h"
#include "platform/widgets/comboex.h"
#include "platform/browser/doevents.h"
#include "platform/forms/msgbox.h"
#include "platform/widgets/rebar.h"
#include "platform/forms/resstrings.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/tabstrip.h"
#include "platform/forms/twips.h"
#include "platform/forms/vbtimer.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"

#include <QApplication>
#include <QResizeEvent>
#include <QTimer>

namespace {
// The navigator and the frame's bars can be absent, so these helpers may return null and callers
// test the result before using it.
frmNavigator* navigator() { return ExistingInstance<frmNavigator>(); }
TabStrip* tabs() { return fMain ? fMain->vbalDTabControl1 : nullptr; }
StatusBarEx* statusBar() { return fMain ? fMain->vbalStatusBar1 : nullptr; }

const QString kPageCrashedText = QStringLiteral("This page has crashed. Refresh loads it again.");

// A tab's icon pair: the even one for a normal tab, the odd one for a shrunk tab.
int pairIcon(int even, bool shrunk) { return shrunk ? even + 1 : even; }
} // namespace

frmDocument::frmDocument() : QWidget(nullptr), Form(this)
{
    setWindowTitle("No Title");
    WebBrowser1 = new WebBrowser(this);
    auto mkTimer = [this](int interval, Qt::TimerType type = Qt::CoarseTimer) {
        auto* t = new VbTimer(this, type);
        t->setInterval(interval);
        return t;
    };
    Highlight = mkTimer(700);
    // Highlight and tmrKillPopup count their own ticks in Tag, as text; it has to be back at "0"
    // before the next run starts.
    Highlight->Tag = "0";
    // Long periods are counted in 1000 ticks: a precise timer keeps them from drifting.
    tmrAutoRefresh = mkTimer(0, Qt::PreciseTimer);
    tmrKillWindow = mkTimer(100);
    tmrKillPopup = mkTimer(800);
    tmrKillPopup->Tag = "0";
    tmrSilent = mkTimer(100);

    connect(WebBrowser1, &WebBrowser::BeforeNavigate2, this, &frmDocument::WebBro_BeforeNavigate2);
    connect(WebBrowser1, &WebBrowser::NewWindow2, this, &frmDocument::WebBro_NewWindow2);
    connect(WebBrowser1, &WebBrowser::ProgressChange, this, &frmDocument::WebBro_ProgressChange);
    connect(WebBrowser1, &WebBrowser::SetSecureLockIcon, this, &frmDocument::WebBro_SetSecureLockIcon);
    connect(WebBrowser1, &WebBrowser::StatusTextChange, this, &frmDocument::WebBro_StatusTextChange);
    connect(WebBrowser1, &WebBrowser::TitleChange, this, &frmDocument::WebBro_TitleChange);
    connect(WebBrowser1, &WebBrowser::WindowClosing, this, &frmDocument::WebBro_WindowClosing);
    connect(WebBrowser1, &WebBrowser::PageCrashed, this, &frmDocument::WebBro_PageCrashed);
    // A jump within the page (a link to a fragment, a script setting one)
    // loads nothing: the address it shows and the page's name follow here.
    connect(WebBrowser1, &WebBrowser::NavigateComplete2, this, [this] {
        // A real load is still busy here and gets its address and name at the end of
        // WebBro_ProgressChange instead.
        if (WebBrowser1->Busy())
            return;
        followAddress();
        nameIfUnnamed();
    });
    connect(WebBrowser1, &WebBrowser::ShowMessage, this,
            [this](const QString& prompt, int buttons, const QString& title, const QString& help, int ctx, int* result) {
                // The box is modal, so the answer is known when the call returns; result may be
                // null when the sender wants none.
                const int r = WBMessages_ShowMessage(prompt, buttons, title, help, ctx);
                if (result)
                    *result = r;
            });
    connect(Highlight, &VbTimer::Timer, this, &frmDocument::Highlight_Timer);
    connect(tmrAutoRefresh, &VbTimer::Timer, this, &frmDocument::tmrAutoRefresh_Timer);
    connect(tmrKillWindow, &VbTimer::Timer, this, &frmDocument::tmrKillWindow_Timer);
    connect(tmrKillPopup, &VbTimer::Timer, this, &frmDocument::tmrKillPopup_Timer);
    connect(tmrSilent, &VbTimer::Timer, this, &frmDocument::tmrSilent_Timer);
}

frmDocument::~frmDocument() { delete CustomWB; }

// The index lives in the browser's Tag. It counts from 1; a Tag that was never set reads as 0,
// which the range checks on tabs refuse.
int frmDocument::Index() const { return WebBrowser1->Tag().toInt(); }
void frmDocument::SetIndex(int index) { WebBrowser1->SetTag(QString::number(index)); }

// ---- life cycle ---------------------------------------------------------------

void frmDocument::Form_Load()
{
    FirstNavigation = true;
    bTabAlreadyDeleted = false;
    ZoomBusy = false;
    ZoomPercent = 100;
    LoadFormStrings(this);
    ++OpenDocumentCount;
    if (fMain)
        fMain->ModifyMenu();
    // The engine keeps its own user agent: claiming an old browser's makes
    // sites serve pages this engine cannot show.
    WebBrowser1->SetHostUIFlags(0x40000);
    SetDownloadOptions();
    // Made on load and not in the constructor, and gone again after Form_Unload, so browser events
    // can come while it is null; their handlers test it first.
    CustomWB = new WBCustomizer();
    CustomWB->SetBrowser(WebBrowser1);
    CustomWB->LoadFields(UserFiles::FormProfileFile());
}

void frmDocument::Form_Activate()
{
    IsActive = true;
    const int idx = Index();
    if (frmNavigator* nav = navigator())
        nav->SetRowBold(idx, true);
    if (TabStrip* t = tabs()) {
        // Tag is "1" just for the length of the SetSelectedTab call, which sets this selection
        // apart from others. The three lines belong together.
        t->SetTag("1");
        t->SetSelectedTab(idx);
        t->SetTag("0");
    }
    if (fMain)
        fMain->AddressBar->SetText(LocationURL());
    // While in the background this document kept its crash, progress and lock state in its fields
    // without showing it, so the shared bars are filled from those fields now.
    setStatus1(PageCrashed ? kPageCrashedText : QString());
    setProgressTag(QString::number(LoadPercent));
    if (StatusBarEx* sb = statusBar())
        sb->SetPanelIcon("Item5", IsSecure ? 2 : -1);
    if (fMain)
        fMain->cReBar1->Relayout();
    if (fMain)
        fMain->AddressBar->setFocus();
    // Comes after the address bar's setFocus, so the page is what ends up with the keyboard focus.
    WebBrowser1->setFocus();
    WebBrowser1->SetSilent(OptContent.SuppressScriptErrors);
}

void frmDocument::Form_Deactivate()
{
    IsActive = false;
    if (frmNavigator* nav = navigator())
        nav->SetRowBold(Index(), false);
}

void frmDocument::Form_Resize()
{
    // The control fills the window: our documents have no frame to allow for.
    WebBrowser1->setGeometry(0, 0, qMax(0, width()), qMax(0, height()));
}

bool frmDocument::Form_QueryUnload(UnloadMode mode)
{
    // Asked inside one of the page's own callbacks (its alert box may be open),
    // the unload waits until the callback has returned: the window must
    // outlive the code of its that is on the stack.
    if (!WebBrowser1->InsideOwnCallback())
        return false;
    // The document may be gone by another route before the callback returns; the QPointer is then
    // null and the queued call does nothing.
    QPointer<frmDocument> self(this);
    WebBrowser1->AfterCallback([self, mode] {
        if (self)
            self->Unload(mode);
    });
    return true;
}

bool frmDocument::Form_Unload()
{
    OpenDocumentCount = OpenDocumentCount > 0 ? OpenDocumentCount - 1 : 0;
    const int idx = Index();
    frmNavigator* nav = navigator();
    const int n = nav ? nav->RowCount() : 0;
    // Done before RemoveRow, while the rows still have their old numbers. Closing 2 of 4 turns the
    // documents at 3 and 4 into 2 and 3, which matches the rows and tabs once those have moved up.
    for (int i = idx + 1; i <= n; ++i)
        if (auto* later = qobject_cast<frmDocument*>(nav->RowDocument(i)))
            later->SetIndex(later->Index() - 1);
    WebBrowser1->hide();
    if (nav)
        nav->RemoveRow(idx);
    // When the tab has gone already, another one may stand at idx, and removing by number would
    // take that one.
    if (!bTabAlreadyDeleted)
        if (TabStrip* t = tabs())
            t->RemoveTab(idx);
    setStatus1(QString());
    setProgressTag("0");
    if (fMain)
        fMain->ModifyMenu();
    if (CustomWB) {
        CustomWB->ClearFields();
        delete CustomWB;
        // Null tells later browser events that the customizer is gone, and makes the delete in the
        // destructor do nothing.
        CustomWB = nullptr;
    }
    // A blink this document started ends with it, on the killer's own icon.
    if (tmrKillPopup->Enabled())
        endPopupBlink();
    for (VbTimer* t : {Highlight, tmrAutoRefresh, tmrKillWindow, tmrKillPopup, tmrSilent})
        t->setEnabled(false);
    IsActive = false;
    if (fMain)
        fMain->DocumentUnloaded(this);
    return false;
}

// ---- public operations --------------------------------------------------------

void frmDocument::SetDownloadOptions()
{
    // The flags have two senses: images, sounds and videos are bits that allow, so they are set
    // when the option is on; the NO_ bits forbid, so they are set when it is off.
    int flags = 0;
    if (OptContent.EnableImages)
        flags |= WebBrowser::DLCTL_DLIMAGES;
    if (OptContent.EnableSound)
        flags |= WebBrowser::DLCTL_BGSOUNDS;
    if (OptContent.EnableVideo)
        flags |= WebBrowser::DLCTL_VIDEOS;
    if (!OptContent.EnableScripts)
        flags |= WebBrowser::DLCTL_NO_SCRIPTS;
    if (!OptContent.EnableJava)
        flags |= WebBrowser::DLCTL_NO_JAVA;
    if (!OptContent.EnableActiveXDL)
        flags |= WebBrowser::DLCTL_NO_DLACTIVEXCTLS;
    if (!OptContent.EnableActiveXRUN)
        flags |= WebBrowser::DLCTL_NO_RUNACTIVEXCTLS;
    // Called for each navigation that is let through, frames included, so unchanged flags leave
    // early and skip the DoEvents below.
    if (WebBrowser1->AmbientDownloadControl() == flags)
        return;
    WebBrowser1->SetAmbientDownloadControl(flags);
    // Pending events are handled inside this call, so other handlers may have run by the time it
    // returns.
    DoEvents();
}

void frmDocument::ModifyTabCaption(int theTab, const QString& sTitle)
{
    TabStrip* t = tabs();
    if (!t || theTab < 1 || theTab > t->Count())
        return;
    // A title of up to 50 characters stays whole; one of 60 becomes its first 50 and three dots.
    QString caption = sTitle.size() < 51 ? sTitle : sTitle.left(50) + "...";
    int icon = t->IconIndex(theTab);
    // The parity of the icon has to follow the tab's width: a finished tab with icon 8 gets 9 when
    // it is shrunk, and 8 again when it is widened.
    const bool odd = (icon % 2) != 0; // -1 counts as odd
    if (!t->ShrinkMarker(theTab).isEmpty()) {
        // Three characters, never half of one.
        caption = sTitle.left(3);
        // A high surrogate in third place is the first half of a character, so the fourth unit is
        // taken along to complete it.
        if (caption.size() == 3 && caption[2].isHighSurrogate())
            caption = sTitle.left(4);
        if (!odd)
            t->SetIconIndex(theTab, icon + 1);
    } else if (odd) {
        t->SetIconIndex(theTab, icon - 1);
    }
    t->SetCaption(theTab, caption);
}

QString frmDocument::LocationURL() const { return WebBrowser1->LocationURL(); }
QString frmDocument::LocationName() const { return WebBrowser1->LocationName(); }
void frmDocument::RefreshDoc() { WebBrowser1->Refresh2(WebBrowser::REFRESH_COMPLETELY); }
void frmDocument::StopDoc() { WebBrowser1->Stop(); }

void frmDocument::NavigateDoc(const QString& sURL)
{
    // Stored before Navigate2, because WebBro_BeforeNavigate2 compares the address with it to
    // recognise a navigation the program asked for. followAddress uses it as well.
    m_ownNavigation = sURL;
    WebBrowser1->Navigate2(sURL, WebBrowser::navNoReadFromCache);
}

void frmDocument::SilentDoc(bool bSilent) { WebBrowser1->SetSilent(bSilent); }
bool frmDocument::GoBackDoc() { return WebBrowser1->GoBack(); }
void frmDocument::GoForwardDoc() { WebBrowser1->GoForward(); }
void frmDocument::RegisterAsBrowser() { WebBrowser1->SetRegisterAsBrowser(true); }

bool frmDocument::ExecWBDoc(int cmdid, int cmdexecopt, const QVariant& invar, QVariant* outvar)
{
    return WebBrowser1->ExecWB(cmdid, cmdexecopt, invar, outvar);
}

void frmDocument::ResetZoom()
{
    WebBrowser1->ExecWB(WebBrowser::OLECMDID_ZOOM, WebBrowser::OLECMDEXECOPT_DONTPROMPTUSER,
                        WebBrowser::kTextSizeMiddle);
}

void frmDocument::SetAutoRefresh(int seconds)
{
    if (seconds <= 0) {
        tmrAutoRefresh->setEnabled(false);
        return;
    }
    // The seconds are passed as milliseconds and the page reloads on every 1000th tick: a period
    // of 30 gives ticks of 30 ms, and 1000 of them make 30 s. AutoRefreshSeconds can therefore
    // return the interval as it is.
    tmrAutoRefresh->setInterval(seconds);
    tmrAutoRefresh->setEnabled(true);
}

int frmDocument::AutoRefreshSeconds() const { return tmrAutoRefresh->Enabled() ? tmrAutoRefresh->Interval() : 0; }

void frmDocument::ZoomIn()
{
    // Guards the percentage during SetZoom: a navigation that starts meanwhile would otherwise put
    // it back to 100 in WebBro_BeforeNavigate2.
    ZoomBusy = true;
    ZoomPercent = int16_t(ZoomPercent + 10);
    CustomWB->SetZoom(ZoomPercent);
    ZoomBusy = false;
}

void frmDocument::ZoomOut()
{
    // Stops at the bottom: 20 goes to 10, and 10 stays 10.
    ZoomPercent = ZoomPercent >= 11 ? int16_t(ZoomPercent - 10) : int16_t(10);
    ZoomBusy = true;
    CustomWB->SetZoom(ZoomPercent);
    ZoomBusy = false;
}

int frmDocument::WBMessages_ShowMessage(const QString& Prompt, int Buttons, const QString&, const QString&, int)
{
    // The page gets Cancel as its answer without a box being shown, also where it asked a
    // question.
    if (OptContent.SuppressErrors)
        return MsgBoxResult::Cancel;
    // The box names no page: a page in the background that asks comes to the
    // front first, so the user sees which page asks.
    if (!IsActive && !IsUnloading() && fMain && !fMain->g_bClosing)
        fMain->BringToFront(this);
    return MsgBox(Prompt, Buttons, LoadResString(100).value_or("Tesvaran"));
}

void frmDocument::WBMessages_ShowHelp() {}

// ---- browser events -----------------------------------------------------------

void frmDocument::WebBro_BeforeNavigate2(WebBrowser*, const QString& url, int, const QString&, const QByteArray&,
                                         const QString&, bool* Cancel)
{
    if (url.right(11).toUpper() == "ENABLEFLASH") {
        *Cancel = true;
        // A page must not flip the user's setting: only an address the user gave
        // us, or our own placeholder, does.
        if (url == m_ownNavigation || WBCustomizer::IsFlashPlaceholder(url))
            if (fMain)
                fMain->mnuContentFlash();
    }
    // Entries count from 1, so mid(1, n) leaves out element 0: with a count of 2 it takes elements
    // 1 and 2. FirstNavigation limits the check to a tab that has not yet begun a page, so a tab
    // already in use is not closed by a link to a listed address.
    if (FirstNavigation && OptPopup.PopupKillerEnable
        && Blacklist::Blocks(OptPopup.Blacklist.mid(1, OptPopup.BlacklistCount), url)) {
        *Cancel = true;
        // The tab closes on the timer's tick 100 ms later, not inside the browser's own signal.
        tmrKillWindow->setEnabled(true);
        return;
    }
    SetDownloadOptions();
    // A frame inside the page gets the download options but goes no further: it must not reset the
    // zoom, the address text or the loading state of the whole page.
    if (!WebBrowser1->NavigationIsMainFrame())
        return;
    FirstNavigation = false;
    IsLoading = true;
    // A new page starts at 100 percent, unless the navigation comes from within a zoom step.
    if (!ZoomBusy)
        ZoomPercent = 100;
    if (fMain && IsActive && (!fMain->g_Focus || !fMain->AddressBar->Edited()))
        fMain->AddressBar->SetText(url);
    Form_Resize();
}

void frmDocument::WebBro_NewWindow2(WebBrowser** ppDisp, bool* Cancel)
{
    const bool userInitiated = WebBrowser1->NewWindowUserInitiated();
    if (CustomWB)
        CustomWB->SetUserInitiated(userInitiated);
    // With PopupCtrlEnable on, holding Alt lets a window through that would otherwise be stopped.
    if (OptPopup.PopupKillerEnable && !(OptPopup.PopupCtrlEnable && AltKeyDown)) {
        // Stops a window nobody clicked for while the page is loading or the tab is closing. One
        // that a script opens after the load has ended is let through.
        if (!userInitiated && (IsLoading || IsUnloading())) {
            *Cancel = true;
            PlayPopupSound();
            // Starts the count of blinks afresh, so a second blocked window during a blink extends
            // it.
            tmrKillPopup->Tag = "0";
            tmrKillPopup->setEnabled(true);
            SilentDoc(true);
            tmrSilent->setEnabled(true);
            if (CustomWB)
                CustomWB->SetUserInitiated(false);
            return;
        }
    }
    if (!fMain)
        return;
    frmDocument* doc = fMain->CreateDocumentWindow();
    *ppDisp = doc->WebBrowser1;
    fMain->AttachDocument(doc, QString());
    if (CustomWB)
        CustomWB->SetUserInitiated(false);
}

void frmDocument::WebBro_ProgressChange(int Progress, int ProgressMax)
{
    // An end is reported with a maximum of 0, so it is taken when Progress is 0 or below; 1 of 0
    // is dropped here.
    if (Progress > ProgressMax)
        return;
    LoadPercent = 0;
    if (ProgressMax != 0) {
        if (Progress == -1) {
            LoadPercent = 100;
        } else {
            // Multiplied in 64 bits, since Progress * 100 can exceed an int. A result outside the
            // ranges tested below leaves LoadPercent at 0. For 3 of 8 it is 300 / 8, so 37.
            const int64_t p = int64_t(Progress) * 100;
            const int64_t q = p / ProgressMax;
            if (p >= INT32_MIN && p <= INT32_MAX && q >= INT16_MIN && q <= INT16_MAX)
                LoadPercent = int16_t(q);
        }
    }
    const int idx = Index();
    frmNavigator* nav = navigator();
    TabStrip* t = tabs();
    const bool shrunk = t && idx >= 1 && idx <= t->Count() && !t->ShrinkMarker(idx).isEmpty();
    if (ProgressMax != 0) {
        if (PageCrashed) {
            // Loading again after a crash: the page speaks for itself once more.
            PageCrashed = false;
            SetCaption(LocationName().isEmpty() ? LocationURL() : LocationName());
            if (IsActive)
                setStatus1(QString());
        }
        if (IsActive)
            setProgressTag(QString::number(LoadPercent));
        if (nav)
            nav->SetRowStatus(idx, QString::number(LoadPercent) + "%");
        // Each quarter of the load has its own icon pair: 37 percent gives 37 / 25 = 1, so icon 2,
        // or 3 on a shrunk tab. At 100 the icon stays until the end of the load sets the finished
        // one.
        if (t && idx >= 1 && idx <= t->Count() && LoadPercent < 100)
            t->SetIconIndex(idx, pairIcon(2 * qBound(0, LoadPercent / 25, 3), shrunk));
        if (nav)
            nav->StartLoadingCaption();
        IsLoading = true;
        return;
    }
    // From here on the load has ended: the steps below run for a maximum of 0.
    Form_Resize();
    if (IsActive)
        setProgressTag("0");
    const bool skip = ProtectCreditInfo && !CreditInfoUnlocked;
    if (CustomWB) {
        // Set before the form is filled, so the customizer already knows whether to leave out
        // credit data: it does while that data is protected and not unlocked.
        CustomWB->SetSkipCredit(skip);
        if (AutoFormFill)
            CustomWB->FillForm(skip);
        if (!OptContent.EnableFlash)
            CustomWB->DisableFlash();
    }
    if (OptGeneral.SaveDocumentOnExit && fMain)
        SavedDocuments::SaveSoon();
    if (nav)
        nav->SetRowStatus(idx, "Completed");
    if (t && idx >= 1 && idx <= t->Count())
        t->SetIconIndex(idx, pairIcon(8, shrunk));
    // A page that finishes in the background blinks its tab. Highlight_Timer swaps from icon 8 or
    // 9, which has just been set above.
    if (!IsActive)
        Highlight->setEnabled(true);
    followAddress();
    if (nav)
        nav->StopLoadingCaption();
    nameIfUnnamed();
    // Cleared last: up to this point WebBro_NewWindow2 treats a window nobody clicked for as part
    // of the load.
    IsLoading = false;
}

void frmDocument::followAddress()
{
    // While the bar has the focus and the user has edited its text, the text
    // is the user's, unless it is still exactly what this page was sent to:
    // then the page's real address, when it has one, replaces it. Text the
    // user has not touched (the focus left in the bar after Enter) follows the
    // page, so Back and Forward show where they went.
    if (fMain && IsActive
        && (!fMain->g_Focus || !fMain->AddressBar->Edited()
            || (fMain->AddressBar->Text() == m_ownNavigation && !LocationURL().isEmpty())))
        fMain->AddressBar->SetText(LocationURL());
}

void frmDocument::nameIfUnnamed()
{
    // The caption is empty after AddressBar has sent the tab to a new address; a title that
    // arrived in the meantime is kept.
    if (Caption().isEmpty())
        SetCaption(LocationName().isEmpty() ? LocationURL() : LocationName());
}

void frmDocument::WebBro_SetSecureLockIcon(int SecureLockIcon)
{
    IsSecure = SecureLockIcon != 0;
    if (IsActive)
        if (StatusBarEx* sb = statusBar())
            sb->SetPanelIcon("Item5", IsSecure ? 2 : -1);
}

void frmDocument::WebBro_StatusTextChange(const QString& text)
{
    if (IsActive)
        setStatus1(text);
}

void frmDocument::WebBro_TitleChange(const QString& text)
{
    SetCaption(text);
    const int idx = Index();
    if (frmNavigator* nav = navigator())
        nav->SetRowCaption(idx, text);
    if (TabStrip* t = tabs())
        t->SetToolTipText(idx, text);
    ModifyTabCaption(idx, text);
}

void frmDocument::WebBro_PageCrashed()
{
    // The tab would stay blank with no word: the document says so, and
    // Refresh loads the page again.
    PageCrashed = true;
    SetCaption(kPageCrashedText);
    if (IsActive)
        setStatus1(kPageCrashedText);
}

void frmDocument::WebBro_WindowClosing(bool, bool*)
{
    // Never deleted inside its own page's signal: Unload deletes later.
    QTimer::singleShot(0, this, [this] { Unload(); });
}

// ---- timers -------------------------------------------------------------------

void frmDocument::Highlight_Timer()
{
    const int idx = Index();
    TabStrip* t = tabs();
    const bool haveTab = t && idx >= 1 && idx <= t->Count();
    if (haveTab) {
        const int icon = t->IconIndex(idx);
        // Swaps 8 with 10 and 9 with 11, which keeps the parity and so the tab's width. Another
        // icon, such as one of a new load, is left alone.
        const int next = icon == 8 ? 10 : icon == 9 ? 11 : icon == 10 ? 8 : icon == 11 ? 9 : icon;
        t->SetIconIndex(idx, next);
    }
    Highlight->Tag = QString::number(Highlight->Tag.toInt() + 1);
    // Ends after 8 ticks of 700 ms, about 5.6 s, or at the first tick after the user has come to
    // the tab.
    if (Highlight->Tag.toInt() == 8 || IsActive) {
        Highlight->setEnabled(false);
        Highlight->Tag = "0";
        if (haveTab) {
            const int icon = t->IconIndex(idx);
            // Stopping early can leave the tab on the second icon of the blink; taking off 2
            // brings back 8 or 9.
            if (icon == 10 || icon == 11)
                t->SetIconIndex(idx, icon - 2);
        }
    }
}

void frmDocument::tmrAutoRefresh_Timer()
{
    AutoRefreshTicks = int16_t(AutoRefreshTicks + 1);
    if (AutoRefreshTicks >= 1000) {
        AutoRefreshTicks = 0;
        WebBrowser1->Refresh2(WebBrowser::REFRESH_COMPLETELY);
    }
}

void frmDocument::tmrKillWindow_Timer()
{
    // Stopped first, because Form_QueryUnload may put the unload off; a timer still running would
    // play the sound again.
    tmrKillWindow->setEnabled(false);
    PlayPopupSound();
    Unload();
}

void frmDocument::tmrKillPopup_Timer()
{
    StatusBarEx* sb = statusBar();
    if (sb)
        sb->SetPanelIcon("Item4", sb->PanelIcon("Item4") == 5 ? 3 : 5);
    // Tag goes from 0 to 5 in five ticks and the sixth ends the blink, so it lasts about 4.8 s.
    if (tmrKillPopup->Tag.toInt() < 5) {
        tmrKillPopup->Tag = QString::number(tmrKillPopup->Tag.toInt() + 1);
    } else {
        endPopupBlink();
        return;
    }
    if (sb)
        sb->Redraw("Item4");
}

void frmDocument::endPopupBlink()
{
    // Shared by the last tick and by Form_Unload, which may cut a blink short at either icon; the
    // resting icon is therefore set from the option and not from what is showing.
    tmrKillPopup->setEnabled(false);
    tmrKillPopup->Tag = "0";
    if (StatusBarEx* sb = statusBar()) {
        sb->SetPanelIcon("Item4", OptPopup.PopupKillerEnable ? 3 : 1);
        sb->Redraw("Item4");
    }
}

void frmDocument::tmrSilent_Timer()
{
    tmrSilent->setEnabled(false);
    WebBrowser1->SetSilent(false);
}

void frmDocument::PlayPopupSound()
{
    if (!OptPopup.PopupPlaySound)
        return;
    SoundPlayer::Play(OptPopup.PopupSoundFile);
}

void frmDocument::setStatus1(const QString& text)
{
    if (StatusBarEx* sb = statusBar())
        sb->SetPanelText("Item1", text);
}

void frmDocument::setProgressTag(const QString& percent)
{
    if (StatusBarEx* sb = statusBar()) {
        // The percentage is handed over in the status bar's Tag, so it has to be set before Item6
        // is drawn again.
        sb->SetTag(percent);
        sb->Redraw("Item6");
    }
}

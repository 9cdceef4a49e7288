#pragma once
// The browser control: one page in a widget, with the classic control's
// members and events. The control and its inner browser object are one object
// here: the events' pDisp arguments are the control itself.
//
// The engine sits behind BrowserBackend (WebEngineBackend by default, on the
// shared profile). How the engine's facts become the events:
//
//   BeforeNavigate2    every navigation of the page and its frames the engine
//                      asks about; *Cancel refuses it. Reloads raise nothing.
//                      The load the engine reports for a refused navigation
//                      raises nothing either.
//   NewWindow2         the page wants a window: the handler sets *ppDisp to the
//                      control that is to host it, synchronously, and the page
//                      opens there. Left null (or *Cancel) it is refused.
//                      NewWindowUserInitiated() tells, during the event,
//                      whether the user asked for it.
//   ProgressChange     (percent, 100) while a main-frame load runs; completion
//                      is (0, 0), once per load. Progress reported after the
//                      completion is dropped. A navigation let through that
//                      starts no main-frame load (a frame navigating after the
//                      page completed) gets its completion from the control on
//                      the next pass of the event loop, so no handler is left
//                      thinking the page still loads.
//   DocumentComplete   a main-frame load finished (also a failed one).
//   NavigateComplete2  the main frame committed an address, after that
//                      navigation's BeforeNavigate2 (the engine may show a
//                      typed address before it asks about it); in-page jumps
//                      commit without asking.
//   TitleChange        every title the engine reports.
//   StatusTextChange   the address of the link under the pointer; "" on leaving.
//   CommandStateChange back (CSC_NAVIGATEBACK) and forward (CSC_NAVIGATEFORWARD)
//                      availability, when it changes.
//   SetSecureLockIcon  secureLockIconSecureUnknownBits for an https page with no
//                      certificate error in its navigation, else
//                      secureLockIconUnsecure; raised when it changes.
//   WindowClosing      the page asked to close its window (window.close()).
//   PageCrashed        the process rendering the page ended: the control shows
//                      nothing until the page is loaded again (Refresh2 does).
//                      A load under way is completed first.
//   ShowMessage        the page's alert() and confirm() (the message hook);
//                      *Result is the button code (MsgBoxResult) and confirm()
//                      returns true for OK. While Silent nothing is raised and
//                      confirm() returns false.
//
// Certificate errors are refused, Silent or not.
//
// BeforeNavigate2, NewWindow2 and ShowMessage are delivered inside the engine's
// callback (their answers are needed there): their handlers must not run the
// event loop (InsideEngineCallback() tells; defer with QTimer::singleShot(0)).
// The one exception is the message box ShowMessage's handler shows: confirm()
// needs its answer there, as the engine's own dialogs do. With the engine,
// every other event is delivered from the event loop. A handler never deletes
// the control inside its events (deleteLater does).
#include "platform/browser/browserbackend.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

class FindBar;
class QKeyEvent;

// Inside the page, Ctrl+F opens the find bar, and Shift+Delete, Ctrl+Insert and
// Shift+Insert cut, copy and paste (also when sent to the control itself).
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    enum NavigateFlag : int {
        navOpenInNewWindow = 0x1, // no new window is opened: the page loads here
        navNoHistory = 0x2,       // no effect
        navNoReadFromCache = 0x4,
        navNoWriteToCache = 0x8 // no effect
    };
    enum RefreshLevel : int { REFRESH_NORMAL = 0, REFRESH_IFEXPIRED = 1, REFRESH_COMPLETELY = 3 };
    // Ambient download-control bits. Other bits are kept and mean nothing.
    enum DownloadControl : int {
        DLCTL_DLIMAGES = 0x10,
        DLCTL_VIDEOS = 0x20,
        DLCTL_BGSOUNDS = 0x40,
        DLCTL_NO_SCRIPTS = 0x80,
        DLCTL_NO_JAVA = 0x100, // no engine meaning
        DLCTL_NO_RUNACTIVEXCTLS = 0x200,
        DLCTL_NO_DLACTIVEXCTLS = 0x400 // no engine meaning
    };
    enum CommandId : int {
        OLECMDID_SAVEAS = 4,
        OLECMDID_PRINT = 6,
        OLECMDID_PRINTPREVIEW = 7,
        OLECMDID_PAGESETUP = 8,
        OLECMDID_PROPERTIES = 10, // our own dialog: title, address, security
        OLECMDID_ZOOM = 19
    };
    enum ExecOption : int {
        OLECMDEXECOPT_DODEFAULT = 0,
        OLECMDEXECOPT_PROMPTUSER = 1,
        OLECMDEXECOPT_DONTPROMPTUSER = 2
    };
    // Commands of the page's own command group (Exec).
    enum PageCommand : int { IDM_SELECTALL = 31, IDM_INTERNETOPTIONS = 2135, IDM_VIEWSOURCE = 2139 };
    enum CommandStateId : int { CSC_NAVIGATEFORWARD = 1, CSC_NAVIGATEBACK = 2 };
    enum SecureLockIconValue : int { secureLockIconUnsecure = 0, secureLockIconSecureUnknownBits = 2 };
    enum ReadyStateValue : int {
        READYSTATE_UNINITIALIZED = 0,
        READYSTATE_LOADING = 1,
        READYSTATE_INTERACTIVE = 3,
        READYSTATE_COMPLETE = 4
    };
    // Text-size steps of OLECMDID_ZOOM.
    static constexpr int kTextSizeSteps = 5;
    static constexpr int kTextSizeMiddle = 2;

    // A control over the engine (or the factory's backend, see below).
    explicit WebBrowser(QWidget* parent = nullptr);
    // A control over backend, which it takes over.
    explicit WebBrowser(BrowserBackend* backend, QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Makes the backend of every control built without one (tests: scripted
    // documents). An empty factory restores the engine.
    static void SetBackendFactory(std::function<BrowserBackend*()> factory);

    // The file name Save As offers for a page: its title made safe for a file
    // name, else the address's last segment, with the extension ext.
    static QString SaveAsName(const QString& title, const QUrl& url, const QString& ext);
    // The path Save As writes: its extension follows the type chosen in the
    // dialog (a web archive, else a complete web page).
    static QString WithSaveType(const QString& path, bool archive);

    BrowserBackend* Backend() const { return m_backend; }

    // Navigation. An empty address opens about:blank; text without a scheme is
    // read as the user would type it. TargetFrameName is not honoured (the
    // page's main frame navigates).
    void Navigate(const QString& URL, int Flags = 0, const QString& TargetFrameName = QString(),
                  const QByteArray& PostData = QByteArray(), const QString& Headers = QString());
    void Navigate2(const QString& URL, int Flags = 0, const QString& TargetFrameName = QString(),
                   const QByteArray& PostData = QByteArray(), const QString& Headers = QString());
    void Refresh();
    // REFRESH_COMPLETELY bypasses the cache; the other levels reload normally.
    void Refresh2(int Level = REFRESH_NORMAL);
    void Stop();
    // False when there is no page in that direction.
    bool GoBack();
    bool GoForward();

    // False when the command failed or has no meaning here. OLECMDID_ZOOM reads
    // the text-size step (0..4) into *pvaOut and sets it from pvaIn.
    bool ExecWB(int cmdID, int cmdexecopt, const QVariant& pvaIn = QVariant(), QVariant* pvaOut = nullptr);
    // The control's Exec of the page's command group. IDM_VIEWSOURCE and
    // IDM_INTERNETOPTIONS do nothing and fail (the frame opens the source
    // itself; there are no system Internet options).
    bool Exec(int cmdID, int cmdexecopt = 0, const QVariant& pvaIn = QVariant());

    // The find bar at the bottom of the control (Ctrl+F in the page opens it).
    void ShowFindBar();
    FindBar* FindBarWidget() const;

    QString LocationURL() const;
    QString LocationName() const;
    bool Busy() const;
    int ReadyState() const { return m_readyState; }

    bool Silent() const { return m_silent; }
    void SetSilent(bool silent);
    // The control's object whose Silent the script-error switch sets: the
    // control itself.
    WebBrowser* WBCtrl() { return this; }

    bool RegisterAsBrowser() const { return m_registerAsBrowser; }
    void SetRegisterAsBrowser(bool value) { m_registerAsBrowser = value; }

    // The control's Tag (a dynamic property "Tag", like every control's).
    QString Tag() const;
    void SetTag(const QString& tag);

    // Ambient download control: the DLCTL bits, applied to the page at once.
    int AmbientDownloadControl() const { return m_downloadControl; }
    void SetAmbientDownloadControl(int flags);
    // Kept, never applied: the engine keeps its own identification.
    QString AmbientUserAgent() const { return m_userAgent; }
    void SetAmbientUserAgent(const QString& userAgent) { m_userAgent = userAgent; }
    // Kept, no engine meaning.
    int HostUIFlags() const { return m_hostUIFlags; }
    void SetHostUIFlags(int flags) { m_hostUIFlags = flags; }

    // What the page helper uses.
    int PageZoom() const { return m_pageZoom; }
    // Percent of the page's normal size (the engine's range bounds it); a new
    // main-frame navigation resets it to 100.
    void SetPageZoom(int percent);
    qreal EffectiveZoomFactor() const;
    QList<TravelEntry> TravelLog(bool back) const;
    void RunIsolatedScript(const QString& source, std::function<void(const QVariant&)> done);
    bool NewWindowUserInitiated() const { return m_newWindowUserInitiated; }
    // During BeforeNavigate2: whether the navigation is the page's own (main
    // frame) rather than one of its frames'.
    bool NavigationIsMainFrame() const { return m_navigationIsMainFrame; }
    void SetNewWindowUserInitiated(bool value) { m_newWindowUserInitiated = value; }

    // True while an event is being delivered inside an engine callback.
    static bool InsideEngineCallback();
    // True while one of this control's events is being delivered inside the
    // engine's callback (also while a message box its ShowMessage handler shows
    // is open): the control must not go away then.
    bool InsideOwnCallback() const { return m_callbackDepth > 0; }
    // Runs work from the event loop, and not before the engine callback this
    // control is inside (if any) has returned.
    void AfterCallback(std::function<void()> work);

signals:
    void BeforeNavigate2(WebBrowser* pDisp, const QString& URL, int Flags, const QString& TargetFrameName,
                         const QByteArray& PostData, const QString& Headers, bool* Cancel);
    void NewWindow2(WebBrowser** ppDisp, bool* Cancel);
    void NavigateComplete2(WebBrowser* pDisp, const QString& URL);
    void DocumentComplete(WebBrowser* pDisp, const QString& URL);
    void ProgressChange(int Progress, int ProgressMax);
    void TitleChange(const QString& Text);
    void StatusTextChange(const QString& Text);
    void CommandStateChange(int Command, bool Enable);
    void SetSecureLockIcon(int SecureLockIcon);
    void WindowClosing(bool IsChildWindow, bool* Cancel);
    void PageCrashed();
    void ShowMessage(const QString& Prompt, int Buttons, const QString& Title, const QString& HelpFile, int Context,
                     int* Result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class PageKey { None, Find, Cut, Copy, Paste, Reload, ReloadAll };
    static PageKey pageKey(const QKeyEvent* event);
    bool runPageKey(PageKey key);

    // Marks the delivery of an event inside the engine's callback.
    class CallbackScope
    {
    public:
        explicit CallbackScope(WebBrowser* browser);
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        WebBrowser* m_browser;
    };

    void attachBackend();
    void onNavigationRequested(const QUrl& url, bool isMainFrame, bool isReload, bool* accept);
    void onNewWindowRequested(const QUrl& url, bool userInitiated, BrowserBackend** target);
    void onLoadStarted(const QUrl& url);
    void onLoadProgress(int percent);
    void onLoadFinished(const QUrl& url, bool ok);
    void onUrlChanged(const QUrl& url);
    void commitUrl(const QUrl& url);
    void onTitleChanged(const QString& title);
    void onCertificateError();
    void onRenderProcessGone();
    void onScriptDialog(BrowserBackend::DialogKind kind, const QUrl& origin, const QString& text, bool* result);
    void beginLoad();
    void ignoreFinishOf(const QUrl& url);
    void completeLoad();
    void completeIfIdleLater();
    void updateCommandState();
    void updateSecureIcon();
    void applyZoom();

    BrowserBackend* m_backend = nullptr;
    int m_callbackDepth = 0;
    QList<std::function<void()>> m_afterCallback;
    bool m_silent = false;
    bool m_navigationIsMainFrame = true;
    bool m_registerAsBrowser = false;
    int m_downloadControl = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS;
    QString m_userAgent;
    int m_hostUIFlags = 0;

    int m_readyState = READYSTATE_UNINITIALIZED;
    bool m_loading = false;
    // Counts the main-frame loads reported, so a late check knows one started.
    int m_loadSerial = 0;
    // A main-frame navigation refused while idle: the engine still reports a
    // load start and a failed finish for it, which raise nothing (pending:
    // not yet started; swallowing: inside that report). A navigation let
    // through meanwhile becomes the load, and only the refused finish is
    // ignored.
    bool m_refusedPending = false;
    QUrl m_refusedUrl;
    bool m_navigatedSinceRefusal = false;
    bool m_swallowing = false;
    QUrl m_swallowUrl;
    bool m_ignoreFinish = false;
    QUrl m_ignoreFinishUrl;
    // The main frame's committed address; whether a navigation let through
    // awaits its commit; an address the engine showed before asking.
    QUrl m_committed;
    bool m_awaitingCommit = false;
    QUrl m_early;
    // The address the last Navigate2 sent the page to.
    QUrl m_requested;
    bool m_certError = false;
    // The last load ended on the engine's error page; the load the engine
    // reported so, until its finish.
    bool m_errorPage = false;
    QUrl m_failedUrl;
    int m_secureIcon = secureLockIconUnsecure;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    QUrl m_recordedUrl;
    bool m_newWindowUserInitiated = false;
    int m_pageZoom = 100;
    int m_textSize = kTextSizeMiddle;
    FindBar* m_findBar = nullptr;
};

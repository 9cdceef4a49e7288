#include "platform/browser/webbrowser.h"

#include "platform/forms/msgbox.h"
#include "platform/browser/findbar.h"
#include "platform/browser/pageproperties.h"
#include "platform/browser/printing.h"
#include "platform/browser/urlhistorystore.h"
#include "platform/browser/webenginebackend.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {
int g_engineCallbackDepth = 0;

std::function<BrowserBackend*()>& backendFactory()
{
    static std::function<BrowserBackend*()> factory;
    return factory;
}

BrowserBackend* makeBackend()
{
    if (backendFactory())
        if (BrowserBackend* b = backendFactory()())
            return b;
    return new WebEngineBackend();
}

// The text-size steps of OLECMDID_ZOOM as zoom factors, smallest to largest.
constexpr qreal kTextSizeFactor[WebBrowser::kTextSizeSteps] = {0.8, 0.9, 1.0, 1.15, 1.3};
// The engine's zoom range.
constexpr qreal kMinZoom = 0.25;
constexpr qreal kMaxZoom = 5.0;

QUrl urlFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QUrl(QStringLiteral("about:blank"));
    const QUrl url = QUrl::fromUserInput(trimmed);
    if (url.isValid())
        return url;
    // Words that make no address (a blank in a host name): still an http
    // address, so the engine shows its own error page for it, not a blank one.
    QUrl words;
    words.setScheme(QStringLiteral("http"));
    words.setPath(trimmed);
    return words;
}

// "Name: value" lines, CR LF or LF separated.
BrowserBackend::Headers parseHeaders(const QString& text)
{
    BrowserBackend::Headers headers;
    const QStringList lines = text.split('\n');
    for (QString line : lines) {
        line = line.trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toUtf8()});
    }
    return headers;
}
} // namespace

WebBrowser::WebBrowser(QWidget* parent) : WebBrowser(makeBackend(), parent) {}

WebBrowser::WebBrowser(BrowserBackend* backend, QWidget* parent) : QWidget(parent), m_backend(backend)
{
    m_backend->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (QWidget* view = m_backend->view()) {
        layout->addWidget(view, 1);
        setFocusProxy(view);
        // The page's keys arrive at the view's inner widgets, made as the
        // page needs them.
        view->installEventFilter(this);
        for (QObject* child : view->children())
            child->installEventFilter(this);
    }
    m_findBar = new FindBar(m_backend, this);
    layout->addWidget(m_findBar);
    attachBackend();
    SetAmbientDownloadControl(m_downloadControl);
    applyZoom();
}

WebBrowser::~WebBrowser()
{
    // The page goes before the widgets it draws into.
    delete m_backend;
}

void WebBrowser::SetBackendFactory(std::function<BrowserBackend*()> factory) { backendFactory() = std::move(factory); }

bool WebBrowser::InsideEngineCallback() { return g_engineCallbackDepth > 0; }

WebBrowser::CallbackScope::CallbackScope(WebBrowser* browser) : m_browser(browser)
{
    ++g_engineCallbackDepth;
    ++m_browser->m_callbackDepth;
}

WebBrowser::CallbackScope::~CallbackScope()
{
    --g_engineCallbackDepth;
    if (--m_browser->m_callbackDepth > 0)
        return;
    // Still inside the engine's call: the work waits for the event loop.
    const QList<std::function<void()>> work = std::exchange(m_browser->m_afterCallback, {});
    for (const auto& w : work)
        QTimer::singleShot(0, m_browser, w);
}

void WebBrowser::AfterCallback(std::function<void()> work)
{
    if (m_callbackDepth > 0)
        m_afterCallback.append(std::move(work));
    else
        QTimer::singleShot(0, this, std::move(work));
}

void WebBrowser::attachBackend()
{
    BrowserBackend* b = m_backend;
    connect(b, &BrowserBackend::navigationRequested, this, &WebBrowser::onNavigationRequested, Qt::DirectConnection);
    connect(b, &BrowserBackend::newWindowRequested, this, &WebBrowser::onNewWindowRequested, Qt::DirectConnection);
    connect(b, &BrowserBackend::scriptDialog, this, &WebBrowser::onScriptDialog, Qt::DirectConnection);
    connect(b, &BrowserBackend::loadStarted, this, &WebBrowser::onLoadStarted);
    connect(b, &BrowserBackend::loadProgress, this, &WebBrowser::onLoadProgress);
    connect(b, &BrowserBackend::loadFinished, this, &WebBrowser::onLoadFinished);
    connect(b, &BrowserBackend::loadFailed, this, [this](const QUrl& url) { m_failedUrl = url; });
    connect(b, &BrowserBackend::urlChanged, this, &WebBrowser::onUrlChanged);
    connect(b, &BrowserBackend::titleChanged, this, &WebBrowser::onTitleChanged);
    connect(b, &BrowserBackend::linkHovered, this, &WebBrowser::StatusTextChange);
    connect(b, &BrowserBackend::historyChanged, this, &WebBrowser::updateCommandState);
    connect(b, &BrowserBackend::certificateError, this, &WebBrowser::onCertificateError);
    connect(b, &BrowserBackend::renderProcessGone, this, &WebBrowser::onRenderProcessGone);
    connect(b, &BrowserBackend::windowCloseRequested, this, [this]() {
        bool cancel = false;
        emit WindowClosing(false, &cancel);
    });
}

// --- navigation -------------------------------------------------------------

void WebBrowser::Navigate(const QString& URL, int Flags, const QString& TargetFrameName, const QByteArray& PostData,
                          const QString& Headers)
{
    Navigate2(URL, Flags, TargetFrameName, PostData, Headers);
}

void WebBrowser::Navigate2(const QString& URL, int Flags, const QString&, const QByteArray& PostData,
                           const QString& Headers)
{
    m_requested = urlFromText(URL);
    m_backend->navigate(m_requested, (Flags & navNoReadFromCache) != 0, PostData, parseHeaders(Headers));
}

void WebBrowser::Refresh() { Refresh2(REFRESH_NORMAL); }

void WebBrowser::Refresh2(int Level) { m_backend->reload(Level == REFRESH_COMPLETELY); }

void WebBrowser::Stop() { m_backend->stop(); }

bool WebBrowser::GoBack() { return m_backend->goBack(); }

bool WebBrowser::GoForward() { return m_backend->goForward(); }

QString WebBrowser::LocationURL() const { return m_backend->url().toString(); }

QString WebBrowser::LocationName() const
{
    // The engine names a page only once its server answers; until then the
    // page goes by the address it is showing or was sent to, as the engine's
    // own name for a page without a title does (never with its password).
    const QString title = m_backend->title();
    if (!title.isEmpty())
        return title;
    const QUrl shown = m_backend->url();
    return (shown.isEmpty() ? m_requested : shown).toString(QUrl::RemoveUserInfo);
}

bool WebBrowser::Busy() const { return m_loading || m_backend->isLoading(); }

QString WebBrowser::Tag() const { return property("Tag").toString(); }

void WebBrowser::SetTag(const QString& tag) { setProperty("Tag", tag); }

// --- commands ---------------------------------------------------------------

QString WebBrowser::SaveAsName(const QString& title, const QUrl& url, const QString& ext)
{
    // Characters no file system of ours takes, or that would make a path.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    const auto safe = [](const QString& text) {
        QString out;
        for (const QChar c : text)
            out += (c.category() == QChar::Other_Control || forbidden.contains(c)) ? QChar(' ') : c;
        out = out.simplified();
        // A name of dots alone would name a folder; leading dots hide the file.
        while (out.startsWith(QChar('.')))
            out.remove(0, 1);
        while (out.endsWith(QChar('.')) || out.endsWith(QChar(' ')))
            out.chop(1);
        return out.left(120).trimmed();
    };
    QString base = safe(title);
    if (base.isEmpty()) {
        base = safe(url.fileName(QUrl::FullyDecoded));
        const int dot = base.lastIndexOf(QChar('.'));
        if (dot > 0)
            base.truncate(dot);
    }
    if (base.isEmpty())
        base = safe(url.host());
    if (base.isEmpty())
        return QString();
    return base + QChar('.') + ext;
}

QString WebBrowser::WithSaveType(const QString& path, bool archive)
{
    // The file's extension decides how the page is saved: the type chosen in
    // the dialog replaces the other type's extension (the offered name has
    // ".html") or is added to a name without one; any other extension is the
    // user's own.
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const bool pageSuffix = suffix == QLatin1String("html") || suffix == QLatin1String("htm");
    const bool archiveSuffix = suffix == QLatin1String("mht") || suffix == QLatin1String("mhtml");
    const QString wanted = archive ? QStringLiteral("mht") : QStringLiteral("html");
    if (suffix.isEmpty() && !info.fileName().isEmpty())
        return path + (path.endsWith(QChar('.')) ? QString() : QStringLiteral(".")) + wanted;
    if ((archive && pageSuffix) || (!archive && archiveSuffix))
        return path.left(path.size() - suffix.size()) + wanted;
    return path;
}

bool WebBrowser::ExecWB(int cmdID, int cmdexecopt, const QVariant& pvaIn, QVariant* pvaOut)
{
    const bool prompt = cmdexecopt != OLECMDEXECOPT_DONTPROMPTUSER;
    switch (cmdID) {
    case OLECMDID_SAVEAS: {
        QString path = pvaIn.toString();
        if (prompt || path.isEmpty()) {
            Dialogs::FileRequest request;
            request.save = true;
            request.directory = path.isEmpty()
                ? QDir::home().filePath(SaveAsName(m_backend->title(), m_backend->url(), QStringLiteral("html")))
                : path;
            const QString page = QStringLiteral("Web page, complete (*.html *.htm)");
            const QString archive = QStringLiteral("Web archive, single file (*.mht *.mhtml)");
            request.filter = page + QStringLiteral(";;") + archive;
            QString chosenType;
            request.selectedFilter = &chosenType;
            const auto chosen = Dialogs::GetFile(request);
            if (!chosen)
                return false;
            // A dialog that tells no type leaves the name as it is.
            path = chosenType.isEmpty() ? *chosen : WithSaveType(*chosen, chosenType == archive);
        }
        return m_backend->savePage(path);
    }
    case OLECMDID_PRINT:
        return m_backend->print(prompt ? BrowserBackend::PrintMode::Prompt : BrowserBackend::PrintMode::NoPrompt);
    case OLECMDID_PRINTPREVIEW:
        return m_backend->print(BrowserBackend::PrintMode::Preview);
    case OLECMDID_PAGESETUP:
        return m_backend->print(BrowserBackend::PrintMode::PageSetup);
    case OLECMDID_PROPERTIES: {
        PageProperties dialog(LocationName(), LocationURL(), m_secureIcon == secureLockIconSecureUnknownBits,
                              window());
        return Printing::RunDialog(dialog) == QDialog::Accepted;
    }
    case OLECMDID_ZOOM: {
        if (pvaIn.isValid() && !pvaIn.isNull()) {
            bool ok = false;
            const int step = pvaIn.toInt(&ok);
            if (!ok || step < 0 || step >= kTextSizeSteps)
                return false;
            m_textSize = step;
            applyZoom();
        }
        if (pvaOut)
            *pvaOut = m_textSize;
        return true;
    }
    default:
        return false;
    }
}

bool WebBrowser::Exec(int cmdID, int, const QVariant&)
{
    switch (cmdID) {
    case IDM_SELECTALL:
        return m_backend->pageAction(BrowserBackend::PageAction::SelectAll);
    case IDM_VIEWSOURCE:
        // Not the engine's source window: it would arrive as a new window and
        // meet the popup killer. The frame opens "view-source:" itself.
        return false;
    default:
        // The system's Internet options dialog has no counterpart.
        return false;
    }
}

void WebBrowser::ShowFindBar() { m_findBar->Open(); }

FindBar* WebBrowser::FindBarWidget() const { return m_findBar; }

WebBrowser::PageKey WebBrowser::pageKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_F:
        return mods == Qt::ControlModifier ? PageKey::Find : PageKey::None;
    case Qt::Key_Delete:
        return mods == Qt::ShiftModifier ? PageKey::Cut : PageKey::None;
    case Qt::Key_Insert:
        if (mods == Qt::ControlModifier)
            return PageKey::Copy;
        return mods == Qt::ShiftModifier ? PageKey::Paste : PageKey::None;
    case Qt::Key_F5:
        // The control's own reload keys: F5, and Ctrl+F5 past the cache.
        if (mods == Qt::NoModifier)
            return PageKey::Reload;
        return mods == Qt::ControlModifier ? PageKey::ReloadAll : PageKey::None;
    default:
        return PageKey::None;
    }
}

bool WebBrowser::runPageKey(PageKey key)
{
    switch (key) {
    case PageKey::Find:
        ShowFindBar();
        return true;
    case PageKey::Cut:
        return m_backend->pageAction(BrowserBackend::PageAction::Cut);
    case PageKey::Copy:
        return m_backend->pageAction(BrowserBackend::PageAction::Copy);
    case PageKey::Paste:
        return m_backend->pageAction(BrowserBackend::PageAction::Paste);
    case PageKey::Reload:
        Refresh2(REFRESH_NORMAL);
        return true;
    case PageKey::ReloadAll:
        Refresh2(REFRESH_COMPLETELY);
        return true;
    case PageKey::None:
        break;
    }
    return false;
}

bool WebBrowser::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == m_backend->view())
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        return false;
    case QEvent::ShortcutOverride:
        // Ours inside the page, before any shortcut of the window.
        if (pageKey(static_cast<QKeyEvent*>(event)) != PageKey::None) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        const PageKey key = pageKey(static_cast<QKeyEvent*>(event));
        if (key == PageKey::None)
            return false;
        runPageKey(key);
        return true;
    }
    default:
        return false;
    }
}

void WebBrowser::keyPressEvent(QKeyEvent* event)
{
    // Keys sent to the control itself (the frame's Find and edit commands).
    const PageKey key = pageKey(event);
    if (key != PageKey::None) {
        runPageKey(key);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WebBrowser::SetSilent(bool silent)
{
    m_silent = silent;
    m_backend->setDialogsSuppressed(silent);
}

void WebBrowser::SetAmbientDownloadControl(int flags)
{
    m_downloadControl = flags;
    BrowserBackend::Content content;
    content.images = (flags & DLCTL_DLIMAGES) != 0;
    content.blockMedia = (flags & DLCTL_VIDEOS) == 0;
    content.audioMuted = (flags & DLCTL_BGSOUNDS) == 0;
    content.scripts = (flags & DLCTL_NO_SCRIPTS) == 0;
    content.plugins = (flags & DLCTL_NO_RUNACTIVEXCTLS) == 0;
    m_backend->setContent(content);
}

// --- what the page helper uses ----------------------------------------------

void WebBrowser::SetPageZoom(int percent)
{
    m_pageZoom = percent;
    applyZoom();
}

qreal WebBrowser::EffectiveZoomFactor() const
{
    return qBound(kMinZoom, m_pageZoom / 100.0 * kTextSizeFactor[m_textSize], kMaxZoom);
}

void WebBrowser::applyZoom() { m_backend->setZoomFactor(EffectiveZoomFactor()); }

QList<TravelEntry> WebBrowser::TravelLog(bool back) const { return m_backend->travelLog(back); }

void WebBrowser::RunIsolatedScript(const QString& source, std::function<void(const QVariant&)> done)
{
    m_backend->runIsolatedScript(source, std::move(done));
}

// --- engine facts to events -------------------------------------------------

void WebBrowser::onNavigationRequested(const QUrl& url, bool isMainFrame, bool isReload, bool* accept)
{
    if (isReload)
        return;
    CallbackScope scope(this);
    bool cancel = false;
    m_navigationIsMainFrame = isMainFrame;
    emit BeforeNavigate2(this, url.toString(), 0, QString(), QByteArray(), QString(), &cancel);
    *accept = !cancel;
    if (cancel) {
        if (isMainFrame) {
            // Refused while idle, the engine still reports a load start and a
            // failed finish for it; refused during a load it reports nothing.
            if (!m_loading && !m_swallowing) {
                m_refusedPending = true;
                m_refusedUrl = url;
                m_navigatedSinceRefusal = false;
            }
            if (m_early == url)
                m_early.clear();
        }
        return;
    }
    if (isMainFrame) {
        // While the engine reports a refused navigation's load, it reports the
        // next navigation as part of that load (with no start of its own).
        if (m_swallowing) {
            m_swallowing = false;
            ignoreFinishOf(m_swallowUrl);
            beginLoad();
        } else if (m_refusedPending) {
            m_navigatedSinceRefusal = true;
        }
        m_certError = false;
        m_errorPage = false;
        m_failedUrl.clear();
        m_recordedUrl.clear();
        m_awaitingCommit = true;
        if (!m_early.isEmpty() && m_early == url) {
            // Its address was shown already; it commits from the event loop.
            QTimer::singleShot(0, this, [this, url]() {
                if (m_committed != url)
                    commitUrl(url);
            });
        }
        if (m_pageZoom != 100) {
            m_pageZoom = 100;
            applyZoom();
        }
    }
    if (!m_loading)
        completeIfIdleLater();
}

void WebBrowser::onNewWindowRequested(const QUrl&, bool userInitiated, BrowserBackend** target)
{
    CallbackScope scope(this);
    m_newWindowUserInitiated = userInitiated;
    WebBrowser* host = nullptr;
    bool cancel = false;
    emit NewWindow2(&host, &cancel);
    if (!cancel && host && host != this)
        *target = host->Backend();
}

void WebBrowser::onScriptDialog(BrowserBackend::DialogKind kind, const QUrl& origin, const QString& text,
                                bool* result)
{
    *result = false;
    if (m_silent)
        return;
    CallbackScope scope(this);
    const bool confirm = kind == BrowserBackend::DialogKind::Confirm;
    const int buttons = confirm ? MsgBoxStyle::OKCancel | MsgBoxStyle::Question
                                : MsgBoxStyle::OKOnly | MsgBoxStyle::Exclamation;
    int answer = 0;
    emit ShowMessage(text, buttons, origin.toString(), QString(), 0, &answer);
    *result = confirm && answer == MsgBoxResult::OK;
}

void WebBrowser::beginLoad()
{
    m_loading = true;
    ++m_loadSerial;
    m_recordedUrl.clear();
    m_readyState = READYSTATE_LOADING;
}

void WebBrowser::ignoreFinishOf(const QUrl& url)
{
    m_ignoreFinish = true;
    m_ignoreFinishUrl = url;
}

void WebBrowser::onLoadStarted(const QUrl& url)
{
    if (m_refusedPending && url == m_refusedUrl) {
        m_refusedPending = false;
        if (m_navigatedSinceRefusal) {
            ignoreFinishOf(url);
            if (!m_loading)
                beginLoad();
        } else {
            m_swallowing = true;
            m_swallowUrl = url;
        }
        return;
    }
    m_refusedPending = false;
    // A navigation that starts while one loads is reported as part of it.
    if (m_loading)
        return;
    m_swallowing = false;
    beginLoad();
}

void WebBrowser::onLoadProgress(int percent)
{
    if (!m_loading || m_swallowing)
        return;
    emit ProgressChange(qBound(0, percent, 100), 100);
}

void WebBrowser::onLoadFinished(const QUrl& url, bool ok)
{
    if (m_swallowing && url == m_swallowUrl) {
        m_swallowing = false;
        return;
    }
    if (m_ignoreFinish && url == m_ignoreFinishUrl) {
        m_ignoreFinish = false;
        return;
    }
    m_refusedPending = false;
    if (!m_loading)
        return;
    m_ignoreFinish = false;
    m_errorPage = !ok && !m_failedUrl.isEmpty() && url == m_failedUrl;
    m_failedUrl.clear();
    const QUrl location = m_backend->url();
    if (!m_early.isEmpty() && m_early == location)
        commitUrl(location);
    if (ok && UrlHistoryStore::Record(location, m_backend->title()))
        m_recordedUrl = location;
    updateSecureIcon();
    updateCommandState();
    applyZoom();
    emit DocumentComplete(this, location.toString());
    completeLoad();
}

void WebBrowser::completeLoad()
{
    m_loading = false;
    m_readyState = READYSTATE_COMPLETE;
    emit ProgressChange(0, 0);
}

void WebBrowser::completeIfIdleLater()
{
    // The engine has reported its load start by the next pass of the event
    // loop when the navigation starts one; when it does not, nobody else will
    // report a completion.
    const int serial = m_loadSerial;
    QTimer::singleShot(0, this, [this, serial]() {
        if (serial == m_loadSerial && !m_loading && !m_backend->isLoading())
            completeLoad();
    });
}

void WebBrowser::onUrlChanged(const QUrl& url)
{
    // The engine shows the address of a navigation it was asked for before it
    // asks whether that navigation may go ahead: such an early change waits for
    // its BeforeNavigate2 and is dropped when the navigation is refused (the
    // engine then shows the committed address again). In-page jumps ask
    // nothing and commit at once.
    if (url == m_committed) {
        m_early.clear();
        return;
    }
    const bool inPage = !m_committed.isEmpty()
        && url.adjusted(QUrl::RemoveFragment) == m_committed.adjusted(QUrl::RemoveFragment);
    if (!m_awaitingCommit && !inPage) {
        m_early = url;
        return;
    }
    commitUrl(url);
}

void WebBrowser::commitUrl(const QUrl& url)
{
    m_committed = url;
    m_awaitingCommit = false;
    m_early.clear();
    if (m_loading)
        m_readyState = READYSTATE_INTERACTIVE;
    updateSecureIcon();
    updateCommandState();
    // The engine may reset the zoom when the page changes site.
    applyZoom();
    emit NavigateComplete2(this, url.toString());
}

void WebBrowser::onTitleChanged(const QString& title)
{
    if (!m_recordedUrl.isEmpty() && m_backend->url() == m_recordedUrl)
        UrlHistoryStore::UpdateTitle(m_recordedUrl, title);
    emit TitleChange(title);
}

void WebBrowser::onCertificateError()
{
    m_certError = true;
    updateSecureIcon();
}

void WebBrowser::onRenderProcessGone()
{
    // The engine reports no end of a load its renderer took with it.
    m_refusedPending = false;
    m_swallowing = false;
    m_ignoreFinish = false;
    if (m_loading)
        completeLoad();
    emit PageCrashed();
}

void WebBrowser::updateSecureIcon()
{
    // The engine's error page for a secure address came from no server.
    const bool secure =
        m_committed.scheme().compare("https", Qt::CaseInsensitive) == 0 && !m_certError && !m_errorPage;
    const int icon = secure ? secureLockIconSecureUnknownBits : secureLockIconUnsecure;
    if (icon == m_secureIcon)
        return;
    m_secureIcon = icon;
    emit SetSecureLockIcon(icon);
}

void WebBrowser::updateCommandState()
{
    const bool back = m_backend->canGoBack();
    const bool forward = m_backend->canGoForward();
    if (back != m_canGoBack) {
        m_canGoBack = back;
        emit CommandStateChange(CSC_NAVIGATEBACK, back);
    }
    if (forward != m_canGoForward) {
        m_canGoForward = forward;
        emit CommandStateChange(CSC_NAVIGATEFORWARD, forward);
    }
}

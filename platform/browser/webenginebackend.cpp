#include "platform/browser/webenginebackend.h"

#include "platform/browser/logindialog.h"
#include "platform/browser/logins.h"
#include "platform/browser/printing.h"
#include "platform/browser/webprofile.h"

#include <QAction>
#include <QAuthenticator>
#include <QEventLoop>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>

// The page asks its questions of the backend's owner synchronously.
class WebEngineBackend::Page : public QWebEnginePage
{
public:
    Page(QWebEngineProfile* profile, WebEngineBackend* owner) : QWebEnginePage(profile, owner), m_owner(owner) {}

    bool suppressDialogs = false;

    // The backend went while the page prints: the page only finishes that
    // print, and asks nobody anything.
    void Orphan() { m_owner = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (!m_owner)
            return false;
        // The engine keeps a page opened from a file off the network, and so
        // its own way to a web address (a link of a saved page or a local help
        // file, a script's redirect) ends on an error page. The browser goes
        // there itself instead, as for a typed address; that navigation is
        // asked for below like any other. A form's submission is left to the
        // engine: its data would not go along. A redirect counts only while
        // the page being opened is the local one: a web server's redirect
        // follows a navigation to the web.
        const bool fromLocalPage = (type == NavigationTypeLinkClicked || type == NavigationTypeOther)
                                       ? this->url().isLocalFile()
                                       : type == NavigationTypeRedirect && m_mainTarget.isLocalFile();
        if (isMainFrame && fromLocalPage && isWebAddress(url)) {
            QTimer::singleShot(0, this, [this, url] { load(url); });
            return false;
        }
        bool accept = true;
        emit m_owner->navigationRequested(url, isMainFrame, type == NavigationTypeReload, &accept);
        if (accept && isMainFrame)
            m_mainTarget = url;
        return accept;
    }

    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        bool result = false;
        if (m_owner)
            emit m_owner->scriptDialog(DialogKind::Alert, origin, msg, &result);
    }

    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override
    {
        bool result = false;
        if (m_owner)
            emit m_owner->scriptDialog(DialogKind::Confirm, origin, msg, &result);
        return result;
    }

    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue,
                          QString* result) override
    {
        return m_owner && !suppressDialogs && QWebEnginePage::javaScriptPrompt(origin, msg, defaultValue, result);
    }

private:
    static bool isWebAddress(const QUrl& url)
    {
        const QString scheme = url.scheme().toLower();
        return scheme == QLatin1String("http") || scheme == QLatin1String("https");
    }
    WebEngineBackend* m_owner;
    // Where the main frame's navigation let through last was going.
    QUrl m_mainTarget;
};

// Refuses the requests the content switches rule out. Called on the UI thread.
class WebEngineBackend::Interceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    bool blockImages = false;
    bool blockMedia = false;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const auto type = info.resourceType();
        if ((blockMedia && type == QWebEngineUrlRequestInfo::ResourceTypeMedia)
            || (blockImages && type == QWebEngineUrlRequestInfo::ResourceTypeImage))
            info.block(true);
    }
};

WebEngineBackend::WebEngineBackend(QWebEngineProfile* profile, QObject* parent) : BrowserBackend(parent)
{
    if (!profile)
        profile = WebProfile::Shared();
    m_page = new Page(profile, this);
    m_interceptor = new Interceptor(this);
    m_page->setUrlRequestInterceptor(m_interceptor);
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    // The page menu's own "Save page" wrote into the download folder without
    // asking or saying so; File > Save As asks where.
    m_page->action(QWebEnginePage::SavePage)->setVisible(false);
    m_view = new QWebEngineView();
    m_view->setPage(m_page);
    // A preview's pages end at the view too; the preview ends its print itself.
    connect(m_view, &QWebEngineView::printFinished, this, &WebEngineBackend::endPrint);
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool ok) { endPrint(ok); });
    connectPage();
}

WebEngineBackend::~WebEngineBackend()
{
    // An open login dialog goes with the page; its answer reaches nobody.
    for (const QPointer<QDialog>& dialog : std::as_const(m_loginDialogs)) {
        if (dialog) {
            dialog->disconnect(this);
            delete dialog.data();
        }
    }
    if (!m_directPrint) {
        delete m_view.data();
        delete m_page;
        return;
    }
    // The engine stops the program when a page that prints goes away: the page
    // and its view stay, hidden and on their own, until the print ends (and
    // the printer stays taken until then).
    Page* page = m_page;
    QWebEngineView* view = m_view.data();
    page->Orphan();
    page->setUrlRequestInterceptor(nullptr);
    page->setAudioMuted(true);
    page->setParent(nullptr);
    const auto release = [page, view]() {
        Printing::End(page);
        if (view)
            view->deleteLater();
        page->deleteLater();
    };
    connect(page, &QWebEnginePage::pdfPrintingFinished, page, release);
    if (view) {
        view->hide();
        view->setParent(nullptr);
        connect(view, &QWebEngineView::printFinished, page, release);
    }
}

QWebEnginePage* WebEngineBackend::page() const { return m_page; }

QWidget* WebEngineBackend::view() { return m_view; }

void WebEngineBackend::post(std::function<void()> report)
{
    QMetaObject::invokeMethod(this, std::move(report), Qt::QueuedConnection);
}

void WebEngineBackend::connectPage()
{
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        const QUrl url = info.url();
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            m_loginsTried.clear();
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            post([this, url]() { emit loadStarted(url); });
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            post([this, url]() {
                emit loadFinished(url, true);
                emit historyChanged();
            });
            break;
        default:
            post([this, url, errorPage = info.isErrorPage()]() {
                if (errorPage)
                    emit loadFailed(url);
                emit loadFinished(url, false);
                emit historyChanged();
            });
            break;
        }
    });
    connect(m_page, &QWebEnginePage::loadProgress, this,
            [this](int percent) { post([this, percent]() { emit loadProgress(percent); }); });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        post([this, url]() {
            emit urlChanged(url);
            emit historyChanged();
        });
    });
    connect(m_page, &QWebEnginePage::titleChanged, this,
            [this](const QString& title) { post([this, title]() { emit titleChanged(title); }); });
    connect(m_page, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { post([this, url]() { emit linkHovered(url); }); });
    connect(m_page, &QWebEnginePage::windowCloseRequested, this,
            [this]() { post([this]() { emit windowCloseRequested(); }); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this]() { post([this]() { emit renderProcessGone(); }); });
    // Left unanswered, the engine refuses the certificate.
    connect(m_page, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& error) {
        const QUrl url = error.url();
        post([this, url]() { emit certificateError(url); });
    });
    connect(m_page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        const QUrl url = request.requestedUrl();
        BrowserBackend* target = nullptr;
        emit newWindowRequested(url, request.isUserInitiated(), &target);
        if (!target)
            return;
        auto* engine = qobject_cast<WebEngineBackend*>(target);
        if (engine && engine->page()->profile() == m_page->profile())
            request.openIn(engine->page());
        else
            target->navigate(url, false, {}, {});
    });
    connect(m_page, &QWebEnginePage::authenticationRequired, this, [this](const QUrl& url, QAuthenticator* auth) {
        const QString host = url.host();
        const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
        const QString origin = url.scheme() + QLatin1String("://") + host + QLatin1Char(':') + QString::number(port);
        const QString shown = url.port() == -1 ? host : host + QLatin1Char(':') + QString::number(port);
        answerLogin(false, origin, shown, auth->realm(), auth);
    });
    connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl&, QAuthenticator* auth, const QString& proxyHost) {
                answerLogin(true, proxyHost, proxyHost, auth->realm(), auth);
            });
    connect(&Logins::Instance(), &Logins::Given, this, &WebEngineBackend::onLoginGiven);
}

void WebEngineBackend::answerLogin(bool proxy, const QString& asker, const QString& shownHost, const QString& realm,
                                   QAuthenticator* authenticator)
{
    Logins& logins = Logins::Instance();
    const QString key = Logins::Key(proxy, asker, realm);
    bool failed = false;
    if (const auto known = logins.Find(key)) {
        if (!m_loginsTried.contains(key)) {
            m_loginsTried.insert(key);
            authenticator->setUser(known->user);
            authenticator->setPassword(known->password);
            return;
        }
        // Asked again before the load ended: they were refused.
        logins.Forget(key);
        m_loginsTried.remove(key);
        failed = true;
    }
    // Left as it is, the authenticator would send an empty user name and
    // password (and be asked again, many times over); a null one cancels.
    *authenticator = QAuthenticator();
    if (m_loginsDeclined.contains(key))
        return;
    m_loginsWaiting.insert(key);
    QMetaObject::invokeMethod(
        this, [this, key, proxy, shownHost, realm, failed]() { askLogin(key, proxy, shownHost, realm, failed); },
        Qt::QueuedConnection);
}

void WebEngineBackend::askLogin(const QString& key, bool proxy, const QString& shownHost, const QString& realm,
                                bool failed)
{
    Logins& logins = Logins::Instance();
    // Another page's dialog asks already, or has been answered meanwhile
    // (which loaded this page again).
    if (logins.Asking(key) || logins.Find(key) || !m_loginsWaiting.contains(key))
        return;
    auto* dialog = new LoginDialog(shownHost, realm, proxy, failed, m_view ? m_view->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    m_loginDialogs.removeAll(nullptr);
    m_loginDialogs.append(dialog);
    logins.SetAsking(key, dialog);
    connect(dialog, &QDialog::finished, this, [this, dialog, key](int result) {
        if (result == QDialog::Accepted) {
            Logins::Instance().Remember(key, {dialog->userName(), dialog->password()});
            return;
        }
        m_loginsWaiting.remove(key);
        m_loginsDeclined.insert(key);
    });
    dialog->open();
}

void WebEngineBackend::onLoginGiven(const QString& key)
{
    if (!m_loginsWaiting.remove(key))
        return;
    m_loginsDeclined.remove(key);
    if (m_page->url().isEmpty())
        m_page->load(m_page->requestedUrl());
    else
        m_page->triggerAction(QWebEnginePage::Reload);
}

void WebEngineBackend::navigate(const QUrl& url, bool bypassCache, const QByteArray& postData, const Headers& headers)
{
    m_loginsDeclined.clear();
    const QString scheme = url.scheme().toLower();
    const bool http = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!http || (!bypassCache && postData.isEmpty() && headers.isEmpty())) {
        m_page->load(url);
        return;
    }
    QWebEngineHttpRequest request(url, postData.isEmpty() ? QWebEngineHttpRequest::Get : QWebEngineHttpRequest::Post);
    for (const auto& header : headers)
        request.setHeader(header.first, header.second);
    if (bypassCache) {
        // The engine's cache treats these request headers as "fetch anew".
        request.setHeader("Cache-Control", "no-cache");
        request.setHeader("Pragma", "no-cache");
    }
    if (!postData.isEmpty())
        request.setPostData(postData);
    m_page->load(request);
}

void WebEngineBackend::reload(bool bypassCache)
{
    m_loginsDeclined.clear();
    m_page->triggerAction(bypassCache ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
}

void WebEngineBackend::stop() { m_page->triggerAction(QWebEnginePage::Stop); }

bool WebEngineBackend::goBack()
{
    m_loginsDeclined.clear();
    if (!canGoBack())
        return false;
    m_page->history()->back();
    return true;
}

bool WebEngineBackend::goForward()
{
    m_loginsDeclined.clear();
    if (!canGoForward())
        return false;
    m_page->history()->forward();
    return true;
}

QUrl WebEngineBackend::url() const { return m_page->url().isEmpty() ? m_page->requestedUrl() : m_page->url(); }

QString WebEngineBackend::title() const { return m_page->title(); }

bool WebEngineBackend::isLoading() const { return m_page->isLoading(); }

bool WebEngineBackend::canGoBack() const { return m_page->history()->canGoBack(); }

bool WebEngineBackend::canGoForward() const { return m_page->history()->canGoForward(); }

QList<TravelEntry> WebEngineBackend::travelLog(bool back) const
{
    QWebEngineHistory* history = m_page->history();
    QList<QWebEngineHistoryItem> items = back ? history->backItems(history->count())
                                              : history->forwardItems(history->count());
    // The engine lists the back entries oldest first.
    if (back)
        std::reverse(items.begin(), items.end());
    QList<TravelEntry> entries;
    for (const QWebEngineHistoryItem& item : items)
        entries.append({item.title().isEmpty() ? item.url().toString() : item.title(), item.url()});
    return entries;
}

void WebEngineBackend::setContent(const Content& content)
{
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, content.images);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, content.scripts);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, content.plugins);
    m_page->setAudioMuted(content.audioMuted);
    m_interceptor->blockImages = !content.images;
    m_interceptor->blockMedia = content.blockMedia;
}

void WebEngineBackend::setDialogsSuppressed(bool suppressed) { m_page->suppressDialogs = suppressed; }

void WebEngineBackend::setZoomFactor(qreal factor) { m_page->setZoomFactor(factor); }

void WebEngineBackend::runIsolatedScript(const QString& source, std::function<void(const QVariant&)> done)
{
    QPointer<WebEngineBackend> self(this);
    m_page->runJavaScript(source, QWebEngineScript::ApplicationWorld, [self, done](const QVariant& result) {
        if (self && done)
            self->post([done, result]() { done(result); });
    });
}

bool WebEngineBackend::pageAction(PageAction action)
{
    switch (action) {
    case PageAction::SelectAll:
        m_page->triggerAction(QWebEnginePage::SelectAll);
        return true;
    case PageAction::Cut:
        m_page->triggerAction(QWebEnginePage::Cut);
        return true;
    case PageAction::Copy:
        m_page->triggerAction(QWebEnginePage::Copy);
        return true;
    case PageAction::Paste:
        m_page->triggerAction(QWebEnginePage::Paste);
        return true;
    case PageAction::ViewSource:
        // The engine would show the source in a new window of its own, which
        // the popup killer meets; the frame opens "view-source:" itself.
        return false;
    }
    return false;
}

bool WebEngineBackend::savePage(const QString& path)
{
    if (path.isEmpty() || m_page->url().isEmpty())
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool archive = suffix == QLatin1String("mht") || suffix == QLatin1String("mhtml");
    // The profile's download handler accepts the save the page asks for.
    m_page->save(path, archive ? QWebEngineDownloadRequest::MimeHtmlSaveFormat
                               : QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
    return true;
}

bool WebEngineBackend::print(PrintMode mode)
{
    if (!m_view || m_page->url().isEmpty() || !Printing::Begin(m_page))
        return false;
    QPrinter* printer = Printing::SessionPrinter();
    switch (mode) {
    case PrintMode::PageSetup: {
        QPageSetupDialog dialog(printer, m_view->window());
        const bool accepted = Printing::RunDialog(dialog) == QDialog::Accepted;
        Printing::End(m_page);
        return accepted;
    }
    case PrintMode::Preview: {
        QPrintPreviewDialog dialog(printer, m_view->window());
        // The engine prints asynchronously; the preview wants its pages now.
        // Input to the preview meanwhile would reach it half drawn.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
            QEventLoop loop;
            connect(m_view, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
            m_view->print(target);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        });
        const bool accepted = Printing::RunDialog(dialog) == QDialog::Accepted;
        Printing::End(m_page);
        return accepted;
    }
    case PrintMode::Prompt: {
        QPrintDialog dialog(printer, m_view->window());
        if (Printing::RunDialog(dialog) != QDialog::Accepted) {
            Printing::End(m_page);
            return false;
        }
        break;
    }
    case PrintMode::NoPrompt:
        break;
    }
    if (!Printing::CanPrintWithoutAsking(*printer)) {
        Printing::End(m_page);
        return false;
    }
    m_directPrint = true;
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        // Into a PDF file the engine writes the document itself: its text
        // stays text (printing into the printer would draw pictures of the
        // pages).
        m_page->printToPdf(printer->outputFileName(), printer->pageLayout(), printer->pageRanges());
    } else {
        m_view->print(printer);
    }
    return true;
}

void WebEngineBackend::endPrint(bool ok)
{
    if (!m_directPrint)
        return;
    m_directPrint = false;
    Printing::End(m_page);
    emit printFinished(ok);
}

void WebEngineBackend::findText(const QString& text, bool backward, std::function<void(int, int)> done)
{
    QPointer<WebEngineBackend> self(this);
    m_page->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                     [self, done](const QWebEngineFindTextResult& result) {
                         if (self && done) {
                             const int active = result.activeMatch();
                             const int count = result.numberOfMatches();
                             self->post([done, active, count]() { done(active, count); });
                         }
                     });
}

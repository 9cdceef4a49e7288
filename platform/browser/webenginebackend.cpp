#include "platform/browser/webenginebackend.h"

#include "platform/browser/webprofile.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineCertificateError>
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

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        bool accept = true;
        emit m_owner->navigationRequested(url, isMainFrame, type == NavigationTypeReload, &accept);
        return accept;
    }

    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        bool result = false;
        emit m_owner->scriptDialog(DialogKind::Alert, origin, msg, &result);
    }

    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override
    {
        bool result = false;
        emit m_owner->scriptDialog(DialogKind::Confirm, origin, msg, &result);
        return result;
    }

    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue,
                          QString* result) override
    {
        return !suppressDialogs && QWebEnginePage::javaScriptPrompt(origin, msg, defaultValue, result);
    }

private:
    WebEngineBackend* m_owner;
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
    m_view = new QWebEngineView();
    m_view->setPage(m_page);
    connect(m_view, &QWebEngineView::printFinished, this, [this]() { m_printing = false; });
    connectPage();
}

WebEngineBackend::~WebEngineBackend()
{
    delete m_view.data();
    delete m_page;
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
            post([this, url]() {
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
        // Our own view-source window was asked for by the user's command.
        const bool ownViewSource = m_viewSourcePending && url.scheme() == QLatin1String("view-source");
        m_viewSourcePending = false;
        BrowserBackend* target = nullptr;
        emit newWindowRequested(url, request.isUserInitiated() || ownViewSource, &target);
        if (!target)
            return;
        auto* engine = qobject_cast<WebEngineBackend*>(target);
        if (engine && engine->page()->profile() == m_page->profile())
            request.openIn(engine->page());
        else
            target->navigate(url, false, {}, {});
    });
}

void WebEngineBackend::navigate(const QUrl& url, bool bypassCache, const QByteArray& postData, const Headers& headers)
{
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
    m_page->triggerAction(bypassCache ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
}

void WebEngineBackend::stop() { m_page->triggerAction(QWebEnginePage::Stop); }

bool WebEngineBackend::goBack()
{
    if (!canGoBack())
        return false;
    m_page->history()->back();
    return true;
}

bool WebEngineBackend::goForward()
{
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
    case PageAction::ViewSource:
        if (m_page->url().isEmpty())
            return false;
        m_viewSourcePending = true;
        m_page->triggerAction(QWebEnginePage::ViewSource);
        return true;
    }
    return false;
}

bool WebEngineBackend::savePage(const QString& path)
{
    if (path.isEmpty() || m_page->url().isEmpty())
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool htmlOnly = suffix == QLatin1String("htm") || suffix == QLatin1String("html");
    m_page->save(path, htmlOnly ? QWebEngineDownloadRequest::SingleHtmlSaveFormat
                                : QWebEngineDownloadRequest::MimeHtmlSaveFormat);
    return true;
}

bool WebEngineBackend::print(PrintMode mode)
{
    if (!m_view || m_printing)
        return false;
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    switch (mode) {
    case PrintMode::PageSetup: {
        QPageSetupDialog dialog(m_printer.get(), m_view);
        return dialog.exec() == QDialog::Accepted;
    }
    case PrintMode::Preview: {
        QPrintPreviewDialog dialog(m_printer.get(), m_view);
        // The engine prints asynchronously; the preview wants its pages now.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
            QEventLoop loop;
            connect(m_view, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
            m_printing = true;
            m_view->print(printer);
            loop.exec();
        });
        return dialog.exec() == QDialog::Accepted;
    }
    case PrintMode::Prompt: {
        QPrintDialog dialog(m_printer.get(), m_view);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        break;
    }
    case PrintMode::NoPrompt:
        break;
    }
    if (!m_printer->isValid())
        return false;
    m_printing = true;
    m_view->print(m_printer.get());
    return true;
}

#pragma once
// The real engine behind the browser control: a QWebEngineView showing a
// QWebEnginePage of the shared profile.
//
// The engine's synchronous questions (may this navigation go ahead, where does
// this new window go, the page's alert and confirm) are asked of the control at
// once. Everything else it reports is passed on from the event loop, in the
// order it came, so no handler of the control's events ever runs inside an
// engine callback.
//
// Content switches act per page: images, scripts and plugins through the page's
// settings, sound by muting the page, and an interceptor on the page's requests
// that refuses media while video is off and images while images are off.
#include "platform/browser/browserbackend.h"

#include <QPointer>

class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;

class WebEngineBackend : public BrowserBackend
{
    Q_OBJECT
public:
    // A page of profile (the shared profile when null).
    explicit WebEngineBackend(QWebEngineProfile* profile = nullptr, QObject* parent = nullptr);
    ~WebEngineBackend() override;

    QWebEnginePage* page() const;

    QWidget* view() override;
    void navigate(const QUrl& url, bool bypassCache, const QByteArray& postData, const Headers& headers) override;
    void reload(bool bypassCache) override;
    void stop() override;
    bool goBack() override;
    bool goForward() override;
    QUrl url() const override;
    QString title() const override;
    bool isLoading() const override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    QList<TravelEntry> travelLog(bool back) const override;
    void setContent(const Content& content) override;
    void setDialogsSuppressed(bool suppressed) override;
    void setZoomFactor(qreal factor) override;
    void runIsolatedScript(const QString& source, std::function<void(const QVariant&)> done) override;
    bool pageAction(PageAction action) override;
    bool savePage(const QString& path) override;
    // Prints with the session's printer (Printing); one print at a time in
    // the program.
    bool print(PrintMode mode) override;
    void findText(const QString& text, bool backward, std::function<void(int, int)> done) override;

private:
    class Page;
    class Interceptor;

    // Passes a report on from the event loop.
    void post(std::function<void()> report);
    void connectPage();
    void endPrint(bool ok);

    QPointer<QWebEngineView> m_view;
    Page* m_page = nullptr;
    Interceptor* m_interceptor = nullptr;
    // A print (not a preview's pages) of this page runs.
    bool m_directPrint = false;
};

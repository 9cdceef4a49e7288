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
//
// HTTP authentication (a server's 401, a proxy's 407): the engine wants its
// answer inside its signal, where no dialog may run an event loop. Credentials
// the user gave this run for that server (or proxy) and realm (Logins) answer
// at once. Otherwise the request is cancelled (the page shows the server's own
// answer), a login dialog opens over the page's window from the event loop,
// and on OK the page loads again, which the remembered credentials then
// answer. Asked again right after they were used, they were refused: they are
// forgotten and the dialog asks again, saying so. After Cancel the page asks
// nobody for that realm until it is loaded again (navigate, reload, back,
// forward). A login dialog goes with its backend.
#include "platform/browser/browserbackend.h"

#include <QList>
#include <QPointer>
#include <QSet>

class QAuthenticator;
class QDialog;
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

    // HTTP authentication. asker: the server's origin or the proxy's host;
    // shownHost: who asks, as the dialog names it.
    void answerLogin(bool proxy, const QString& asker, const QString& shownHost, const QString& realm,
                     QAuthenticator* authenticator);
    void askLogin(const QString& key, bool proxy, const QString& shownHost, const QString& realm, bool failed);
    void onLoginGiven(const QString& key);

    QPointer<QWebEngineView> m_view;
    Page* m_page = nullptr;
    Interceptor* m_interceptor = nullptr;
    // A print (not a preview's pages) of this page runs.
    bool m_directPrint = false;
    // Logins keys: answered from memory since the page's last finished load;
    // cancelled by the user; to load the page again for when given.
    QSet<QString> m_loginsTried;
    QSet<QString> m_loginsDeclined;
    QSet<QString> m_loginsWaiting;
    QList<QPointer<QDialog>> m_loginDialogs;
};

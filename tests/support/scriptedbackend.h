#pragma once
// A backend without an engine, for tests: the test emits the engine's reports
// one by one with the arguments it chooses (emit... methods), sets the state
// the control reads back (url, title, loading, travel log), and reads the calls
// the control made on it (calls()).
//
// Every emit... method delivers synchronously, so a test sees the control's
// events before the method returns (except the completion the control reports
// itself on the next pass of the event loop).
#include "platform/browser/browserbackend.h"

#include <QList>
#include <QString>
#include <QVariantList>

class ScriptedBackend : public BrowserBackend
{
    Q_OBJECT
public:
    struct Call {
        QString name;
        QVariantList args;
    };

    explicit ScriptedBackend(QObject* parent = nullptr);

    // --- what the control did --------------------------------------------
    const QList<Call>& calls() const { return m_calls; }
    QStringList callNames() const;
    void clearCalls() { m_calls.clear(); }
    const Content& content() const { return m_content; }
    bool dialogsSuppressed() const { return m_dialogsSuppressed; }
    qreal zoomFactor() const { return m_zoomFactor; }
    // Scripts the control ran, in order.
    const QStringList& scripts() const { return m_scripts; }

    // --- state the control reads -----------------------------------------
    void setUrl(const QUrl& url) { m_url = url; }
    void setTitle(const QString& title) { m_title = title; }
    void setLoading(bool loading) { m_loading = loading; }
    void setHistory(const QList<TravelEntry>& back, const QList<TravelEntry>& forward);
    // What a script run answers (default: an invalid QVariant).
    void setScriptResult(const QVariant& result) { m_scriptResult = result; }
    // Results of commands that have one (savePage, print, pageAction).
    void setCommandResult(bool result) { m_commandResult = result; }
    // What a search answers (active match, count), from the event loop.
    void setFindResult(int active, int count)
    {
        m_findActive = active;
        m_findCount = count;
    }

    // --- the engine's reports --------------------------------------------
    // Returns whether the navigation may go ahead.
    bool emitNavigation(const QUrl& url, bool isMainFrame = true, bool isReload = false);
    // Returns the backend the control chose to host the window (null: refused);
    // the chosen backend is asked to navigate to url, as a page opening there.
    BrowserBackend* emitNewWindow(const QUrl& url, bool userInitiated);
    // Also sets loading.
    void emitLoadStarted(const QUrl& url);
    void emitLoadProgress(int percent);
    // Also clears loading.
    void emitLoadFinished(const QUrl& url, bool ok);
    // A failed load that shows the engine's error page: loadFailed, then the
    // failed finish.
    void emitLoadFailed(const QUrl& url);
    // Also sets url.
    void emitUrlChanged(const QUrl& url);
    // Also sets title.
    void emitTitleChanged(const QString& title);
    void emitLinkHovered(const QString& url);
    // Also sets the back and forward availability.
    void emitHistoryChanged(bool canGoBack, bool canGoForward);
    void emitCertificateError(const QUrl& url);
    void emitWindowCloseRequested();
    // Also clears loading.
    void emitRenderProcessGone();
    // Returns the dialog's answer.
    bool emitScriptDialog(DialogKind kind, const QString& text, const QUrl& origin = QUrl());

    // --- BrowserBackend ----------------------------------------------------
    QWidget* view() override { return nullptr; }
    void navigate(const QUrl& url, bool bypassCache, const QByteArray& postData, const Headers& headers) override;
    void reload(bool bypassCache) override;
    void stop() override;
    bool goBack() override;
    bool goForward() override;
    QUrl url() const override { return m_url; }
    QString title() const override { return m_title; }
    bool isLoading() const override { return m_loading; }
    bool canGoBack() const override { return m_canGoBack; }
    bool canGoForward() const override { return m_canGoForward; }
    QList<TravelEntry> travelLog(bool back) const override { return back ? m_back : m_forward; }
    void setContent(const Content& content) override;
    void setDialogsSuppressed(bool suppressed) override;
    void setZoomFactor(qreal factor) override;
    void runIsolatedScript(const QString& source, std::function<void(const QVariant&)> done) override;
    bool pageAction(PageAction action) override;
    bool savePage(const QString& path) override;
    bool print(PrintMode mode) override;
    void findText(const QString& text, bool backward, std::function<void(int, int)> done) override;

private:
    void record(const QString& name, const QVariantList& args = {});

    QList<Call> m_calls;
    Content m_content;
    bool m_dialogsSuppressed = false;
    qreal m_zoomFactor = 1.0;
    QStringList m_scripts;
    QUrl m_url;
    QString m_title;
    bool m_loading = false;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    QList<TravelEntry> m_back;
    QList<TravelEntry> m_forward;
    QVariant m_scriptResult;
    bool m_commandResult = true;
    int m_findActive = 0;
    int m_findCount = 0;
};

#pragma once
// The one seam between the browser control (WebBrowser) and the engine that
// renders its pages.
//
// A backend reports what the engine does in the engine's own terms (a load
// started, progressed, finished; the committed address changed; a navigation
// asks to go ahead) and does what the control asks. Turning those facts into
// the control's classic events (BeforeNavigate2, ProgressChange, ...) is the
// control's job, so it is the same for every backend: WebEngineBackend drives
// the real engine, ScriptedBackend lets a test emit exact sequences.
//
// Signals carrying a pointer out-parameter (accept, target, result) are
// answered synchronously by the control: connect them directly.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

// One entry of a page's travel log.
struct TravelEntry {
    QString title;
    QUrl url;
};

class BrowserBackend : public QObject
{
    Q_OBJECT
public:
    // What the page may load and run (the control's download-control flags,
    // translated).
    struct Content {
        bool images = true;
        bool scripts = true;
        bool plugins = true;
        bool audioMuted = false;
        bool blockMedia = false;
        bool operator==(const Content&) const = default;
    };

    enum class DialogKind { Alert, Confirm };
    // ViewSource: the page's source in a window of the engine's own; the
    // engine backend refuses it (such a window would meet the popup killer).
    enum class PageAction { SelectAll, ViewSource, Cut, Copy, Paste };
    enum class PrintMode { Prompt, NoPrompt, Preview, PageSetup };

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit BrowserBackend(QObject* parent = nullptr) : QObject(parent) {}

    // The widget showing the page; the control puts it into its own layout.
    // May be nullptr (nothing to show).
    virtual QWidget* view() = 0;

    virtual void navigate(const QUrl& url, bool bypassCache, const QByteArray& postData, const Headers& headers) = 0;
    virtual void reload(bool bypassCache) = 0;
    virtual void stop() = 0;
    // False when there is no entry in that direction.
    virtual bool goBack() = 0;
    virtual bool goForward() = 0;

    // The committed address; before the first commit, the requested one.
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // A main-frame load is under way in the engine.
    virtual bool isLoading() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    // Entries in one direction, nearest first.
    virtual QList<TravelEntry> travelLog(bool back) const = 0;

    virtual void setContent(const Content& content) = 0;
    // Page dialogs the control does not route itself (prompt) are refused
    // while suppressed.
    virtual void setDialogsSuppressed(bool suppressed) = 0;
    virtual void setZoomFactor(qreal factor) = 0;

    // Runs source in a script world of its own, which the page's scripts cannot
    // reach; done gets the result later, from the event loop (never from inside
    // the engine's callback). Not run when the backend goes away first.
    virtual void runIsolatedScript(const QString& source, std::function<void(const QVariant&)> done) = 0;

    virtual bool pageAction(PageAction action) = 0;
    // Writes the page to path (its format from the extension). Starts the save;
    // false when it cannot start.
    virtual bool savePage(const QString& path) = 0;
    // Starts a print (Prompt, NoPrompt) or runs a dialog (Preview, PageSetup);
    // false when it cannot start, is cancelled, or another print runs.
    // printFinished reports the end of a print started.
    virtual bool print(PrintMode mode) = 0;

    // Highlights the matches of text and moves to the next (backward: the
    // previous) one; done gets the active match (1-based, 0 with none) and the
    // number of matches, from the event loop. An empty text clears the
    // highlight. Without an engine to search there is nothing to find.
    virtual void findText(const QString& text, bool backward, std::function<void(int active, int count)> done)
    {
        Q_UNUSED(text);
        Q_UNUSED(backward);
        if (done)
            done(0, 0);
    }

signals:
    // Before every navigation of the page and of its frames. Leave *accept as
    // it is to let it go ahead, set it false to refuse it.
    void navigationRequested(const QUrl& url, bool isMainFrame, bool isReload, bool* accept);
    // The page wants a new window. Set *target to the backend that is to host
    // it (the new window then loads there), or leave it null to refuse it.
    void newWindowRequested(const QUrl& url, bool userInitiated, BrowserBackend** target);
    // A main-frame load of url started / finished (ok false: failed, stopped or
    // refused).
    void loadStarted(const QUrl& url);
    void loadProgress(int percent);
    void loadFinished(const QUrl& url, bool ok);
    // Just before its loadFinished: the load of url failed and the page shows
    // the engine's error page instead (not for a stopped or refused load).
    void loadFailed(const QUrl& url);
    // The main frame committed a new address (also for in-page jumps).
    void urlChanged(const QUrl& url);
    void titleChanged(const QString& title);
    // The address under the pointer; empty when the pointer leaves the link.
    void linkHovered(const QString& url);
    // Back and forward availability may have changed.
    void historyChanged();
    // The engine met a certificate error (and refused the certificate).
    void certificateError(const QUrl& url);
    void windowCloseRequested();
    // The process rendering the page ended (crashed or killed): the page shows
    // nothing until it is loaded again.
    void renderProcessGone();
    // alert() and confirm(); *result is confirm's answer.
    void scriptDialog(BrowserBackend::DialogKind kind, const QUrl& origin, const QString& text, bool* result);
    // A print started by print() ended (ok false: it failed).
    void printFinished(bool ok);
};

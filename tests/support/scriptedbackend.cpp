/*
 * Stands in for a browser engine by keeping plain state and a log of calls. Traffic runs two ways:
 * the emit methods update the state and raise the signals an engine would, while the overridden
 * commands note their arguments and return preset results without loading anything. Results of
 * scripts and searches come back through the event loop, so a test must let it run before it
 * checks them.
 */
#include "tests/support/scriptedbackend.h"

ScriptedBackend::ScriptedBackend(QObject* parent) : BrowserBackend(parent) {}

QStringList ScriptedBackend::callNames() const
{
    QStringList names;
    for (const Call& call : m_calls)
        names.append(call.name);
    return names;
}

void ScriptedBackend::record(const QString& name, const QVariantList& args) { m_calls.append({name, args}); }

void ScriptedBackend::setHistory(const QList<TravelEntry>& back, const QList<TravelEntry>& forward)
{
    // Raises no signal; both flags follow from the lists, so an empty back list means that going
    // back is refused.
    m_back = back;
    m_forward = forward;
    m_canGoBack = !back.isEmpty();
    m_canGoForward = !forward.isEmpty();
}

// --- the engine's reports ------------------------------------------------------

bool ScriptedBackend::emitNavigation(const QUrl& url, bool isMainFrame, bool isReload)
{
    bool accept = true;
    // Slots answer through the pointer to a local variable, so they must run before emit returns.
    // With no slot connected the navigation is accepted.
    emit navigationRequested(url, isMainFrame, isReload, &accept);
    return accept;
}

BrowserBackend* ScriptedBackend::emitNewWindow(const QUrl& url, bool userInitiated)
{
    BrowserBackend* target = nullptr;
    emit newWindowRequested(url, userInitiated, &target);
    // A slot that leaves the pointer null refuses the window, and then nothing navigates.
    if (target)
        target->navigate(url, false, {}, {});
    return target;
}

void ScriptedBackend::emitLoadStarted(const QUrl& url)
{
    // The flag changes before the signal, so a slot that asks isLoading() gets the new state.
    m_loading = true;
    emit loadStarted(url);
}

void ScriptedBackend::emitLoadProgress(int percent) { emit loadProgress(percent); }

void ScriptedBackend::emitLoadFinished(const QUrl& url, bool ok)
{
    m_loading = false;
    emit loadFinished(url, ok);
}

void ScriptedBackend::emitLoadFailed(const QUrl& url)
{
    emit loadFailed(url);
    emitLoadFinished(url, false);
}

void ScriptedBackend::emitUrlChanged(const QUrl& url)
{
    m_url = url;
    emit urlChanged(url);
}

void ScriptedBackend::emitTitleChanged(const QString& title)
{
    m_title = title;
    emit titleChanged(title);
}

void ScriptedBackend::emitLinkHovered(const QString& url) { emit linkHovered(url); }

void ScriptedBackend::emitHistoryChanged(bool canGoBack, bool canGoForward)
{
    // Only the flags change here; travelLog() still returns the lists given to setHistory().
    m_canGoBack = canGoBack;
    m_canGoForward = canGoForward;
    emit historyChanged();
}

void ScriptedBackend::emitCertificateError(const QUrl& url) { emit certificateError(url); }

void ScriptedBackend::emitWindowCloseRequested() { emit windowCloseRequested(); }

void ScriptedBackend::emitRenderProcessGone()
{
    m_loading = false;
    emit renderProcessGone();
}

bool ScriptedBackend::emitScriptDialog(DialogKind kind, const QString& text, const QUrl& origin)
{
    // Stays false, as if the dialog was dismissed, unless a slot writes an answer.
    bool result = false;
    emit scriptDialog(kind, origin, text, &result);
    return result;
}

// --- what the control asks ---------------------------------------------------------

void ScriptedBackend::navigate(const QUrl& url, bool bypassCache, const QByteArray& postData, const Headers& headers)
{
    QStringList headerLines;
    // Each header becomes one line of text, so a test can compare plain strings: X-A with 1 gives
    // "X-A: 1".
    for (const auto& header : headers)
        headerLines.append(QString::fromLatin1(header.first) + ": " + QString::fromUtf8(header.second));
    record("navigate", {url, bypassCache, postData, headerLines});
}

void ScriptedBackend::reload(bool bypassCache) { record("reload", {bypassCache}); }

void ScriptedBackend::stop() { record("stop"); }

bool ScriptedBackend::goBack()
{
    record("goBack");
    // Tells whether going back was possible; the url and the lists stay as they are.
    return m_canGoBack;
}

bool ScriptedBackend::goForward()
{
    record("goForward");
    return m_canGoForward;
}

void ScriptedBackend::setContent(const Content& content)
{
    m_content = content;
    record("setContent");
}

// Kept as state only, like the zoom factor, and not entered in the call log.
void ScriptedBackend::setDialogsSuppressed(bool suppressed) { m_dialogsSuppressed = suppressed; }

void ScriptedBackend::setZoomFactor(qreal factor) { m_zoomFactor = factor; }

void ScriptedBackend::runIsolatedScript(const QString& source, std::function<void(const QVariant&)> done)
{
    m_scripts.append(source);
    record("runIsolatedScript");
    // Copied at the time of the call, so a later setScriptResult() does not alter a run already
    // under way.
    const QVariant result = m_scriptResult;
    // The answer is queued, so done never runs inside this call, and it is dropped if the backend
    // is destroyed first.
    QMetaObject::invokeMethod(
        this, [done, result]() {
            if (done)
                done(result);
        },
        Qt::QueuedConnection);
}

bool ScriptedBackend::pageAction(PageAction action)
{
    record("pageAction", {int(action)});
    return m_commandResult;
}

bool ScriptedBackend::savePage(const QString& path)
{
    record("savePage", {path});
    return m_commandResult;
}

bool ScriptedBackend::print(PrintMode mode)
{
    record("print", {int(mode)});
    return m_commandResult;
}

void ScriptedBackend::findText(const QString& text, bool backward, std::function<void(int, int)> done)
{
    record("findText", {text, backward});
    // A search without a callback is still in the log; it just has nobody to answer.
    if (!done)
        return;
    const int active = m_findActive;
    const int count = m_findCount;
    QMetaObject::invokeMethod(
        this, [done, active, count]() { done(active, count); }, Qt::QueuedConnection);
}

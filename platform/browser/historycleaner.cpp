/*
 * Turns flag bits into clearing calls on the shared profile and the address store, and reports
 * whether the parts that can fail succeeded. A cleaning at exit also leaves the marker and may
 * then block its caller for about kExitGraceMs.
 */
#include "platform/browser/historycleaner.h"

#include "platform/browser/urlhistorystore.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webprofile.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

bool HistoryCleaner::clean(int flags, When when)
{
    // Unknown bits fall away: 8 becomes 0 and succeeds at once, 9 becomes 1 and clears only the
    // cache.
    flags &= TemporaryFiles | Cookies | History;
    if (flags == 0)
        return true;
    QWebEngineProfile* profile = WebProfile::Shared();
    // Without a profile the result is false, yet the history store and the marker are still dealt
    // with.
    bool ok = profile != nullptr;
    if (profile) {
        if (flags & TemporaryFiles)
            profile->clearHttpCache();
        if (flags & Cookies)
            profile->cookieStore()->deleteAllCookies();
        if (flags & History)
            profile->clearAllVisitedLinks();
    }
    if (flags & History) {
        ok &= UrlHistoryStore::Clear();
        if (when == When::AtExit)
            UrlHistoryStore::StopRecording();
    }
    if (when == When::AtExit) {
        // The cleaner's bits are the marker's bits.
        ok &= WebProfile::ScheduleCleaning(WebProfile::DefaultPaths(), flags);
        // Never a nested loop inside an engine callback; the marker covers it.
        if (!WebBrowser::InsideEngineCallback()) {
            QEventLoop loop;
            QTimer::singleShot(kExitGraceMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    return ok;
}

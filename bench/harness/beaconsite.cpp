/*
 * Serves the pages under test and turns the requests they cause into time stamps per id. An id
 * made by nextId() goes into a page address, comes back when the browser fetches the page, and
 * comes back again when the page's load handler fetches /done with the same query. onRequest()
 * files both moments in two hashes, which the lookups and waits read. The waits run the event loop
 * through Bench::waitUntil(), so the requests they wait for can arrive meanwhile.
 */
#include "beaconsite.h"

#include "benchutil.h"

namespace {
// A small ordinary page: a title, some styled text, and the beacon.
const QByteArray kPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Benchmark page</title>
<style>body{font:15px/1.4 sans-serif;margin:2em;max-width:40em}h1{color:#246}</style></head>
<body><h1>Benchmark page</h1>
<p>This page stands for an ordinary small document: a heading, a few paragraphs
of text and a stylesheet. It tells the server when it has finished loading.</p>
<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor
incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud
exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat.</p>
<ul><li>one</li><li>two</li><li>three</li></ul>
<script>
addEventListener('load', function () { fetch('/done' + location.search, {cache: 'no-store'}); });
</script>
</body></html>
)";

// A page whose script renames it every kTitleIntervalMs once loaded: a clock or
// a chat page, the title the only thing that changes.
const QByteArray kTitlePage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Title 0</title></head>
<body><p>This page changes its title on a timer.</p>
<script>
addEventListener('load', function () {
  var n = 0;
  setInterval(function () { document.title = 'Title ' + (++n); }, INTERVAL);
  fetch('/done' + location.search, {cache: 'no-store'});
});
</script>
</body></html>
)";

QByteArray titlePageText()
{
    // The replacement works on a local copy, so the shared constant keeps its placeholder; with an
    // interval of 100 the script ends up as setInterval(..., 100).
    QByteArray page = kTitlePage;
    return page.replace("INTERVAL", QByteArray::number(BeaconSite::kTitleIntervalMs));
}

// Gives what follows the prefix: "/done?id=title3" yields "title3". A path of another kind and an
// empty id both give an empty string, which onRequest() takes as no match.
QString idOf(const QString& path, const QString& prefix)
{
    return path.startsWith(prefix) ? path.mid(prefix.size()) : QString();
}
} // namespace

BeaconSite::BeaconSite()
{
    m_http.addPage(QStringLiteral("/page.html"), kPage);
    m_http.addPage(QStringLiteral("/title.html"), titlePageText());
    m_http.addPage(QStringLiteral("/done"), "ok", "text/plain");
    m_http.addPage(QStringLiteral("/favicon.ico"), QByteArray(), "image/x-icon");
    connect(&m_http, &TestSupport::HttpServer::requestReceived, this, &BeaconSite::onRequest);
}

bool BeaconSite::start() { return m_http.start(); }

// One counter serves all prefixes, so title1 may be followed by home2.
QString BeaconSite::nextId(const QString& prefix) { return prefix + QString::number(++m_counter); }

QStringList BeaconSite::nextIds(const QString& prefix, int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(nextId(prefix));
    return ids;
}

QUrl BeaconSite::page(const QString& id) const { return m_http.url(QStringLiteral("/page.html?id=") + id); }

QUrl BeaconSite::titlePage(const QString& id) const { return m_http.url(QStringLiteral("/title.html?id=") + id); }

QStringList BeaconSite::pages(const QStringList& ids) const
{
    QStringList urls;
    for (const QString& id : ids)
        urls.append(page(id).toString());
    return urls;
}

void BeaconSite::onRequest(const QString& path)
{
    const qint64 now = Bench::nowNs();
    // Any request counts here, even one without an id, because waitLoaded() takes it as a sign of
    // life.
    m_lastRequestNs = now;
    QString page = idOf(path, QStringLiteral("/page.html?id="));
    if (page.isEmpty())
        page = idOf(path, QStringLiteral("/title.html?id="));
    // Only the first arrival is kept, here and for the beacon, so a reload doesn't move a time
    // already taken.
    if (!page.isEmpty() && !m_requested.contains(page))
        m_requested.insert(page, now);
    const QString done = idOf(path, QStringLiteral("/done?id="));
    if (!done.isEmpty() && !m_loaded.contains(done))
        m_loaded.insert(done, now);
}

std::optional<qint64> BeaconSite::requestedNs(const QString& id) const
{
    const auto it = m_requested.constFind(id);
    return it == m_requested.cend() ? std::nullopt : std::optional<qint64>(*it);
}

std::optional<qint64> BeaconSite::loadedNs(const QString& id) const
{
    const auto it = m_loaded.constFind(id);
    return it == m_loaded.cend() ? std::nullopt : std::optional<qint64>(*it);
}

int BeaconSite::loadedCount(const QStringList& ids) const
{
    return int(std::count_if(ids.begin(), ids.end(), [this](const QString& id) { return m_loaded.contains(id); }));
}

// An empty list gives 0, not an empty optional.
std::optional<qint64> BeaconSite::allLoadedNs(const QStringList& ids) const
{
    qint64 latest = 0;
    for (const QString& id : ids) {
        const auto t = loadedNs(id);
        if (!t)
            return std::nullopt;
        latest = std::max(latest, *t);
    }
    return latest;
}

bool BeaconSite::waitRequested(const QString& id, int timeoutMs)
{
    return Bench::waitUntil([&] { return m_requested.contains(id); }, timeoutMs);
}

bool BeaconSite::waitLoaded(const QStringList& ids, int timeoutMs, int idleMs)
{
    // Idle time is counted from this call at the earliest; otherwise a quiet spell before it, such
    // as a long settle, would end the wait at once.
    const qint64 since = Bench::nowNs();
    Bench::waitUntil(
        [&] {
            if (loadedCount(ids) == ids.size())
                return true;
            const qint64 last = std::max(since, m_lastRequestNs);
            return idleMs > 0 && Bench::msBetween(last, Bench::nowNs()) > idleMs;
        },
        timeoutMs);
    // The wait also ends on idleness or timeout, so the count is taken again to tell success.
    return loadedCount(ids) == ids.size();
}

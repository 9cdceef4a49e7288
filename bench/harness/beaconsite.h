#pragma once
// The pages every benchmark loads, on the tests' HTTP server (127.0.0.1). The
// browser cannot say when a page has loaded, so each page says it itself: its
// onload handler requests /done with the page's own id. The server's record of
// the page request and of that beacon, time-stamped on arrival, is how the
// browser and the baseline are both observed from outside.
#include "support/httpserver.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

class BeaconSite : public QObject
{
    Q_OBJECT
public:
    BeaconSite();
    bool start();

    // A fresh id (prefix plus a running number), so no two loads share one.
    QString nextId(const QString& prefix);
    QStringList nextIds(const QString& prefix, int count);
    // The page for an id: /page.html?id=<id>.
    QUrl page(const QString& id) const;
    QStringList pages(const QStringList& ids) const;
    // A page that, once loaded, changes its title every kTitleIntervalMs:
    // /title.html?id=<id>.
    static constexpr int kTitleIntervalMs = 100;
    QUrl titlePage(const QString& id) const;

    std::optional<qint64> requestedNs(const QString& id) const;
    std::optional<qint64> loadedNs(const QString& id) const;
    int loadedCount(const QStringList& ids) const;
    // The latest beacon of the ids; empty unless all have loaded.
    std::optional<qint64> allLoadedNs(const QStringList& ids) const;

    // Waits until the page was requested, bounded.
    bool waitRequested(const QString& id, int timeoutMs);
    // Waits until every page has loaded, bounded by timeoutMs in all; gives up
    // earlier when idleMs pass without any request reaching the server (0: never).
    bool waitLoaded(const QStringList& ids, int timeoutMs, int idleMs = 0);

private:
    void onRequest(const QString& path);

    TestSupport::HttpServer m_http;
    QHash<QString, qint64> m_requested;
    QHash<QString, qint64> m_loaded;
    qint64 m_lastRequestNs = 0;
    int m_counter = 0;
};

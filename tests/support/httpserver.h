#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (ephemeral port) for engine and
// end-to-end tests: serves registered pages and fixture files, records every
// request it gets.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace TestSupport {

struct HttpRequest {
    QByteArray method;
    QString path; // with query
    QHash<QByteArray, QByteArray> headers; // lower-case names
};

// An HTML page with the title and the body given (markup, taken as it is).
QByteArray HtmlPage(const QString& title, const QString& body = QString());

class HttpServer : public QObject
{
    Q_OBJECT
public:
    explicit HttpServer(QObject* parent = nullptr);
    bool start();
    quint16 port() const;
    // http://127.0.0.1:<port><path>
    QUrl url(const QString& path) const;

    // Serves body for the exact path (query included or not).
    void addPage(const QString& path, const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8");
    // Unregistered paths are looked up below this folder (default: the fixtures).
    void setRoot(const QString& folder);

    const QList<HttpRequest>& requests() const { return m_requests; }
    bool wasRequested(const QString& path) const;
    int requestCount(const QString& path) const;

    // Answers path (without its query) with "401 Unauthorized" and a Basic
    // challenge for realm (sent as given) until a request carries user and
    // password; then serves body.
    void addProtectedPage(const QString& path, const QByteArray& realm, const QByteArray& user,
                          const QByteArray& password, const QByteArray& body);
    // Acting as a proxy (requests naming a whole address, served from the
    // pages registered under that address), answers "407 Proxy
    // Authentication Required" with a Basic challenge for realm until a
    // request carries user and password.
    void setProxyLogin(const QByteArray& realm, const QByteArray& user, const QByteArray& password);
    // How an answer ends: whole, cut off (the connection closes before the
    // announced length, and a later request for the path is closed without
    // an answer), or held open after the body sent so far until
    // releaseHeld().
    enum class Ending { Whole, Cut, Hold };
    // Serves body for path as addPage does, with more header lines ("Name:
    // value", e.g. an attachment's Content-Disposition). A cut or held answer
    // announces declaredLength bytes.
    void addAnswer(const QString& path, const QByteArray& body, const QByteArray& contentType,
                   const QList<QByteArray>& headers, Ending ending = Ending::Whole, qint64 declaredLength = -1);
    // Closes the connections of held answers (the client sees them cut off).
    void releaseHeld();

signals:
    void requestReceived(const QString& path);

private:
    void onConnection();
    void handle(QTcpSocket* socket);
    struct Page {
        QByteArray body;
        QByteArray type;
        QList<QByteArray> headers;
        Ending ending = Ending::Whole;
        qint64 declaredLength = -1;
    };
    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QString m_root;
    QList<HttpRequest> m_requests;
    struct ProtectedPage {
        QByteArray realm;
        QByteArray authorization; // the header value that lets a request in
        Page page;
    };
    QHash<QString, ProtectedPage> m_protected;
    QByteArray m_proxyRealm;
    QByteArray m_proxyAuthorization;
    QList<QPointer<QTcpSocket>> m_held;
};

// Takes connections on 127.0.0.1 and never answers them: a page sent there
// keeps loading until it is stopped.
class SilentServer
{
public:
    SilentServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                m_held.append(socket);
        });
    }
    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // Connections taken so far (each one a request left unanswered).
    int connections() const { return int(m_held.size()); }

private:
    QTcpServer m_server;
    QList<QTcpSocket*> m_held; // children of the server
};

} // namespace TestSupport

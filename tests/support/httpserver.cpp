/*
 * Answers HTTP requests on the loopback address from pages registered in memory or from files
 * below a root folder. Each new connection is wired to handle(), which gathers bytes until a
 * request is complete, records it, chooses an answer and writes it. The choice runs in a fixed
 * order: proxy login, protected page, registered page, file, then 404. The record of requests also
 * steers the answers, since a cut page depends on how often its path was asked for. The work is
 * driven by socket signals, so it needs a running event loop, and start() must succeed before
 * port() and url() are of use.
 */
#include "httpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

namespace TestSupport {

QByteArray HtmlPage(const QString& title, const QString& body)
{
    // Both values go in with one arg() call, so a %2 inside the title is not replaced by the body.
    return QString("<html><head><title>%1</title></head><body>%2</body></html>").arg(title, body).toUtf8();
}

HttpServer::HttpServer(QObject* parent) : QObject(parent), m_root(QStringLiteral(TESVARAN_FIXTURES))
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::onConnection);
}

// Port 0 lets the system pick a free port, so servers running side by side do not collide. False
// when listening fails.
bool HttpServer::start() { return m_server.listen(QHostAddress::LocalHost, 0); }

quint16 HttpServer::port() const { return m_server.serverPort(); }

QUrl HttpServer::url(const QString& path) const
{
    // The path goes in last, so an escape in it such as %20 is not taken for a place marker.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void HttpServer::addPage(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    // The -1 means that the announced length is taken from the body. Registering the same path
    // again replaces the earlier answer.
    m_pages.insert(path, {body, contentType, {}, Ending::Whole, -1});
}

void HttpServer::addAnswer(const QString& path, const QByteArray& body, const QByteArray& contentType,
                           const QList<QByteArray>& headers, Ending ending, qint64 declaredLength)
{
    // A whole answer drops declaredLength, so its announced length matches the body. A cut one
    // with 10 bytes of body and 100 declared leaves the client 90 short.
    m_pages.insert(path, {body, contentType, headers, ending, ending == Ending::Whole ? -1 : declaredLength});
}

void HttpServer::releaseHeld()
{
    // A client may have hung up meanwhile and its socket been deleted; the QPointer is then null
    // and is passed over.
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_held))
        if (socket)
            socket->disconnectFromHost();
    m_held.clear();
}

void HttpServer::addProtectedPage(const QString& path, const QByteArray& realm, const QByteArray& user,
                                  const QByteArray& password, const QByteArray& body)
{
    // The expected header is built once and later compared byte for byte: user u and password p
    // give "Basic dTpw".
    m_protected.insert(path, {realm, "Basic " + (user + ':' + password).toBase64(), {body, "text/html; charset=utf-8", {}, Ending::Whole, -1}});
}

void HttpServer::setProxyLogin(const QByteArray& realm, const QByteArray& user, const QByteArray& password)
{
    m_proxyRealm = realm;
    // This being non-empty switches the proxy check on, and the "Basic " prefix makes it so even
    // for an empty user and password.
    m_proxyAuthorization = "Basic " + (user + ':' + password).toBase64();
}

void HttpServer::setRoot(const QString& folder) { m_root = folder; }

bool HttpServer::wasRequested(const QString& path) const { return requestCount(path) > 0; }

int HttpServer::requestCount(const QString& path) const
{
    int n = 0;
    // Paths are compared as sent, query included: a request for /a?x=1 does not count for /a.
    for (const HttpRequest& r : m_requests)
        n += r.path == path ? 1 : 0;
    return n;
}

void HttpServer::onConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { handle(socket); });
        // Deletion is left to the event loop because the signal can arrive while handle() is still
        // using the socket.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpServer::handle(QTcpSocket* socket)
{
    // Bytes of an unfinished request wait in a property of the socket, so connections do not mix
    // their input.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // Several requests may arrive on one kept-alive connection.
    for (;;) {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        HttpRequest req;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.path = QString::fromUtf8(first.value(1));
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing or unreadable length counts as 0, which is a request without a body.
        const int bodyLength = req.headers.value("content-length").toInt();
        // With the blank line found at 50 and a body of 10, 64 bytes are needed. Until then
        // nothing is recorded and the bytes are kept for the next call.
        if (buffer.size() < end + 4 + bodyLength)
            break;
        buffer.remove(0, end + 4 + bodyLength);
        // Recorded before the answer is chosen, so the count tested for a cut page includes this
        // request: 1 the first time, 2 on a return.
        m_requests.append(req);

        QByteArray status = "200 OK";
        QByteArray extraHeaders;
        Page page;
        // Registered pages are tried with the query first and then without it, so /a?x=1 can have
        // its own answer beside /a.
        const QString plain = req.path.section('?', 0, 0);
        const bool proxied = req.path.startsWith(QLatin1String("http://"));
        if (proxied && !m_proxyAuthorization.isEmpty()
            && req.headers.value("proxy-authorization") != m_proxyAuthorization) {
            status = "407 Proxy Authentication Required";
            extraHeaders = "Proxy-Authenticate: Basic realm=\"" + m_proxyRealm + "\"\r\n";
            page.body = HtmlPage("Proxy login required", "Proxy login required");
            page.type = "text/html; charset=utf-8";
        } else if (const auto guarded = m_protected.constFind(plain); guarded != m_protected.constEnd()) {
            if (req.headers.value("authorization") == guarded->authorization) {
                page = guarded->page;
            } else {
                status = "401 Unauthorized";
                extraHeaders = "WWW-Authenticate: Basic realm=\"" + guarded->realm + "\"\r\n";
                page.body = HtmlPage("Login required", "Login required");
                page.type = "text/html; charset=utf-8";
            }
        } else if (m_pages.contains(req.path))
            page = m_pages.value(req.path);
        else if (m_pages.contains(plain))
            page = m_pages.value(plain);
        else {
            const QString file = QDir::cleanPath(m_root + plain);
            QFile f(file);
            if (file.startsWith(m_root) && QFileInfo(file).isFile() && f.open(QIODevice::ReadOnly)) {
                page.body = f.readAll();
                page.type = file.endsWith(".html") ? "text/html; charset=utf-8" : "application/octet-stream";
            } else {
                status = "404 Not Found";
                page.body = HtmlPage("Not found", "Not found");
                page.type = "text/html";
            }
        }
        // A cut answer is the server going away: a client that comes back
        // for the rest finds nobody answering.
        if (page.ending == Ending::Cut && requestCount(req.path) > 1) {
            socket->disconnectFromHost();
            return;
        }
        const qint64 length = page.declaredLength >= 0 ? page.declaredLength : page.body.size();
        QByteArray response = "HTTP/1.1 " + status + "\r\nContent-Type: " + page.type
            + "\r\nCache-Control: no-store\r\n" + extraHeaders + "Content-Length: " + QByteArray::number(length) + "\r\n";
        for (const QByteArray& header : std::as_const(page.headers))
            response += header + "\r\n";
        response += "\r\n";
        // HEAD gets the same headers, announced length included, but no body.
        if (req.method != "HEAD")
            response += page.body;
        socket->write(response);
        emit requestReceived(req.path);
        if (page.ending == Ending::Cut) {
            // Closing waits until the written bytes have gone out, so the client does get the
            // partial body.
            socket->disconnectFromHost();
            return;
        }
        if (page.ending == Ending::Hold) {
            m_held.append(socket);
            return;
        }
    }
    socket->setProperty("buffer", buffer);
}

} // namespace TestSupport

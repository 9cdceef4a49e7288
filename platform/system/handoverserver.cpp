/*
 * Accepts local connections, decodes one record from each, announces it through RecordReceived,
 * then answers and disconnects. Listen opens the socket, onNewConnection checks the peer and gives
 * it a decoder and a stall timer, and onReadyRead feeds that decoder until it reaches a final
 * state. The answer is written after the signal returns, so directly connected handlers have
 * finished by then. The decoder's lifetime is tied to its socket.
 */
#include "platform/system/handoverserver.h"

#include "platform/system/instancefolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <sys/socket.h>
#include <unistd.h>

namespace HandOver {

namespace {
const char kDecoderProperty[] = "tesvaranDecoder";
} // namespace

Server::Server(QObject* parent) : QObject(parent) {}

Server::~Server() { Close(); }

bool Server::Listen(const QString& prefix)
{
    // A second call keeps the present socket, even when it names another prefix.
    if (IsListening())
        return true;
    const auto folder = InstanceFolder::Path();
    if (!folder)
        return false;
    const QString path = QString::fromStdString(*folder) + "/" + prefix + "." + QString::number(::getpid());
    // Process ids are reused, so a dead process may have left a file of this very name, which
    // would make listen fail.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &Server::onNewConnection);
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

void Server::Close()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

bool Server::IsListening() const { return m_server && m_server->isListening(); }

QString Server::SocketPath() const { return m_server ? m_server->fullServerName() : QString(); }

void Server::onNewConnection()
{
    // m_server is tested on every turn because onReadyRead emits RecordReceived, and a handler may
    // call Close and delete the server.
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // The folder is private already; the peer's uid is checked as well, so
        // that a socket passed to another user still opens nothing.
        ucred cred {};
        socklen_t len = sizeof(cred);
        const int fd = int(socket->socketDescriptor());
        if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* decoder = new RecordDecoder;
        socket->setProperty(kDecoderProperty, QVariant::fromValue(static_cast<void*>(decoder)));
        // The decoder is no QObject and has no parent; this frees it however the socket comes to
        // its end.
        connect(socket, &QObject::destroyed, socket, [decoder]() { delete decoder; });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that stalls mid-way is dropped.
        QPointer<QLocalSocket> guard(socket);
        QTimer::singleShot(kStallTimeoutMs, socket, [guard]() {
            if (guard)
                guard->abort();
        });
        // Bytes that came in before readyRead was connected may raise no further signal, so they
        // are taken here.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void Server::onReadyRead(QLocalSocket* socket)
{
    auto* decoder = static_cast<RecordDecoder*>(socket->property(kDecoderProperty).value<void*>());
    // Also stops a second delivery when more bytes arrive while a handler runs a nested event
    // loop.
    if (!decoder || decoder->state() != RecordDecoder::State::NeedMore)
        return;
    // Never more than the record can still need, so a flood cannot pile up.
    const RecordDecoder::State state = decoder->Feed(socket->read(kHeaderSize + kMaxData));
    if (state == RecordDecoder::State::NeedMore)
        return;
    if (state == RecordDecoder::State::Complete) {
        // A copy, because a handler may cause the socket to be deleted and its decoder goes with
        // it; guard detects that case afterwards.
        const Record record = decoder->record();
        QPointer<QLocalSocket> guard(socket);
        emit RecordReceived(record);
        if (!guard)
            return;
        socket->write("\x01", 1);
        socket->flush();
    }
    // A malformed record comes here without an answer byte, so the sender's SendAndWait returns
    // false.
    socket->disconnectFromServer();
}

} // namespace HandOver

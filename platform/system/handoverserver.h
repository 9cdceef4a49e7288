#pragma once
// The receiving end of the hand-over (the wire is in platform/system/handover.h):
// a QLocalServer in the frame's thread. Only a first instance has one, so it
// lives apart from the client half that the launcher links.
#include "platform/system/handover.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace HandOver {

// The receiving end, living on the frame's thread.
class Server : public QObject
{
    Q_OBJECT
public:
    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    bool Listen(const QString& prefix);
    void Close();
    bool IsListening() const;
    QString SocketPath() const;

signals:
    // A well-formed record from a peer of our own user, with cbData > 0. The
    // peer is answered when the connected slots have returned.
    void RecordReceived(const HandOver::Record& record);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    QLocalServer* m_server = nullptr;
};

} // namespace HandOver

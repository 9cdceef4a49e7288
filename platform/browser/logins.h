#pragma once
// The user names and passwords given this run for HTTP authentication, by who
// asked (a server's origin or a proxy) and realm. Kept in memory only: never
// written anywhere and never logged; the next run asks again.
//
// It also knows which login dialog is open for a key, so that several pages
// asking for the same realm get one dialog between them.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QDialog;

class Logins : public QObject
{
    Q_OBJECT
public:
    struct Credentials {
        QString user;
        QString password;
    };

    static Logins& Instance();

    // The key of a realm: who asks (the origin "scheme://host:port" of a
    // server, or a proxy's host) and the realm as sent.
    static QString Key(bool proxy, const QString& asker, const QString& realm);

    std::optional<Credentials> Find(const QString& key) const;
    // Keeps the credentials and tells the pages waiting for them (Given).
    void Remember(const QString& key, const Credentials& credentials);
    void Forget(const QString& key);

    // The dialog open for key, if any (it goes when it is deleted).
    QDialog* Asking(const QString& key) const;
    void SetAsking(const QString& key, QDialog* dialog);

signals:
    // The user gave credentials for key.
    void Given(const QString& key);

private:
    Logins() = default;
    QHash<QString, Credentials> m_known;
    QHash<QString, QPointer<QDialog>> m_asking;
};

/*
 * Holds credentials and open dialogs in two hashes that share the string keys built by Key().
 */
#include "platform/browser/logins.h"

#include <QDialog>

Logins& Logins::Instance()
{
    static Logins instance;
    return instance;
}

QString Logins::Key(bool proxy, const QString& asker, const QString& realm)
{
    // A line break cannot occur in a host, so the parts cannot run together.
    return (proxy ? QStringLiteral("proxy\n") : QStringLiteral("server\n")) + asker + QLatin1Char('\n') + realm;
}

std::optional<Logins::Credentials> Logins::Find(const QString& key) const
{
    const auto it = m_known.constFind(key);
    if (it == m_known.constEnd())
        return std::nullopt;
    // Returns a copy, so a later Forget() does not disturb a caller still using it.
    return *it;
}

void Logins::Remember(const QString& key, const Credentials& credentials)
{
    // Stored before the signal, so a slot connected to Given can already Find() the new
    // credentials.
    m_known.insert(key, credentials);
    emit Given(key);
}

void Logins::Forget(const QString& key) { m_known.remove(key); }

QDialog* Logins::Asking(const QString& key) const { return m_asking.value(key).data(); }

void Logins::SetAsking(const QString& key, QDialog* dialog) { m_asking.insert(key, dialog); }

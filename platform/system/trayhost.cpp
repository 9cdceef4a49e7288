/*
 * Puts one tray icon behind the Host interface and translates its activations into mouse messages.
 * Callers reach the host through Current, which prefers the one given to SetHost and otherwise
 * uses a SystemHost built on first use. Add and Remove own the icon's whole life, and IconShown
 * combines the host's two answers.
 */
#include "platform/system/trayhost.h"

#include <QPointer>

#ifdef TESVARAN_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

namespace TrayHost {
namespace {

class SystemHost : public Host
{
public:
    bool Available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    bool StatusNotifierHost() const override
    {
#ifdef TESVARAN_HAVE_DBUS
        // Qt uses the StatusNotifierItem protocol whenever a watcher is there.
        const QDBusConnection bus = QDBusConnection::sessionBus();
        // With no session bus there is no one to ask, so this counts as no StatusNotifier host.
        if (!bus.isConnected() || !bus.interface())
            return false;
        return bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
#else
        return false;
#endif
    }

    void Add(const QIcon& picture, const QString& tip,
             std::function<void(QSystemTrayIcon::ActivationReason)> activated) override
    {
        if (!m_icon)
            m_icon = new QSystemTrayIcon;
        // Add may run again on a shown icon; without this the earlier callback would fire beside
        // the new one.
        QObject::disconnect(m_connection);
        m_connection = QObject::connect(m_icon, &QSystemTrayIcon::activated, m_icon, std::move(activated));
        m_icon->setIcon(picture);
        m_icon->setToolTip(tip);
        m_icon->show();
    }

    void Remove() override
    {
        if (!m_icon)
            return;
        QObject::disconnect(m_connection);
        m_icon->hide();
        // The icon lives as long as it is shown; the next Add makes a new one.
        m_icon->deleteLater();
        // deleteLater frees the icon only from the event loop, so the pointer is cleared now to
        // keep an earlier Add from reusing it.
        m_icon = nullptr;
    }

    bool Shown() const override { return m_icon && m_icon->isVisible(); }

private:
    // Turns null by itself if the icon is deleted elsewhere, so Shown then reports false.
    QPointer<QSystemTrayIcon> m_icon;
    QMetaObject::Connection m_connection;
};

Host*& override_()
{
    static Host* host = nullptr;
    return host;
}
} // namespace

Host& Current()
{
    static SystemHost system;
    return override_() ? *override_() : system;
}

void SetHost(Host* host) { override_() = host; }

bool IconShown()
{
    const Host& host = Current();
    return host.Available() && host.Shown();
}

int MessageFor(QSystemTrayIcon::ActivationReason reason, bool statusNotifierHost)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick: return Message::LeftDoubleClick;
    case QSystemTrayIcon::Trigger: return statusNotifierHost ? Message::LeftDoubleClick : Message::LeftButtonUp;
    case QSystemTrayIcon::Context: return Message::RightButtonUp;
    case QSystemTrayIcon::MiddleClick: return Message::MiddleButtonUp;
    default: return Message::MouseMove;
    }
}

} // namespace TrayHost

/*
 * Moves the open pages between the navigator and numbered store entries. SaveSoon arms one timer
 * whose timeout runs the parameterless SaveAllDocuments, which collects the addresses and passes
 * them to the writing overload. Loading reads the count and hands each address to a callback. The
 * requests share s_pending, so a direct save also settles a waiting one.
 */
#include "saveddocuments.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/frmnavigator.h"
#include "core/globals.h"
#include "core/outsideaddress.h"
#include "core/settingskeys.h"
#include "platform/storage/settingsstore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cstdint>

namespace SavedDocuments {

void SaveAllDocuments(const AddressList& addresses)
{
    SettingsKeys::DocumentCount.save(int32_t(addresses.size()));
    // Skipped entries still count: of three pages with the second unreadable, the count is 3,
    // Document1 and Document3 are written and Document2 stays.
    for (int i = 0; i < addresses.size(); ++i)
        if (addresses[i])
            SettingsKeys::Document.writeAt(i + 1, OutsideAddress::WithoutPassword(*addresses[i]));
    SettingsStore::Sync();
}

std::optional<AddressList> NavigatorAddresses()
{
    const frmNavigator* nav = frmNavigator::Default();
    if (!nav)
        return std::nullopt;
    AddressList addresses;
    for (QObject* document : nav->Documents()) {
        const auto* doc = qobject_cast<const frmDocument*>(document);
        addresses.append(doc ? std::optional<QString>(doc->LocationURL()) : std::nullopt);
    }
    return addresses;
}

namespace {
// Lives with the application object, so it can never fire after the event loop.
QPointer<QTimer> s_pending;

QTimer* pendingTimer()
{
    // Null again once the application has deleted its timer; without an application SaveSoon gets
    // null and saves at once.
    if (!s_pending && QCoreApplication::instance()) {
        s_pending = new QTimer(QCoreApplication::instance());
        s_pending->setSingleShot(true);
        s_pending->setInterval(kSaveDelayMs);
        QObject::connect(s_pending, &QTimer::timeout, [] { SaveAllDocuments(); });
    }
    return s_pending;
}
} // namespace

void SaveSoon()
{
    QTimer* timer = pendingTimer();
    if (!timer) {
        SaveAllDocuments();
        return;
    }
    // Not restarted by later requests: a steady stream of them still saves.
    if (!timer->isActive())
        timer->start();
}

bool SavePending() { return s_pending && s_pending->isActive(); }

bool SaveAllDocuments()
{
    // Stopped before the navigator is looked for, so a waiting request ends even when this returns
    // false.
    if (s_pending)
        s_pending->stop();
    const auto addresses = NavigatorAddresses();
    if (!addresses)
        return false;
    SaveAllDocuments(*addresses);
    return true;
}

int LoadAllDocuments(const std::function<void(const QString&)>& open)
{
    // 16-bit, as the count always was; a count that does not convert opens nothing.
    int16_t count = 0;
    SettingsKeys::DocumentCount.load(count);
    if (!open)
        return 0;
    for (int i = 1; i <= count; ++i)
        open(SettingsKeys::Document.readAt(i));
    // A stored -2 opens nothing and returns 0.
    return qMax<int>(0, count);
}

int LoadAllDocuments()
{
    if (!fMain)
        return 0;
    return LoadAllDocuments([](const QString& address) {
        if (fMain)
            fMain->LoadNewDoc(address);
    });
}

} // namespace SavedDocuments

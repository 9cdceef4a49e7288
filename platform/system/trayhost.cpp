#include "platform/system/trayhost.h"

#include <QPointer>

namespace TrayHost {
namespace {
QPointer<QSystemTrayIcon>& icon()
{
    static QPointer<QSystemTrayIcon> one;
    return one;
}
} // namespace

void SetIcon(QSystemTrayIcon* trayIcon) { icon() = trayIcon; }
QSystemTrayIcon* Icon() { return icon().data(); }

bool IconShown()
{
    const QSystemTrayIcon* shown = icon().data();
    return shown && Available() && shown->isVisible();
}

} // namespace TrayHost

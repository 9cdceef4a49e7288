#pragma once
// The notification area. Without one (no StatusNotifier host, offscreen, plain
// X servers) the frame never hides on minimise.
#include <QSystemTrayIcon>

namespace TrayHost {
inline bool Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }
} // namespace TrayHost

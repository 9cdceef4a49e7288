#pragma once
// The notification area. Without one (no StatusNotifier host, offscreen, plain
// X servers) the frame never hides on minimise; with one, it hides only while
// the program's icon is really shown there (an area with no icon of ours would
// leave a hidden frame with no way back).
#include <QSystemTrayIcon>

namespace TrayHost {

inline bool Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

// The program's one notification-area icon; null until one is made.
void SetIcon(QSystemTrayIcon* icon);
QSystemTrayIcon* Icon();

// True only while a notification area exists and the icon is shown in it.
bool IconShown();

} // namespace TrayHost

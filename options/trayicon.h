#pragma once
// The program's icon in the notification area while tray operation is on, and
// bringing the frame back from there.
#include <QIcon>

namespace TrayIcon {

// Shows the icon (tip: string 102) with frmTray receiving its activations. Does
// nothing without a notification area, so the frame is never hidden there.
void Add();
void Remove();

// Brings the frame back: normal state, shown, in front, its bars laid out anew.
void RestoreFrame();

// The icon's picture, drawn here.
QIcon Picture();

} // namespace TrayIcon

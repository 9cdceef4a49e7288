#include "options/frmtray.h"

#include "core/optionrecords.h"
#include "options/frmpassword.h"
#include "options/trayicon.h"
#include "platform/system/trayhost.h"

#include <QApplication>

frmTray::frmTray() : QWidget(nullptr), Form(this) { setObjectName(QStringLiteral("frmTray")); }

void frmTray::Form_MouseMove(int message)
{
    if (message != TrayHost::Message::LeftDoubleClick)
        return;
    // A dialog already open (the password box among them) keeps the input: it
    // is only brought forward, never joined by a second one.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
        return;
    }
    if (OptGeneral.TrayPassword.isEmpty() || !OptGeneral.MinimizeToTray)
        TrayIcon::RestoreFrame();
    else
        frmPassword::Ask();
}

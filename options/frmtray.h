#pragma once
// The window that receives the notification-area icon's activations. It is never
// shown; it lives from the first AddTrayIcon until the frame unloads it.
#include "platform/forms/forms.h"

#include <QWidget>

class frmTray : public QWidget, public Form
{
    Q_OBJECT
public:
    frmTray();

    // One activation of the icon, as the shell's mouse message number
    // (TrayHost::Message). Only the left double click acts: it restores the
    // frame, or asks for the tray password first when one is set.
    void Form_MouseMove(int message);
};

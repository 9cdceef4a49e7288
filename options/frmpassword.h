#pragma once
// The tray password dialog: asked before a frame hidden in the notification area
// comes back. It stays loaded and is hidden between uses; NoModalDialog is False
// exactly while it is shown.
#include "options/passworddialog.h"

class frmPassword : public PasswordDialog
{
    Q_OBJECT
public:
    frmPassword();

    // Shows the dialog (loading it the first time) with an empty box. It is
    // application modal; the caller does not wait for it.
    static void Ask();

    void cmdOK_Click() override;
    void cmdCancel_Click() override;

    // Esc: as Cancel (the dialog hides and stays loaded).
    void reject() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

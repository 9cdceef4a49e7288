#pragma once
// The form-data password dialog: asked before the Credit Card tab of the Forms
// page opens while the card data is protected. One try per showing: the right
// password unlocks the card data for the rest of the run, a wrong one is said
// so, and the dialog closes either way.
#include "options/passworddialog.h"

class frmFormPass : public PasswordDialog
{
    Q_OBJECT
public:
    // Owned by owner (the options dialog), so it never opens behind it.
    explicit frmFormPass(QWidget* owner);

    // Shows a new dialog modally over owner and returns once it has closed.
    static void Ask(QWidget* owner);

    void cmdOK_Click() override;
    void cmdCancel_Click() override;

protected:
    void Form_Load() override;
    // The options dialog that opened this one is still open: the keyboard
    // shortcuts stay off.
    bool Form_Unload() override;
};

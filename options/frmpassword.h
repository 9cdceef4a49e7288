#pragma once
// The tray password dialog: asked before a frame hidden in the notification area
// comes back. It stays loaded and is hidden between uses; NoModalDialog is False
// exactly while it is shown.
#include "core/programdialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmPassword : public ProgramDialog
{
    Q_OBJECT
public:
    frmPassword();

    // Shows the dialog (loading it the first time) with an empty box. It is
    // application modal; the caller does not wait for it.
    static void Ask();

    QLabel* lblLabels[2] = {nullptr, nullptr};
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

    // Esc: as Cancel (the dialog hides and stays loaded).
    void reject() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

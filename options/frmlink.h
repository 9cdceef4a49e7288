#pragma once
// The custom-link dialog: a name and an address, typed or taken from the
// active document. Opened from the options dialog, so NoModalDialog stays
// False when it closes; the options dialog sets it back when it closes.
#include "core/programdialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class frmLink : public ProgramDialog
{
    Q_OBJECT
public:
    frmLink();

    QLabel* Label1 = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtURL = nullptr;
    QPushButton* btnCurrent = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // True when the user pressed OK.
    bool bOK = false;

    // The active document's title and address; by default the frame's. An
    // empty function (or no document when the dialog loads) disables Use Current.
    std::function<bool()> HasDocument;
    std::function<QString()> DocumentName;
    std::function<QString()> DocumentURL;

    // Shows it modally and returns when it is hidden; a test replaces it.
    static std::function<void(frmLink&)>& ShowModalHook();
    void ShowModal();

    void btnOK_Click();
    void btnCancel_Click();
    void btnCurrent_Click();

    // Esc and the close box: Cancel (the opener unloads it).
    void reject() override { btnCancel_Click(); }

protected:
    void Form_Load() override;
    bool Form_Unload() override;
};

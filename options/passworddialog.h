#pragma once
// What the two password dialogs share (the tray password and the form-data
// password): a prompt, a labelled box that masks what is typed, OK as the
// default button and Cancel, each with its string id.
#include "core/programdialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class PasswordDialog : public ProgramDialog
{
    Q_OBJECT
public:
    QLabel* lblLabels[2] = {nullptr, nullptr};
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    virtual void cmdOK_Click() = 0;
    virtual void cmdCancel_Click() = 0;

protected:
    // Under the dialog's name and caption id; the prompt and the box's label
    // carry the two ids that follow the caption's, the buttons 3503 and 3504.
    PasswordDialog(const char* name, int captionId);
};

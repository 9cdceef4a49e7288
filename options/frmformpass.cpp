/*
 * Checks a typed password against CreditInfoPassword and, if it matches, unlocks the card data by
 * setting CreditInfoUnlocked and handing the password to WBCustomizer. Ask returns no result, so
 * the outcome is found in CreditInfoUnlocked.
 */
#include "options/frmformpass.h"

#include "core/globals.h"
#include "core/optionrecords.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/storage/passwordhash.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmFormPass::frmFormPass(QWidget* owner) : PasswordDialog("frmFormPass", 5500)
{
    // Passing the window flags keeps this a separate window; setParent alone would reset them.
    if (owner)
        setParent(owner, windowFlags());
}

void frmFormPass::Ask(QWidget* owner)
{
    QPointer<frmFormPass> dialog = new frmFormPass(owner);
    dialog->Load();
    if (dialog && !dialog->IsClosed()) {
        dialog->txtPassword->setFocus();
        dialog->exec();
    }
    // Reached with the dialog still open if its loop was ended from outside.
    if (dialog && !dialog->IsClosed())
        dialog->Unload();
}

void frmFormPass::Form_Load()
{
    ProgramDialog::Form_Load();
    txtPassword->clear();
}

void frmFormPass::cmdOK_Click()
{
    const QString typed = txtPassword->text();
    if (PasswordHash::verify(typed, CreditInfoPassword)) {
        CreditInfoUnlocked = true;
        // The card block of "form.bin" opens with it for the rest of the run.
        WBCustomizer::SetFormDataPassword(typed);
    } else {
        MsgBox(LoadResString(5505).value_or(QString()), MsgBoxStyle::Exclamation,
               LoadResString(100).value_or(QString()));
    }
    // Emptied after a right and a wrong try alike, so the typed text does not stay in the field.
    txtPassword->clear();
    Unload();
}

void frmFormPass::cmdCancel_Click() { Unload(); }

bool frmFormPass::Form_Unload()
{
    const bool cancel = ProgramDialog::Form_Unload();
    // Set after the base call, so this value is the one that remains.
    NoModalDialog = false;
    return cancel;
}

#include "options/frmpassword.h"

#include "core/frmmain.h"
#include "core/globals.h"
#include "core/maincode.h"
#include "core/optionrecords.h"
#include "options/trayicon.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/storage/passwordhash.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmPassword::frmPassword() : PasswordDialog("frmPassword", 3500) {}

void frmPassword::Ask()
{
    // One closed by its window's close box is on its way out: ask with a new one.
    QPointer<frmPassword>& slot = DefaultInstanceSlot<frmPassword>();
    if (slot && slot->IsClosed())
        slot = nullptr;
    frmPassword* dialog = DefaultInstance<frmPassword>();
    if (!dialog)
        return;
    dialog->Load();
    if (dialog->IsClosed())
        return;
    dialog->txtPassword->clear();
    NoModalDialog = false;
    // Over a hidden frame the dialog would open where the frame was: it opens in
    // the middle of the screen instead.
    if (!fMain || !fMain->isVisible()) {
        dialog->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect box = dialog->frameGeometry();
            box.moveCenter(screen->availableGeometry().center());
            dialog->move(box.topLeft());
        }
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->txtPassword->setFocus();
}

void frmPassword::Form_Load()
{
    ProgramDialog::Form_Load();
    txtPassword->clear();
}

void frmPassword::Form_Activate()
{
    NoModalDialog = false;
    txtPassword->setFocus();
}

void frmPassword::cmdOK_Click()
{
    // A password removed meanwhile has nothing left to guard.
    const QString& stored = OptGeneral.TrayPassword;
    if (PasswordHash::isSet(stored) && !PasswordHash::verify(txtPassword->text(), stored)) {
        MsgBox(LoadResString(3505).value_or(QString()), MsgBoxStyle::Exclamation,
               LoadResString(100).value_or(QString()));
        txtPassword->setFocus();
        txtPassword->selectAll();
        return;
    }
    hide();
    NoModalDialog = true;
    TrayIcon::RestoreFrame();
    MainCode::IsFirstInstance(QString::fromLatin1(MainCode::kMutexName));
}

void frmPassword::cmdCancel_Click()
{
    hide();
    NoModalDialog = true;
}

void frmPassword::reject() { cmdCancel_Click(); }

#pragma once
// What every dialog of the program shares: it is modal, NoModalDialog is False
// from its load until its unload (the keyboard shortcuts are off meanwhile), Esc
// and its close box count as Cancel (an unload), and it can be shown without
// waiting (tests, callers with their own loop) or modally on its default instance.
#include "platform/forms/forms.h"

#include <QDialog>
#include <QPointer>

class QHBoxLayout;
class QPushButton;

class ProgramDialog : public QDialog, public Form
{
    Q_OBJECT
public:
    // Owned by the frame when there is one.
    ProgramDialog();

    // Loads and shows the dialog without waiting for it (application modal).
    void Show();

    // Esc: the dialog is unloaded, as by its Cancel button.
    void reject() override;

    // True from the dialog's unload on; it is deleted at the next pass of the loop.
    bool IsClosed() const { return m_closed; }

    // Shows the default instance of T modally and returns once it has closed;
    // nothing happens once the frame is closing.
    template <typename T>
    static void ShowDefaultModal();

protected:
    // A button under the dialog's own name with the string id as its caption.
    QPushButton* makeButton(const char* name, const char* id);
    // Creates the OK button (string 111, the default button) and the Cancel
    // button (112) under the dialog's own names; returns them in a row aligned
    // to the right.
    QHBoxLayout* makeOkCancel(QPushButton*& ok, const char* okName, QPushButton*& cancel, const char* cancelName);

    // The caption loader on the dialog; NoModalDialog = False.
    void Form_Load() override;
    // NoModalDialog = True.
    bool Form_Unload() override;

private:
    static void execLoaded(ProgramDialog* dialog);
    // Centred on the screen while the owner is not on it yet.
    void placeBeforeOwnerShows();
    bool m_closed = false;
};

template <typename T>
void ProgramDialog::ShowDefaultModal()
{
    // An instance that has just closed is on its way out: ask with a new one.
    QPointer<T>& slot = DefaultInstanceSlot<T>();
    if (slot && slot->IsClosed())
        slot = nullptr;
    execLoaded(DefaultInstance<T>());
}

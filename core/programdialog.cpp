#include "programdialog.h"

#include "core/frmmain.h"
#include "core/globals.h"
#include "core/strings.h"

#include <QHBoxLayout>
#include <QPushButton>

ProgramDialog::ProgramDialog() : QDialog(fMain), Form(this) { setModal(true); }

void ProgramDialog::Show()
{
    Load();
    if (!m_closed)
        show();
}

void ProgramDialog::execLoaded(ProgramDialog* dialog)
{
    if (!dialog)
        return;
    // The load handler may already close it.
    QPointer<ProgramDialog> guard = dialog;
    dialog->Load();
    if (guard && !guard->m_closed)
        guard->exec();
}

void ProgramDialog::reject() { Unload(); }

void ProgramDialog::Form_Load()
{
    LoadFormStrings(this);
    NoModalDialog = false;
}

bool ProgramDialog::Form_Unload()
{
    m_closed = true;
    NoModalDialog = true;
    return false;
}

QPushButton* ProgramDialog::makeButton(const char* name, const char* id)
{
    auto* button = new QPushButton(QString::fromLatin1(id), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("Tag", QString::fromLatin1(id));
    return button;
}

QHBoxLayout* ProgramDialog::makeOkCancel(QPushButton*& ok, const char* okName, QPushButton*& cancel,
                                         const char* cancelName)
{
    ok = makeButton(okName, "111");
    ok->setDefault(true);
    cancel = makeButton(cancelName, "112");
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

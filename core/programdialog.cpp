#include "programdialog.h"

#include "core/frmmain.h"
#include "core/globals.h"
#include "core/strings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

ProgramDialog::ProgramDialog() : QDialog(fMain), Form(this) { setModal(true); }

void ProgramDialog::Show()
{
    Load();
    if (!m_closed) {
        placeBeforeOwnerShows();
        show();
    }
}

void ProgramDialog::placeBeforeOwnerShows()
{
    // Qt centres a dialog over its owner even while the owner has never been
    // shown; the start's questions come before the frame does, and would stand
    // over the frame's stored normal rectangle (often the top-left corner of
    // the screen) rather than where a person looks.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if ((owner && owner->isVisible()) || testAttribute(Qt::WA_Moved))
        return;
    QScreen* screen = owner ? QGuiApplication::screenAt(owner->geometry().center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    adjustSize();
    QRect placed(QPoint(), size());
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
}

void ProgramDialog::execLoaded(ProgramDialog* dialog)
{
    if (!dialog)
        return;
    // The load handler may already close it.
    QPointer<ProgramDialog> guard = dialog;
    dialog->Load();
    if (guard && !guard->m_closed) {
        guard->placeBeforeOwnerShows();
        guard->exec();
    }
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

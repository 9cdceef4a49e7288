/*
 * Asks whether the program should take over the file associations and saves the answer. Yes runs
 * the AssociateFiles hook and then closes the dialog; No just closes it. Both ways end in
 * Form_Unload, which stores the answer held in SetDefault together with the state of the check
 * box.
 */
#include "options/frmassoc.h"

#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/settingskeys.h"
#include "options/associations.h"
#include "platform/storage/settingsstore.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The default hook looks at fMain when Yes is pressed, not when the dialog is built, so a frame
// made or gone in between is taken into account.
frmAssoc::frmAssoc()
    : AssociateFiles([] {
          if (fMain)
              fMain->AssociateFiles();
          else
              Associations::AssociateFiles();
      })
{
    setObjectName("frmAssoc");
    SetTag("1500");

    Picture2 = new QLabel(this);
    Picture2->setObjectName("Picture2");
    Picture2->setPixmap(QPixmap::fromImage(Associations::ProgramIcon()));
    Picture2->setAlignment(Qt::AlignTop);
    Label1 = new QLabel("1501", this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(300);
    Check1 = new QCheckBox("1502", this);
    Check1->setObjectName("Check1");
    Check1->setProperty("Tag", "1502");
    const auto button = [this](const char* name, const char* id) {
        auto* b = new QPushButton(QString::fromLatin1(id), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("Tag", QString::fromLatin1(id));
        return b;
    };
    OKButton = button("OKButton", "113");
    OKButton->setDefault(true);
    CancelButton = button("CancelButton", "114");
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    auto* top = new QHBoxLayout;
    top->addWidget(Picture2);
    top->addWidget(Label1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    // A question, not a window to arrange: its size follows its texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(Check1);
    layout->addLayout(buttons);
}

void frmAssoc::Form_Load()
{
    ProgramDialog::Form_Load();
    // Starts as No, so closing the dialog without an answer is saved as No.
    SetDefault = false;
}

void frmAssoc::keyPressEvent(QKeyEvent* event)
{
    // Y and N answer from anywhere in the dialog, with or without Shift.
    const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others == Qt::NoModifier && event->key() == Qt::Key_Y) {
        OKButton_Click();
        return;
    }
    if (others == Qt::NoModifier && event->key() == Qt::Key_N) {
        CancelButton_Click();
        return;
    }
    ProgramDialog::keyPressEvent(event);
}

void frmAssoc::OKButton_Click()
{
    if (IsClosed())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Must be set before Unload, since Form_Unload saves it.
    SetDefault = true;
    // The hook outlives a window deleted meanwhile: copy it first.
    const std::function<void()> associate = AssociateFiles;
    // The hook may delete this window. From here on members are touched only if the pointer is
    // still set.
    QPointer<frmAssoc> self(this);
    if (associate)
        associate();
    // Balances setOverrideCursor; Qt stacks these, and a missing call would leave the wait cursor
    // showing.
    QApplication::restoreOverrideCursor();
    if (self)
        Unload();
}

void frmAssoc::CancelButton_Click() { Unload(); }

bool frmAssoc::Form_Unload()
{
    // The box means "do not ask again", so its state is stored inverted: ticked gives
    // CheckIfDefault false. It counts after a No as well as after a Yes.
    OptGeneral.CheckIfDefault = !Check1->isChecked();
    SettingsKeys::FileAssociationSetDefault.save(SetDefault);
    SettingsStore::Sync();
    return ProgramDialog::Form_Unload();
}

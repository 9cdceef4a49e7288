/*
 * Collects a name and an address for a custom link, typed or copied from the active document. The
 * buttons only set bOK and hide the window, which ends ShowModal; the opener then reads bOK and
 * the two fields and unloads the dialog itself.
 */
#include "frmlink.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The three default functions look up the active document at each call and cope with a missing
// frame or document, so they follow the frame while the dialog is open.
frmLink::frmLink()
    : HasDocument([] { return fMain && fMain->ActiveDocument(); }),
      DocumentName([] { return fMain && fMain->ActiveDocument() ? fMain->ActiveDocument()->LocationName() : QString(); }),
      DocumentURL([] { return fMain && fMain->ActiveDocument() ? fMain->ActiveDocument()->LocationURL() : QString(); })
{
    setObjectName("frmLink");
    // The opener sets the title.
    SetTag("-1");
    Label1 = new QLabel("7000", this);
    Label1->setObjectName("Label1");
    txtName = new QLineEdit(this);
    txtName->setObjectName("txtName");
    Label2 = new QLabel("7001", this);
    Label2->setObjectName("Label2");
    txtURL = new QLineEdit(QStringLiteral("http://"), this);
    txtURL->setObjectName("txtURL");
    btnCurrent = new QPushButton("8034", this);
    btnCurrent->setObjectName("btnCurrent");
    btnCurrent->setProperty("Tag", "8034");
    btnCurrent->setAutoDefault(false);
    QHBoxLayout* buttons = makeOkCancel(btnOK, "btnOK", btnCancel, "btnCancel");
    buttons->insertWidget(0, btnCurrent);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnCurrent, &QPushButton::clicked, this, [this] { btnCurrent_Click(); });

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtURL, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(420, sizeHint().height());
}

// One hook shared by all instances. While it is empty, ShowModal runs the real modal loop.
std::function<void(frmLink&)>& frmLink::ShowModalHook()
{
    static std::function<void(frmLink&)> hook;
    return hook;
}

void frmLink::ShowModal()
{
    // Loading comes first so that Form_Load has set the state of btnCurrent before the hook or the
    // loop sees the dialog.
    Load();
    if (ShowModalHook())
        ShowModalHook()(*this);
    else
        exec();
}

void frmLink::Form_Load()
{
    ProgramDialog::Form_Load();
    // Decided once per load; an empty HasDocument counts as no document.
    btnCurrent->setEnabled(HasDocument && HasDocument());
}

bool frmLink::Form_Unload()
{
    ProgramDialog::Form_Unload();
    // The options dialog under it is still open.
    NoModalDialog = false;
    return false;
}

void frmLink::btnOK_Click()
{
    bOK = true;
    // Hidden rather than unloaded, so the fields can still be read.
    hide();
}

void frmLink::btnCancel_Click()
{
    bOK = false;
    hide();
}

void frmLink::btnCurrent_Click()
{
    // Overwrites what was typed. Should the document have gone since loading, the default
    // functions give empty strings and the fields are cleared.
    if (DocumentName)
        txtName->setText(DocumentName());
    if (DocumentURL)
        txtURL->setText(DocumentURL());
}

/*
 * Lays out the start-up question and acts on its answer: OK reads the choices, closes the window,
 * then runs the load hook or skips it and records a lasting choice, while Cancel just closes.
 */
#include "frmload.h"

#include "core/optionrecords.h"
#include "core/saveddocuments.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// LoadAction values.
constexpr int32_t kLoadAtStart = 1;
constexpr int32_t kLoadNothing = 3;
} // namespace

frmLoad::frmLoad()
    : LoadAllDocuments([] { SavedDocuments::LoadAllDocuments(); })
{
    setObjectName("frmLoad");
    SetTag("7500");

    Label1 = new QLabel("7501", this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    const char* optionIds[] = {"7502", "7503"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(optionIds[i], this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setProperty("Tag", optionIds[i]);
    }
    // Both buttons share one parent, so Qt keeps them exclusive and btnOk_Click need test only the
    // first.
    Option1[0]->setChecked(true);
    chkDontAskAgain = new QCheckBox("7504", this);
    chkDontAskAgain->setObjectName("chkDontAskAgain");
    chkDontAskAgain->setProperty("Tag", "7504");
    QHBoxLayout* buttons = makeOkCancel(btnOk, "btnOk", btnCancel, "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOk_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Option1[0]);
    layout->addWidget(Option1[1]);
    layout->addSpacing(8);
    layout->addWidget(chkDontAskAgain);
    layout->addLayout(buttons);
}

void frmLoad::btnOk_Click()
{
    // Both answers are copied before Unload, so nothing that happens during closing can change
    // them.
    const bool load = Option1[0]->isChecked();
    const bool dontAsk = chkDontAskAgain->isChecked();
    // The hook outlives the unload: the window is only deleted later.
    const std::function<void()> loadAll = LoadAllDocuments;
    Unload();
    if (load) {
        // Calling an empty std::function would throw; without a hook the ticked box still counts.
        if (loadAll)
            loadAll();
        if (dontAsk)
            OptGeneral.LoadAction = kLoadAtStart;
    } else if (dontAsk) {
        // With the box ticked, the first option stores 1 and the second 3; unticked, LoadAction
        // keeps its value.
        OptGeneral.LoadAction = kLoadNothing;
    }
}

// A ticked chkDontAskAgain is ignored here.
void frmLoad::btnCancel_Click() { Unload(); }

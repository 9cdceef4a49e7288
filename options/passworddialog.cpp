/*
 * Builds the widgets and layout that the password dialogs have in common, and routes the two
 * button clicks to handlers the derived class must supply.
 */
#include "options/passworddialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(const char* name, int captionId)
{
    setObjectName(QString::fromLatin1(name));
    SetTag(QString::number(captionId));
    for (int i = 0; i < 2; ++i) {
        // With captionId 100, the prompt gets 101 and the box's label 102.
        lblLabels[i] = new QLabel(QString::number(captionId + 1 + i), this);
        lblLabels[i]->setObjectName(QStringLiteral("lblLabels"));
    }
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // A mnemonic in this label's text moves the focus to the password box.
    lblLabels[1]->setBuddy(txtPassword);
    cmdOK = makeButton("cmdOK", "3503");
    cmdOK->setDefault(true);
    cmdCancel = makeButton("cmdCancel", "3504");
    // The handlers are pure virtual here, so the lambdas defer the call to click time, when the
    // derived object exists.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* entry = new QHBoxLayout;
    entry->addWidget(lblLabels[1]);
    entry->addWidget(txtPassword, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblLabels[0]);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    // Room for the whole caption in the title bar.
    setMinimumWidth(360);
}

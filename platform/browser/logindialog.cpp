/*
 * Builds the login form once in the constructor and keeps only the two edit fields, which the
 * getters read live. OK and Cancel map to accept() and reject(), so the dialog's result, not the
 * getters, tells whether the user confirmed: typed text stays readable after a cancel.
 */
#include "platform/browser/logindialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A server may send a realm of any length: the dialog stays within the screen.
constexpr int kMaxShownWidth = 420;

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Outside text: markup in it is shown as typed, never rendered.
    label->setTextFormat(Qt::PlainText);
    // Measured in the label's own font; text wider than the limit loses its end to an ellipsis,
    // and selecting it copies the shortened form.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, kMaxShownWidth));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

// The proxy flag changes only the wording, and failed adds one line; the fields and buttons are
// the same in every case.
LoginDialog::LoginDialog(const QString& host, const QString& realm, bool proxy, bool failed, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("loginDialog"));
    setWindowTitle(proxy ? tr("Proxy Login") : tr("Login"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(proxy ? tr("The proxy asks for a user name and password.")
                                       : tr("The server asks for a user name and password."),
                                 this));
    auto* form = new QFormLayout();
    QLabel* hostLabel = plainLabel(host, this);
    hostLabel->setObjectName(QStringLiteral("loginHost"));
    form->addRow(proxy ? tr("Proxy:") : tr("Server:"), hostLabel);
    QLabel* realmLabel = plainLabel(realm, this);
    realmLabel->setObjectName(QStringLiteral("loginRealm"));
    form->addRow(tr("Realm:"), realmLabel);
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("loginUser"));
    form->addRow(tr("User name:"), m_user);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("loginPassword"));
    // Affects the display only: password() still returns the text as typed.
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Password:"), m_password);
    layout->addLayout(form);
    // The label exists only after a refusal, so looking up "loginFailed" on a first attempt finds
    // nothing.
    if (failed) {
        auto* line = new QLabel(tr("The user name or password was not accepted. Please try again."), this);
        line->setObjectName(QStringLiteral("loginFailed"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Enter in either field triggers OK. Empty fields are accepted as they are.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_user->setFocus();
}

QString LoginDialog::userName() const { return m_user->text(); }

QString LoginDialog::password() const { return m_password->text(); }

/*
 * Fills three read-only rows in the constructor and keeps their labels, from which the getters
 * read back exactly what is shown.
 */
#include "platform/browser/pageproperties.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Word wrap lets a long title grow downwards, while the minimum width keeps the wrapped column
// from becoming very narrow. The text can be selected and copied but not edited.
QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // A page's title or address is the page's text, never markup of ours.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    return label;
}
} // namespace

PageProperties::PageProperties(const QString& title, const QString& address, bool secure, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Properties"));
    // Makes the dialog block its parents even when opened with show() instead of exec().
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The placeholder becomes the label's text, so TitleText() returns it as well for a page
    // without a title; an empty address stays empty.
    m_title = valueLabel(title.isEmpty() ? tr("(no title)") : title, this);
    m_address = valueLabel(address, this);
    m_security = valueLabel(secure ? tr("Secure connection (encrypted)") : tr("Not secure (not encrypted)"), this);
    form->addRow(tr("Title:"), m_title);
    form->addRow(tr("Address:"), m_address);
    form->addRow(tr("Security:"), m_security);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

QString PageProperties::TitleText() const { return m_title->text(); }
QString PageProperties::AddressText() const { return m_address->text(); }
QString PageProperties::SecurityText() const { return m_security->text(); }

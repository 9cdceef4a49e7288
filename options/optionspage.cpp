/*
 * Names and captions the controls of a dialog page, colours its text boxes, reports refused input
 * and runs work behind a disabled button. Caption ids are only planted here as text or as the Tag
 * property. The helpers keep no state of their own between calls.
 */
#include "optionspage.h"

#include "core/strings.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

OptionsPage::OptionsPage(const char* name, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
}

void OptionsPage::setUp(QWidget* control, const char* name, const char* id)
{
    control->setObjectName(QString::fromLatin1(name));
    if (!id)
        return;
    const QString text = QString::fromLatin1(id);
    // Labels carry their id as their text, every other kind in its Tag.
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else
        control->setProperty("Tag", text);
    // Check boxes, radio buttons and push buttons are all QAbstractButton; a line edit matches
    // neither branch and keeps just the Tag.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
}

void OptionsPage::SetBoxEnabled(QLineEdit* box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    const QPalette::ColorRole role = enabled ? QPalette::Base : QPalette::Button;
    // Read from a fresh widget, because the box's own Base may already have been overwritten by an
    // earlier call.
    const QColor colour = QWidget().palette().color(QPalette::Active, role);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    box->setPalette(palette);
}

void OptionsPage::Refuse(int stringId, QLineEdit* box, QWidget* fallback)
{
    if (ShowSelf)
        ShowSelf();
    MsgBox(LoadResString(stringId).value_or(QString()), MsgBoxStyle::Exclamation, LoadResString(100).value_or(QString()));
    if (box->isEnabled()) {
        box->setFocus();
        box->selectAll();
    } else if (fallback) {
        fallback->setFocus();
    }
}

bool OptionsPage::RunBusy(QPushButton* button, const std::function<bool()>& work)
{
    // Work may open a message box with its own event loop, in which button or dialog can be
    // destroyed; the guards then turn null.
    QPointer<QPushButton> guard(button);
    QPointer<QWidget> dialog(window());
    button->setEnabled(false);
    dialog->setCursor(Qt::WaitCursor);
    // An empty work function counts as false instead of throwing.
    const bool done = work && work();
    if (dialog)
        dialog->unsetCursor();
    if (guard)
        guard->setEnabled(true);
    return done;
}

#include "platform/forms/msgbox.h"

#include "platform/forms/forms.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

namespace {
Dialogs::Responder& responder()
{
    static Dialogs::Responder r;
    return r;
}

// A visible window of ours to stand over, so that the box is stacked above it and
// centred on it: the open dialog, the active window, else the main window when it
// is shown (our application need not be the active one). None while nothing of
// ours is shown (the splash does not count: it steps aside).
QWidget* visibleParent()
{
    const auto usable = [](QWidget* w) { return w && w->isVisible() && w->windowType() != Qt::SplashScreen; };
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); usable(active))
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && usable(w))
            return w;
    return nullptr;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int code;
};

QList<ButtonSpec> buttonsFor(int style)
{
    switch (style & 7) {
    case MsgBoxStyle::OKCancel:
        return {{QMessageBox::Ok, MsgBoxResult::OK}, {QMessageBox::Cancel, MsgBoxResult::Cancel}};
    case MsgBoxStyle::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgBoxResult::Abort}, {QMessageBox::Retry, MsgBoxResult::Retry},
                {QMessageBox::Ignore, MsgBoxResult::Ignore}};
    case MsgBoxStyle::YesNoCancel:
        return {{QMessageBox::Yes, MsgBoxResult::Yes}, {QMessageBox::No, MsgBoxResult::No},
                {QMessageBox::Cancel, MsgBoxResult::Cancel}};
    case MsgBoxStyle::YesNo:
        return {{QMessageBox::Yes, MsgBoxResult::Yes}, {QMessageBox::No, MsgBoxResult::No}};
    case MsgBoxStyle::RetryCancel:
        return {{QMessageBox::Retry, MsgBoxResult::Retry}, {QMessageBox::Cancel, MsgBoxResult::Cancel}};
    default:
        return {{QMessageBox::Ok, MsgBoxResult::OK}};
    }
}
} // namespace

int MsgBox(const QString& prompt, int style, const QString& title)
{
    if (responder().message)
        return responder().message({prompt, style, title});

    QMessageBox box(visibleParent());
    box.setText(prompt);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    switch (style & 0x70) {
    case MsgBoxStyle::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxStyle::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxStyle::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<ButtonSpec> specs = buttonsFor(style);
    QMessageBox::StandardButtons buttons;
    for (const ButtonSpec& s : specs)
        buttons |= s.button;
    box.setStandardButtons(buttons);
    const int defIndex = (style & MsgBoxStyle::DefaultButton3) ? 2 : (style & MsgBoxStyle::DefaultButton2) ? 1 : 0;
    if (defIndex < specs.size())
        box.setDefaultButton(specs[defIndex].button);
    // Esc and the close box answer with the cancelling button where there is one.
    for (const ButtonSpec& s : specs)
        if (s.code == MsgBoxResult::Cancel || (specs.size() == 1))
            box.setEscapeButton(s.button);
    // A short text gives a box narrower than its caption; the box sizes itself
    // from its layout, so the room is kept there.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(Forms::CaptionWidth(&box, box.windowTitle()), 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonSpec& s : specs)
        if (s.button == clicked)
            return s.code;
    return specs.last().code;
}

namespace Dialogs {

std::optional<QString> GetFile(const FileRequest& request)
{
    if (responder().file)
        return responder().file(request);
    QWidget* parent = request.owner && request.owner->isVisible() ? request.owner : visibleParent();
    const QString f = request.save
        ? QFileDialog::getSaveFileName(parent, request.title, request.directory, request.filter, request.selectedFilter)
        : QFileDialog::getOpenFileName(parent, request.title, request.directory, request.filter, request.selectedFilter);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QColor> GetColor(const QColor& initial, const QString& title)
{
    if (responder().color)
        return responder().color(initial);
    const QColor c = QColorDialog::getColor(initial, visibleParent(), title);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> GetFont(const QFont& initial, const QString& title, bool scalableOnly)
{
    if (responder().font)
        return responder().font(initial);
    bool ok = false;
    const QFontDialog::FontDialogOptions options =
        scalableOnly ? QFontDialog::ScalableFonts : QFontDialog::FontDialogOptions();
    const QFont f = QFontDialog::getFont(&ok, initial, visibleParent(), title, options);
    if (!ok)
        return std::nullopt;
    return f;
}

void SetResponder(Responder r) { responder() = std::move(r); }

} // namespace Dialogs

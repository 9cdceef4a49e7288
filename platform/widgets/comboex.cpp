#include "platform/widgets/comboex.h"

#include "platform/forms/vbinput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QWheelEvent>

#include <utility>

namespace {
constexpr int ImageRole = Qt::UserRole + 1;
}

ComboEx::ComboEx(QWidget* parent, Style style) : QComboBox(parent)
{
    setEditable(style == Style::DropDownCombo);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    if (QLineEdit* edit = lineEdit()) {
        setCompleter(nullptr);
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_quiet)
                emit Change();
        });
    }
    // QComboBox also raises `activated` for Return in the edit field and for the
    // focus leaving it with the text of an entry; only a choice from the open
    // list is a Click.
    connect(this, &QComboBox::activated, this, [this] {
        if (std::exchange(m_choosing, false))
            emit Click();
    });
    if (QLineEdit* edit = lineEdit())
        edit->installEventFilter(this);
}

// Runs a change of the list and puts the edit field and the selection back as
// they were: QComboBox would select the first entry of a list that was empty,
// or another entry when the selected one goes, and show its text.
template <typename Fn>
void ComboEx::keepTextAround(Fn&& change)
{
    const QString text = currentText();
    const int selected = ListIndex();
    const QPersistentModelIndex kept = selected >= 0 ? QPersistentModelIndex(model()->index(selected, 0)) : QPersistentModelIndex();
    m_quiet = true;
    {
        const QSignalBlocker block(this);
        change();
        setCurrentIndex(kept.isValid() ? kept.row() : -1);
        if (QLineEdit* edit = lineEdit(); edit && edit->text() != text)
            edit->setText(text);
    }
    m_quiet = false;
}

int ComboEx::InsertItem(int position, const QString& text, int image)
{
    if (position < 0 || position > count())
        position = count();
    keepTextAround([&] {
        insertItem(position, m_images.Icon(image), text);
        setItemData(position, image, ImageRole);
    });
    return position;
}

bool ComboEx::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return false;
    keepTextAround([&] { removeItem(index); });
    return true;
}

void ComboEx::Clear()
{
    keepTextAround([&] { clear(); });
}

int ComboEx::ItemImage(int index) const
{
    const QVariant image = itemData(index, ImageRole);
    return image.isValid() ? image.toInt() : -1;
}

bool ComboEx::SetItemImage(int index, int image)
{
    if (index < 0 || index >= count())
        return false;
    setItemData(index, image, ImageRole);
    setItemIcon(index, m_images.Icon(image));
    return true;
}

QStringList ComboEx::Items() const
{
    QStringList items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

int ComboEx::ListIndex() const
{
    const int index = currentIndex();
    if (index < 0)
        return -1;
    if (const QLineEdit* edit = lineEdit(); edit && edit->text() != itemText(index))
        return -1;
    return index;
}

bool ComboEx::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        return false;
    if (index >= 0 && currentIndex() == index && lineEdit())
        lineEdit()->setText(itemText(index)); // the same entry, after the text was edited
    else
        setCurrentIndex(index);
    return true;
}

bool ComboEx::Edited() const
{
    const QLineEdit* edit = lineEdit();
    return edit && edit->text() != m_setText;
}

bool ComboEx::SetText(const QString& text)
{
    if (QLineEdit* edit = lineEdit()) {
        m_setText = text;
        edit->setText(text);
        return true;
    }
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

void ComboEx::SetImageList(const ImageList& images)
{
    m_images = images;
    for (int i = 0; i < count(); ++i)
        setItemIcon(i, m_images.Icon(ItemImage(i)));
}

void ComboEx::showPopup()
{
    // Set before the popup takes the focus, so that focus change is not a loss.
    m_listOpen = true;
    QWidget* popup = view()->window();
    popup->installEventFilter(this);
    QComboBox::showPopup();
    if (!popup->isVisible()) {
        m_listOpen = false; // an empty list does not open
        return;
    }
    emit ListOpen();
}

void ComboEx::hidePopup()
{
    const bool wasOpen = m_listOpen;
    QComboBox::hidePopup();
    listClosed();
    if (!wasOpen)
        return;
    // A choice is reported at once after this; a list closed without one leaves
    // nothing behind once the event loop runs again.
    m_choosing = true;
    QMetaObject::invokeMethod(this, [this] { m_choosing = false; }, Qt::QueuedConnection);
}

void ComboEx::listClosed()
{
    if (!m_listOpen)
        return;
    m_listOpen = false;
    emit ListClosed(currentText());
}

bool ComboEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusOut))
        m_choosing = false;
    // The popup can also close without hidePopup (the window system hides it).
    if (event->type() == QEvent::Hide && watched == view()->window())
        listClosed();
    return QComboBox::eventFilter(watched, event);
}

void ComboEx::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (QLineEdit* edit = lineEdit();
        edit && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        edit->selectAll();
    if (!m_focusReported) {
        m_focusReported = true;
        emit GotFocus();
    }
}

void ComboEx::focusOutEvent(QFocusEvent* event)
{
    m_choosing = false;
    QComboBox::focusOutEvent(event);
    if (!m_focusReported || m_listOpen || event->reason() == Qt::PopupFocusReason)
        return;
    // By the time the focus leaves, the application has its new active window:
    // none means another application was activated.
    if (event->reason() == Qt::ActiveWindowFocusReason && !QApplication::activeWindow())
        return;
    m_focusReported = false;
    emit LostFocus();
}

void ComboEx::keyPressEvent(QKeyEvent* event)
{
    const int code = VbInput::KeyCode(event->key(), event->modifiers());
    m_choosing = false;
    if (code != 0)
        emit KeyDown(code, VbInput::ShiftState(event->modifiers()));
    QComboBox::keyPressEvent(event);
    if (code == 13)
        event->accept();
}

void ComboEx::wheelEvent(QWheelEvent* event)
{
    // Only a combo with the focus changes its entry on the wheel, as the
    // system's own combo does; Qt would do it under a passing mouse.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    m_choosing = false;
    QComboBox::wheelEvent(event);
}

/*
 * Keeps toolbar buttons in one ordered vector whose indexes are the positions callers use, and
 * turns mouse input into signals. Each entry ties its data to the QAction the bar made for it and,
 * unless it is a separator, to a tool button: visibility is kept on the action, icon and caption
 * style on the button. Positions are looked up when an event happens, because a removal moves
 * later entries down. Images may be loaded before or after the buttons, but a button takes its
 * caption setting when it is added, so Create has to come before AddButton to affect it.
 */
#include "toolbarex.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <functional>

namespace {

// A tool button whose arrow part reports a press instead of opening a menu.
// The menu it carries is never shown: it only makes the style draw the arrow.
class DropButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    // Set for DropDown buttons only; while it is empty, a press takes the normal QToolButton path.
    std::function<void()> onArrow;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && popupMode() == QToolButton::MenuButtonPopup && onArrow) {
            QStyleOptionToolButton option;
            initStyleOption(&option);
            if (style()->hitTestComplexControl(QStyle::CC_ToolButton, &option, event->position().toPoint(), this)
                == QStyle::SC_ToolButtonMenu) {
                // The base handler is skipped on purpose: it would open the menu and press the
                // button down, and the release could then count as a click as well.
                event->accept();
                onArrow();
                return;
            }
        }
        QToolButton::mousePressEvent(event);
    }
};

} // namespace

ToolBarEx::ToolBarEx(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    // The bar answers right clicks itself (ButtonClick(-1)); nothing of Qt's shows.
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setIconSize(QSize(m_imageSize, m_imageSize));
}

void ToolBarEx::GetVersion(int& major, int& minor, int& build)
{
    major = 6;
    minor = 0;
    build = 0;
}

bool ToolBarEx::SetImageStrip(const QString& path, int size)
{
    // Cleared before loading, so a failed load also strips the old pictures from existing buttons
    // in the loop below.
    m_images.clear();
    QImage strip;
    const bool ok = size > 0 && !path.isEmpty() && strip.load(path) && !strip.isNull();
    if (ok) {
        QPixmap whole = QPixmap::fromImage(strip);
        whole.setMask(whole.createMaskFromColor(QColor(255, 0, 255)));
        // Only whole images are taken: a strip 50 pixels wide with size 16 gives images at x = 0,
        // 16 and 32, and the last 2 pixels are dropped.
        for (int x = 0; x + size <= whole.width(); x += size)
            m_images.append(QIcon(whole.copy(x, 0, size, qMin(size, whole.height()))));
    }
    for (Entry& b : m_buttons)
        if (b.button)
            b.button->setIcon(iconFor(b.image));
    return ok;
}

QIcon ToolBarEx::iconFor(int image) const
{
    return image >= 0 && image < m_images.size() ? m_images.at(image) : QIcon();
}

void ToolBarEx::Create(int buttonSize, bool textAlignRight, bool showText)
{
    m_showText = showText;
    SetButtonImageSize(buttonSize);
    SetTextAlignRight(textAlignRight);
}

int ToolBarEx::AddButton(const QString& toolTip, int image, const QString& caption, int style, const QString& key)
{
    // Only non-empty keys have to be unique; any number of entries may have the empty key.
    if (!key.isEmpty() && ButtonIndex(key) >= 0)
        return -1;
    Entry b;
    b.key = key;
    b.caption = caption;
    b.image = image;
    b.style = style;
    b.showCaption = m_showText;
    // Separator wins over the other flags: style 9 (Separator and DropDown) makes a plain
    // separator with no button.
    if (style & Separator) {
        b.action = addSeparator();
    } else {
        auto* button = new DropButton(this);
        button->setText(caption);
        button->setToolTip(toolTip);
        button->setIcon(iconFor(image));
        button->setAutoRaise(true);
        QPointer<QToolButton> self(button);
        // Searches for the button itself instead of capturing an index. If the entry at 1 is
        // removed, the button that was at 2 reports 1 from then on; a button no longer in the list
        // gives -1 and raises no signal.
        const auto position = [this, self] {
            for (size_t i = 0; i < m_buttons.size(); ++i)
                if (m_buttons[i].button == self)
                    return int(i);
            return -1;
        };
        if (style & DropDown) {
            button->setMenu(new QMenu(button));
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->onArrow = [this, position] {
                if (const int p = position(); p >= 0)
                    emit ButtonDropDown(p);
            };
        }
        connect(button, &QToolButton::clicked, this, [this, position] {
            if (const int p = position(); p >= 0)
                emit ButtonClick(p);
        });
        b.button = button;
        b.action = addWidget(button);
    }
    m_buttons.push_back(b);
    applyStyle(m_buttons.back());
    return int(m_buttons.size()) - 1;
}

bool ToolBarEx::RemoveButton(const QString& key)
{
    const int p = ButtonIndex(key);
    if (p < 0)
        return false;
    // Copied before the erase, which destroys the stored entry; the copy's pointers are still
    // needed to take the action off the bar.
    Entry b = m_buttons[size_t(p)];
    m_buttons.erase(m_buttons.begin() + p);
    if (b.action) {
        removeAction(b.action);
        // Deferred deletion lets a ButtonClick handler remove the very button whose signal is
        // still being delivered.
        b.action->deleteLater();
    }
    if (b.button)
        b.button->deleteLater();
    return true;
}

int ToolBarEx::ButtonIndex(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].key == key)
            return int(i);
    return -1;
}

// The pointer leads into the vector, so it must not be kept across AddButton or RemoveButton.
const ToolBarEx::Entry* ToolBarEx::at(int position) const
{
    return position >= 0 && size_t(position) < m_buttons.size() ? &m_buttons[size_t(position)] : nullptr;
}

QString ToolBarEx::ButtonKey(int position) const
{
    const Entry* b = at(position);
    return b ? b->key : QString();
}

QString ToolBarEx::ButtonCaption(int position) const
{
    const Entry* b = at(position);
    return b ? b->caption : QString();
}

QToolButton* ToolBarEx::Button(int position) const
{
    const Entry* b = at(position);
    return b ? b->button.data() : nullptr;
}

bool ToolBarEx::ButtonShowsCaption(int position) const
{
    const Entry* b = at(position);
    return b && b->button && b->showCaption;
}

bool ToolBarEx::SetButtonShowsCaption(int position, bool show)
{
    if (!at(position))
        return false;
    Entry& b = m_buttons[size_t(position)];
    b.showCaption = show;
    applyStyle(b);
    return true;
}

bool ToolBarEx::ButtonVisible(int position) const
{
    const Entry* b = at(position);
    // Reads the action's own flag, so a button pushed out for lack of room still counts as
    // visible.
    return b && b->action && b->action->isVisible();
}

bool ToolBarEx::SetButtonVisible(int position, bool visible)
{
    const Entry* b = at(position);
    if (!b || !b->action)
        return false;
    b->action->setVisible(visible);
    return true;
}

bool ToolBarEx::ButtonEnabled(int position) const
{
    const Entry* b = at(position);
    return b && b->action && b->action->isEnabled();
}

bool ToolBarEx::SetButtonEnabled(int position, bool enabled)
{
    const Entry* b = at(position);
    if (!b || !b->action)
        return false;
    // The action's state is what ButtonEnabled and the chevron menu read, so it is kept in step
    // with the widget's.
    b->action->setEnabled(enabled);
    if (b->button)
        b->button->setEnabled(enabled);
    return true;
}

void ToolBarEx::SetTextAlignRight(bool right)
{
    m_textRight = right;
    for (Entry& b : m_buttons)
        applyStyle(b);
}

void ToolBarEx::SetButtonImageSize(int size)
{
    // Zero or a negative size falls back to 16.
    m_imageSize = size > 0 ? size : 16;
    setIconSize(QSize(m_imageSize, m_imageSize));
    for (Entry& b : m_buttons)
        if (b.button)
            b.button->setIconSize(iconSize());
}

void ToolBarEx::applyStyle(Entry& b)
{
    if (!b.button)
        return;
    b.button->setIconSize(iconSize());
    if (!b.showCaption)
        b.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    else
        b.button->setToolButtonStyle(m_textRight ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
}

void ToolBarEx::ResizeToFit()
{
    updateGeometry();
    resize(sizeHint());
}

int ToolBarEx::ButtonLeft(int position) const
{
    const Entry* b = at(position);
    // The bar makes a widget for a separator's action too, so separators report their edges as
    // well.
    QWidget* w = b && b->action ? widgetForAction(b->action) : nullptr;
    return w ? w->x() : 0;
}

int ToolBarEx::ButtonTop(int position) const
{
    const Entry* b = at(position);
    QWidget* w = b && b->action ? widgetForAction(b->action) : nullptr;
    return w ? w->y() : 0;
}

QRect ToolBarEx::WindowRect() const { return QRect(mapToGlobal(QPoint(0, 0)), size()); }

QList<int> ToolBarEx::ButtonsOutOfRoom() const
{
    QList<int> out;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Entry& b = m_buttons[i];
        if (!b.button || !b.action || !b.action->isVisible())
            continue;
        // The bar moves what does not fit into its own extension popup.
        if (b.button->parentWidget() != this || !b.button->isVisibleTo(this)
            || b.button->geometry().right() >= width())
            out.append(int(i));
    }
    return out;
}

void ToolBarEx::ShowChevronMenu(const QPoint& screenPoint)
{
    const QList<int> out = ButtonsOutOfRoom();
    if (out.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int p : out) {
        const Entry& b = m_buttons[size_t(p)];
        QAction* a = menu->addAction(iconFor(b.image), b.caption);
        a->setEnabled(b.action->isEnabled());
        // popup() returns at once and the bar may change while the menu is open, so the key is
        // held and turned into a position only when the entry is chosen.
        const QString key = b.key;
        connect(a, &QAction::triggered, this, [this, key] {
            if (const int pos = ButtonIndex(key); pos >= 0)
                emit ButtonClick(pos);
        });
    }
    menu->popup(screenPoint);
}

void ToolBarEx::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event keeps it from travelling on to the parent widget, which could show a
    // menu of its own.
    event->accept();
    emit ButtonClick(-1);
}

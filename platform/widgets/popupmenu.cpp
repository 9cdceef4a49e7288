/*
 * Keeps a table of menu items in m_items and builds Qt menus and menu bar entries from it. Changes
 * go into the table first; syncMenuBar and refreshShown then carry them to actions that already
 * exist, while fill rebuilds a popup or submenu when Qt is about to show it. Each action holds its
 * item's index in data(), by which shownActions and syncMenuBar find it again. A trigger goes
 * through chosen, which restores the marks, hides the menus and queues Click.
 */
#include "platform/widgets/popupmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>

namespace {
const QString kSeparator = QStringLiteral("-");
} // namespace

// Slot 0 is filled here and never reset, so m_items.front() needs no check and the first AddItem
// returns 1.
PopupMenu::PopupMenu(QObject* parent) : QObject(parent)
{
    m_items.emplace_back(Item{});
}

// Bar actions are children of the bar and menus of the owner widget, which may both outlive this
// object. A QPointer whose target went with its parent is null, and deleting null does nothing.
PopupMenu::~PopupMenu()
{
    for (auto& [index, action] : m_barActions)
        delete action.data();
    for (auto& [index, menu] : m_menus)
        delete menu.data();
}

// Index 0 is refused, so the setters and getters built on this leave the top-level entry alone.
// The pointer holds only until AddItem grows the vector or the slot is reset.
PopupMenu::Item* PopupMenu::item(int index)
{
    if (index < 1 || index >= int(m_items.size()) || !m_items[size_t(index)])
        return nullptr;
    return &*m_items[size_t(index)];
}

const PopupMenu::Item* PopupMenu::item(int index) const
{
    return const_cast<PopupMenu*>(this)->item(index);
}

const PopupMenu::Item* PopupMenu::itemOrTop(int index) const
{
    return index == 0 ? &*m_items.front() : item(index);
}

int PopupMenu::AddItem(const QString& caption, const QString& helpText, int32_t itemData,
                       int parentIndex, int iconIndex, bool checked, bool enabled, const QString& key)
{
    if (!itemOrTop(parentIndex))
        return 0;
    Item it;
    it.caption = caption;
    it.helpText = helpText;
    it.key = key;
    it.itemData = itemData;
    it.parent = parentIndex;
    it.iconIndex = iconIndex;
    it.checked = checked;
    it.enabled = enabled;
    const int index = int(m_items.size());
    m_items.emplace_back(std::move(it));
    // The parent is looked up by index again because emplace_back may have moved the whole vector,
    // leaving an earlier pointer dangling.
    m_items[size_t(parentIndex)]->children.append(index);
    syncMenuBar();
    return index;
}

int PopupMenu::IndexForKey(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    for (size_t i = 1; i < m_items.size(); ++i)
        if (m_items[i] && m_items[i]->key == key)
            return int(i);
    return 0;
}

template <typename T>
T PopupMenu::field(int index, T Item::*member, T fallback) const
{
    const Item* it = item(index);
    return it ? it->*member : fallback;
}

bool PopupMenu::setMark(int index, bool Item::*member, bool value)
{
    Item* it = item(index);
    if (!it)
        return false;
    it->*member = value;
    refreshShown(index);
    return true;
}

QString PopupMenu::ItemKey(int index) const { return field(index, &Item::key, QString()); }

int32_t PopupMenu::ItemData(int index) const { return field(index, &Item::itemData, 0); }

QString PopupMenu::Caption(int index) const { return field(index, &Item::caption, QString()); }

bool PopupMenu::Checked(int index) const { return field(index, &Item::checked, false); }

bool PopupMenu::setChecked(int index, bool checked) { return setMark(index, &Item::checked, checked); }

bool PopupMenu::RadioCheck(int index) const { return field(index, &Item::radio, false); }

bool PopupMenu::setRadioCheck(int index, bool radio) { return setMark(index, &Item::radio, radio); }

bool PopupMenu::setRadioCheckGroup(int index, bool radio)
{
    const Item* it = item(index);
    if (!it)
        return false;
    if (radio) {
        // A live item's parent is live too, because removeTree takes whole subtrees, so itemOrTop
        // cannot return null here. With items 1, 2 and 3 and the mark on 1, marking 3 clears 1,
        // skips 2 and then sets 3.
        for (const int sibling : itemOrTop(it->parent)->children)
            if (sibling != index && RadioCheck(sibling))
                setMark(sibling, &Item::radio, false);
    }
    return setMark(index, &Item::radio, radio);
}

bool PopupMenu::Enabled(int index) const { return field(index, &Item::enabled, false); }

bool PopupMenu::setEnabled(int index, bool enabled) { return setMark(index, &Item::enabled, enabled); }

// Works children first, since the child list is lost with the slot. The caller must pass a live
// index and take it out of the parent's children itself, as ClearSubItems does.
void PopupMenu::removeTree(int index)
{
    const QList<int> children = m_items[size_t(index)]->children;
    for (const int child : children)
        removeTree(child);
    if (const auto found = m_menus.find(index); found != m_menus.end()) {
        // The menu may be on screen or inside its own signal: hide now, delete later.
        if (QMenu* menu = found->second) {
            menu->hide();
            menu->deleteLater();
        }
        m_menus.erase(found);
    }
    m_items[size_t(index)].reset();
}

bool PopupMenu::ClearSubItems(int index)
{
    if (!itemOrTop(index))
        return false;
    const QList<int> children = m_items[size_t(index)]->children;
    for (const int child : children)
        removeTree(child);
    // The dead indexes must leave the list before syncMenuBar runs; for index 0 it would otherwise
    // call applyState on empty slots.
    m_items[size_t(index)]->children.clear();
    syncMenuBar();
    return true;
}

void PopupMenu::ShowPopupMenu(int x, int y, int /*flags*/, int /*defaultItem*/)
{
    menuFor(0)->popup(QPoint(x, y));
    emit PopupShown(x, y);
}

void PopupMenu::setHWndOwner(QWidget* owner)
{
    m_owner = owner;
    // The window flags are passed on because the one-argument setParent clears the window type,
    // which would turn a popup into a plain child widget.
    for (auto& [index, menu] : m_menus)
        if (menu)
            menu->setParent(owner, menu->windowFlags());
}

QWidget* PopupMenu::hWndOwner() const { return m_owner; }

void PopupMenu::setMenuImageList(const QList<QIcon>& icons) { m_icons = icons; }

const QList<QIcon>& PopupMenu::MenuImageList() const { return m_icons; }

void PopupMenu::setBackgroundPicture(const QPixmap& picture)
{
    if (picture.isNull()) {
        ClearBackground();
        return;
    }
    m_background = picture;
    m_backgroundStyle.clear();
    // Style sheets take pictures from files only; the file lives as long as the picture.
    if (!m_backgroundDir)
        m_backgroundDir = std::make_unique<QTemporaryDir>();
    static int serial = 0; // a new name each time: style sheets cache pictures by file name
    const QString file = m_backgroundDir->filePath(QStringLiteral("menu-%1.png").arg(++serial));
    // A quote or backslash would break the quoted url below. In that case, or when saving fails,
    // the style stays empty and the menus are drawn without the picture.
    if (m_backgroundDir->isValid() && !file.contains(u'"') && !file.contains(u'\\')
        && picture.save(file, "PNG")) {
        m_backgroundStyle = QStringLiteral(
                                "QMenu { background-image: url(\"%1\"); }"
                                " QMenu::item { background: transparent; }"
                                " QMenu::item:selected { background: palette(highlight);"
                                " color: palette(highlighted-text); }")
                                .arg(file);
    }
    for (auto& [index, menu] : m_menus)
        if (menu)
            applyBackground(menu);
}

QPixmap PopupMenu::BackgroundPicture() const { return m_background; }

// The menus drop the style sheet before the directory is deleted, so none still names a file that
// is gone.
void PopupMenu::ClearBackground()
{
    m_background = QPixmap();
    m_backgroundStyle.clear();
    for (auto& [index, menu] : m_menus)
        if (menu)
            applyBackground(menu);
    m_backgroundDir.reset();
}

void PopupMenu::applyBackground(QMenu* menu) const { menu->setStyleSheet(m_backgroundStyle); }

void PopupMenu::setStyleFlag(bool flag) { m_styleFlag = flag; }

bool PopupMenu::StyleFlag() const { return m_styleFlag; }

bool PopupMenu::Exists(int index) const { return item(index) != nullptr; }

int PopupMenu::ParentIndex(int index) const { return field(index, &Item::parent, 0); }

QList<int> PopupMenu::SubItems(int parentIndex) const
{
    const Item* it = itemOrTop(parentIndex);
    return it ? it->children : QList<int>();
}

int PopupMenu::IconIndex(int index) const { return field(index, &Item::iconIndex, -1); }

// A menu that Qt deleted with its parent leaves a null slot and is replaced here. The lambda keeps
// the index, not an item pointer, which a growing table would invalidate.
QMenu* PopupMenu::menuFor(int parentIndex)
{
    if (!itemOrTop(parentIndex))
        return nullptr;
    QPointer<QMenu>& slot = m_menus[parentIndex];
    if (!slot) {
        auto* menu = new QMenu(m_owner);
        applyBackground(menu);
        connect(menu, &QMenu::aboutToShow, this, [this, parentIndex] { fill(parentIndex); });
        slot = menu;
    }
    return slot;
}

// A top-level item can be in the popup of index 0 and in the bar at once, hence a list; the
// popup's action comes first.
QList<QAction*> PopupMenu::shownActions(int index) const
{
    QList<QAction*> shown;
    const Item* it = item(index);
    if (!it)
        return shown;
    if (const auto menu = m_menus.find(it->parent); menu != m_menus.end() && menu->second) {
        for (QAction* action : menu->second->actions())
            if (action->data().toInt() == index)
                shown.append(action);
    }
    if (const auto bar = m_barActions.find(index); bar != m_barActions.end() && bar->second)
        shown.append(bar->second);
    return shown;
}

QAction* PopupMenu::actionFor(int index) const
{
    const QList<QAction*> shown = shownActions(index);
    return shown.isEmpty() ? nullptr : shown.first();
}

void PopupMenu::fill(int parentIndex)
{
    const auto found = m_menus.find(parentIndex);
    if (found == m_menus.end() || !found->second)
        return;
    const QPointer<QMenu> menu = found->second;
    // A counter rather than a flag, since a handler may make another menu fill inside this one.
    // Above 0, syncMenuBar only sets m_barPending, and the outermost fill catches up at the end.
    ++m_fillDepth;
    if (parentIndex != 0)
        emit InitPopupMenu(parentIndex);
    if (menu) {
        menu->clear();
        // Looked up after the signal because a handler may have changed the table; if the parent
        // item is gone, the menu stays empty.
        if (const Item* parent = itemOrTop(parentIndex)) {
            const QList<int> children = parent->children;
            for (const int child : children)
                menu->addAction(makeAction(child, menu));
        }
    }
    --m_fillDepth;
    if (m_fillDepth == 0 && m_barPending)
        syncMenuBar();
}

// The index must be live. It goes into data() before the separator check so that shownActions
// finds separators too.
QAction* PopupMenu::makeAction(int index, QWidget* owner)
{
    auto* action = new QAction(owner);
    action->setData(index);
    if (item(index)->caption == kSeparator) {
        action->setSeparator(true);
        return action;
    }
    applyState(action, index);
    connect(action, &QAction::triggered, this, [this, index, action] { chosen(index, action); });
    return action;
}

void PopupMenu::applyState(QAction* action, int index)
{
    const Item& it = *item(index);
    if (action->isSeparator())
        return;
    action->setText(it.caption);
    action->setEnabled(it.enabled);
    action->setIcon(it.iconIndex >= 0 && it.iconIndex < m_icons.size() ? m_icons[it.iconIndex] : QIcon());
    // A one-action exclusive group makes the style draw a radio mark; with one
    // member it can never take a mark from a sibling.
    QActionGroup* group = action->actionGroup();
    if (it.radio && !group) {
        group = new QActionGroup(action);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        group->addAction(action);
    } else if (!it.radio && group) {
        group->removeAction(action);
        delete group;
    }
    // Both marks use the one checked state Qt has; the group above makes the difference. The
    // action is checkable only while marked, so other items are plain entries.
    const bool marked = it.radio || it.checked;
    action->setCheckable(marked);
    action->setChecked(marked);
    // menuFor creates the child menu without filling it, so a deep tree is built level by level as
    // it opens.
    QMenu* submenu = it.children.isEmpty() ? nullptr : menuFor(index);
    if (action->menu() != submenu)
        action->setMenu(submenu);
}

void PopupMenu::refreshShown(int index)
{
    for (QAction* action : shownActions(index))
        applyState(action, index);
}

void PopupMenu::chosen(int index, QAction* action)
{
    const Item* it = item(index);
    if (!it)
        return;
    applyState(action, index); // undoes the toggle Qt gave a checkable action
    if (!it->children.isEmpty() || !it->enabled)
        return;
    for (auto& [parent, menu] : m_menus)
        if (menu && menu->isVisible())
            menu->hide();
    // With this object as context, the call is dropped if the object is destroyed first. The item
    // is looked up again because code that runs before delivery may have removed it or given it
    // children.
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            const Item* chosenItem = item(index);
            if (chosenItem && chosenItem->children.isEmpty())
                emit Click(index);
        },
        Qt::QueuedConnection);
}

void PopupMenu::AttachMenuBar(QMenuBar* bar)
{
    // Deleting an action also takes it off the old bar. Otherwise syncMenuBar would put the same
    // actions on the new bar while the old one still showed them.
    for (auto& [index, action] : m_barActions)
        delete action.data();
    m_barActions.clear();
    m_bar = bar;
    if (bar)
        bar->setNativeMenuBar(false);
    syncMenuBar();
}

void PopupMenu::syncMenuBar()
{
    if (!m_bar) {
        m_barActions.clear();
        return;
    }
    // A submenu being filled may empty and refill an item's children; the bar
    // must not lose that item's submenu in between.
    if (m_fillDepth > 0) {
        m_barPending = true;
        return;
    }
    m_barPending = false;
    const QList<int>& top = m_items.front()->children;
    // This comes before the loops below, which use the stored actions and pass their indexes to
    // applyState unchecked.
    for (auto entry = m_barActions.begin(); entry != m_barActions.end();) {
        if (!entry->second || !top.contains(entry->first)) {
            delete entry->second.data();
            entry = m_barActions.erase(entry);
        } else {
            ++entry;
        }
    }
    // Comparing the pointer as well as the number keeps out actions other code put on the bar,
    // whose data may happen to match.
    QList<int> shown;
    for (QAction* action : m_bar->actions())
        if (const auto entry = m_barActions.find(action->data().toInt());
            entry != m_barActions.end() && entry->second == action)
            shown.append(entry->first);
    // Actions are added at the bar's end, so any difference is settled by taking them all off and
    // adding them in table order. With 1 and 2 shown and 1, 2, 5 wanted, only 5 is newly made.
    if (shown != top) {
        for (auto& [index, action] : m_barActions)
            m_bar->removeAction(action);
        for (const int index : top) {
            QPointer<QAction>& action = m_barActions[index];
            if (!action)
                action = makeAction(index, m_bar);
            m_bar->addAction(action);
        }
    }
    for (auto& [index, action] : m_barActions)
        applyState(action, index);
}

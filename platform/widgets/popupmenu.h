#pragma once
// A menu built at run time from an item table, shown as a popup at a screen
// position or as the top-level items of a menu bar.
//
// The item table is the truth: QMenus are (re)filled from it each time they are
// about to show, and nothing Qt does changes it. A checkable QAction toggles
// itself before it reports a trigger; that toggle is undone, so check and radio
// marks change only through Checked/RadioCheck/RadioCheckGroup.
//
// Items are addressed by the index AddItem returned. Indexes start at 1 and are
// never reused: a removed item's index stays dead. Index 0 stands for the top
// level. An operation on an index that holds no item does nothing (setters
// return false) and readers return the empty text, 0 or false.
//
// Click(ItemNumber) is raised for a chosen item without children once the menu
// has closed, from the event loop (never from inside Qt's menu handling), so a
// handler may change or rebuild the menu. InitPopupMenu(ParentItemNumber) is
// raised when the submenu of that item is about to show, before it is filled, so
// a handler may clear, refill or mark it first.
//
// Captions are shown as given: "&" marks a mnemonic, and a tab separates a
// shortcut label, which is text only: no action carries a Qt shortcut (the frame
// handles its keys itself). The caption "-" makes a separator.
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTemporaryDir;
class QWidget;

class PopupMenu : public QObject
{
    Q_OBJECT

public:
    explicit PopupMenu(QObject* parent = nullptr);
    ~PopupMenu() override;

    // Adds an item at the end of parentIndex's items (0: the top level) and
    // returns its index; 0 when parentIndex holds no item. An item with children
    // opens as a submenu. iconIndex is a position in MenuImageList, -1 for none.
    int AddItem(const QString& caption, const QString& helpText = QString(), int32_t itemData = 0,
                int parentIndex = 0, int iconIndex = -1, bool checked = false, bool enabled = true,
                const QString& key = QString());

    // The first (lowest) live item with exactly this key; 0 when none has it.
    // The empty key is never found.
    int IndexForKey(const QString& key) const;

    QString ItemKey(int index) const;
    int32_t ItemData(int index) const;
    QString Caption(int index) const;

    // The check mark.
    bool Checked(int index) const;
    bool setChecked(int index, bool checked);

    // The radio mark of this item alone; its siblings keep theirs.
    bool RadioCheck(int index) const;
    bool setRadioCheck(int index, bool radio);

    // True: this item gets the radio mark and every other item of its submenu
    // loses it. False: this item loses its radio mark.
    bool setRadioCheckGroup(int index, bool radio = true);

    bool Enabled(int index) const;
    bool setEnabled(int index, bool enabled);

    // Removes every item below index (0: the whole menu); the item stays.
    bool ClearSubItems(int index);

    // Shows the top level as a popup at screen pixel (x, y) and returns at once;
    // the choice arrives through Click. The last two arguments are accepted for
    // the callers' sake and have no effect.
    void ShowPopupMenu(int x, int y, int flags = 0, int defaultItem = -1);

    // The frame the menus belong to (their parent widget).
    void setHWndOwner(QWidget* owner);
    QWidget* hWndOwner() const;

    void setMenuImageList(const QList<QIcon>& icons);
    const QList<QIcon>& MenuImageList() const;

    // A picture tiled behind the items of every menu of this object, or none.
    void setBackgroundPicture(const QPixmap& picture);
    QPixmap BackgroundPicture() const;
    void ClearBackground();

    // Kept for the callers; it changes nothing in how the menus look.
    void setStyleFlag(bool flag);
    bool StyleFlag() const;

    // Reading the table.
    bool Exists(int index) const;
    int ParentIndex(int index) const;          // 0 for top-level items and for no item
    QList<int> SubItems(int parentIndex) const; // in the order shown
    int IconIndex(int index) const;            // -1 for none and for no item

    // Shows the top-level items as the menu bar's entries (never a native menu
    // bar); items with children open their submenus from it, the others are
    // chosen directly. The bar follows later changes of the top level.
    void AttachMenuBar(QMenuBar* bar);

    // The QMenu that shows the items below parentIndex (0: the popup of
    // ShowPopupMenu), created on first use; nullptr when parentIndex holds no
    // item. It is filled when it is about to show.
    QMenu* menuFor(int parentIndex);

    // The action that shows item index in its parent's menu as last filled, or
    // in the attached menu bar for a top-level item; nullptr when not shown.
    QAction* actionFor(int index) const;

signals:
    void Click(int ItemNumber);
    void InitPopupMenu(int ParentItemNumber);
    // ShowPopupMenu was asked to show the top level at screen pixel (x, y), as
    // given (the menu itself may be moved to stay on the screen).
    void PopupShown(int x, int y);

private:
    struct Item {
        QString caption;
        QString helpText;
        QString key;
        int32_t itemData = 0;
        int parent = 0;
        int iconIndex = -1;
        bool checked = false;
        bool radio = false;
        bool enabled = true;
        QList<int> children;
    };

    template <typename T>
    T field(int index, T Item::*member, T fallback) const;
    bool setMark(int index, bool Item::*member, bool value);
    Item* item(int index);
    const Item* item(int index) const;
    const Item* itemOrTop(int index) const;
    void removeTree(int index);
    void fill(int parentIndex);
    QAction* makeAction(int index, QWidget* owner);
    void applyState(QAction* action, int index);
    QList<QAction*> shownActions(int index) const;
    void refreshShown(int index);
    void chosen(int index, QAction* action);
    void syncMenuBar();
    void applyBackground(QMenu* menu) const;

    // Element 0 is the top level's own entry; a removed item leaves an empty slot.
    std::vector<std::optional<Item>> m_items;
    std::map<int, QPointer<QMenu>> m_menus;
    QPointer<QMenuBar> m_bar;
    std::map<int, QPointer<QAction>> m_barActions;
    QPointer<QWidget> m_owner;
    QList<QIcon> m_icons;
    QPixmap m_background;
    std::unique_ptr<QTemporaryDir> m_backgroundDir;
    QString m_backgroundStyle;
    bool m_styleFlag = false;
    int m_fillDepth = 0;
    bool m_barPending = false;
};

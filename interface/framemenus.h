#pragma once
// The frame's seven run-time menus: their items, the Window menu's body rebuilt
// each time it opens, and the Skins submenu. What each item's key runs is
// FrameCommands'.
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>

class PopupMenu;
class frmMain;

class FrameMenus : public QObject
{
    Q_OBJECT
public:
    explicit FrameMenus(frmMain* frame);

    // The small menu icons, positions 0 to 32 (24 unused): the icon theme's
    // where it has them, else our own drawings, so they show without a theme.
    static QList<QIcon> MenuIcons();

    // Each fills its menu, which must be empty, in the order its items show.
    void BuildMainMenu();
    void BuildNewMenu();
    void BuildRefreshMenu();
    void BuildStopMenu();
    void BuildTabMenu();
    void BuildNavToolbarMenu();
    void BuildSitesToolbarMenu();

    // Rebuilds the items below the main menu's item with that key; nothing when
    // no item has it.
    void BuildWindowMenu(const QString& parentKey);
    void BuildSkinsMenu(const QString& parentKey);
    // A Window-menu entry's code: 0 or more a position among the loaded windows,
    // -8001 to -8006 the arrangements; anything else does nothing.
    void DoWindowCommand(int32_t itemData);
    void SelectSkin(const QString& key);

    // Longer document captions are cut to this many characters and "...".
    static constexpr int kCaptionLength = 32;

private:
    frmMain* m_frame;
    // The window each numbered entry of the last Window menu stood for, by its
    // position: a timer may unload a document while the menu is open, and the
    // position then holds another window or none.
    std::map<int32_t, QPointer<QWidget>> m_windowEntries;
};

#pragma once
// The frame's bars: the side-bar tabs, the navigation and sites toolbars, the
// rebar's six bands in their holder, the band toggles, the toolbars' clicks,
// drop-down arrows and context menus, their style, and the bar layout file.
//
// The frame owns one and forwards its public names to it; the widgets are the
// frame's members (Toolbar1, Toolbar2, picHolder, tbhMenu, picTest, picTab).
#include <QObject>
#include <QString>

class QPoint;
class QWidget;
class ToolBarEx;
class frmMain;

class FrameBars : public QObject
{
    Q_OBJECT
public:
    // Makes the bar widgets and the holder around the frame's rebar.
    explicit FrameBars(frmMain* frame);

    // Puts the main menu bar into the menu-bar band's host ("MenuBar").
    void setMenuBarWidget(QWidget* bar);

    void BuildSideBar();
    void BuildToolbars();
    void LoadLayout(const QString& skinPath);
    void CreateRebarBands(const QString& skinPath);
    // The skin's part on the menu-bar host, the main menu and the toolbars;
    // the empty path takes it away.
    void ApplyBarSkin(const QString& skinPath);
    void SaveLayout();
    void ReleaseRebar();
    bool Released() const { return m_released; }
    // What "layout.xml" held at start (read, never applied).
    const QString& LoadedLayout() const { return m_loadedLayout; }

    // Shows or hides the band and sets the View menu item's mark to match.
    void ToggleBand(const char* bandKey, const char* menuKey);
    void AlignBars(bool top);
    bool BarsAtTop() const { return m_top; }

    void UpdateToolbarMenu(ToolBarEx* toolbar, const QString& name);
    void ApplyToolbarShowText(ToolBarEx* toolbar, const QString& bandKey, bool showText);
    void ApplyToolbarTextAlign(ToolBarEx* toolbar, const QString& bandKey, bool alignRight);
    void ApplyToolbarIconSize(ToolBarEx* toolbar, const QString& bandKey, bool largeIcons);
    void Toolbar1_ButtonClick(int position);
    void Toolbar1_ButtonDropDown(int position);
    void Toolbar2_ButtonClick(int position);
    void ChildResize(int position, int left, int top, int right, int bottom);
    void ChevronPushed(int position, int left, int top, int right, int bottom);
    void HeightChanged(int height);
    void HolderResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds the band and sets its minimum child height (0: not set).
    void addBand(const QString& key, QWidget* child, bool newRow, bool fixedSize, int minHeight);
    // The band's child takes the toolbar's size; the band gets the minimum height.
    void refitBand(ToolBarEx* toolbar, const QString& bandKey, int minHeight);
    void buildToolbar(ToolBarEx* toolbar, bool large, bool showText, bool alignRight);

    frmMain* f;
    // The holder whose resizes are watched, kept apart from the frame: its
    // events still arrive while the frame is being destroyed.
    QWidget* m_watchedHolder = nullptr;
    QString m_loadedLayout;
    bool m_released = false;
    bool m_top = true;
};

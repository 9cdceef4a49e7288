#pragma once
// The document tab strip (and any other strip of keyed tabs).
//
// Tabs are numbered from 1 in this interface; 0 means "no tab". Each tab has a
// caption, a tooltip, an icon position in the strip's image list, a key (empty,
// or unique within the strip), a Tag text and a shrink marker text.
//
// Captions and tooltips are shown literally: "&" in a caption is never a
// mnemonic (so no tab can take Alt+letter from the menu bar), and a tooltip that
// looks like markup is not rendered as markup. Caption() reads back exactly
// what SetCaption() was given.
//
// Mouse events (button 1 left, 2 right, 4 middle; shift bits 1 Shift, 2 Ctrl,
// 4 Alt; x, y in pixels of the strip):
// - a press on a tab raises TabClick; a left press also selects the tab first;
//   right and middle presses select nothing by themselves;
// - a left double click on a tab raises TabDoubleClick (its first press has
//   raised TabClick); a double click with another button counts as a press;
// - a press on the empty part of the bar raises BarClick with the real
//   position; a left double click there raises BarClick(1, 2, -1, -1), which
//   no press can produce (a press always has x, y >= 0);
// - the close button, shown on the selected tab only, removes that tab and
//   then raises TabClose with the position it had; a handler that sets *cancel
//   puts it back, selected, as it was.
// Selecting a tab by code (SetSelectedTab) raises none of these.
//
// What QTabBar does by itself and the strip does not want is off: tabs do not
// stretch to fill the bar (the empty part stays clickable), cannot be dragged,
// do not take the keyboard focus (arrow keys would change the selection
// unseen), do not change on the mouse wheel, and the strip opens no context
// menu of an ancestor on a right click.
#include "platform/widgets/imagelist.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTabBar>

#include <vector>

class QAbstractButton;
class QStyle;

class TabStrip : public QTabBar
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    int Count() const { return count(); }

    // Adds a tab at the end; returns its index, or 0 when the key is taken.
    int AddTab(const QString& key, const QString& caption, int iconIndex = -1);
    // Adds a tab so that it becomes tab `position` (1-based); a position
    // outside 1..Count()+1 adds it at the end. Returns its index, 0 when the key
    // is taken. The first tab of an empty strip becomes the selected one.
    int InsertTab(int position, const QString& key, const QString& caption, int iconIndex = -1);
    // False when there is no such tab.
    bool RemoveTab(int tab);
    void RemoveAll();

    // 0 when no tab has the key (the empty key is never found).
    int TabIndexForKey(const QString& key) const;
    QString Key(int tab) const;

    QString Caption(int tab) const;
    bool SetCaption(int tab, const QString& caption);
    QString ToolTipText(int tab) const;
    bool SetToolTipText(int tab, const QString& text);
    // -1 for none. An index outside the image list shows no image but is kept.
    int IconIndex(int tab) const;
    bool SetIconIndex(int tab, int iconIndex);
    QString ShrinkMarker(int tab) const;
    bool SetShrinkMarker(int tab, const QString& marker);
    // The tab's Tag lives in the tab's data, where the caption loader reads it.
    QString TabTag(int tab) const;
    bool SetTabTag(int tab, const QString& tag);

    // The selected tab, 0 when the strip is empty.
    int SelectedTab() const { return currentIndex() + 1; }
    bool Selected(int tab) const { return tab >= 1 && tab == SelectedTab(); }
    // False for a tab that does not exist; a strip with tabs always has one
    // selected, so 0 is refused too.
    bool SetSelectedTab(int tab);

    // The close button where it shows on the tab: only the selected tab has
    // one, and only while that tab is in view; null otherwise.
    QAbstractButton* CloseButton(int tab) const;

    // The strip's own Tag (the dynamic property "Tag").
    QString Tag() const;
    void SetTag(const QString& tag);

    // Icons of the tabs come from this list by their IconIndex; a later change
    // of the list takes effect when it is set again.
    const ImageList& Images() const { return m_images; }
    void SetImageList(const ImageList& images);

signals:
    void TabClick(int tab, int button, int shift, int x, int y);
    void TabDoubleClick(int tab, int button, int shift, int x, int y);
    void TabClose(int tab, bool* cancel);
    void BarClick(int button, int shift, int x, int y);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override;
    void tabLayoutChange() override;
    void changeEvent(QEvent* event) override;

private:
    // What QTabBar's measure of a tab depends on: the size it gave is kept
    // with it and used while all of it is the same.
    struct SizeKey {
        QString text;
        QFont font;
        const QStyle* style = nullptr;
        QSize iconSize;
        int shape = 0;
        bool hasIcon = false;
        bool documentMode = false;
        bool selected = false;
        bool first = false;
        bool last = false;
        bool previousSelected = false;
        bool nextSelected = false;
        bool operator==(const SizeKey&) const = default;
    };
    struct SizeHint {
        SizeKey key;
        QSize size;
        bool valid = false;
    };
    // Where the close button goes on the selected tab, and what it was found from.
    struct CloseKey {
        SizeKey tab;
        QRect rect;
        QSize button;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const CloseKey&) const = default;
    };
    struct ClosePlace {
        CloseKey key;
        QRect place;
        bool valid = false;
    };
    struct TabRecord {
        QString key;
        QString shrinkMarker;
        int iconIndex = -1;
        mutable SizeHint hint;
    };
    bool valid(int tab) const { return tab >= 1 && tab <= count() && size_t(tab) <= m_tabs.size(); }
    void pressAt(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void doubleClickAt(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    ButtonPosition closeSide() const;
    void placeCloseButton();
    // Over the selected tab's button room, hidden while that tab is out of view.
    void positionCloseButton();
    QSize closeButtonSize() const;
    void fitCloseButton();
    void closeClicked();
    // False where the measure depends on more than the key holds.
    bool sizeCacheable(int index) const;
    bool styleSheetStyled() const;
    SizeKey sizeKey(int index) const;
    void forgetSizes();

    // What QTabBar adds to a tab's width beside a button it holds.
    static constexpr int kButtonPadding = 4;
    std::vector<TabRecord> m_tabs; // parallel to QTabBar's tabs
    ImageList m_images;
    QPointer<QAbstractButton> m_close;
    ClosePlace m_closePlace;
    bool m_painting = false;
};

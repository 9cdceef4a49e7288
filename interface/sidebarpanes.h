#pragma once
// The layout of the side bar's three panes, in twips: the notes box fills its
// pane; the favorites buttons sit above the favorites tree; the cleaning box
// keeps its own height above the history tree, 20 twips apart. A size that
// would come out negative leaves that control where it was (the favorites tree
// is held at height 0 instead).
#include <QRectF>

#include <functional>
#include <optional>

class QWidget;

namespace SidebarPanes {

struct Favorites {
    QRectF add, organize;
    QRectF tree;
};
// W × H the pane, buttonHeight the height of both buttons.
Favorites FavoritesLayout(double W, double H, double buttonHeight);

struct History {
    QRectF box;
    std::optional<QRectF> tree; // none when the pane is lower than the box
};
History HistoryLayout(double W, double H, double boxHeight);

// Applies the layouts to the widgets of a pane (a null widget is left out).
void LayoutNotes(QWidget* pane, QWidget* notes);
void LayoutFavorites(QWidget* pane, QWidget* add, QWidget* organize, QWidget* tree);
void LayoutHistory(QWidget* pane, QWidget* box, QWidget* tree);

// Runs action after each resize of widget.
void OnResize(QWidget* widget, std::function<void()> action);
// Runs action at each left-button click (press and release over it) on widget.
void OnClick(QWidget* widget, std::function<void()> action);

// The side bar's width, in twips, where it sits in a splitter (or alone).
void SetWidth(QWidget* sidebar, int twips);

} // namespace SidebarPanes

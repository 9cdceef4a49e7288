/*
 * Computes pane layouts in twips and applies them to widgets in pixels. FavoritesLayout and
 * HistoryLayout are plain arithmetic on sizes; the Layout functions measure the widgets, call them
 * and hand the rectangles to place, the one step that converts back to pixels. OnResize and
 * OnClick attach event filters that watch without consuming the event.
 */
#include "interface/sidebarpanes.h"

#include "platform/forms/twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QWidget>

#include <cmath>

namespace SidebarPanes {

Favorites FavoritesLayout(double W, double H, double h)
{
    Favorites f;
    // The gaps are a quarter of a button: with h = 400 the buttons span 100 to 500 and 600 to
    // 1000, and the tree starts at 1100.
    const double treeTop = 2.75 * h;
    f.tree = QRectF(0, treeTop, W, std::max(0.0, std::round(H - treeTop)));
    const double width = W * 3 / 4;
    f.add = QRectF((W - width) / 2, h / 4, width, h);
    f.organize = QRectF(f.add.left(), 1.5 * h, width, h);
    return f;
}

History HistoryLayout(double W, double H, double boxHeight)
{
    History l;
    l.box = QRectF(0, 0, W, boxHeight);
    // With H = 3000 and a box of 1000 the tree gets 1980, starting at 1020. A negative result
    // leaves l.tree empty, and LayoutHistory then does not touch the tree widget.
    const double treeHeight = H - boxHeight - 20;
    if (W >= 0 && treeHeight >= 0)
        l.tree = QRectF(0, boxHeight + 20, W, treeHeight);
    return l;
}

namespace {
double paneWidth(const QWidget* pane) { return pane->width() * Twips::perPixelX(); }
double paneHeight(const QWidget* pane) { return pane->height() * Twips::perPixelY(); }

void place(QWidget* w, const QRectF& twips)
{
    if (!w)
        return;
    const int left = int(std::lround(twips.left() / Twips::perPixelX()));
    const int top = int(std::lround(twips.top() / Twips::perPixelY()));
    w->setGeometry(left, top, Twips::toPixelsX(twips.width()), Twips::toPixelsY(twips.height()));
}

// Runs an action after events of one kind reach a widget; removed with it.
class ResizeHook : public QObject
{
public:
    // The watched widget is the parent and deletes the hook with itself, so OnResize and OnClick
    // need not keep the pointer.
    ResizeHook(QWidget* watched, std::function<void()> action) : QObject(watched), m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends the resize event once the widget has its new geometry, so the action can
        // already read the new size.
        if (event->type() == QEvent::Resize)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

class ClickHook : public QObject
{
public:
    ClickHook(QWidget* watched, std::function<void()> action) : QObject(watched), m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool left = mouse->button() == Qt::LeftButton;
        if (event->type() == QEvent::MouseButtonPress) {
            // A press of another button clears the flag, so a left release counts only when the
            // latest press was a left one.
            m_pressed = left;
            return false;
        }
        // The widget that took the press also gets the release, even outside its area; the
        // position test drops a press that was dragged off.
        const bool click = m_pressed && left
            && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (click)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
    bool m_pressed = false;
};
} // namespace

void LayoutNotes(QWidget* pane, QWidget* notes)
{
    place(notes, QRectF(0, 0, paneWidth(pane), paneHeight(pane)));
}

void LayoutFavorites(QWidget* pane, QWidget* add, QWidget* organize, QWidget* tree)
{
    // Either button may be null; the height comes from organize, then add, then 25 pixels, and
    // both are given that same height.
    const double h = (organize ? organize->height() : add ? add->height() : 25) * Twips::perPixelY();
    const Favorites f = FavoritesLayout(paneWidth(pane), paneHeight(pane), h);
    place(tree, f.tree);
    place(add, f.add);
    place(organize, f.organize);
}

void LayoutHistory(QWidget* pane, QWidget* box, QWidget* tree)
{
    const auto boxHeight = [box] { return box ? box->height() * Twips::perPixelY() : 0; };
    place(box, HistoryLayout(paneWidth(pane), paneHeight(pane), boxHeight()).box);
    // The box's height follows its width (a label that wraps), so the tree is
    // placed below the height the box has once it is placed.
    const History l = HistoryLayout(paneWidth(pane), paneHeight(pane), boxHeight());
    if (l.tree)
        place(tree, *l.tree);
}

void OnResize(QWidget* widget, std::function<void()> action) { new ResizeHook(widget, std::move(action)); }

void OnClick(QWidget* widget, std::function<void()> action)
{
    new ClickHook(widget, std::move(action));
}

void SetWidth(QWidget* sidebar, int twips)
{
    const int px = Twips::toPixelsX(twips);
    auto* split = qobject_cast<QSplitter*>(sidebar->parentWidget());
    if (!split) {
        sidebar->resize(px, sidebar->height());
        return;
    }
    QList<int> sizes = split->sizes();
    const int index = split->indexOf(sidebar);
    int total = 0;
    for (int s : sizes)
        total += s;
    // At least two panes are required, which also keeps others from being 0 in the division below.
    if (index < 0 || sizes.size() < 2)
        return;
    // The other panes share what is left equally, whatever they had before: a total of 1000 with
    // px = 200 and three panes gives 400 to each of the other two.
    const int rest = qMax(0, total - px);
    const int others = sizes.size() - 1;
    for (int i = 0; i < sizes.size(); ++i)
        sizes[i] = i == index ? px : rest / others;
    split->setSizes(sizes);
}

} // namespace SidebarPanes

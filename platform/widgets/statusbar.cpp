/*
 * Gives each keyed panel a child widget of the bar and a record in m_panels that holds its text,
 * icon, tooltip and style. The child widgets only report size hints to the layout. Their paint,
 * mouse and tooltip events are intercepted by the bar's event filter, which finds the record by
 * widget pointer and then paints or emits a signal. Setters look the record up by key, change it
 * and ask for a repaint or a new layout where one is needed. Record pointers point into the
 * vector, so adding a panel can invalidate them.
 */
#include "platform/widgets/statusbar.h"

#include "platform/widgets/plaintooltip.h"
#include "platform/forms/vbinput.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace {
constexpr int IconSize = 16;
constexpr int TextPad = 3;

// A panel's place in the bar: as wide as asked while there is room.
class PanelWidget : public QWidget
{
public:
    PanelWidget(int width, QWidget* parent) : QWidget(parent), m_width(width) {}
    // updateGeometry makes the layout read sizeHint again; without it a new width would not show
    // until something else caused a layout.
    void setHintWidth(int width)
    {
        m_width = width;
        updateGeometry();
    }
    int hintWidth() const { return m_width; }
    QSize sizeHint() const override { return QSize(m_width, std::max(IconSize, fontMetrics().height()) + 4); }
    // A zero minimum width lets the layout squeeze the panel below its hint, while the height
    // stays fixed to the icon or font, whichever is taller, plus 4.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

private:
    int m_width;
};
} // namespace

StatusBarEx::StatusBarEx(QWidget* parent) : QStatusBar(parent) {}

bool StatusBarEx::AddPanel(const QString& key, int width, int style, int icon, const QString& text, bool spring)
{
    if (key.isEmpty() || find(key))
        return false;
    // One panel takes the rest: the first one asked to.
    for (const Panel& other : m_panels)
        spring = spring && !other.spring;
    auto* widget = new PanelWidget(std::max(0, width), this);
    widget->setObjectName(key);
    // Maximum makes the hint an upper limit that can still shrink; Expanding lets the spring panel
    // grow past its hint.
    widget->setSizePolicy(spring ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Preferred);
    widget->installEventFilter(this);
    m_panels.push_back(Panel{key, widget, style, icon, text, QString(), spring});
    addPermanentWidget(widget, spring ? 1 : 0);
    return true;
}

int StatusBarEx::PanelIndex(const QString& key) const
{
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_panels[i].key == key)
            return int(i) + 1;
    return 0;
}

QString StatusBarEx::PanelKey(int index) const
{
    // With three panels, index 3 reads element 2; 0, 4 and negatives give the empty key.
    return (index >= 1 && size_t(index) <= m_panels.size()) ? m_panels[size_t(index - 1)].key : QString();
}

StatusBarEx::Panel* StatusBarEx::find(const QString& key)
{
    const int i = PanelIndex(key);
    return i == 0 ? nullptr : &m_panels[size_t(i - 1)];
}

const StatusBarEx::Panel* StatusBarEx::find(const QString& key) const
{
    const int i = PanelIndex(key);
    return i == 0 ? nullptr : &m_panels[size_t(i - 1)];
}

template <typename Fn>
bool StatusBarEx::withPanel(const QString& key, Fn&& change)
{
    Panel* panel = find(key);
    if (panel)
        change(*panel);
    return panel != nullptr;
}

// Event lookup: the filter knows only the widget, so the match is by pointer, and null means the
// object is not a panel.
StatusBarEx::Panel* StatusBarEx::find(const QObject* widget)
{
    for (Panel& panel : m_panels)
        if (panel.widget == widget)
            return &panel;
    return nullptr;
}

QString StatusBarEx::PanelText(const QString& key) const
{
    const Panel* panel = find(key);
    return panel ? panel->text : QString();
}

bool StatusBarEx::SetPanelText(const QString& key, const QString& text)
{
    return withPanel(key, [&](Panel& panel) {
        // Setting the same text costs no repaint. The width never follows the text; a caller
        // wanting that passes FitWidth to SetPanelWidth.
        if (panel.text != text) {
            panel.text = text;
            panel.widget->update();
        }
    });
}

int StatusBarEx::PanelIcon(const QString& key) const
{
    const Panel* panel = find(key);
    return panel ? panel->icon : -1;
}

bool StatusBarEx::SetPanelIcon(const QString& key, int icon)
{
    return withPanel(key, [&](Panel& panel) {
        panel.icon = icon;
        panel.widget->update();
    });
}

QString StatusBarEx::PanelToolTip(const QString& key) const
{
    const Panel* panel = find(key);
    return panel ? panel->toolTip : QString();
}

bool StatusBarEx::SetPanelToolTip(const QString& key, const QString& text)
{
    return withPanel(key, [&](Panel& panel) { panel.toolTip = text; });
}

// The width asked for, not the one on screen, which PanelRect gives. The cast holds because
// AddPanel stores only PanelWidget objects.
int StatusBarEx::PanelWidth(const QString& key) const
{
    const Panel* panel = find(key);
    return panel ? static_cast<const PanelWidget*>(panel->widget)->hintWidth() : 0;
}

bool StatusBarEx::SetPanelWidth(const QString& key, int width)
{
    return withPanel(key, [&](Panel& panel) { static_cast<PanelWidget*>(panel.widget)->setHintWidth(std::max(0, width)); });
}

int StatusBarEx::PanelMinWidth(const QString& key) const
{
    const Panel* panel = find(key);
    return panel ? panel->widget->minimumWidth() : 0;
}

bool StatusBarEx::SetPanelMinWidth(const QString& key, int width)
{
    // An explicit minimum wins over the zero in minimumSizeHint, and over a smaller hint: minimum
    // 80 with width 50 keeps the panel at 80.
    return withPanel(key, [&](Panel& panel) { panel.widget->setMinimumWidth(std::max(0, width)); });
}

int StatusBarEx::FitWidth(const QString& key) const
{
    const Panel* panel = find(key);
    if (!panel)
        return 0;
    // The same room paintPanel leaves: padding on both sides, the icon and its gap.
    int width = 2 * TextPad;
    // With an icon and a text 40 pixels wide the sum is 6 + 20 + 41 = 67. At that width paintPanel
    // has 42 pixels left for the text, so nothing is elided. Change both together.
    if (!m_images.Icon(panel->icon).isNull())
        width += IconSize + 1 + TextPad;
    if (!panel->text.isEmpty())
        width += panel->widget->fontMetrics().horizontalAdvance(panel->text) + 1;
    return width;
}

int StatusBarEx::PanelStyle(const QString& key) const
{
    const Panel* panel = find(key);
    return panel ? panel->style : 0;
}

bool StatusBarEx::PanelSpring(const QString& key) const
{
    const Panel* panel = find(key);
    return panel && panel->spring;
}

QRect StatusBarEx::PanelRect(const QString& key) const
{
    const Panel* panel = find(key);
    if (!panel)
        return QRect();
    return QRect(panel->widget->mapTo(this, QPoint(0, 0)), panel->widget->size());
}

bool StatusBarEx::Redraw(const QString& key)
{
    return withPanel(key, [](Panel& panel) { panel.widget->update(); });
}

QString StatusBarEx::Tag() const { return property("Tag").toString(); }
void StatusBarEx::SetTag(const QString& tag) { setProperty("Tag", tag); }

void StatusBarEx::SetImageList(const ImageList& images)
{
    m_images = images;
    for (Panel& panel : m_panels)
        panel.widget->update();
}

void StatusBarEx::paintPanel(Panel& panel)
{
    QWidget* widget = panel.widget;
    QPainter painter(widget);
    if (panel.style & OwnerDraw) {
        // A copy, because a handler that adds a panel may reallocate m_panels and leave the panel
        // reference dangling.
        const QString key = panel.key;
        const QRect rect = PanelRect(key);
        // The painter starts at the widget's corner. For a panel at x = 100 this shift makes bar x
        // 100 land on widget x 0, so the clip set next is in bar coordinates too.
        painter.translate(-rect.topLeft());
        painter.setClipRect(rect);
        emit DrawPanel(key, &painter, rect);
        return;
    }
    QRect area = widget->rect().adjusted(TextPad, 0, -TextPad, 0);
    const QIcon icon = m_images.Icon(panel.icon);
    if (!icon.isNull()) {
        const QRect iconRect(area.left(), area.top() + (area.height() - IconSize) / 2, IconSize, IconSize);
        icon.paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        area.setLeft(iconRect.right() + 1 + TextPad);
    }
    // The icon can use up the area: in a panel 20 wide the text would start at 22 and the width is
    // -5, so no text is drawn.
    if (!panel.text.isEmpty() && area.width() > 0) {
        const QString shown = painter.fontMetrics().elidedText(panel.text, Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, palette(),
                              isEnabled(), shown, QPalette::WindowText);
    }
}

// Returning true ends the event here, so the panel widget's own handler never runs. Other event
// types, and objects that are not panels, go to QStatusBar.
bool StatusBarEx::eventFilter(QObject* watched, QEvent* event)
{
    Panel* panel = find(watched);
    if (!panel)
        return QStatusBar::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        paintPanel(*panel);
        return true;
    case QEvent::MouseButtonPress: {
        // Copied before the signal for the same reason as in paintPanel: the handler may change
        // m_panels.
        const QString key = panel->key;
        const int button = VbInput::Button(static_cast<QMouseEvent*>(event)->button());
        if (button != 0)
            emit PanelClick(key, button);
        return true;
    }
    // Qt sends a double click in place of the second press. A left pair therefore gives PanelClick
    // then PanelDblClick, and a right pair gives PanelClick twice.
    case QEvent::MouseButtonDblClick: {
        const QString key = panel->key;
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton)
            emit PanelDblClick(key);
        else if (VbInput::Button(button) != 0)
            emit PanelClick(key, VbInput::Button(button)); // the second press of a quick pair
        return true;
    }
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        // Hiding here keeps a neighbouring panel's tip from staying up over a panel that has none.
        if (panel->toolTip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainToolTip::Html(panel->toolTip), panel->widget);
        return true;
    }
    default:
        return QStatusBar::eventFilter(watched, event);
    }
}

#include "platform/widgets/tabstrip.h"

#include "platform/widgets/plaintooltip.h"
#include "platform/forms/vbinput.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

namespace {
// Shown as given: "&&" is a literal ampersand and leaves no mnemonic.
QString shownCaption(const QString& caption)
{
    QString shown = caption;
    return shown.replace(u'&', QStringLiteral("&&"));
}
QString givenCaption(const QString& shown)
{
    QString caption = shown;
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}
} // namespace

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent)
{
    setExpanding(false);
    setMovable(false);
    setTabsClosable(false); // the strip's own close button sits on the selected tab only
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setChangeCurrentOnDrag(false);
    connect(this, &QTabBar::currentChanged, this, &TabStrip::placeCloseButton);
}

int TabStrip::AddTab(const QString& key, const QString& caption, int iconIndex)
{
    return InsertTab(count() + 1, key, caption, iconIndex);
}

int TabStrip::InsertTab(int position, const QString& key, const QString& caption, int iconIndex)
{
    if (TabIndexForKey(key) != 0)
        return 0;
    if (position < 1 || position > count() + 1)
        position = count() + 1;
    // With its icon at once: setting it after would lay the strip out again.
    const int index = insertTab(position - 1, m_images.Icon(iconIndex), shownCaption(caption));
    TabRecord& record = m_tabs[size_t(index)];
    record.key = key;
    record.iconIndex = iconIndex;
    return index + 1;
}

bool TabStrip::RemoveTab(int tab)
{
    if (!valid(tab))
        return false;
    removeTab(tab - 1);
    return true;
}

void TabStrip::RemoveAll()
{
    while (count() > 0)
        removeTab(count() - 1);
}

int TabStrip::TabIndexForKey(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].key == key)
            return int(i) + 1;
    return 0;
}

QString TabStrip::Key(int tab) const { return valid(tab) ? m_tabs[size_t(tab - 1)].key : QString(); }

QString TabStrip::Caption(int tab) const { return valid(tab) ? givenCaption(tabText(tab - 1)) : QString(); }

bool TabStrip::SetCaption(int tab, const QString& caption)
{
    if (!valid(tab))
        return false;
    // QTabBar lays the whole strip out again on every text set, even the same.
    const QString shown = shownCaption(caption);
    if (tabText(tab - 1) != shown)
        setTabText(tab - 1, shown);
    return true;
}

QString TabStrip::ToolTipText(int tab) const { return valid(tab) ? tabToolTip(tab - 1) : QString(); }

bool TabStrip::SetToolTipText(int tab, const QString& text)
{
    if (!valid(tab))
        return false;
    // Kept as given; event() shows it literally.
    if (tabToolTip(tab - 1) != text)
        setTabToolTip(tab - 1, text);
    return true;
}

int TabStrip::IconIndex(int tab) const { return valid(tab) ? m_tabs[size_t(tab - 1)].iconIndex : -1; }

bool TabStrip::SetIconIndex(int tab, int iconIndex)
{
    if (!valid(tab))
        return false;
    // A page's progress reports each set the icon they already show: the
    // strip is only painted again when it changes.
    TabRecord& record = m_tabs[size_t(tab - 1)];
    if (record.iconIndex == iconIndex)
        return true;
    record.iconIndex = iconIndex;
    setTabIcon(tab - 1, m_images.Icon(iconIndex));
    return true;
}

QString TabStrip::ShrinkMarker(int tab) const { return valid(tab) ? m_tabs[size_t(tab - 1)].shrinkMarker : QString(); }

bool TabStrip::SetShrinkMarker(int tab, const QString& marker)
{
    if (!valid(tab))
        return false;
    m_tabs[size_t(tab - 1)].shrinkMarker = marker;
    return true;
}

QString TabStrip::TabTag(int tab) const { return valid(tab) ? tabData(tab - 1).toString() : QString(); }

bool TabStrip::SetTabTag(int tab, const QString& tag)
{
    if (!valid(tab))
        return false;
    setTabData(tab - 1, tag);
    return true;
}

bool TabStrip::SetSelectedTab(int tab)
{
    if (!valid(tab))
        return false;
    setCurrentIndex(tab - 1);
    return true;
}

QString TabStrip::Tag() const { return property("Tag").toString(); }
void TabStrip::SetTag(const QString& tag) { setProperty("Tag", tag); }

void TabStrip::SetImageList(const ImageList& images)
{
    m_images = images;
    for (int i = 0; i < count() && size_t(i) < m_tabs.size(); ++i)
        setTabIcon(i, m_images.Icon(m_tabs[size_t(i)].iconIndex));
}

bool TabStrip::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        const QString text = index >= 0 ? tabToolTip(index) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), PlainToolTip::Html(text), this, tabRect(index));
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // QTabBar handles double clicks in event() itself, before any handler.
        auto* mouse = static_cast<QMouseEvent*>(event);
        doubleClickAt(mouse->position().toPoint(), mouse->button(), mouse->modifiers());
        mouse->accept();
        return true;
    }
    case QEvent::ScreenChangeInternal:
        // Another screen can measure the same font differently.
        forgetSizes();
        return QTabBar::event(event);
    default:
        return QTabBar::event(event);
    }
}

void TabStrip::mousePressEvent(QMouseEvent* event)
{
    // Not handed to QTabBar: it would start drags and select by its own rules.
    pressAt(event->position().toPoint(), event->button(), event->modifiers());
    event->accept();
}

void TabStrip::pressAt(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const int vbButton = VbInput::Button(button);
    if (vbButton == 0)
        return;
    const int shift = VbInput::ShiftState(modifiers);
    const int index = tabAt(pos);
    if (index < 0) {
        emit BarClick(vbButton, shift, pos.x(), pos.y());
        return;
    }
    if (vbButton == 1)
        setCurrentIndex(index);
    // A handler may have removed tabs; report the tab only while it is there.
    if (index < count())
        emit TabClick(index + 1, vbButton, shift, pos.x(), pos.y());
}

void TabStrip::doubleClickAt(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::LeftButton) {
        pressAt(pos, button, modifiers);
        return;
    }
    const int index = tabAt(pos);
    if (index < 0)
        emit BarClick(1, 2, -1, -1);
    else
        emit TabDoubleClick(index + 1, 1, VbInput::ShiftState(modifiers), pos.x(), pos.y());
}

void TabStrip::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void TabStrip::tabInserted(int index)
{
    m_tabs.insert(m_tabs.begin() + qBound(0, index, int(m_tabs.size())), TabRecord{});
    QTabBar::tabInserted(index);
    placeCloseButton();
}

void TabStrip::tabRemoved(int index)
{
    if (index >= 0 && size_t(index) < m_tabs.size())
        m_tabs.erase(m_tabs.begin() + index);
    QTabBar::tabRemoved(index);
    placeCloseButton();
}

QTabBar::ButtonPosition TabStrip::closeSide() const
{
    return ButtonPosition(style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, this));
}

QSize TabStrip::tabSizeHint(int index) const
{
    // Every tab is as wide as the selected one, so selecting a tab moves
    // nothing under the mouse (the second click of a double click on a
    // background tab must not land on the close button that just appeared).
    // The room is width, not a widget per tab: QTabBar measures every tab's
    // text again for each widget it places, on every caption change.
    //
    // QTabBar lays every tab out again on each tab inserted and each caption
    // set, asking each tab's size twice (its hint and its minimum, the same
    // text while nothing is elided): measuring every text each time made
    // opening N documents cost N^2 text layouts. A tab's size is kept with
    // what it was measured from and measured again only when that changed.
    const bool cacheable = sizeCacheable(index);
    SizeKey key;
    if (cacheable) {
        key = sizeKey(index);
        const SizeHint& hint = m_tabs[size_t(index)].hint;
        if (hint.valid && hint.key == key)
            return hint.size;
    }
    QSize size = QTabBar::tabSizeHint(index);
    size.rwidth() += closeButtonSize().width() + kButtonPadding;
    if (cacheable)
        m_tabs[size_t(index)].hint = SizeHint{std::move(key), size, true};
    return size;
}

bool TabStrip::sizeCacheable(int index) const
{
    // While a tab is being inserted QTabBar may measure it before
    // tabInserted() has given it its record. A tab button's size can change
    // behind the strip's back (the strip sets none; its close button is its
    // own child). A style sheet can size a tab by its hover or press state,
    // which the key does not hold.
    return index >= 0 && index < count() && size_t(index) < m_tabs.size() && !tabButton(index, LeftSide)
           && !tabButton(index, RightSide) && !styleSheetStyled();
}

bool TabStrip::styleSheetStyled() const { return style()->inherits("QStyleSheetStyle"); }

TabStrip::SizeKey TabStrip::sizeKey(int index) const
{
    // What QTabBar's measure reads: the text (as given then: the minimum
    // size is measured with the elided text put in its place), whether there
    // is an icon and the icon size, the font, the style, the shape and
    // document mode; and what a style may size a tab by: whether it is
    // selected, next to the selected one, first or last (the strip hides
    // no tab, so first and last are by index). Elision itself does not
    // change the measure; the paint elides.
    const int current = currentIndex();
    SizeKey key;
    key.text = tabText(index);
    key.font = font();
    key.style = style();
    key.iconSize = iconSize();
    key.shape = int(shape());
    key.hasIcon = !tabIcon(index).isNull();
    key.documentMode = documentMode();
    key.selected = index == current;
    key.first = index == 0;
    key.last = index == count() - 1;
    key.previousSelected = index > 0 && index - 1 == current;
    key.nextSelected = index + 1 < count() && index + 1 == current;
    return key;
}

void TabStrip::forgetSizes()
{
    for (const TabRecord& record : m_tabs)
        record.hint.valid = false;
    m_closePlace.valid = false;
}

void TabStrip::changeEvent(QEvent* event)
{
    // Before QTabBar lays the tabs out again for the change. The font and
    // the style are in the key too; these also catch a change of the same
    // style's metrics or of the font's resolution.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        forgetSizes();
        break;
    default:
        break;
    }
    QTabBar::changeEvent(event);
    // A button made under another style would not fit the room its tab keeps.
    if (event->type() == QEvent::StyleChange && m_close) {
        fitCloseButton();
        positionCloseButton();
    }
}

void TabStrip::paintEvent(QPaintEvent* event)
{
    // The strip's arrows scroll it without a layout change.
    positionCloseButton();
    m_painting = true;
    QTabBar::paintEvent(event);
    m_painting = false;
}

void TabStrip::initStyleOption(QStyleOptionTab* option, int tabIndex) const
{
    // QTabBar's paint fills the option of every tab, eliding its text (which
    // lays the text out, even with ElideNone), and then draws only the tabs
    // in view. With many tabs open most are out of view: such a tab needs no
    // more than its place, which is all the paint looks at.
    const QRect r = tabRect(tabIndex);
    const bool vertical = shape() == RoundedWest || shape() == RoundedEast || shape() == TriangularWest
                          || shape() == TriangularEast;
    const bool outOfView = vertical ? (r.bottom() < 0 || r.top() > height()) : (r.right() < 0 || r.left() > width());
    if (!m_painting || !outOfView) {
        QTabBar::initStyleOption(option, tabIndex);
        // The text keeps clear of the close button as it would of a tab button.
        if (tabIndex == currentIndex() && m_close)
            (closeSide() == RightSide ? option->rightButtonSize : option->leftButtonSize) = m_close->size();
        return;
    }
    option->initFrom(this);
    option->rect = r;
    option->shape = shape();
    option->documentMode = documentMode();
}

QSize TabStrip::closeButtonSize() const
{
    const int w = style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth, nullptr, this);
    const int h = style()->pixelMetric(QStyle::PM_TabCloseIndicatorHeight, nullptr, this);
    return QSize(qMax(w, 12) + 2, qMax(h, 12) + 2);
}

void TabStrip::placeCloseButton()
{
    // The button is the strip's own child, not a tab button: QTabBar lays all
    // tabs out again and scrolls the selected one to the far edge whenever a
    // tab button is set, so a tab clicked in a scrolled strip jumped from
    // under the mouse. Every tab already has the button's room.
    if (!m_close) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("TabStripClose"));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, &TabStrip::closeClicked);
        m_close = button;
        fitCloseButton();
        // Under the scroll arrows where a tab runs beneath them.
        button->lower();
    }
    positionCloseButton();
}

void TabStrip::fitCloseButton()
{
    // The tabs keep the room the strip's style gives the button.
    m_close->setIcon(style()->standardIcon(QStyle::SP_TabCloseButton, nullptr, this));
    m_close->setFixedSize(closeButtonSize());
    m_close->setIconSize(closeButtonSize() - QSize(2, 2));
}

void TabStrip::positionCloseButton()
{
    if (!m_close)
        return;
    const int current = currentIndex();
    if (current < 0) {
        m_close->hide();
        return;
    }
    // Asked on every layout and every paint; the tab's paint options lay its
    // text out, which the button's place does not depend on: it is kept
    // while the tab, its place and the button are the same (a style sheet
    // may place it by the tab's hover or press state).
    CloseKey key{sizeKey(current), tabRect(current), m_close->size(), layoutDirection()};
    if (!m_closePlace.valid || !(m_closePlace.key == key) || styleSheetStyled()) {
        QStyleOptionTab option;
        QTabBar::initStyleOption(&option, current);
        const bool right = closeSide() == RightSide;
        (right ? option.rightButtonSize : option.leftButtonSize) = m_close->size();
        m_closePlace.place = style()->subElementRect(
            right ? QStyle::SE_TabBarTabRightButton : QStyle::SE_TabBarTabLeftButton, &option, this);
        m_closePlace.key = std::move(key);
        m_closePlace.valid = true;
    }
    const QRect place = m_closePlace.place;
    if (m_close->geometry() != place)
        m_close->setGeometry(place);
    const bool inView = rect().intersects(place);
    if (m_close->isVisibleTo(this) != inView)
        m_close->setVisible(inView);
}

QAbstractButton* TabStrip::CloseButton(int tab) const
{
    if (!valid(tab) || !Selected(tab) || !m_close || !m_close->isVisibleTo(this))
        return nullptr;
    return m_close;
}

void TabStrip::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    positionCloseButton();
}

void TabStrip::closeClicked()
{
    // The button only ever sits on the selected tab.
    const int index = currentIndex();
    if (index < 0)
        return;
    // Everything needed to put the tab back if the handler refuses the close.
    const QString text = tabText(index);
    const QString tip = tabToolTip(index);
    const QVariant data = tabData(index);
    const TabRecord record = m_tabs[size_t(index)];

    removeTab(index);
    bool cancel = false;
    emit TabClose(index + 1, &cancel);
    if (!cancel || TabIndexForKey(record.key) != 0)
        return;
    const int at = qBound(0, index, count());
    insertTab(at, text);
    setTabToolTip(at, tip);
    setTabData(at, data);
    m_tabs[size_t(at)] = record;
    setTabIcon(at, m_images.Icon(record.iconIndex));
    setCurrentIndex(at);
}

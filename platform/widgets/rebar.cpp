/*
 * Lays out child widgets with optional captions in rows and paints the captions and background.
 * Calls that change the bands alter m_bands and then run Relayout, as do resizes and layout
 * requests from children. Relayout gets the rectangles from compute, applies them to the children,
 * stores them in the bands and emits its signals last; paintEvent draws from the stored
 * rectangles. compute changes no band, so sizeHint can use it too. A band whose child was deleted
 * or given another parent keeps its position in m_bands but takes no room.
 */
#include "platform/widgets/rebar.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {
constexpr int EdgeX = 2;    // room left and right of a row
constexpr int EdgeY = 1;    // room above and below a band
constexpr int BandGap = 4;  // between two bands of a row
constexpr int CaptionPad = 6;
} // namespace

ReBar::ReBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int ReBar::AddBand(const QString& key, QWidget* child, bool newRow, const QString& caption, int minChildHeight,
                   bool fixedSize)
{
    if (key.isEmpty() || !child || find(key))
        return -1;
    // present() counts a band only while the bar is its child's parent, so without this the band
    // would get no room. setParent also hides the widget, hence setVisible(true) below.
    if (child->parentWidget() != this)
        child->setParent(this);
    Band band;
    band.key = key;
    band.child = child;
    band.caption = caption;
    band.minHeight = std::max(0, minChildHeight);
    band.newRow = newRow;
    band.fixed = fixedSize;
    m_bands.push_back(band);
    child->setVisible(true);
    Relayout();
    return int(m_bands.size()) - 1;
}

int ReBar::BandIndex(const QString& key) const
{
    for (size_t i = 0; i < m_bands.size(); ++i)
        if (m_bands[i].key == key)
            return int(i);
    return -1;
}

QString ReBar::BandKey(int position) const
{
    return (position >= 0 && size_t(position) < m_bands.size()) ? m_bands[size_t(position)].key : QString();
}

ReBar::Band* ReBar::find(const QString& key)
{
    const int i = BandIndex(key);
    return i < 0 ? nullptr : &m_bands[size_t(i)];
}

const ReBar::Band* ReBar::find(const QString& key) const
{
    const int i = BandIndex(key);
    return i < 0 ? nullptr : &m_bands[size_t(i)];
}

template <typename Fn>
bool ReBar::changeBand(const QString& key, Fn&& change)
{
    Band* band = find(key);
    if (!band)
        return false;
    // The pointer from find is into m_bands, so it is used before Relayout, whose signals may let
    // a handler add or remove bands.
    change(*band);
    Relayout();
    return true;
}

QWidget* ReBar::BandChild(const QString& key) const
{
    const Band* band = find(key);
    return band ? band->child.data() : nullptr;
}

bool ReBar::BandVisible(const QString& key) const
{
    const Band* band = find(key);
    return band && band->visible;
}

bool ReBar::SetBandVisible(const QString& key, bool visible)
{
    return changeBand(key, [&](Band& band) { band.visible = visible; });
}

int ReBar::BandMinHeight(const QString& key) const
{
    const Band* band = find(key);
    return band ? band->minHeight : 0;
}

bool ReBar::SetBandMinHeight(const QString& key, int pixels)
{
    return changeBand(key, [&](Band& band) { band.minHeight = std::max(0, pixels); });
}

bool ReBar::ResizeBandChild(const QString& key, int width, int height)
{
    return changeBand(key, [&](Band& band) {
        band.width = std::max(0, width);
        band.height = std::max(0, height);
    });
}

QRect ReBar::BandChildRect(const QString& key) const
{
    const Band* band = find(key);
    return band ? band->rect : QRect();
}

QList<ReBar::BandState> ReBar::LayoutState() const
{
    QList<BandState> state;
    for (const Band& band : m_bands)
        state.append({band.key, band.visible, band.newRow, band.width});
    return state;
}

void ReBar::RestoreLayout(const QList<BandState>& state)
{
    std::vector<Band> ordered;
    ordered.reserve(m_bands.size());
    for (const BandState& s : state) {
        auto it = std::find_if(m_bands.begin(), m_bands.end(), [&](const Band& b) { return b.key == s.key; });
        if (it == m_bands.end())
            continue;
        it->visible = s.visible;
        it->newRow = s.newRow;
        it->width = std::max(0, s.width);
        // Each match is taken out of m_bands, so a key listed twice uses its first entry, and the
        // bands left over are the unlisted ones in their old order.
        ordered.push_back(*it);
        m_bands.erase(it);
    }
    ordered.insert(ordered.end(), m_bands.begin(), m_bands.end());
    m_bands = std::move(ordered);
    Relayout();
}

bool ReBar::SetBackgroundFile(const QString& path)
{
    QPixmap picture;
    const bool ok = path.isEmpty() || picture.load(path);
    SetBackground(ok ? picture : QPixmap());
    return ok;
}

void ReBar::SetBackground(const QPixmap& picture)
{
    m_background = picture;
    update();
}

// Children that now have another parent are not hidden. Without bands compute returns 0, so
// HeightChanged(0) follows if the bar had a height.
void ReBar::Reset()
{
    for (Band& band : m_bands)
        if (present(band))
            band.child->hide();
    m_bands.clear();
    Relayout();
}

void ReBar::Release()
{
    Reset();
    ClearBackground();
}

bool ReBar::present(const Band& band) const
{
    return band.child && band.child->parentWidget() == this;
}

// A caption 40 pixels wide takes 46; without one the child starts at the band's left edge.
int ReBar::captionWidth(const Band& band) const
{
    return band.caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(band.caption) + CaptionPad;
}

// The child must exist. A plain widget without a layout has the hint -1, hence the clamp to 0. A
// hint of 18 with a minimum of 22 gives 22.
int ReBar::childHeight(const Band& band) const
{
    const int hint = band.height > 0 ? band.height : std::max(0, band.child->sizeHint().height());
    return std::max(band.minHeight, hint);
}

int ReBar::compute(int width, std::vector<Placement>& places) const
{
    places.assign(m_bands.size(), Placement{});
    // Rows of shown bands, by position.
    std::vector<std::vector<size_t>> rows;
    for (size_t i = 0; i < m_bands.size(); ++i) {
        const Band& band = m_bands[i];
        if (!band.visible || !present(band))
            continue;
        // A skipped band takes its row break with it: after A and a hidden B that starts a row, a
        // C that does not start one joins A's row.
        if (rows.empty() || band.newRow)
            rows.emplace_back();
        rows.back().push_back(i);
    }

    int top = 0;
    for (const std::vector<size_t>& row : rows) {
        int rowHeight = 0;
        std::vector<int> widths;
        int wanted = 0, give = 0, fixed = 0;
        for (size_t i : row) {
            const Band& band = m_bands[i];
            rowHeight = std::max(rowHeight, childHeight(band));
            const int w = band.width > 0 ? band.width : std::max(0, band.child->sizeHint().width());
            widths.push_back(w);
            wanted += w;
            (band.fixed ? fixed : give) += w;
        }
        int room = width - 2 * EdgeX - BandGap * int(row.size() - 1);
        for (size_t i : row)
            room -= captionWidth(m_bands[i]);
        // In a bar 208 wide, two bands without captions that want 300 and 100 have a room of 208 -
        // 4 - 4 = 200 and a give of 400, so they get 150 and 50. If the fixed bands alone fill the
        // room, the others get 0. The test on give also prevents a division by zero, and qint64
        // keeps the product from overflowing.
        if (wanted > room && give > 0) {
            // Too narrow: the bands that are not fixed shrink in proportion.
            const int left = std::max(0, room - fixed);
            for (size_t k = 0; k < row.size(); ++k)
                if (!m_bands[row[k]].fixed)
                    widths[k] = int(qint64(widths[k]) * left / give);
        } else if (wanted < room && !m_bands[row.back()].fixed) {
            // Bands that want 50 and 50 in a room of 200 become 50 and 150; after a fixed last
            // band the rest stays empty.
            widths.back() += room - wanted;
        }

        int x = EdgeX;
        for (size_t k = 0; k < row.size(); ++k) {
            const Band& band = m_bands[row[k]];
            Placement& place = places[row[k]];
            const int cw = captionWidth(band);
            place.caption = cw > 0 ? QRect(x, top + EdgeY, cw, rowHeight) : QRect();
            x += cw;
            // A fixed band keeps its own height, centred in the row.
            const int h = band.fixed ? std::min(childHeight(band), rowHeight) : rowHeight;
            // In a row 30 high at top 0, a fixed band 20 high gets y = 0 + 1 + 5 = 6, and the row
            // takes 32 pixels in all.
            place.child = QRect(x, top + EdgeY + (rowHeight - h) / 2, std::max(0, widths[k]), h);
            x += widths[k] + BandGap;
        }
        top += rowHeight + 2 * EdgeY;
    }
    return top;
}

void ReBar::Relayout()
{
    // Code that runs when a child is moved or shown may call back in; the inner call returns at
    // once and the outer one finishes.
    if (m_inLayout)
        return;
    m_inLayout = true;
    std::vector<Placement> places;
    const int height = compute(width(), places);
    std::vector<int> moved;
    bool bandsMoved = false;
    for (size_t i = 0; i < m_bands.size(); ++i) {
        Band& band = m_bands[i];
        bandsMoved = bandsMoved || band.captionRect != places[i].caption;
        band.captionRect = places[i].caption;
        if (!present(band)) {
            bandsMoved = bandsMoved || !band.rect.isNull();
            band.rect = QRect();
            continue;
        }
        const bool shown = band.visible;
        const QRect rect = shown ? places[i].child : QRect();
        if (shown && band.child->geometry() != rect)
            band.child->setGeometry(rect);
        // isHidden() reports the child's own state even while the bar is off screen, where
        // isVisible() would be false for every child. The geometry is set first so that the child
        // appears in its place.
        if (band.child->isHidden() == shown)
            band.child->setVisible(shown);
        if (rect != band.rect) {
            bandsMoved = true;
            band.rect = rect;
            if (shown)
                moved.push_back(int(i));
        }
    }
    const bool heightChanged = height != m_height;
    m_height = height;
    // Released before the signals, so a handler may change bands and get a full layout. The
    // positions are checked below because it may also have removed some.
    m_inLayout = false;
    // A child's size hint changes often (a tab caption); when no band moves the
    // bar itself looks the same, and repainting it would repaint every band.
    if (bandsMoved || heightChanged)
        update();
    // The vertical size policy is Fixed, so the surrounding layout gives the new height only after
    // it is told to read sizeHint again.
    if (heightChanged)
        updateGeometry();
    for (int position : moved)
        if (size_t(position) < m_bands.size())
            emit ChildResize(position, m_bands[size_t(position)].rect);
    if (heightChanged)
        emit HeightChanged(height);
}

QSize ReBar::sizeHint() const
{
    int width = 0;
    for (const Band& band : m_bands)
        if (band.visible && present(band))
            width = std::max(width, 2 * EdgeX + captionWidth(band)
                                        + (band.width > 0 ? band.width : band.child->sizeHint().width()));
    std::vector<Placement> places;
    // Rows never wrap, so the height is the same for any width passed in.
    return QSize(width, compute(width, places));
}

QSize ReBar::minimumSizeHint() const
{
    // Bands give up width rather than hold the window wide.
    return QSize(0, sizeHint().height());
}

bool ReBar::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest: // a child's size hint changed
    case QEvent::ChildRemoved:  // a child was deleted or taken elsewhere
        Relayout();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ReBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void ReBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawTiledPixmap(rect(), m_background);
    // The text rectangle gives up half the padding, which keeps 3 pixels free before the child.
    painter.setPen(palette().color(QPalette::WindowText));
    for (const Band& band : m_bands)
        if (band.visible && present(band) && !band.captionRect.isEmpty())
            painter.drawText(band.captionRect.adjusted(0, 0, -CaptionPad / 2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             band.caption);
}

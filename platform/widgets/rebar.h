#pragma once
// A bar of bands in rows, in a fixed order the program sets.
//
// Each band holds one child widget and is found by its text key. A band that
// starts a new row begins a row of its own; the others join the row of the
// band before them (the first shown band always begins a row). In a row each
// band is as wide as its width (set by ResizeBandChild or RestoreLayout, else
// the child's size hint) and the last one takes what is left, unless its size
// is fixed; when a row is too narrow, the bands that are not fixed give up
// width in proportion. A row is as high as its highest band: the child's
// height hint, never below the band's minimum child height. Hidden bands take
// no room, and a row of hidden bands disappears.
//
// Sizes are pixels. The bar's own height follows its rows (it is laid out as
// fixed-height) and HeightChanged reports each change. The bar never takes
// bands apart, moves them or lets the user drag them.
//
// A background picture, when set, is tiled from the bar's top-left corner
// behind the bands (children that paint no background of their own show it).
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class ReBar : public QWidget
{
    Q_OBJECT
public:
    // The arrangement of one band, as plain data for saving and restoring.
    struct BandState {
        QString key;
        bool visible = true;
        bool newRow = true;
        int width = 0; // 0: the child's own width hint
        bool operator==(const BandState&) const = default;
    };

    explicit ReBar(QWidget* parent = nullptr);

    // Adds a band at the end and makes the bar the child's parent. Returns the
    // band's position (0-based), -1 for an empty or taken key or no child.
    int AddBand(const QString& key, QWidget* child, bool newRow = true, const QString& caption = QString(),
                int minChildHeight = 0, bool fixedSize = false);

    int BandCount() const { return int(m_bands.size()); }
    // -1 when no band has the key.
    int BandIndex(const QString& key) const;
    QString BandKey(int position) const;
    QWidget* BandChild(const QString& key) const;

    bool BandVisible(const QString& key) const;
    // False when no band has the key.
    bool SetBandVisible(const QString& key, bool visible);
    int BandMinHeight(const QString& key) const;
    bool SetBandMinHeight(const QString& key, int pixels);
    // The size the band gives its child; 0 for either leaves it to the child.
    bool ResizeBandChild(const QString& key, int width, int height);
    // Where the band's child sits in the bar (empty while the band is hidden).
    QRect BandChildRect(const QString& key) const;

    void Relayout();
    int RebarHeight() const { return m_height; }

    // Every band in order.
    QList<BandState> LayoutState() const;
    // Bands named in the list come first, in its order, with its visibility,
    // row breaks and widths; the others follow in their present order. Keys
    // without a band are passed over.
    void RestoreLayout(const QList<BandState>& state);

    // False when the file is no readable picture (the bar then has none); the
    // empty path clears it.
    bool SetBackgroundFile(const QString& path);
    void SetBackground(const QPixmap& picture);
    void ClearBackground() { SetBackground(QPixmap()); }
    bool HasBackground() const { return !m_background.isNull(); }

    // Removes every band. The children are hidden and stay with their parent,
    // which deletes them as before; the bar no longer touches them.
    void Reset();
    // Reset and no background: nothing of the bar refers to anything else.
    void Release();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void HeightChanged(int height);
    // A band's child got a new place: its position and the child's rectangle.
    void ChildResize(int position, const QRect& rect);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Band {
        QString key;
        QPointer<QWidget> child;
        QString caption;
        int minHeight = 0;
        bool newRow = true;
        bool fixed = false;
        bool visible = true;
        int width = 0;
        int height = 0;
        QRect rect;        // the child's place, empty while not laid out
        QRect captionRect; // where the caption is drawn
    };
    struct Placement {
        QRect child;
        QRect caption;
    };
    bool present(const Band& band) const;
    Band* find(const QString& key);
    const Band* find(const QString& key) const;
    // Runs the change on the band with the key and lays out; false when there is none.
    template <typename Fn>
    bool changeBand(const QString& key, Fn&& change);
    int captionWidth(const Band& band) const;
    int childHeight(const Band& band) const;
    // Places every band for a bar of this width; returns the bar's height.
    int compute(int width, std::vector<Placement>& places) const;

    std::vector<Band> m_bands;
    QPixmap m_background;
    int m_height = 0;
    bool m_inLayout = false;
};

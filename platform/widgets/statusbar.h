#pragma once
// A status bar of keyed panels, left to right in the order they were added.
//
// A panel shows an icon (a position in the bar's image list, -1 for none) and
// a text, both plain, and has a tooltip shown literally. Widths are pixels: a
// panel is as wide as its width while there is room; the spring panel (the
// first one added with the spring flag; later ones are ordinary) also takes
// the width that is left. When the bar is too narrow the panels give up width,
// down to their minimum widths (0 unless set), so the bar never holds its
// window wide.
//
// A panel with the OwnerDraw style flag is painted by whoever handles
// DrawPanel: the painter works in the bar's coordinates (as PanelRect gives
// them) and is clipped to the panel, so the handler may ask PanelRect again or
// draw past the edge. Other style flags are kept and read back; they change
// nothing.
//
// Panels are also numbered from 1 in the order added (PanelIndex/PanelKey).
#include "platform/widgets/imagelist.h"

#include <QRect>
#include <QStatusBar>
#include <QString>

#include <vector>

class QPainter;

class StatusBarEx : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int OwnerDraw = 4096;

    explicit StatusBarEx(QWidget* parent = nullptr);

    // False for an empty or taken key.
    bool AddPanel(const QString& key, int width = 0, int style = 0, int icon = -1, const QString& text = QString(),
                  bool spring = false);
    int PanelCount() const { return int(m_panels.size()); }
    // 0 / the empty key when there is no such panel.
    int PanelIndex(const QString& key) const;
    QString PanelKey(int index) const;

    // Setters return false when no panel has the key; readers give the empty
    // text, -1 or 0 then.
    QString PanelText(const QString& key) const;
    bool SetPanelText(const QString& key, const QString& text);
    int PanelIcon(const QString& key) const;
    bool SetPanelIcon(const QString& key, int icon);
    QString PanelToolTip(const QString& key) const;
    bool SetPanelToolTip(const QString& key, const QString& text);
    int PanelWidth(const QString& key) const;
    bool SetPanelWidth(const QString& key, int width);
    int PanelMinWidth(const QString& key) const;
    bool SetPanelMinWidth(const QString& key, int width);
    // The width at which the panel shows its icon and its whole text, unelided
    // (0 for no panel).
    int FitWidth(const QString& key) const;
    int PanelStyle(const QString& key) const;
    bool PanelSpring(const QString& key) const;
    // The panel's rectangle in the bar's coordinates (empty for no panel).
    QRect PanelRect(const QString& key) const;
    // Asks for the panel to be painted again (DrawPanel follows for a drawn one).
    bool Redraw(const QString& key);

    // The bar's Tag (the dynamic property "Tag").
    QString Tag() const;
    void SetTag(const QString& tag);
    // Whether the bar is to be shown (true also while its window is hidden).
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

    const ImageList& Images() const { return m_images; }
    void SetImageList(const ImageList& images);

signals:
    void DrawPanel(const QString& key, QPainter* painter, const QRect& rect);
    void PanelClick(const QString& key, int button);
    void PanelDblClick(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Panel {
        QString key;
        QWidget* widget = nullptr;
        int style = 0;
        int icon = -1;
        QString text;
        QString toolTip;
        bool spring = false;
    };
    Panel* find(const QString& key);
    const Panel* find(const QString& key) const;
    Panel* find(const QObject* widget);
    // Runs the change on the panel with the key; false when there is none.
    template <typename Fn>
    bool withPanel(const QString& key, Fn&& change);
    void paintPanel(Panel& panel);

    std::vector<Panel> m_panels;
    ImageList m_images;
};

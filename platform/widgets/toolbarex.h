#pragma once
// A toolbar of keyed buttons in a fixed order, for a band of the ReBar.
//
// Buttons are addressed by their 0-based position in the order they were added;
// hidden buttons and separators keep their positions. Each button has a key
// (the empty key for a separator), a caption, a tooltip, an image (an index into
// the image strip, -1 for none) and a style: Separator, or any mix of DropDown
// and AutoSize (every button is as wide as its contents, so AutoSize changes
// nothing here).
//
// The image strip is one picture file holding square images side by side, the
// image with index i at x = i * size. Magenta (255, 0, 255) is transparent. A
// strip that is missing or unreadable leaves the buttons without pictures (their
// captions still show when captions are on); an image index beyond the strip
// shows no picture either.
//
// A left click on a button raises ButtonClick(position). A DropDown button has
// an arrow part: a press there raises ButtonDropDown(position) and nothing else.
// A right click anywhere on the bar (or the context-menu key) raises
// ButtonClick(-1); the bar shows no menu of its own.
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QToolBar>

#include <vector>

class QToolButton;

class ToolBarEx : public QToolBar
{
    Q_OBJECT
public:
    enum ButtonStyle { Separator = 1, DropDown = 8, AutoSize = 16 };

    explicit ToolBarEx(QWidget* parent = nullptr);

    // The version of the control, for callers that test it: always 6.0.0 here.
    static void GetVersion(int& major, int& minor, int& build);

    // Reads the strip and cuts it into images of size x size pixels; false when
    // the file gives no picture (the bar then has no images). Buttons already
    // there take their images from the new strip.
    bool SetImageStrip(const QString& path, int size);
    int ImageCount() const { return int(m_images.size()); }

    // Sets the button image size and the caption placement and display; the
    // buttons added afterwards show captions as showText says.
    void Create(int buttonSize, bool textAlignRight, bool showText);

    // Adds a button at the end; returns its position, -1 for a key already taken.
    int AddButton(const QString& toolTip, int image, const QString& caption, int style, const QString& key);
    bool RemoveButton(const QString& key);

    int ButtonCount() const { return int(m_buttons.size()); }
    // -1 when no button has the key (the empty key is never found).
    int ButtonIndex(const QString& key) const;
    QString ButtonKey(int position) const;
    QString ButtonCaption(int position) const;
    // The widget of the button; nullptr for a separator or no button.
    QToolButton* Button(int position) const;

    bool ButtonShowsCaption(int position) const;
    bool SetButtonShowsCaption(int position, bool show);
    bool ButtonVisible(int position) const;
    bool SetButtonVisible(int position, bool visible);
    bool ButtonEnabled(int position) const;
    bool SetButtonEnabled(int position, bool enabled);

    bool TextAlignRight() const { return m_textRight; }
    void SetTextAlignRight(bool right);
    int ButtonImageSize() const { return m_imageSize; }
    void SetButtonImageSize(int size);

    // Fits the bar to its buttons.
    void ResizeToFit();
    int ToolbarWidth() const { return sizeHint().width(); }
    int ToolbarHeight() const { return sizeHint().height(); }
    // The button's left and top edges relative to the bar (pixels); 0 for no button.
    int ButtonLeft(int position) const;
    int ButtonTop(int position) const;
    // The bar's rectangle on the screen.
    QRect WindowRect() const;

    // Shows, at the screen point, a menu of the buttons the bar has no room for;
    // choosing one raises its ButtonClick. Nothing when every button fits.
    void ShowChevronMenu(const QPoint& screenPoint);
    // The positions of shown buttons that do not fit in the bar's width.
    QList<int> ButtonsOutOfRoom() const;

signals:
    void ButtonClick(int position);
    void ButtonDropDown(int position);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Entry {
        QString key;
        QString caption;
        int image = -1;
        int style = 0;
        bool showCaption = true;
        QPointer<QAction> action;
        QPointer<QToolButton> button;
    };
    const Entry* at(int position) const;
    void applyStyle(Entry& entry);
    QIcon iconFor(int image) const;

    std::vector<Entry> m_buttons;
    QList<QIcon> m_images;
    int m_imageSize = 16;
    bool m_textRight = true;
    bool m_showText = true;
};

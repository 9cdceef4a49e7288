#pragma once
// A drop-down combo with images: an edit field (Text) over a list of entries,
// each with a text and an image position in the combo's image list. Entries
// are 0-based, entry 0 the top.
//
// The list belongs to the program: Enter never inserts the typed text, there is
// no inline completion, duplicates are allowed, and changing the list (insert,
// remove, clear) never changes Text. ListIndex is the entry the edit field
// shows, -1 once the text no longer is that entry's.
//
// Events (Qt signals):
// - Change: the edit field's text changed, by typing or by code (SetText,
//   SetListIndex, a choice from the list); never raised by the list-only
//   style, which has no edit field.
// - Click: the user chose an entry from the open list (by mouse, or by the
//   arrow keys and Enter in the list). The list has already closed. Nothing
//   else raises it: not selecting by code, not Enter in the edit field or the
//   focus leaving it while its text equals an entry (QComboBox reports those
//   as `activated` too), not the arrow keys or the wheel on the closed combo,
//   which only change the text.
// - The edit field's whole text is selected when the focus comes to it other
//   than by a mouse click, a popup closing or the window's activation, so
//   what is typed next replaces it.
// - KeyDown(keyCode, shift): a key pressed in the combo, as virtual-key code and
//   shift bits (1 Shift, 2 Ctrl, 4 Alt), before the combo handles the key.
//   Enter stays with the combo after that, so a dialog's default button does
//   not act on the same key.
// - ListOpen / ListClosed(text): the drop-down list opened / closed.
// - GotFocus / LostFocus: the focus came to the combo / went to another widget
//   of the program (or the combo was hidden or disabled). The list's popup,
//   menus and other popups, and switching to another application move no
//   focus in this sense, so they raise neither.
#include "platform/widgets/imagelist.h"

#include <QComboBox>
#include <QStringList>

class ComboEx : public QComboBox
{
    Q_OBJECT
public:
    enum class Style { DropDownCombo, DropDownList };
    explicit ComboEx(QWidget* parent = nullptr, Style style = Style::DropDownCombo);

    int Count() const { return count(); }
    // Inserts at `position` (0 = the top); a position outside 0..Count() adds
    // at the end. Returns the entry's position.
    int InsertItem(int position, const QString& text, int image = -1);
    int AddItem(const QString& text, int image = -1) { return InsertItem(-1, text, image); }
    bool RemoveItem(int index);
    // Empties the list; Text stays.
    void Clear();
    QString ItemText(int index) const { return itemText(index); }
    // -1 for no image or no such entry.
    int ItemImage(int index) const;
    bool SetItemImage(int index, int image);
    QStringList Items() const;

    int ListIndex() const;
    // -1 clears the selection (and the edit field); false for another position
    // outside the list.
    bool SetListIndex(int index);
    QString Text() const { return currentText(); }
    // The list-only style accepts only the text of an entry (false otherwise).
    bool SetText(const QString& text);
    // The edit field holds other text than SetText last put there: the user's
    // (typed or chosen from the list).
    bool Edited() const;
    bool IsListOpen() const { return m_listOpen; }

    const ImageList& Images() const { return m_images; }
    void SetImageList(const ImageList& images);

signals:
    void Change();
    void Click();
    void KeyDown(int keyCode, int shift);
    void GotFocus();
    void LostFocus();
    void ListOpen();
    void ListClosed(const QString& text);

public:
    void showPopup() override;
    void hidePopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    template <typename Fn>
    void keepTextAround(Fn&& change);
    void listClosed();

    ImageList m_images;
    bool m_quiet = false;
    QString m_setText;
    bool m_listOpen = false;
    bool m_focusReported = false;
    // Set from the list's closing until QComboBox reports the choice (it closes
    // the list first); anything else that reaches the combo clears it.
    bool m_choosing = false;
};

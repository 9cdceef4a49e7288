#pragma once
// The find bar at the bottom of a browser control: a text box, previous and
// next, the match count ("2 of 5"), and a close button. Typing searches as the
// text changes; Enter goes to the next match, Shift+Enter to the previous one;
// Esc (or the close button) hides the bar and clears the page's highlight.
// The page keeps working while it is open.
#include <QWidget>

class BrowserBackend;
class QLabel;
class QLineEdit;
class QToolButton;

class FindBar : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(BrowserBackend* backend, QWidget* parent = nullptr);

    // Shows the bar with its text selected and the focus in it.
    void Open();
    // Hides the bar, clears the highlight and gives the focus back to the page.
    void Close();

    void FindNext() { find(false); }
    void FindPrevious() { find(true); }

    QLineEdit* TextBox() const { return m_text; }
    // "n of m", "No matches", or empty while there is nothing to find.
    QString CountText() const;

signals:
    // A search answered (active match, 1-based, 0 with none; count).
    void Found(int active, int count);
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find(bool backward);
    void showResult(int active, int count);

    BrowserBackend* m_backend;
    QLineEdit* m_text = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_close = nullptr;
    QLabel* m_count = nullptr;
    // Answers of searches overtaken by a later one are dropped.
    int m_serial = 0;
};

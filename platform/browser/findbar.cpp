/*
 * Runs a page search from a one-row widget. Typing, Enter, the arrow buttons and Open() all end in
 * find(), which hands the text to the backend with a callback; the answer comes back through
 * showResult() to the count label and the Found signal. m_serial ties the two ends together: a
 * search or a closing raises it, and an answer carrying an older number is dropped. Esc and
 * Shift+Enter are caught by the event filter while the text box has the focus.
 */
#include "platform/browser/findbar.h"

#include "platform/browser/browserbackend.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

FindBar::FindBar(BrowserBackend* backend, QWidget* parent) : QWidget(parent), m_backend(backend)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    auto* caption = new QLabel(tr("Find:"), this);
    m_text = new QLineEdit(this);
    m_text->setClearButtonEnabled(true);
    m_text->setMaximumWidth(260);
    caption->setBuddy(m_text);
    m_previous = new QToolButton(this);
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setToolTip(tr("Previous match"));
    m_next = new QToolButton(this);
    m_next->setArrowType(Qt::DownArrow);
    m_next->setToolTip(tr("Next match"));
    m_count = new QLabel(this);
    m_count->setTextFormat(Qt::PlainText);
    m_close = new QToolButton(this);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close"));
    layout->addWidget(caption);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_count);
    layout->addStretch(1);
    layout->addWidget(m_close);
    // One row under the page: the page keeps the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The clear button and setText() fire this too, so emptying the box by any route reaches the
    // empty branch of find().
    connect(m_text, &QLineEdit::textChanged, this, [this]() { find(false); });
    // Shift+Enter does not get this far: the event filter consumes it before the line edit can
    // emit returnPressed.
    connect(m_text, &QLineEdit::returnPressed, this, [this]() { find(false); });
    connect(m_previous, &QToolButton::clicked, this, [this]() { find(true); });
    connect(m_next, &QToolButton::clicked, this, [this]() { find(false); });
    connect(m_close, &QToolButton::clicked, this, &FindBar::Close);
    // Shift+Enter in the box (returnPressed does not tell the modifiers).
    m_text->installEventFilter(this);
    // A child hidden explicitly stays hidden when its parent is shown, so the bar waits for
    // Open().
    hide();
}

void FindBar::Open()
{
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
    // Close() cleared the highlight and the count but left the text, so reopening has to search
    // again to bring them back.
    if (!m_text->text().isEmpty())
        find(false);
}

void FindBar::Close()
{
    // isHidden() rather than !isVisible(): a bar that is open inside a window not shown at the
    // moment still gets closed.
    if (isHidden())
        return;
    // Raised before anything else so that an answer still on its way cannot refill the count of a
    // closed bar.
    ++m_serial;
    m_backend->findText(QString(), false, nullptr);
    hide();
    m_count->clear();
    if (QWidget* page = m_backend->view())
        page->setFocus(Qt::OtherFocusReason);
    emit Closed();
}

QString FindBar::CountText() const { return m_count->text(); }

void FindBar::find(bool backward)
{
    // Typing "a" and then "ab" in a new bar gives serials 1 and 2; if the answer for 1 arrives
    // late, 1 no longer equals m_serial and is ignored. An empty text takes a number too, which
    // cancels the search before it.
    const int serial = ++m_serial;
    const QString text = m_text->text();
    if (text.isEmpty()) {
        m_backend->findText(QString(), false, nullptr);
        showResult(0, 0);
        return;
    }
    // The answer may come after the bar is deleted, so the callback tests this pointer before it
    // reads m_serial.
    QPointer<FindBar> self(this);
    m_backend->findText(text, backward, [self, serial](int active, int count) {
        if (self && serial == self->m_serial)
            self->showResult(active, count);
    });
}

void FindBar::showResult(int active, int count)
{
    // Empty text is told apart from a search without matches: both arrive with a count of 0, but
    // only the latter shows "No matches".
    if (m_text->text().isEmpty())
        m_count->clear();
    else if (count == 0)
        m_count->setText(tr("No matches"));
    else
        m_count->setText(tr("%1 of %2").arg(active).arg(count));
    emit Found(active, count);
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    // Esc belongs to the bar while its box has the focus, whatever shortcut
    // the window gives it.
    if (watched == m_text && event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Esc as an ordinary key press, which the branch
        // below turns into Close().
        event->accept();
        return true;
    }
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & Qt::ShiftModifier)) {
            // Consuming the key matters: passed on, it would also emit returnPressed and search
            // forward again.
            find(true);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

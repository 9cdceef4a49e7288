/*
 * Gives a QWidget the life cycle of a form: load, activation, resize, a close that handlers can
 * refuse, and unload. An event filter on the widget and one application-wide focus connection turn
 * Qt events into calls of the Form_ handlers. Load enters the form in a registry, which focus
 * tracking searches to get from a window back to its form; Unload and the destructor take it out
 * again. Callers give and get geometry in twips, converted to pixels at the widget.
 */
#include "forms.h"

#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace {
QList<Form*>& registry()
{
    static QList<Form*> forms;
    return forms;
}
bool g_closing = false;
// Keeps its value while another application has the focus, so coming back to the same form raises
// no second activation.
Form* g_active = nullptr;

// Finds loaded forms only; a window that is no registered form, such as a plain dialog, gives null
// and leaves the active form unchanged.
Form* formOfWidget(QWidget* w)
{
    for (Form* f : registry())
        if (f->widget() == w)
            return f;
    return nullptr;
}
} // namespace

// Routes the widget's own events to the form's handlers.
class FormEventBridge : public QObject
{
public:
    explicit FormEventBridge(Form* form) : QObject(form->widget()), m_form(form)
    {
        form->widget()->installEventFilter(this);
        // The first bridge makes the focus connection for the whole process; one per form would
        // repeat every activation.
        static bool tracking = false;
        if (!tracking) {
            tracking = true;
            // Activation among our own windows only: a null focus window means the
            // user switched to another application, which raises nothing.
            QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
                if (!now)
                    return;
                Form* next = formOfWidget(now->window());
                if (!next || next == g_active)
                    return;
                Form* prev = g_active;
                // Set before the handlers run, so a handler that moves the focus is compared
                // against the new form.
                g_active = next;
                if (prev && registry().contains(prev))
                    prev->Form_Deactivate();
                next->Form_Activate();
            });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_form->widget())
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            if (m_form->m_loaded && !m_form->m_unloaded)
                m_form->Form_Resize();
            break;
        case QEvent::WindowStateChange:
            // A minimise is a state change, not a resize, to Qt: the resize handler
            // must see both.
            if (m_form->m_loaded && !m_form->m_unloaded)
                m_form->Form_Resize();
            break;
        case QEvent::Close:
            // The close is refused here and Unload decides, hiding the widget itself. Once Unload
            // has begun, or has succeeded, a close passes straight through.
            if (!m_form->m_unloading) {
                event->ignore();
                m_form->Unload(UnloadMode::FormControlMenu);
                return true;
            }
            break;
        default:
            break;
        }
        // The widget still handles the event itself, after the form's handler has run.
        return false;
    }

private:
    Form* m_form;
};

Form::Form(QWidget* self) : m_self(self), m_bridge(new FormEventBridge(this)) {}

Form::~Form()
{
    registry().removeAll(this);
    if (g_active == this)
        g_active = nullptr;
}

QString Form::Tag() const { return m_self->property("Tag").toString(); }
void Form::SetTag(const QString& tag) { m_self->setProperty("Tag", tag); }

QString Form::Caption() const { return m_self->windowTitle(); }
void Form::SetCaption(const QString& caption) { m_self->setWindowTitle(caption); }

int Form::Left() const { return Twips::fromPixelsX(m_self->frameGeometry().x()); }
int Form::Top() const { return Twips::fromPixelsY(m_self->frameGeometry().y()); }
int Form::Width() const { return Twips::fromPixelsX(m_self->frameGeometry().width()); }
int Form::Height() const { return Twips::fromPixelsY(m_self->frameGeometry().height()); }

void Form::Move(int left, int top, int width, int height)
{
    // The window manager's frame is added outside the client area; keep the
    // outer size what the caller asked for.
    const QRect outer = m_self->frameGeometry();
    const QRect inner = m_self->geometry();
    // With an outer width of 408 pixels and a client width of 400, extraW is 8, so a request for
    // 808 resizes the client area to 800.
    const int extraW = outer.width() - inner.width();
    const int extraH = outer.height() - inner.height();
    m_self->move(Twips::toPixelsX(left), Twips::toPixelsY(top));
    m_self->resize(qMax(0, Twips::toPixelsX(width) - extraW), qMax(0, Twips::toPixelsY(height) - extraH));
}

FormWindowState Form::WindowState() const
{
    const Qt::WindowStates s = m_self->windowState();
    // Tested first because a window can carry both flags: a minimized maximized window reports
    // Minimized.
    if (s & Qt::WindowMinimized)
        return FormWindowState::Minimized;
    if (s & Qt::WindowMaximized)
        return FormWindowState::Maximized;
    return FormWindowState::Normal;
}

void Form::SetWindowState(FormWindowState state)
{
    switch (state) {
    case FormWindowState::Normal:
        m_self->setWindowState(m_self->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    case FormWindowState::Minimized:
        m_self->setWindowState((m_self->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case FormWindowState::Maximized:
        m_self->setWindowState((m_self->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    }
}

bool Form::Visible() const { return m_self->isVisible(); }
void Form::SetVisible(bool visible) { m_self->setVisible(visible); }

void Form::Load()
{
    if (m_loaded)
        return;
    // Set before Form_Load, so a nested Load returns at once.
    m_loaded = true;
    registry().append(this);
    Form_Load();
}

// A handler returning true refuses the unload: the result is then false and the form stays loaded,
// free to be asked again. A call made while an unload is running, or after it, returns true
// without asking the handlers.
bool Form::Unload(UnloadMode mode)
{
    if (m_unloading || m_unloaded)
        return true;
    m_unloading = true;
    if (m_loaded && Form_QueryUnload(mode)) {
        m_unloading = false;
        return false;
    }
    if (m_loaded && Form_Unload()) {
        m_unloading = false;
        return false;
    }
    m_unloaded = true;
    registry().removeAll(this);
    if (g_active == this)
        g_active = nullptr;
    m_self->hide();
    // Never deleted inside a signal of the widget itself.
    m_self->deleteLater();
    return true;
}

namespace Forms {
// Returns a copy, so a caller can unload forms while looping over it.
QList<Form*> All() { return registry(); }
void SetClosing(bool closing) { g_closing = closing; }
bool Closing() { return g_closing; }
Form* ActiveForm() { return g_active; }
} // namespace Forms

#include "platform/forms/forms.h"

#include "platform/forms/twips.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <xcb/xproto.h>

namespace {
QList<Form*>& registry()
{
    static QList<Form*> forms;
    return forms;
}
bool g_closing = false;
Form* g_active = nullptr;

Form* formOfWidget(QWidget* w)
{
    for (Form* f : registry())
        if (f->widget() == w)
            return f;
    return nullptr;
}

// The window manager tells a new frame (_NET_FRAME_EXTENTS) by a property of the
// client window, and Qt raises no event for it. Any property change of a form's
// window has its placement checked against the frame then known; it is queued so
// Qt has dropped its old frame margins first.
class FramePropertyWatch : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const WId window = reinterpret_cast<const xcb_property_notify_event_t*>(event)->window;
        for (Form* f : registry())
            if (f->widget()->isWindow() && f->widget()->internalWinId() == window)
                QMetaObject::invokeMethod(f->widget(), [f] { f->checkFramePlacement(); }, Qt::QueuedConnection);
        return false;
    }
};
} // namespace

// Routes the widget's own events to the form's handlers.
class FormEventBridge : public QObject
{
public:
    explicit FormEventBridge(Form* form) : QObject(form->widget()), m_form(form)
    {
        form->widget()->installEventFilter(this);
        static bool tracking = false;
        if (!tracking) {
            tracking = true;
            // One for the process, gone with it (it takes itself off the
            // application if that still exists).
            static FramePropertyWatch watch;
            qApp->installNativeEventFilter(&watch);
            // Activation among our own windows only: a null focus window means the
            // user switched to another application, which raises nothing.
            QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
                if (!now)
                    return;
                Form* next = formOfWidget(now->window());
                if (!next || next == g_active)
                    return;
                Form* prev = g_active;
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
        case QEvent::Move:
        case QEvent::Show:
            m_form->trackNormalGeometry();
            break;
        case QEvent::Resize:
            m_form->trackNormalGeometry();
            if (m_form->m_loaded && !m_form->m_unloaded)
                m_form->Form_Resize();
            break;
        case QEvent::WindowStateChange: {
            // Back to the normal state: the window manager restores a rectangle of
            // its own first (for a window shown maximized, often the maximized
            // one), so the normal geometry is put back once it has.
            const Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowFullScreen;
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if ((change->oldState() & large) && !(m_form->m_self->windowState() & (large | Qt::WindowMinimized))) {
                m_form->m_settling = true;
                m_form->m_placeTries = 0;
                m_form->m_frameChecks = 0;
            }
            // A minimise is a state change, not a resize, to Qt: the resize handler
            // must see both.
            if (m_form->m_loaded && !m_form->m_unloaded)
                m_form->Form_Resize();
            break;
        }
        case QEvent::Close:
            if (!m_form->m_unloading) {
                event->ignore();
                m_form->Unload(UnloadMode::FormControlMenu);
                return true;
            }
            break;
        default:
            break;
        }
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

int Form::toTwipsX(int px, int given, int givenTwips) const
{
    return m_placed && px == given ? givenTwips : Twips::fromPixelsX(px);
}
int Form::toTwipsY(int px, int given, int givenTwips) const
{
    return m_placed && px == given ? givenTwips : Twips::fromPixelsY(px);
}

int Form::Left() const { return toTwipsX(m_self->frameGeometry().x(), m_givenPixels.x(), m_givenTwips[0]); }
int Form::Top() const { return toTwipsY(m_self->frameGeometry().y(), m_givenPixels.y(), m_givenTwips[1]); }
int Form::Width() const { return toTwipsX(m_self->frameGeometry().width(), m_givenPixels.width(), m_givenTwips[2]); }
int Form::Height() const { return toTwipsY(m_self->frameGeometry().height(), m_givenPixels.height(), m_givenTwips[3]); }

int Form::NormalLeft() const { return m_placed ? toTwipsX(m_normalOuter.x(), m_givenPixels.x(), m_givenTwips[0]) : Left(); }
int Form::NormalTop() const { return m_placed ? toTwipsY(m_normalOuter.y(), m_givenPixels.y(), m_givenTwips[1]) : Top(); }
int Form::NormalWidth() const
{
    return m_placed ? toTwipsX(m_normalOuter.width(), m_givenPixels.width(), m_givenTwips[2]) : Width();
}
int Form::NormalHeight() const
{
    return m_placed ? toTwipsY(m_normalOuter.height(), m_givenPixels.height(), m_givenTwips[3]) : Height();
}

void Form::Move(int left, int top, int width, int height)
{
    m_givenTwips[0] = left;
    m_givenTwips[1] = top;
    m_givenTwips[2] = width;
    m_givenTwips[3] = height;
    m_givenPixels = QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width), Twips::toPixelsY(height));
    m_normalOuter = m_givenPixels;
    m_placed = true;
    m_placeTries = 0;
    m_frameChecks = 0;
    place();
}

void Form::place()
{
    // A maximized or minimized window keeps its state; the placement is its
    // normal geometry and is applied when it is back in the normal state.
    if (m_self->isWindow() && (m_self->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        m_framePending = true;
        return;
    }
    // move() places a top-level's outer frame; resize() sets the client area,
    // so the frame's own size comes off the outer size.
    const QRect outer = m_self->frameGeometry();
    const QRect inner = m_self->geometry();
    const int extraW = outer.width() - inner.width();
    const int extraH = outer.height() - inner.height();
    m_placedFrame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
    // Its own geometry events say nothing of where the window manager put it.
    m_placing = true;
    m_self->move(m_normalOuter.topLeft());
    m_self->resize(qMax(0, m_normalOuter.width() - extraW), qMax(0, m_normalOuter.height() - extraH));
    m_placing = false;
    // The window manager frames a window only once it is shown: until then the
    // frame's size is unknown, and it is taken off when it is known.
    m_framePending = m_self->isWindow() && extraW == 0 && extraH == 0;
}

void Form::trackNormalGeometry()
{
    if (!m_self->isWindow() || !m_self->isVisible() || m_unloaded || m_placing)
        return;
    if (m_self->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect outer = m_self->frameGeometry();
    // Not framed yet: what the window reports is not its outer rectangle.
    if (m_framePending && outer == m_self->geometry())
        return;
    if (m_framePending || m_settling) {
        // The window manager may still apply a rectangle of its own after a
        // request: the normal geometry is asked for again, a few times at most.
        if (m_placed && outer != m_normalOuter && m_placeTries < 3) {
            ++m_placeTries;
            m_settling = true;
            place();
            return;
        }
        m_framePending = m_settling = false;
        m_placeTries = 0;
        return;
    }
    // The user moved or resized the normal window.
    m_normalOuter = outer;
    m_placed = true;
}

void Form::checkFramePlacement()
{
    if (!m_placed || !m_self->isVisible() || m_unloaded || m_placing || m_frameChecks >= 3)
        return;
    if (m_self->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QWindow* window = m_self->windowHandle();
    if (!window)
        return;
    // The widget keeps the frame it was last moved with; the window asks for the
    // current one. A placement made with the frame of the maximized window (the
    // new frame came after the geometry) is off by the difference.
    // A placement made before the window was framed is seen to by trackNormalGeometry.
    const QMargins frame = window->frameMargins();
    if (m_placedFrame.isNull() || frame.isNull() || frame == m_placedFrame || window->frameGeometry() == m_normalOuter)
        return;
    ++m_frameChecks;
    m_settling = true;
    m_placeTries = 0;
    m_placedFrame = frame;
    m_placing = true;
    m_self->setGeometry(m_normalOuter.marginsRemoved(frame));
    m_placing = false;
}

void Form::KeepOnScreen()
{
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens << s->availableGeometry();
    const QRect normal = m_placed ? m_normalOuter : m_self->frameGeometry();
    const QRect moved = Forms::OntoNearestScreen(normal, screens);
    if (moved == normal)
        return;
    m_normalOuter = moved;
    m_placed = true;
    place();
}

FormWindowState Form::WindowState() const
{
    const Qt::WindowStates s = m_self->windowState();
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
    m_loaded = true;
    registry().append(this);
    Form_Load();
}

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
QList<Form*> All() { return registry(); }
void SetClosing(bool closing) { g_closing = closing; }
bool Closing() { return g_closing; }
Form* ActiveForm() { return g_active; }

int CaptionWidth(const QWidget* window, const QString& caption)
{
    QFont titleFont = window ? window->font() : QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    return metrics.horizontalAdvance(caption) + 10 * metrics.height();
}

QRect OntoNearestScreen(const QRect& outer, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return outer;
    // Reachable when the top strip (where the title bar is) lies on a screen,
    // wide enough to take hold of.
    const int stripHeight = qMin(outer.height(), 24);
    const QRect strip(outer.x(), outer.y(), outer.width(), stripHeight);
    for (const QRect& s : screens) {
        const QRect on = strip & s;
        if (on.height() == stripHeight && on.width() >= qMin(outer.width(), 48))
            return outer;
    }
    auto distance = [&](const QRect& s) {
        const QPoint c = outer.center();
        const int dx = c.x() < s.left() ? s.left() - c.x() : (c.x() > s.right() ? c.x() - s.right() : 0);
        const int dy = c.y() < s.top() ? s.top() - c.y() : (c.y() > s.bottom() ? c.y() - s.bottom() : 0);
        return qint64(dx) * dx + qint64(dy) * dy;
    };
    QRect nearest = screens.first();
    for (const QRect& s : screens)
        if (distance(s) < distance(nearest))
            nearest = s;
    QRect moved = outer;
    moved.moveLeft(qMax(nearest.left(), qMin(outer.left(), nearest.right() + 1 - outer.width())));
    moved.moveTop(qMax(nearest.top(), qMin(outer.top(), nearest.bottom() + 1 - outer.height())));
    return moved;
}
} // namespace Forms

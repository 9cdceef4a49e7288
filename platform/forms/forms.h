#pragma once
// The window layer every form of the program stands on.
//
// A form is a Qt widget that also derives from Form. Form gives it what the rest
// of the program expects of a window: a Tag, a Caption, outer geometry in twips,
// a window state, load/activate/resize/unload handlers run in a fixed order, and
// membership in the registry of loaded forms (kept in load order).
//
// Activation handlers fire only for activation changes among our own windows:
// switching to another application raises nothing (its return raises nothing
// either when the same window is active again).
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

enum class UnloadMode {
    FormControlMenu = 0, // the user closed the window
    FormCode = 1,        // the program unloads it
    AppWindows = 2,      // the session ends
    AppTaskManager = 3,  // the process is asked to end
    FormMDIForm = 4      // its frame is closing
};

enum class FormWindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class FormEventBridge;

class Form
{
public:
    explicit Form(QWidget* self);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    QWidget* widget() const { return m_self; }

    // Design-time Tag (a string id for the caption loader, or a feature's own value).
    QString Tag() const;
    void SetTag(const QString& tag);

    QString Caption() const;
    void SetCaption(const QString& caption);

    // Outer frame geometry in twips, the window manager's frame included. A value
    // given to Move reads back exactly while the window still stands there (a
    // twips value is rarely a whole number of pixels).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top, int width, int height);
    // The outer geometry of the normal state, in twips: what a maximized or
    // minimized window comes back to.
    int NormalLeft() const;
    int NormalTop() const;
    int NormalWidth() const;
    int NormalHeight() const;
    // A window whose normal geometry is off every screen (a stale or hand-edited
    // position) is moved onto the nearest one; its size is kept.
    void KeepOnScreen();
    // Re-places the normal window when the window manager's frame turned out
    // other than the one it was placed with (called on its window's property
    // changes, which is how a new frame is told).
    void checkFramePlacement();

    FormWindowState WindowState() const;
    void SetWindowState(FormWindowState state);

    bool Visible() const;
    void SetVisible(bool visible);

    bool IsLoaded() const { return m_loaded; }
    bool IsUnloading() const { return m_unloading; }

    // Runs Form_Load once (and registers the form). Later calls do nothing.
    void Load();
    // Runs Form_QueryUnload and, unless it cancels, Form_Unload; then hides the
    // window and deletes it later. Returns false when the unload was cancelled.
    bool Unload(UnloadMode mode = UnloadMode::FormCode);

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    // Return true to cancel the unload.
    virtual bool Form_QueryUnload(UnloadMode) { return false; }
    // Return true to cancel the unload.
    virtual bool Form_Unload() { return false; }

private:
    friend class FormEventBridge;
    void place();
    void trackNormalGeometry();
    int toTwipsX(int px, int given, int givenTwips) const;
    int toTwipsY(int px, int given, int givenTwips) const;

    QWidget* m_self;
    FormEventBridge* m_bridge;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_unloaded = false;
    // The normal state's outer rectangle in pixels, once placed or moved.
    bool m_placed = false;
    QRect m_normalOuter;
    // What Move was last given, in twips and in the pixels it stands for.
    QRect m_givenPixels;
    int m_givenTwips[4] = {0, 0, 0, 0};
    // Placed before the window manager framed the window: the frame's size is
    // taken off once it is known.
    bool m_framePending = false;
    // Placed (or back from maximized) while the window manager may still apply a
    // rectangle of its own: the normal geometry is not the user's until it settles.
    bool m_settling = false;
    int m_placeTries = 0;
    // The window manager's frame the last placement was made with.
    QMargins m_placedFrame;
    // Placements redone for a frame learnt late (bounded: a window manager may
    // keep a rectangle of its own).
    int m_frameChecks = 0;
    bool m_placing = false;
};

namespace Forms {

// Loaded forms in load order.
QList<Form*> All();

// Once the frame is closing no default instance is created again.
void SetClosing(bool closing);
bool Closing();

// The form whose window is active among ours (null when none of ours is).
Form* ActiveForm();

// The outer rectangle moved onto the nearest of the screens (their available
// areas) when its title strip is on none of them; otherwise unchanged.
QRect OntoNearestScreen(const QRect& outer, const QList<QRect>& screens);

// The width a top-level window needs for its whole caption: a window manager
// centres the caption between the title bar's icon and its buttons and cuts it
// where it does not fit there.
int CaptionWidth(const QWidget* window, const QString& caption);

} // namespace Forms

template <typename T>
QPointer<T>& DefaultInstanceSlot()
{
    static QPointer<T> instance;
    return instance;
}

// The default instance of a form class: created (not loaded) on first use, again
// after it was unloaded, never once the frame is closing (then nullptr).
template <typename T>
T* DefaultInstance()
{
    QPointer<T>& instance = DefaultInstanceSlot<T>();
    if (!instance && !Forms::Closing())
        instance = new T();
    return instance.data();
}

// The default instance if it exists, without creating it.
template <typename T>
T* ExistingInstance()
{
    return DefaultInstanceSlot<T>().data();
}

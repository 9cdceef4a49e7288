#pragma once
// A real X display for the x11 tier: an Xvfb server on a free display number
// (the server picks it), optionally openbox on it, and the X tools that drive
// and observe the program there (xdotool, xwininfo, xprop, ImageMagick's import).
// The program started with environment() runs on the xcb platform on that display.
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

namespace TestSupport {

class X11Display
{
public:
    X11Display() = default;
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    // Starts the server (1280x1024x24) and, with windowManager, openbox; true
    // once both are ready to take clients.
    bool start(bool windowManager);
    void stop();

    // ":N"
    QString name() const { return m_name; }
    // DISPLAY and QT_QPA_PLATFORM=xcb for a program started on this display.
    QProcessEnvironment environment() const;

    // Runs an X tool on this display to its end (bounded); its standard output,
    // trimmed. ok tells whether it ended with status 0.
    QString tool(const QString& program, const QStringList& arguments, bool* ok = nullptr,
                 int timeoutMs = 15000) const;

    // The first visible window whose title contains the text; empty when none
    // appears within the time.
    QString waitForWindow(const QString& title, int timeoutMs = 60000) const;
    // Visible windows whose title contains the text.
    QStringList visibleWindows(const QString& title) const;
    // The window's inner rectangle in screen pixels (xwininfo's absolute corner
    // and size); null when the window does not exist.
    QRect windowRect(const QString& window) const;
    bool isViewable(const QString& window) const;
    // The _NET_WM_STATE atoms of the window (empty without a window manager).
    QStringList netWmState(const QString& window) const;

    // Focuses the window the way the display allows: with a window manager it is
    // activated, without one the input focus is set directly.
    void focus(const QString& window) const;
    // Real key presses (xdotool key syntax: "ctrl+F4", "Return").
    void key(const QString& keys) const;
    void type(const QString& text) const;
    // A real click of button 1 at the screen pixel.
    void click(int x, int y) const;

    // The whole screen as an image.
    QImage grab() const;

    // The windows of the process with that id (mapped ones only, or all).
    QStringList windowsOf(qint64 pid, bool onlyVisible) const;
    // The window's rectangle once two reads a quarter of a second apart agree
    // (the window manager has placed it); null when it has not settled in time.
    QRect settledWindowRect(const QString& window, int timeoutMs = 20000) const;

private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_wm;
    QString m_name;
};

} // namespace TestSupport

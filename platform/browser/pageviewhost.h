#pragma once
// A window that will hold page views. The views draw through the GPU, so their
// window needs a GPU-composited native surface. Qt decides a top-level's surface
// when it creates the native window: a window that gets its first page view
// later is destroyed and created again (it flickers, and the window manager
// forgets its state, maximized included). Preparing the window before its native
// window exists gives it that surface from the start, so it is created once.
#include <QWidget>

namespace PageViewHost {

// Call before anything creates the window's native window (before show, before
// setWindowState, before winId).
void PrepareWindow(QWidget* window);

} // namespace PageViewHost

#include "platform/browser/pageviewhost.h"

#include <QQuickWidget>

namespace PageViewHost {

void PrepareWindow(QWidget* window)
{
    // The page views are quick widgets; a hidden, empty one asks for exactly the
    // surface they ask for, and never draws.
    auto* surface = new QQuickWidget(window);
    surface->setObjectName(QStringLiteral("pageViewSurface"));
    surface->hide();
}

} // namespace PageViewHost

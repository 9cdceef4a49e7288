/*
 * Lets Tab, Backtab and Control presses and releases pass before QMdiArea's own filter can act on
 * them; other events still go through it.
 */
#include "platform/widgets/mdiarea.h"

#include <QKeyEvent>

MdiArea::MdiArea(QWidget* parent) : QMdiArea(parent) {}

bool MdiArea::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Control)
            return false;
    }
    return QMdiArea::eventFilter(object, event);
}

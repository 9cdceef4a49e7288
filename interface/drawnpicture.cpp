/*
 * Draws into a transparent pixmap sized in device pixels, so a size of 16 at ratio 2 gets 32 × 32
 * pixels.
 */
#include "drawnpicture.h"

#include <QGuiApplication>

namespace DrawnPicture {

QPixmap Square(int size, const std::function<void(QPainter&, qreal size)>& paint)
{
    const qreal dpr = qApp->devicePixelRatio();
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, size);
    return pm;
}

} // namespace DrawnPicture

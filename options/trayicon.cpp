/*
 * Paints the icon, registers it with the tray host and passes its activations to frmTray as mouse
 * messages. Add stores the kind of host in a flag that the activation callback reads later.
 * RestoreFrame works on the main frame alone and does not touch the icon.
 */
#include "options/trayicon.h"

#include "core/frmmain.h"
#include "core/globals.h"
#include "options/frmtray.h"
#include "platform/forms/resstrings.h"
#include "platform/system/trayhost.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace TrayIcon {
namespace {
// Whether the area that showed the icon reports a primary click only as a trigger.
bool g_statusNotifierHost = false;

QPixmap draw(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A blue globe with a white meridian and equator, and a gold "T" in front.
    QRadialGradient sea(QPointF(s * 0.38, s * 0.35), s * 0.6);
    sea.setColorAt(0, QColor(120, 180, 245));
    sea.setColorAt(1, QColor(20, 70, 160));
    p.setPen(QPen(QColor(10, 40, 100), s / 24));
    p.setBrush(sea);
    const QRectF globe(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    p.drawEllipse(globe);
    p.setPen(QPen(QColor(255, 255, 255, 150), s / 28));
    p.setBrush(Qt::NoBrush);
    // Taking 0.26 off each side of the 0.88 wide globe leaves an ellipse 0.36 wide, the meridian.
    p.drawEllipse(globe.adjusted(s * 0.26, 0, -s * 0.26, 0));
    p.drawLine(QPointF(globe.left(), s / 2), QPointF(globe.right(), s / 2));
    QPainterPath tee;
    tee.addRect(QRectF(s * 0.24, s * 0.24, s * 0.52, s * 0.14));
    tee.addRect(QRectF(s * 0.43, s * 0.24, s * 0.14, s * 0.54));
    // The bar and the stem overlap; winding fill with simplified() merges them into one outline,
    // with no hole or pen line at the crossing.
    tee.setFillRule(Qt::WindingFill);
    p.setPen(QPen(QColor(90, 50, 0), s / 32));
    p.setBrush(QColor(250, 200, 40));
    p.drawPath(tee.simplified());
    return pixmap;
}
} // namespace

QIcon Picture()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(draw(size));
    return icon;
}

void Add()
{
    TrayHost::Host& host = TrayHost::Current();
    if (!host.Available())
        return;
    frmTray* tray = DefaultInstance<frmTray>();
    if (!tray)
        return;
    tray->Load();
    // Set before the icon is added, since the callback needs it to translate a reason.
    g_statusNotifierHost = host.StatusNotifierHost();
    host.Add(Picture(), LoadResString(102).value_or(QString()), [](QSystemTrayIcon::ActivationReason reason) {
        // Looked up at each activation instead of capturing tray, so one that finds no frmTray is
        // dropped.
        if (frmTray* receiver = ExistingInstance<frmTray>())
            receiver->Form_MouseMove(TrayHost::MessageFor(reason, g_statusNotifierHost));
    });
}

void Remove() { TrayHost::Current().Remove(); }

void RestoreFrame()
{
    if (!fMain)
        return;
    fMain->SetWindowState(FormWindowState::Normal);
    fMain->SetVisible(true);
    fMain->raise();
    fMain->activateWindow();
    // The bars' holder is laid out again once the frame is back on screen.
    if (QPointer<QWidget> holder = fMain->picHolder) {
        holder->hide();
        // Lets the hide take effect before the show. Handlers other than user input can run here
        // and may destroy the frame or the holder, so both are tested again.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (fMain && holder)
            holder->show();
    }
}

} // namespace TrayIcon

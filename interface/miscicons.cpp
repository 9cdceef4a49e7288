/*
 * Paints small pictures with QPainter and packs them into image lists as icons. Each drawing
 * function takes a fresh canvas from blank(), paints on it with antialiasing and returns the
 * image. Images and TabImages collect the results in arrays whose order decides the position of
 * each icon, so reordering an array changes which picture a number shows.
 */
#include "interface/miscicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace MiscIcons {
namespace {

constexpr int kSize = 16;

QImage blank()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size has undefined pixels, so it must be filled before anything is
    // drawn over it.
    image.fill(Qt::transparent);
    return image;
}

// A cog wheel: eight teeth round a ring with a hole.
QImage options()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(8, 8);
    QPainterPath wheel;
    constexpr int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen points, 22.5 degrees apart, alternate between the outer and the inner radius: i
        // = 0 lies at (15.4, 8), i = 1 at about (13.0, 10.1). The tips plus half the pen width
        // reach 7.8 from the centre, just inside the canvas.
        const double a = i * std::numbers::pi / teeth;
        const double r = (i % 2 == 0) ? 7.4 : 5.4;
        const QPointF at(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            wheel.moveTo(at);
        else
            wheel.lineTo(at);
    }
    wheel.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 2.2, 2.2);
    p.setPen(QPen(QColor(60, 70, 90), 0.8));
    QLinearGradient metal(0, 0, 0, kSize);
    metal.setColorAt(0, QColor(200, 210, 225));
    metal.setColorAt(1, QColor(110, 125, 150));
    p.setBrush(metal);
    // The hole is cut out of the path, not painted over it, so the background shows through the
    // middle.
    p.drawPath(wheel.subtracted(hole));
    return image;
}

// A small popup window; the killer's states differ in colour and in the bar
// struck across it.
QImage popupWindow(const QColor& frame, const QColor& title, const QColor& body, const QColor& strike)
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Half-pixel edges let a pen of width 1 cover whole pixels: the left line, centred on 1.5,
    // fills x from 1 to 2. The title strip can then start at x = 2 without covering the outline.
    const QRectF window(1.5, 2.5, 12, 10);
    p.setPen(QPen(frame, 1));
    p.setBrush(body);
    p.drawRect(window);
    p.fillRect(QRectF(2, 3, 11, 2.5), title);
    // A default-constructed QColor is invalid, which is how a caller asks for no bar.
    if (strike.isValid()) {
        p.setPen(QPen(strike, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.5, 14), QPointF(14.5, 2));
    }
    return image;
}

// A closed padlock.
QImage secure()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 110, 120), 1.8));
    p.setBrush(Qt::NoBrush);
    // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock, so this is
    // the upper half of the ellipse. It ends at y = 6, where the two straight legs take over; the
    // body, painted later, covers their lower ends.
    p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
    QLinearGradient gold(0, 7, 0, 15);
    gold.setColorAt(0, QColor(255, 220, 90));
    gold.setColorAt(1, QColor(200, 140, 20));
    p.setPen(QPen(QColor(130, 90, 10), 1));
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 10));
    p.drawEllipse(QPointF(8, 10.5), 1.2, 1.2);
    p.drawRect(QRectF(7.5, 10.5, 1, 2.5));
    return image;
}

// A globe with a meridian and two parallels.
QImage typedAddress()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and left of the globe's centre at (8, 8), which puts the
    // highlight on that side.
    QRadialGradient sea(QPointF(6, 5), 9);
    sea.setColorAt(0, QColor(170, 215, 255));
    sea.setColorAt(1, QColor(30, 100, 200));
    p.setPen(QPen(QColor(20, 60, 140), 1));
    p.setBrush(sea);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(235, 245, 255, 200), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(2, 8), QPointF(14, 8));
    p.drawLine(QPointF(3.2, 4.8), QPointF(12.8, 4.8));
    p.drawLine(QPointF(3.2, 11.2), QPointF(12.8, 11.2));
    return image;
}

// A ring with as many quarters filled as the page has loaded.
QImage loading(int quarters)
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(1.5, 1.5, 13, 13);
    p.setPen(QPen(QColor(70, 90, 130), 1));
    p.setBrush(QColor(235, 240, 250));
    p.drawEllipse(ring);
    // A negative span runs clockwise: one quarter is -1440 sixteenths, from twelve to three
    // o'clock, and four make the full disc. The inset of 1.5 leaves a pale rim visible.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 120, 220));
    // From twelve o'clock, clockwise.
    p.drawPie(ring.adjusted(1.5, 1.5, -1.5, -1.5), 90 * 16, -quarters * 90 * 16);
    return image;
}

// A sheet of paper with a folded corner, in the face colour given.
QImage sheet(const QColor& face, const QColor& mark)
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath paper;
    paper.moveTo(3.5, 1.5);
    paper.lineTo(10, 1.5);
    paper.lineTo(13.5, 5);
    paper.lineTo(13.5, 14.5);
    paper.lineTo(3.5, 14.5);
    paper.closeSubpath();
    p.setPen(QPen(QColor(80, 80, 90), 1));
    p.setBrush(face);
    p.drawPath(paper);
    p.drawLine(QPointF(10, 1.5), QPointF(10, 5));
    p.drawLine(QPointF(10, 5), QPointF(13.5, 5));
    p.setPen(QPen(mark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath fills open paths too, so with the face brush still set the tick would become a
    // filled triangle.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(5.5, 9.5);
    tick.lineTo(7.5, 11.8);
    tick.lineTo(11.5, 7);
    p.drawPath(tick);
    return image;
}

} // namespace

ImageList Images()
{
    const QColor none; // no bar struck across
    // The entries must follow the order of Icon. An initialiser shorter than Count still compiles
    // and leaves null images at the end.
    const QImage images[Count] = {
        options(),
        popupWindow(QColor(120, 120, 120), QColor(170, 170, 170), QColor(235, 235, 235), none),
        secure(),
        popupWindow(QColor(30, 60, 130), QColor(60, 110, 210), Qt::white, QColor(210, 30, 30)),
        typedAddress(),
        popupWindow(QColor(160, 90, 0), QColor(255, 170, 0), QColor(255, 240, 150), QColor(255, 80, 0)),
    };
    ImageList list;
    for (const QImage& image : images)
        list.append(QIcon(QPixmap::fromImage(image)));
    return list;
}

ImageList TabImages()
{
    const QImage kinds[] = {loading(1), loading(2), loading(3), loading(4),
                            sheet(Qt::white, QColor(30, 150, 60)), sheet(QColor(255, 210, 80), QColor(200, 60, 0))};
    // Each picture goes in twice, so kinds[4] lands at positions 8 and 9, and the six kinds fill
    // the twelve places of TabImageCount.
    ImageList list;
    // The shrunk tab shows the same picture as the normal one.
    for (const QImage& image : kinds)
        for (int shrunk = 0; shrunk < 2; ++shrunk)
            list.append(QIcon(QPixmap::fromImage(image)));
    return list;
}

} // namespace MiscIcons

#pragma once
// Pictures the program draws itself (no image files): a square, transparent
// canvas at the screen's pixel ratio, handed to a painter with antialiasing.
#include <QPainter>
#include <QPixmap>

#include <functional>

namespace DrawnPicture {
// `paint` draws in logical pixels on a size × size canvas.
QPixmap Square(int size, const std::function<void(QPainter&, qreal size)>& paint);
} // namespace DrawnPicture

#pragma once
// Twips (1/1440 inch) <-> pixels at the screen's logical DPI, one axis each.
// Stored geometry stays in twips; widgets work in pixels.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Twips {

inline double dpiX()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}
inline double dpiY()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}
// Twips per pixel, as Screen.TwipsPerPixelX/Y.
inline double perPixelX() { return 1440.0 / dpiX(); }
inline double perPixelY() { return 1440.0 / dpiY(); }

inline int toPixelsX(double twips) { return int(std::lround(twips / perPixelX())); }
inline int toPixelsY(double twips) { return int(std::lround(twips / perPixelY())); }
inline int fromPixelsX(int px) { return int(std::lround(px * perPixelX())); }
inline int fromPixelsY(int px) { return int(std::lround(px * perPixelY())); }

} // namespace Twips

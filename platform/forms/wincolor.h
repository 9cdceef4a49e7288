#pragma once
// Windows colour values as the drawing code receives them.
//
// A COLORREF is 0x00BBGGRR: red in the lowest byte, blue in the third. An OLE
// colour is either such a value (top byte 0) or a system colour: the top bit set
// and the low byte a COLOR_* index (0x8000000F is the button face). System colours
// come from the application palette, so the bar follows the desktop theme.
#include <QColor>
#include <cstdint>
#include <optional>

namespace WinColor {

// The colour a COLORREF names. The top byte is ignored, as GDI's solid pens and
// brushes ignore it.
QColor FromColorRef(uint32_t colorRef);

// The colour of an OLE colour: a plain 0x00BBGGRR value or a system colour read
// from QGuiApplication::palette(). std::nullopt for an unknown system index or any
// other top byte (palette entries: this system has no palettes).
std::optional<QColor> FromOleColor(uint32_t oleColor);

// A colour as 0x00BBGGRR (alpha dropped).
uint32_t ToColorRef(const QColor& colour);

} // namespace WinColor

#include "platform/forms/wincolor.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace {

struct SystemColourRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// COLOR_* index -> palette entry; the nearest meaning Qt's palette offers.
constexpr std::array<std::optional<SystemColourRole>, 31> kSystemColours = {{
    SystemColourRole{QPalette::Active, QPalette::Button},            // 0 scroll bar
    SystemColourRole{QPalette::Active, QPalette::Window},            // 1 desktop
    SystemColourRole{QPalette::Active, QPalette::Highlight},         // 2 active caption
    SystemColourRole{QPalette::Inactive, QPalette::Highlight},       // 3 inactive caption
    SystemColourRole{QPalette::Active, QPalette::Window},            // 4 menu
    SystemColourRole{QPalette::Active, QPalette::Base},              // 5 window
    SystemColourRole{QPalette::Active, QPalette::Shadow},            // 6 window frame
    SystemColourRole{QPalette::Active, QPalette::WindowText},        // 7 menu text
    SystemColourRole{QPalette::Active, QPalette::Text},              // 8 window text
    SystemColourRole{QPalette::Active, QPalette::HighlightedText},   // 9 caption text
    SystemColourRole{QPalette::Active, QPalette::Window},            // 10 active border
    SystemColourRole{QPalette::Inactive, QPalette::Window},          // 11 inactive border
    SystemColourRole{QPalette::Active, QPalette::Dark},              // 12 application workspace
    SystemColourRole{QPalette::Active, QPalette::Highlight},         // 13 highlight
    SystemColourRole{QPalette::Active, QPalette::HighlightedText},   // 14 highlight text
    SystemColourRole{QPalette::Active, QPalette::Button},            // 15 button face
    SystemColourRole{QPalette::Active, QPalette::Dark},              // 16 button shadow
    SystemColourRole{QPalette::Disabled, QPalette::Text},            // 17 grey text
    SystemColourRole{QPalette::Active, QPalette::ButtonText},        // 18 button text
    SystemColourRole{QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    SystemColourRole{QPalette::Active, QPalette::Light},             // 20 button highlight
    SystemColourRole{QPalette::Active, QPalette::Shadow},            // 21 3-D dark shadow
    SystemColourRole{QPalette::Active, QPalette::Midlight},          // 22 3-D light
    SystemColourRole{QPalette::Active, QPalette::ToolTipText},       // 23 info text
    SystemColourRole{QPalette::Active, QPalette::ToolTipBase},       // 24 info background
    std::nullopt,                                                    // 25 unused
    SystemColourRole{QPalette::Active, QPalette::Link},              // 26 hot light
    SystemColourRole{QPalette::Active, QPalette::Highlight},         // 27 active caption gradient
    SystemColourRole{QPalette::Inactive, QPalette::Highlight},       // 28 inactive caption gradient
    SystemColourRole{QPalette::Active, QPalette::Highlight},         // 29 menu highlight
    SystemColourRole{QPalette::Active, QPalette::Window},            // 30 menu bar
}};

} // namespace

namespace WinColor {

QColor FromColorRef(uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

std::optional<QColor> FromOleColor(uint32_t oleColor)
{
    const uint32_t kind = oleColor >> 24;
    if (kind == 0x00)
        return FromColorRef(oleColor);
    if (kind != 0x80)
        return std::nullopt;
    const uint32_t index = oleColor & 0x00FFFFFF;
    if (index >= kSystemColours.size() || !kSystemColours[index])
        return std::nullopt;
    const SystemColourRole entry = *kSystemColours[index];
    QColor colour = QGuiApplication::palette().color(entry.group, entry.role);
    colour.setAlpha(255);
    return colour;
}

uint32_t ToColorRef(const QColor& colour)
{
    const QRgb rgb = colour.rgb();
    return uint32_t(qRed(rgb)) | (uint32_t(qGreen(rgb)) << 8) | (uint32_t(qBlue(rgb)) << 16);
}

} // namespace WinColor

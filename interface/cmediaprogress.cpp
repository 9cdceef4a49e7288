/*
 * Renders a progress bar with an optional caption into an off-screen canvas, which Draw then
 * copies to a painter. Setters store a value and most then call Refresh, which repaints the whole
 * bar. Refresh lays down background, frame, full-width gradient and caption, and finally tints the
 * finished part, so the tint also colours the caption. The operating system version given at
 * construction selects the gradient, blending and text paths. A setter returns false when the
 * change is refused or the caption cannot be blended, and the reason is kept in m_lastError.
 */
#include "interface/cmediaprogress.h"

#include "platform/forms/osidentity.h"
#include "platform/forms/wincolor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

using DeviceContext = cAlphaDibSection::DeviceContext;
using GdiRect = cAlphaDibSection::GdiRect;

// These colours hold red in the low byte and blue in the high one, so 0xFFCCCC is red 204, green
// 204, blue 255.
constexpr uint32_t kBackground = 0xFFCCCC;
// The high bit marks a system colour index instead of a plain colour, so this value has to go
// through TranslateColor before use.
constexpr uint32_t kButtonFace = 0x8000000F;
constexpr uint32_t kGradientStart = 0xFFFFFF;
constexpr uint32_t kGradientEnd = 0xB56A6A;
constexpr uint32_t kCaptionColour = 0xFFFFFF;
constexpr uint8_t kCaptionOpacity = 128;
// The tint is the background colour: red 204, green 204, blue 255.
constexpr int kTintRed = 204;
constexpr int kTintGreen = 204;
constexpr int kTintBlue = 255;

// Clamping comes before the cast because converting an out-of-range float to a byte is undefined.
// An input of 0.5 gives 127.5, which rounds to 128.
uint8_t ChannelByte(float value)
{
    return uint8_t(std::clamp(std::nearbyint(value * 255.0f), 0.0f, 255.0f));
}

} // namespace

cMediaProgress::OsVersionInfo cMediaProgress::CurrentOsVersion()
{
    // The identity names XP (NT 5.1); an NT that is not XP reads as 5.0 and a
    // system outside the NT family as 4.10.
    if (!OsIdentity::kIsWinNT)
        return {1, 4, 10};
    return {2, 5, OsIdentity::kIsWinXP ? 1 : 0};
}

cMediaProgress::cMediaProgress() : cMediaProgress(CurrentOsVersion()) {}

// No rendering happens here; the canvas is first created by a setter that calls Refresh.
cMediaProgress::cMediaProgress(const OsVersionInfo& os)
{
    DetectOSCapabilities(os);
    m_font = QFont(QStringLiteral("Tahoma"));
    m_font.setPointSizeF(8.25);
}

// Version 4.10 outside NT gets gradients and blending in code; 5.0 and 5.1 get gradients and
// system blending. NT 4.0 would get a solid fill and blending in code.
void cMediaProgress::DetectOSCapabilities(const OsVersionInfo& os)
{
    m_isNT = os.PlatformId == 2;
    m_gradientFill = os.MajorVersion >= 5 || (os.MajorVersion == 4 && os.MinorVersion >= 10);
    m_blendInCode = os.MajorVersion < 5;
}

// Returns -1 for a colour that cannot be resolved. SetVertexColour would read that as white, since
// all its bits are set.
int32_t cMediaProgress::TranslateColor(uint32_t oClr)
{
    const std::optional<QColor> colour = WinColor::FromOleColor(oClr);
    return colour ? int32_t(WinColor::ToColorRef(*colour)) : -1;
}

// The value is stored before rendering because Refresh reads the members. It stays stored even if
// Refresh returns false.
template <typename T>
bool cMediaProgress::StoreAndRefresh(T& property, const T& value)
{
    property = value;
    return Refresh();
}

bool cMediaProgress::SetWidth(int value)
{
    // With auto size on, Refresh derives the width from the caption, so a width set by hand is
    // refused and the old one kept.
    if (m_autoSize) {
        m_lastError = kErrInvalidObjectUse;
        return false;
    }
    return StoreAndRefresh(m_width, value);
}

// The minimum affects only auto-sized bars, so otherwise it is just stored for later and nothing
// is redrawn.
bool cMediaProgress::SetMinWidth(int value)
{
    m_minWidth = value;
    return m_autoSize ? Refresh() : true;
}

bool cMediaProgress::SetHeight(int value)
{
    return StoreAndRefresh(m_height, value);
}

bool cMediaProgress::SetFont(const QFont& value)
{
    return StoreAndRefresh(m_font, value);
}

bool cMediaProgress::SetBarColor(uint32_t value)
{
    return StoreAndRefresh(m_barColor, value);
}

bool cMediaProgress::SetAutoSize(bool value)
{
    return StoreAndRefresh(m_autoSize, value);
}

bool cMediaProgress::SetShowPercentage(bool value)
{
    return StoreAndRefresh(m_showPercentage, value);
}

bool cMediaProgress::SetText(const QString& value)
{
    return StoreAndRefresh(m_text, value);
}

bool cMediaProgress::SetMin(int value)
{
    return StoreAndRefresh(m_min, value);
}

bool cMediaProgress::SetMax(int value)
{
    return StoreAndRefresh(m_max, value);
}

// The value is a fraction, with 1.0 for a full bar. It is not clamped, so 1.2 is captioned as
// 120%.
bool cMediaProgress::SetPercent(float value)
{
    return StoreAndRefresh(m_percent, value);
}

// The fraction is computed from the range as it stands now. Changing Min or Max later does not
// recompute it, so set them before the value.
bool cMediaProgress::SetValue(int value)
{
    m_value = value;
    // The subtraction is done in 64 bits because the difference of two ints can overflow an int. A
    // range below 1 gives 0 and avoids dividing by zero.
    const qint64 range = qint64(m_max) - qint64(m_min);
    return StoreAndRefresh(m_percent, range >= 1 ? float(double(value) / double(range)) : 0.0f);
}

// With text "Loading" and a fraction of 0.5 this gives "Loading (50%)". Without text it gives
// "50%", and with the percentage off just the text.
QString cMediaProgress::Caption() const
{
    QString caption = m_text;
    if (m_showPercentage) {
        const bool bracketed = !caption.isEmpty();
        if (bracketed)
            caption += QStringLiteral(" (");
        // Rounded, half away from zero: a Single 0.29 is 28.99999... and shows 29.
        // Adding 0.0 turns a rounded -0 into 0.
        caption += QString::number(std::round(double(m_percent) * 100.0) + 0.0, 'f', 0);
        caption += QLatin1Char('%');
        if (bracketed)
            caption += QLatin1Char(')');
    }
    return caption;
}

QString cMediaProgress::SystemText(const QString& text) const
{
    // Outside the NT family text goes through the 8-bit code page, as the ANSI
    // text calls take it.
    return m_isNT ? text : QString::fromLocal8Bit(text.toLocal8Bit());
}

int cMediaProgress::MeasureCaption(const QString& caption) const
{
    GdiRect box{0, 0, 0, m_height};
    // DT_CALCRECT makes the call measure only: it writes the needed size into box and draws
    // nothing.
    const uint32_t format = cAlphaDibSection::DT_CALCRECT | cAlphaDibSection::DT_SINGLELINE;
    // The canvas context's own font, not Font. Before the canvas exists its
    // context would hold the default font, so that one measures.
    if (DeviceContext* dc = m_canvas.hdc())
        dc->DrawText(SystemText(caption), box, format);
    else
        DeviceContext::CalcTextRect(DeviceContext::DefaultFont(), SystemText(caption), box, format);
    return box.Right - box.Left;
}

bool cMediaProgress::Refresh()
{
    ++m_renderCount;
    // Cleared at the start, so after a render the error code describes that render and not an
    // earlier failure.
    m_lastError = 0;

    const QString caption = Caption();
    int width = m_width;
    if (m_autoSize) {
        // m_width keeps the caption width plus 4 without the minimum, which is applied separately
        // here and again in Draw. A caption of 60 gives 64; with a minimum of 100 the bar is drawn
        // 100 wide.
        m_width = MeasureCaption(caption) + 4;
        width = std::max(m_width, m_minWidth);
    }
    const int height = m_height;

    // The canvas only grows.
    if (width > m_canvas.Width() || height > m_canvas.Height())
        m_canvas.Create(std::max(width, m_canvas.Width()), std::max(height, m_canvas.Height()));
    // No context means there is no surface to paint on, which is reported as success and not as an
    // error.
    DeviceContext* dc = m_canvas.hdc();
    if (!dc)
        return true;

    // Only the current bar's area is filled, as the canvas may be larger after an earlier, bigger
    // rendering.
    dc->FillRect(GdiRect{0, 0, width, height}, WinColor::FromColorRef(kBackground));

    const QColor previousPen = dc->SelectPen(WinColor::FromColorRef(uint32_t(TranslateColor(kButtonFace))));
    dc->MoveTo(0, 0);
    dc->LineTo(width - 1, 0);
    dc->LineTo(width - 1, height - 1);
    dc->LineTo(0, height - 1);
    dc->LineTo(0, 0);
    // The context lives as long as the canvas, so the pen is put back for whatever draws on it
    // next.
    dc->SelectPen(previousPen);

    const GdiRect inner{2, 2, width - 1, height - 2};
    // For a width of 200 the inner span is 199 - 2 + 1 = 198, so a fraction of 0.5 gives a length
    // of 99.
    const double barLength = std::nearbyint(double(m_percent) * double(inner.Right - inner.Left + 1));

    // The gradient covers the whole inner area whatever the progress. The finished part is set
    // apart only by Tint.
    GradientRect(*dc, inner, kGradientStart, kGradientEnd, cAlphaDibSection::GRADIENT_FILL_RECT_H);

    // A failed caption returns before Tint, leaving background, frame and gradient on the canvas
    // without any tint.
    if (!caption.isEmpty() && !DrawCaption(caption, inner))
        return false;

    Tint(barLength);
    return true;
}

// The text is drawn on a separate black picture first, so that it can be blended onto the canvas
// at partial opacity.
bool cMediaProgress::DrawCaption(const QString& caption, const GdiRect& rect)
{
    cAlphaDibSection picture;
    picture.Create(rect.Right - rect.Left, rect.Bottom - rect.Top);
    picture.Clear(0);
    if (DeviceContext* dc = picture.hdc()) {
        // Without transparent mode the cells behind the letters would be filled too, and would
        // then be blended in with the text.
        dc->SetBkMode(cAlphaDibSection::TRANSPARENT);
        dc->SetTextColor(WinColor::FromColorRef(kCaptionColour));
        const QFont previousFont = dc->SelectFont(m_font);
        // DrawText takes its rectangle by reference and can change it, so it is given a copy.
        GdiRect box = rect;
        dc->DrawText(SystemText(caption),
                     box, cAlphaDibSection::DT_CENTER | cAlphaDibSection::DT_VCENTER | cAlphaDibSection::DT_SINGLELINE);
        dc->SelectFont(previousFont);
    }
    if (m_blendInCode) {
        // Counts the row offset from the bottom of the canvas.
        if (!m_canvas.CodeAlphaBlend(m_canvas, picture, 1, 1, -1, -1, kCaptionOpacity)) {
            // The error is copied from the canvas, so callers find it in the same place as errors
            // raised by the setters.
            m_lastError = m_canvas.LastError();
            return false;
        }
        return true;
    }
    // The picture's alpha bytes are 0, so the white text adds half its brightness
    // and everything else stays as it was.
    if (DeviceContext* canvas = m_canvas.hdc())
        picture.AlphaPaintPicture(*canvas, 1, 1, -1, -1, 0, 0, kCaptionOpacity);
    return true;
}

// Recolours pixels in place: each takes the tint's hue and saturation, and its own lightness
// scaled by the tint's 0.9. White becomes exactly 204, 204, 255, while black stays black. Since it
// reads what is already on the canvas, it has to run last, and only once per render.
void cMediaProgress::Tint(double barLength)
{
    const Hls tint = RGBToHLS(kTintRed, kTintGreen, kTintBlue);
    // Bounded by the canvas whatever the bar length, so a value above Max stops
    // at the last column.
    const cAlphaDibSection::ByteView bytes = m_canvas.Bytes();
    const int columns = bytes.BytesPerRow() / 4;
    const int rows = bytes.Rows();
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = bytes.Row(y);
        const bool edgeRow = y == 0 || y == rows - 1;
        for (int x = 0; x < columns; ++x) {
            // The outermost rows and columns of the canvas are tinted at any progress. Elsewhere a
            // length of 99 tints columns up to 98, and a zero or negative length tints none.
            if (!edgeRow && x != 0 && x != columns - 1 && !(x < barLength))
                continue;
            // Pixels are four bytes in the order blue, green, red, alpha. The alpha byte is left
            // untouched.
            uint8_t* pixel = row + qsizetype(x) * 4;
            const Hls hls = RGBToHLS(pixel[2], pixel[1], pixel[0]);
            const Rgb tinted = HLSToRGB(tint.H, tint.S, tint.L * hls.L);
            pixel[0] = tinted.Blue;
            pixel[1] = tinted.Green;
            pixel[2] = tinted.Red;
        }
    }
}

void cMediaProgress::GradientRect(DeviceContext& hdc, const GdiRect& rect, uint32_t colour1, uint32_t colour2,
                                  uint32_t mode) const
{
    // Where gradient fill is unavailable, the area gets the end colour as a solid fill.
    if (!m_gradientFill) {
        hdc.FillRect(rect, WinColor::FromColorRef(colour2));
        return;
    }
    cAlphaDibSection::TriVertex upperLeft;
    upperLeft.x = rect.Left;
    upperLeft.y = rect.Top;
    SetVertexColour(upperLeft, TranslateColor(colour1));
    cAlphaDibSection::TriVertex lowerRight;
    lowerRight.x = rect.Right;
    lowerRight.y = rect.Bottom;
    SetVertexColour(lowerRight, TranslateColor(colour2));
    hdc.GradientFill(upperLeft, lowerRight, mode);
}

// Gradient vertices use 16-bit channels, so each byte is moved to the upper half: 181 becomes
// 46336 and 255 becomes 65280, which still fits.
void cMediaProgress::SetVertexColour(cAlphaDibSection::TriVertex& vertex, int32_t colour)
{
    vertex.Red = ToUShortBits((colour & 0xFF) * 256);
    vertex.Green = ToUShortBits(((colour >> 8) & 0xFF) * 256);
    vertex.Blue = ToUShortBits(((colour >> 16) & 0xFF) * 256);
    vertex.Alpha = 0;
}

uint16_t cMediaProgress::ToUShortBits(int32_t value)
{
    return uint16_t(value & 0xFFFF);
}

float cMediaProgress::Max3(float a, float b, float c)
{
    return std::max({a, b, c});
}

float cMediaProgress::Min3(float a, float b, float c)
{
    return std::min({a, b, c});
}

cMediaProgress::Hls cMediaProgress::RGBToHLS(int red, int green, int blue)
{
    const float r = float(red) / 255.0f;
    const float g = float(green) / 255.0f;
    const float b = float(blue) / 255.0f;
    const float most = Max3(r, g, b);
    const float least = Min3(r, g, b);
    Hls hls;
    hls.L = (most + least) / 2.0f;
    // Greys leave here because the hue formulas would divide by a zero delta. Hue and saturation
    // keep their defaults.
    if (most == least)
        return hls;
    const float delta = most - least;
    // The divisor changes at half lightness to keep saturation within 0 to 1 for both dark and
    // light colours.
    hls.S = hls.L <= 0.5f ? delta / (most + least) : delta / (2.0f - most - least);
    // Hue in sextants, -1 up to 5.
    if (r == most)
        hls.H = (g - b) / delta;
    else if (g == most)
        hls.H = 2.0f + (b - r) / delta;
    else
        hls.H = 4.0f + (r - g) / delta;
    return hls;
}

// Reverses RGBToHLS and expects its hue scale of -1 up to 5. With zero saturation the hue is
// ignored and all channels equal the lightness.
cMediaProgress::Rgb cMediaProgress::HLSToRGB(float hue, float saturation, float lightness)
{
    float r = lightness;
    float g = lightness;
    float b = lightness;
    if (saturation != 0.0f) {
        // m1 and m2 are the smallest and largest channel, placed evenly around the lightness.
        // Lightness 0.9 with saturation 1 gives 0.8 and 1.0.
        const float m1 = lightness <= 0.5f ? lightness * (1.0f - saturation)
                                           : lightness - (1.0f - lightness) * saturation;
        const float m2 = 2.0f * lightness - m1;
        const float delta = m2 - m1;
        // Each branch covers the two sextants where one channel is largest: red, then green, then
        // blue. The sign or midpoint test picks which of the other two rises above m1.
        if (hue < 1.0f) {
            r = m2;
            g = hue >= 0.0f ? m1 + hue * delta : m1;
            b = hue >= 0.0f ? m1 : m1 - hue * delta;
        } else if (hue < 3.0f) {
            g = m2;
            r = hue < 2.0f ? m1 + (2.0f - hue) * delta : m1;
            b = hue < 2.0f ? m1 : m1 + (hue - 2.0f) * delta;
        } else {
            b = m2;
            r = hue < 4.0f ? m1 : m1 + (hue - 4.0f) * delta;
            g = hue < 4.0f ? m1 + (4.0f - hue) * delta : m1;
        }
    }
    return {ChannelByte(r), ChannelByte(g), ChannelByte(b)};
}

// Copies the last rendering and does not refresh it. The size defaults to the bar's own, not the
// canvas's, because the canvas never shrinks and may hold old pixels beyond the bar.
void cMediaProgress::Draw(QPainter& lHDC, int lLeft, int lTop, int lWidth, int lHeight, uint8_t lConstAlpha) const
{
    // A width of -1 selects the bar's own width, which has to follow the same minimum rule as
    // Refresh or an auto-sized bar would be cut off.
    const int width = lWidth == -1 ? (m_autoSize ? std::max(m_width, m_minWidth) : m_width) : lWidth;
    const int height = lHeight == -1 ? m_height : lHeight;
    if (lConstAlpha != 255 && m_blendInCode) {
        // Constant opacity, no per-pixel alpha.
        cAlphaDibSection::BlendFunction blend;
        blend.SourceConstantAlpha = lConstAlpha;
        DeviceContext::AlphaBlend(lHDC, lLeft, lTop, width, height, m_canvas.hdc(), 0, 0, blend);
        return;
    }
    DeviceContext::BitBlt(lHDC, lLeft, lTop, width, height, m_canvas.hdc(), 0, 0, cAlphaDibSection::SRCCOPY);
}

#pragma once
// cMediaProgress: the small drawn progress bar of the status bar, captioned
// "Loading (42%)", rendered into an off-screen cAlphaDibSection.
//
// Every setter stores its value and renders the bar at once (MinWidth only while
// AutoSize is on), so Draw never renders: it only copies pixels to the painter of
// the panel being painted. Colours are Windows colours (0x00BBGGRR, system colours
// from the application palette) read through WinColor. The canvas only grows.
//
// Failures are VB error numbers kept in LastError(); a setter returns false when
// it stored nothing (error 425) or when its rendering failed.
#include "interface/calphadibsection.h"

#include <QFont>
#include <QString>

#include <cstdint>

class QPainter;

class cMediaProgress {
public:
    static constexpr int kErrInvalidObjectUse = 425;

    // The fields of the system's version record that choose the drawing paths.
    struct OsVersionInfo {
        int PlatformId = 2; // 2: the NT family
        int MajorVersion = 5;
        int MinorVersion = 1;
    };
    // The version this program reports for itself (OsIdentity).
    static OsVersionInfo CurrentOsVersion();

    cMediaProgress();
    // A bar that chooses its drawing paths as on the given system.
    explicit cMediaProgress(const OsVersionInfo& os);

    // An OLE colour (system colours included) as 0x00BBGGRR; -1 when it names
    // no colour.
    static int32_t TranslateColor(uint32_t oClr);

    int Width() const { return m_width; }
    // Refused with error 425 while AutoSize is on.
    bool SetWidth(int value);
    int MinWidth() const { return m_minWidth; }
    bool SetMinWidth(int value);
    int Height() const { return m_height; }
    bool SetHeight(int value);
    const QFont& Font() const { return m_font; }
    bool SetFont(const QFont& value);
    // Kept for the caller; no rendering step reads it.
    uint32_t BarColor() const { return m_barColor; }
    bool SetBarColor(uint32_t value);
    bool AutoSize() const { return m_autoSize; }
    bool SetAutoSize(bool value);
    bool ShowPercentage() const { return m_showPercentage; }
    bool SetShowPercentage(bool value);
    const QString& text() const { return m_text; }
    bool SetText(const QString& value);
    int Min() const { return m_min; }
    bool SetMin(int value);
    int Max() const { return m_max; }
    bool SetMax(int value);
    float Percent() const { return m_percent; }
    // Stores the fraction as given.
    bool SetPercent(float value);
    int Value() const { return m_value; }
    // Percent becomes value / (Max - Min), or 0 when Max - Min is below 1.
    bool SetValue(int value);

    // Copies the rendered bar to lHDC at (lLeft, lTop). -1 sizes: the drawn width
    // (Width, raised to MinWidth under AutoSize) and Height.
    void Draw(QPainter& lHDC, int lLeft, int lTop, int lWidth = -1, int lHeight = -1,
              uint8_t lConstAlpha = 255) const;
    // Renders the bar into the canvas.
    bool Refresh();

    // The caption the bar shows: text, with the rounded percentage when
    // ShowPercentage is on ("Loading (42%)", or "42%" without text).
    QString Caption() const;
    const cAlphaDibSection& Canvas() const { return m_canvas; }
    // How many times the bar was rendered, so a caller can see what a change cost.
    int RenderCount() const { return m_renderCount; }
    int LastError() const { return m_lastError; }

private:
    struct Hls {
        float H = 0;
        float L = 0;
        float S = 0;
    };
    struct Rgb {
        uint8_t Red = 0;
        uint8_t Green = 0;
        uint8_t Blue = 0;
    };

    // The body of every setter that only stores: keeps the value and renders at
    // once, whether or not the value changed.
    template <typename T>
    bool StoreAndRefresh(T& property, const T& value);
    void DetectOSCapabilities(const OsVersionInfo& os);
    int MeasureCaption(const QString& caption) const;
    QString SystemText(const QString& text) const;
    void GradientRect(cAlphaDibSection::DeviceContext& hdc, const cAlphaDibSection::GdiRect& rect,
                      uint32_t colour1, uint32_t colour2, uint32_t mode) const;
    bool DrawCaption(const QString& caption, const cAlphaDibSection::GdiRect& rect);
    void Tint(double barLength);
    static void SetVertexColour(cAlphaDibSection::TriVertex& vertex, int32_t colour);
    static uint16_t ToUShortBits(int32_t value);
    static Hls RGBToHLS(int red, int green, int blue);
    static Rgb HLSToRGB(float hue, float saturation, float lightness);
    static float Max3(float a, float b, float c);
    static float Min3(float a, float b, float c);

    bool m_isNT = true;
    bool m_gradientFill = true;
    bool m_blendInCode = false;
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
    float m_percent = 0;
    QString m_text;
    bool m_autoSize = false;
    bool m_showPercentage = true;
    uint32_t m_barColor = 0x69C85D;
    QFont m_font;
    cAlphaDibSection m_canvas;
    int m_width = 100;
    int m_minWidth = 16;
    int m_height = 20;
    int m_renderCount = 0;
    int m_lastError = 0;
};

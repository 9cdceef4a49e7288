/*
 * Keeps a 32-bit bitmap in memory and offers GDI-like drawing, copying and blending on it. The
 * bytes in m_bits are stored bottom line first, while DeviceContext takes coordinates from the
 * top, so its pixel access flips the row; code that uses Bytes directly counts from the bottom.
 * Create makes the bits and the context together and ClearUp drops both. Copies and blends first
 * take a separate picture of the source and then write it, clipped to the destination. Blending
 * expects colours already multiplied by their alpha.
 */
#include "interface/calphadibsection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

using DeviceContext = cAlphaDibSection::DeviceContext;

constexpr int kFileHeaderSize = 14;
// The 40 bytes of the info header plus one 4-byte colour entry; pixel data therefore starts at 14
// + 44 = 58.
constexpr int kBitmapInfoSize = 44;
constexpr int kPixelDataOffset = kFileHeaderSize + kBitmapInfoSize;

// Nearest whole number, ties to even: the rounding of VB's numeric conversions.
double RoundEven(double value)
{
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; a changed floating-point
    // rounding mode would change the results.
    return std::nearbyint(value);
}

uint8_t SaturatedByte(double value)
{
    // The clamp comes before the cast because converting an out-of-range double to a byte is
    // undefined.
    return uint8_t(std::clamp(RoundEven(value), 0.0, 255.0));
}

// A DIB pixel's four bytes (blue, green, red, alpha) as a QRgb and back.
QRgb ReadRaw(const uint8_t* pixel)
{
    return qRgba(pixel[2], pixel[1], pixel[0], pixel[3]);
}

void WriteRaw(uint8_t* pixel, QRgb colour)
{
    pixel[0] = uint8_t(qBlue(colour));
    pixel[1] = uint8_t(qGreen(colour));
    pixel[2] = uint8_t(qRed(colour));
    pixel[3] = uint8_t(qAlpha(colour));
}

// GDI drawing on a 32-bit DIB writes the colour and leaves the alpha byte 0.
QRgb GdiPixel(const QColor& colour)
{
    return colour.rgb() & RGB_MASK;
}

QRect RectOf(const cAlphaDibSection::GdiRect& rect)
{
    // Right and Bottom lie just outside the rectangle: Left 2 and Right 5 give a width of 3, the
    // columns 2 to 4.
    return QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

int QtTextFlags(uint32_t format)
{
    int flags = 0;
    if (format & cAlphaDibSection::DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & cAlphaDibSection::DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical placement only applies to a single line, as in DrawText.
    if ((format & cAlphaDibSection::DT_SINGLELINE) && (format & cAlphaDibSection::DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if ((format & cAlphaDibSection::DT_SINGLELINE) && (format & cAlphaDibSection::DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (format & cAlphaDibSection::DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    // Without DT_NOPREFIX an ampersand marks a mnemonic, so "&File" is drawn and measured as
    // "File" with its first letter underlined.
    if (!(format & cAlphaDibSection::DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

bool IsValidBlend(const cAlphaDibSection::BlendFunction& blend)
{
    return blend.BlendOp == cAlphaDibSection::AC_SRC_OVER && blend.BlendFlags == 0 &&
           (blend.AlphaFormat == 0 || blend.AlphaFormat == cAlphaDibSection::AC_SRC_ALPHA);
}

// Where a copy lands once its source rectangle (sx, sy, ...) was cut to `kept`:
// the destination point moves with the cut.
QPoint CopyTarget(int x, int y, int sx, int sy, const QRect& kept)
{
    // With x 10 and sx -3 the source is cut at column 0, and the copy starts at 10 + 0 + 3 = 13.
    return QPoint(x + kept.left() - sx, y + kept.top() - sy);
}

QString ErrorSourceName()
{
    // The file path can be asked for only while an application object exists; without one the name
    // is just ".cDIBSection".
    const QString exe = QCoreApplication::instance()
                            ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                            : QString();
    return exe + QStringLiteral(".cDIBSection");
}

cAlphaDibSection::Handle NextHandle()
{
    // Counting starts at 1, which leaves 0 free to mean no bitmap. The atomic counter gives
    // objects created on different threads different numbers.
    static std::atomic<cAlphaDibSection::Handle> last{0};
    return ++last;
}

void PutLE16(char* at, uint16_t value)
{
    qToLittleEndian<quint16>(value, at);
}

void PutLE32(char* at, uint32_t value)
{
    qToLittleEndian<quint32>(value, at);
}

} // namespace

// ---------------------------------------------------------------------------
// DeviceContext

cAlphaDibSection::DeviceContext::DeviceContext(cAlphaDibSection& dib)
    : m_dib(dib), m_font(DefaultFont())
{
}

QFont cAlphaDibSection::DeviceContext::DefaultFont()
{
    return QGuiApplication::font();
}

QFont cAlphaDibSection::DeviceContext::SelectFont(const QFont& font)
{
    // Hands back the previous font, as the other setters do with their values, so a caller can
    // restore it after drawing.
    return std::exchange(m_font, font);
}

QColor cAlphaDibSection::DeviceContext::SelectPen(const QColor& colour)
{
    return std::exchange(m_pen, colour);
}

QColor cAlphaDibSection::DeviceContext::SetTextColor(const QColor& colour)
{
    return std::exchange(m_textColour, colour);
}

QColor cAlphaDibSection::DeviceContext::SetBkColor(const QColor& colour)
{
    return std::exchange(m_bkColour, colour);
}

int cAlphaDibSection::DeviceContext::SetBkMode(int mode)
{
    // An unknown mode is refused with 0 and the current mode stays.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_bkMode, mode);
}

QRect cAlphaDibSection::DeviceContext::Bounds() const
{
    // Taken from the bits at every call, so it follows a new bitmap at once. Without a bitmap it
    // is empty, and drawing clipped to it does nothing.
    return QRect(0, 0, m_dib.m_bits.width(), m_dib.m_bits.height());
}

// The pointer holds only until the bits are replaced or detached, so it should be used at once and
// not stored. Outside the bitmap the result is null.
uint8_t* cAlphaDibSection::DeviceContext::PixelAt(int x, int y) const
{
    if (!Bounds().contains(x, y))
        return nullptr;
    const ByteView bytes = m_dib.Bytes();
    // Flips the line: in a bitmap of 100 rows, y 0 is memory row 99 and y 99 is row 0.
    return bytes.Row(bytes.Rows() - 1 - y) + qsizetype(x) * 4;
}

void cAlphaDibSection::DeviceContext::PutPixel(int x, int y, QRgb colour)
{
    if (uint8_t* pixel = PixelAt(x, y))
        WriteRaw(pixel, colour);
}

// Returns a separate copy of the part of the area that lies on the bitmap. Since it shares no
// memory with the bits, a bitmap can be copied onto itself even where source and target overlap.
// The kept rectangle is reported for an empty result too, because callers need it to place the
// copy.
QImage cAlphaDibSection::DeviceContext::Picture(const QRect& area, QRect* kept) const
{
    const QRect inside = area & Bounds();
    if (kept)
        *kept = inside;
    if (inside.isEmpty())
        return QImage();
    QImage picture(inside.size(), QImage::Format_ARGB32);
    // The const view is chosen so that reading does not make the image detach from a shared copy.
    const ConstByteView bytes = std::as_const(m_dib).Bytes();
    for (int y = 0; y < inside.height(); ++y) {
        const uint8_t* in = bytes.Row(bytes.Rows() - 1 - (inside.top() + y)) + qsizetype(inside.left()) * 4;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < inside.width(); ++x)
            out[x] = ReadRaw(in + 4 * x);
    }
    return picture;
}

// Copies all four bytes, alpha included, without blending. A null picture has no size, so the
// clipped area is empty and nothing is written.
void cAlphaDibSection::DeviceContext::WritePicture(int x, int y, const QImage& picture)
{
    const QRect area = QRect(QPoint(x, y), picture.size()) & Bounds();
    const ByteView bytes = m_dib.Bytes();
    for (int ty = area.top(); ty <= area.bottom(); ++ty) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(ty - y));
        uint8_t* out = bytes.Row(bytes.Rows() - 1 - ty);
        for (int tx = area.left(); tx <= area.right(); ++tx)
            WriteRaw(out + qsizetype(tx) * 4, in[tx - x]);
    }
}

void cAlphaDibSection::DeviceContext::LayOnto(const QImage& layer, const QPoint& origin)
{
    const QRect area = QRect(origin, layer.size()) & Bounds();
    const ByteView bytes = m_dib.Bytes();
    for (int ty = area.top(); ty <= area.bottom(); ++ty) {
        const auto* in = reinterpret_cast<const QRgb*>(layer.constScanLine(ty - origin.y()));
        uint8_t* row = bytes.Row(bytes.Rows() - 1 - ty);
        for (int tx = area.left(); tx <= area.right(); ++tx) {
            const QRgb ink = in[tx - origin.x()];
            const int coverage = qAlpha(ink);
            // Pixels the layer did not touch keep their alpha byte as well as their colour.
            if (coverage == 0)
                continue;
            uint8_t* pixel = row + qsizetype(tx) * 4;
            // Ink 100 with coverage 128 over 200 leaves keep 127, and (200 * 127 + 127) / 255 is
            // 100, so the result is 200. Adding 127 rounds the integer division to the nearest
            // value.
            const int keep = 255 - coverage;
            // The layer is premultiplied, so each sum stays within 255.
            pixel[0] = uint8_t(qBlue(ink) + (pixel[0] * keep + 127) / 255);
            pixel[1] = uint8_t(qGreen(ink) + (pixel[1] * keep + 127) / 255);
            pixel[2] = uint8_t(qRed(ink) + (pixel[2] * keep + 127) / 255);
            pixel[3] = 0;
        }
    }
}

void cAlphaDibSection::DeviceContext::MoveTo(int x, int y)
{
    m_position = QPoint(x, y);
}

// Steps along the line with an integer error term and leaves out the end point, so a following
// LineTo draws the joint once. From (0,0) to (3,1) it sets (0,0), (1,0) and (2,1). Points outside
// the bitmap are walked but dropped by PutPixel.
void cAlphaDibSection::DeviceContext::LineTo(int x, int y)
{
    // 64-bit values keep the distances and the doubled error from overflowing for far-off
    // coordinates.
    qint64 cx = m_position.x();
    qint64 cy = m_position.y();
    const qint64 dx = std::abs(x - cx);
    const qint64 dy = -std::abs(y - cy);
    const int stepX = cx < x ? 1 : -1;
    const int stepY = cy < y ? 1 : -1;
    qint64 error = dx + dy;
    const QRgb colour = GdiPixel(m_pen);
    while (cx != x || cy != y) {
        PutPixel(int(cx), int(cy), colour);
        const qint64 twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cx += stepX;
        }
        if (twice <= dx) {
            error += dx;
            cy += stepY;
        }
    }
    m_position = QPoint(x, y);
}

void cAlphaDibSection::DeviceContext::FillRect(const GdiRect& rect, const QColor& brush)
{
    // Clipping here guarantees that PixelAt returns no null inside the loops.
    const QRect area = RectOf(rect) & Bounds();
    const QRgb colour = GdiPixel(brush);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            WriteRaw(PixelAt(x, y), colour);
}

int cAlphaDibSection::DeviceContext::CalcTextRect(const QFont& font, const QString& text, GdiRect& rect,
                                                  uint32_t format)
{
    const QSize extent = QFontMetrics(font).size(QtTextFlags(format), text);
    // Left and Top stay as given; only the far edges move to fit the text.
    rect.Right = rect.Left + extent.width();
    rect.Bottom = rect.Top + extent.height();
    return extent.height();
}

int cAlphaDibSection::DeviceContext::DrawText(const QString& text, GdiRect& rect, uint32_t format)
{
    if (format & DT_CALCRECT)
        return CalcTextRect(m_font, text, rect, format);
    const int flags = QtTextFlags(format);
    const QRect box = RectOf(rect);
    // DrawText clips to its rectangle, so the layer needs no more than that.
    const QRect area = box & Bounds();
    if (!text.isEmpty() && !area.isEmpty()) {
        // The text goes onto a transparent layer first, because LayOnto must combine it with the
        // bottom-up bytes and reset the alpha of what it covers. The layer covers just the visible
        // part of the box, and the translation below lets the painter go on using bitmap
        // coordinates.
        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter painter(&layer);
        painter.translate(-area.topLeft());
        painter.setFont(m_font);
        // Opaque mode fills the bounds of the text, not the whole box, and has to do so before the
        // text is drawn.
        if (m_bkMode == OPAQUE)
            painter.fillRect(painter.boundingRect(box, flags, text), QColor(m_bkColour.rgb()));
        // Going through rgb() drops the alpha of the chosen colour, so the ink is opaque apart
        // from the smoothing at its edges.
        painter.setPen(QColor(m_textColour.rgb()));
        painter.drawText(box, flags, text);
        // The painter must be finished before the layer's pixels are read.
        painter.end();
        LayOnto(layer, area.topLeft());
    }
    // The height is that of the whole text, even if the rectangle or the bitmap cut it off.
    return QFontMetrics(m_font).size(flags, text).height();
}

// Draws one strip per step between the two corners and works out the colour of each from its
// distance. Unlike the fills and lines it writes the interpolated alpha too.
bool cAlphaDibSection::DeviceContext::GradientFill(const TriVertex& upperLeft, const TriVertex& lowerRight,
                                                   uint32_t mode)
{
    if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)
        return false;
    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    const qint64 first = horizontal ? upperLeft.x : upperLeft.y;
    const qint64 span = qint64(horizontal ? lowerRight.x : lowerRight.y) - first;
    const QRect bounds = Bounds();
    // Only the steps that land on the bitmap are drawn.
    const qint64 from = std::max<qint64>(0, (horizontal ? bounds.left() : bounds.top()) - first);
    // With a span of 0 or less, to is not above from and the loop does not run, so channel never
    // divides by 0.
    const qint64 to = std::min<qint64>(span, (horizontal ? bounds.right() : bounds.bottom()) + 1 - first);
    const auto channel = [span](uint16_t start, uint16_t end, qint64 step) {
        // Channels have 16 bits, and the shift keeps the high byte. From 0 to 65280 over a span of
        // 4 the steps give 0, 63, 127 and 191; the end colour itself is not reached, because the
        // last step is span - 1.
        return (qint64(start) + (qint64(end) - start) * step / span) >> 8;
    };
    for (qint64 step = from; step < to; ++step) {
        const QRgb colour = qRgba(int(channel(upperLeft.Red, lowerRight.Red, step)),
                                  int(channel(upperLeft.Green, lowerRight.Green, step)),
                                  int(channel(upperLeft.Blue, lowerRight.Blue, step)),
                                  int(channel(upperLeft.Alpha, lowerRight.Alpha, step)));
        const int at = int(first + step);
        // This QRect constructor takes inclusive corners, hence the - 1 on the far edge.
        const QRect strip = horizontal ? QRect(QPoint(at, upperLeft.y), QPoint(at, lowerRight.y - 1))
                                       : QRect(QPoint(upperLeft.x, at), QPoint(lowerRight.x - 1, at));
        const QRect area = strip & bounds;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                WriteRaw(PixelAt(x, y), colour);
    }
    return true;
}

// Gives nullopt only for a missing source or an operation other than SRCCOPY. A rectangle that
// misses the source still counts as a copy, with a null picture, so the callers report success
// without drawing.
std::optional<cAlphaDibSection::DeviceContext::CopySource>
cAlphaDibSection::DeviceContext::CopySourceOf(const DeviceContext* src, int x, int y, int w, int h, int sx, int sy,
                                              uint32_t rop)
{
    if (!src || rop != SRCCOPY)
        return std::nullopt;
    QRect kept;
    QImage picture = src->Picture(QRect(sx, sy, w, h), &kept);
    return CopySource{picture, CopyTarget(x, y, sx, sy, kept)};
}

bool cAlphaDibSection::DeviceContext::BitBlt(DeviceContext& dst, int x, int y, int w, int h,
                                             const DeviceContext* src, int sx, int sy, uint32_t rop)
{
    const std::optional<CopySource> source = CopySourceOf(src, x, y, w, h, sx, sy, rop);
    if (!source)
        return false;
    dst.WritePicture(source->target.x(), source->target.y(), source->picture);
    return true;
}

bool cAlphaDibSection::DeviceContext::BitBlt(QPainter& dst, int x, int y, int w, int h,
                                             const DeviceContext* src, int sx, int sy, uint32_t rop)
{
    const std::optional<CopySource> source = CopySourceOf(src, x, y, w, h, sx, sy, rop);
    if (!source)
        return false;
    if (source->picture.isNull())
        return true;
    QImage opaque = source->picture;
    // A window shows the colour bytes; the alpha bytes of a GDI-drawn DIB are 0
    // and must not make the copy transparent.
    for (int row = 0; row < opaque.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(opaque.scanLine(row));
        for (int column = 0; column < opaque.width(); ++column)
            line[column] |= 0xFF000000u;
    }
    // The pixels now have alpha 255, so the format can be relabelled without a conversion.
    opaque.reinterpretAsFormat(QImage::Format_RGB32);
    // Saving and restoring keeps the change of composition mode from reaching the caller's later
    // drawing.
    dst.save();
    dst.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dst.drawImage(source->target, opaque);
    dst.restore();
    return true;
}

bool cAlphaDibSection::DeviceContext::BitBlt(DeviceContext& dst, int x, int y, int w, int h, const QImage& src,
                                             int sx, int sy, uint32_t rop)
{
    if (src.isNull() || rop != SRCCOPY)
        return false;
    const QRect kept = QRect(sx, sy, w, h) & src.rect();
    if (kept.isEmpty())
        return true;
    QImage picture = src.copy(kept).convertToFormat(QImage::Format_ARGB32);
    // The conversion gives an image without an alpha channel the alpha 255. It is cleared to match
    // what GDI drawing leaves; an image with its own alpha keeps it.
    if (!src.hasAlphaChannel()) {
        for (int row = 0; row < picture.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
            for (int column = 0; column < picture.width(); ++column)
                line[column] &= RGB_MASK;
        }
    }
    const QPoint target = CopyTarget(x, y, sx, sy, kept);
    dst.WritePicture(target.x(), target.y(), picture);
    return true;
}

std::optional<cAlphaDibSection::DeviceContext::BlendSource>
cAlphaDibSection::DeviceContext::BlendSourceOf(const DeviceContext* src, const QRect& area, BlendFunction blend)
{
    // Unlike BitBlt, AlphaBlend does not clip its source.
    if (!src || !IsValidBlend(blend) || area.isEmpty() || !src->Bounds().contains(area))
        return std::nullopt;
    // The constant alpha becomes a factor from 0 to 1, and the last value tells whether the
    // source's alpha bytes count.
    return BlendSource{src->Picture(area, nullptr), blend.SourceConstantAlpha / 255.0,
                       blend.AlphaFormat == AC_SRC_ALPHA};
}

bool cAlphaDibSection::DeviceContext::AlphaBlend(DeviceContext& dst, int x, int y, int w, int h,
                                                 const DeviceContext* src, int sx, int sy, BlendFunction blend)
{
    const std::optional<BlendSource> source = BlendSourceOf(src, QRect(sx, sy, w, h), blend);
    if (!source)
        return false;
    const double k = source->k;
    // Only the target is clipped here; BlendSourceOf has already refused a source rectangle that
    // is not fully on its bitmap.
    const QRect target = QRect(x, y, w, h) & dst.Bounds();
    for (int ty = target.top(); ty <= target.bottom(); ++ty) {
        const auto* in = reinterpret_cast<const QRgb*>(source->picture.constScanLine(ty - y));
        for (int tx = target.left(); tx <= target.right(); ++tx) {
            const QRgb colour = in[tx - x];
            // Each byte becomes source * k plus what is left of the target. With k 1, a Cover of
            // 128, source 100 and target 200, that is 100 + 200 * (1 - 128 / 255) = 199.6, stored
            // as 200. The source colour is not multiplied by its own alpha, so it must already
            // hold that product.
            const double keep = 1.0 - source->Cover(colour) / 255.0;
            uint8_t* pixel = dst.PixelAt(tx, ty);
            pixel[0] = SaturatedByte(qBlue(colour) * k + pixel[0] * keep);
            pixel[1] = SaturatedByte(qGreen(colour) * k + pixel[1] * keep);
            pixel[2] = SaturatedByte(qRed(colour) * k + pixel[2] * keep);
            pixel[3] = SaturatedByte(qAlpha(colour) * k + pixel[3] * keep);
        }
    }
    return true;
}

bool cAlphaDibSection::DeviceContext::AlphaBlend(QPainter& dst, int x, int y, int w, int h,
                                                 const DeviceContext* src, int sx, int sy, BlendFunction blend)
{
    const std::optional<BlendSource> source = BlendSourceOf(src, QRect(sx, sy, w, h), blend);
    if (!source)
        return false;
    const double k = source->k;
    // A window's pixels cannot be read, so the blend is done in two passes the
    // painter can compose: the destination is first darkened by (1 - Sa * k / 255),
    // then the scaled source is added with saturation.
    QImage shade(w, h, QImage::Format_ARGB32_Premultiplied);
    QImage light(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < h; ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(source->picture.constScanLine(row));
        auto* shadeLine = reinterpret_cast<QRgb*>(shade.scanLine(row));
        auto* lightLine = reinterpret_cast<QRgb*>(light.scanLine(row));
        for (int column = 0; column < w; ++column) {
            const QRgb colour = in[column];
            // Black at this alpha, drawn over the target, only darkens it: a Cover of 128 turns
            // 200 into about 100.
            shadeLine[column] = qRgba(0, 0, 0, SaturatedByte(source->Cover(colour)));
            // The colour carries alpha 0 on purpose, so that adding it raises the colour channels
            // and not the target's alpha.
            lightLine[column] = qRgba(SaturatedByte(qRed(colour) * k), SaturatedByte(qGreen(colour) * k),
                                      SaturatedByte(qBlue(colour) * k), 0);
        }
    }
    dst.save();
    dst.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dst.drawImage(QPoint(x, y), shade);
    // The light must follow the shade; added first, it would be darkened together with the target.
    // Each pass rounds by itself, so the result may differ slightly from the blend between two
    // bitmaps.
    dst.setCompositionMode(QPainter::CompositionMode_Plus);
    dst.drawImage(QPoint(x, y), light);
    dst.restore();
    return true;
}

// ---------------------------------------------------------------------------
// cAlphaDibSection

namespace {

// One body for both kinds of destination; the type picks the BitBlt overload. The result is
// dropped, so a missing context or an unsupported operation paints nothing and reports nothing.
template <typename Destination>
void PaintTo(const cAlphaDibSection& dib, Destination& dest, int left, int top, QSize size, int srcLeft,
             int srcTop, uint32_t rop)
{
    // DrawDib draws the bits as they are and takes no raster operation.
    DeviceContext::BitBlt(dest, left, top, size.width(), size.height(), dib.hdc(), srcLeft, srcTop,
                          dib.UseDrawDib() ? cAlphaDibSection::SRCCOPY : rop);
}

// The constant alpha works on top of the alpha in each pixel. A source rectangle that reaches past
// the bitmap makes the blend refuse the whole call, where PaintTo would paint the part that
// exists.
template <typename Destination>
void AlphaPaintTo(const cAlphaDibSection& dib, Destination& dest, int left, int top, QSize size, int srcLeft,
                  int srcTop, uint8_t constantAlpha)
{
    cAlphaDibSection::BlendFunction blend;
    blend.SourceConstantAlpha = constantAlpha;
    blend.AlphaFormat = cAlphaDibSection::AC_SRC_ALPHA;
    DeviceContext::AlphaBlend(dest, left, top, size.width(), size.height(), dib.hdc(), srcLeft, srcTop, blend);
}

} // namespace

cAlphaDibSection::cAlphaDibSection() = default;

cAlphaDibSection::~cAlphaDibSection()
{
    ClearUp();
}

void cAlphaDibSection::SetUseDrawDib(bool bState)
{
    m_drawDibOpen = bState;
}

bool cAlphaDibSection::CreateDIB(int lWidth, int lHeight, Handle& hDib)
{
    // The header is filled before the size is checked, so after a failure it describes the
    // requested bitmap and not the bits held.
    m_info = BitmapInfoHeader();
    m_info.biWidth = lWidth;
    m_info.biHeight = lHeight;
    // Multiplied in 64 bits, since the product of two ints and 4 could overflow before it is
    // stored.
    m_info.biSizeImage = uint32_t(qint64(lHeight) * qint64(lWidth) * 4);
    hDib = 0;
    if (lWidth <= 0 || lHeight <= 0)
        return false;
    QImage bits(lWidth, lHeight, QImage::Format_ARGB32);
    // Bytes and WriteBitmapFile rely on rows of exactly width * 4 bytes without padding.
    if (bits.isNull() || bits.bytesPerLine() != qsizetype(lWidth) * 4)
        return false;
    // A new QImage has undefined contents.
    bits.fill(0);
    m_bits = std::move(bits);
    m_hDib = NextHandle();
    hDib = m_hDib;
    return true;
}

void cAlphaDibSection::CreateFromPicture(const QPixmap& picThis)
{
    CreateFromHBitmap(picThis.toImage());
}

void cAlphaDibSection::CreateFromHBitmap(const QImage& hBmp)
{
    // The old bitmap is dropped first; a null image has size 0, so Create fails and the object
    // ends up empty.
    if (Create(hBmp.width(), hBmp.height()))
        LoadPictureBlt(hBmp, 0, 0, -1, -1, SRCCOPY);
}

bool cAlphaDibSection::Create(int lWidth, int lHeight)
{
    // ClearUp resets this flag, so it is saved here and set again after success.
    const bool drawDib = UseDrawDib();
    ClearUp();
    auto context = std::unique_ptr<DeviceContext>(new DeviceContext(*this));
    Handle dib = 0;
    if (!CreateDIB(lWidth, lHeight, dib))
        return false;
    // The context is kept only once the bits exist, so after this method both are present or both
    // are absent.
    m_hdc = std::move(context);
    SetUseDrawDib(drawDib);
    return true;
}

QSize cAlphaDibSection::DefaultSize(int w, int h) const
{
    // Any negative size stands for this object's own; 0 is taken literally and draws nothing.
    return QSize(w < 0 ? Width() : w, h < 0 ? Height() : h);
}

void cAlphaDibSection::LoadPictureBlt(const DeviceContext* lHDC, int lSrcLeft, int lSrcTop, int lSrcWidth,
                                      int lSrcHeight, uint32_t eRop)
{
    // The default is the size of this bitmap, not of the source: a larger source is cut, and a
    // smaller one leaves the rest as it was.
    const QSize size = DefaultSize(lSrcWidth, lSrcHeight);
    if (m_hdc)
        DeviceContext::BitBlt(*m_hdc, 0, 0, size.width(), size.height(), lHDC, lSrcLeft, lSrcTop, eRop);
}

void cAlphaDibSection::LoadPictureBlt(const QImage& picture, int lSrcLeft, int lSrcTop, int lSrcWidth,
                                      int lSrcHeight, uint32_t eRop)
{
    const QSize size = DefaultSize(lSrcWidth, lSrcHeight);
    if (m_hdc)
        DeviceContext::BitBlt(*m_hdc, 0, 0, size.width(), size.height(), picture, lSrcLeft, lSrcTop, eRop);
}

void cAlphaDibSection::ClearError()
{
    m_lastError = 0;
    m_errorSource.clear();
    m_errorDescription.clear();
}

// Always returns false, so that a caller can record the error and leave in one statement.
bool cAlphaDibSection::Fail(int number)
{
    m_lastError = number;
    m_errorSource = ErrorSourceName();
    switch (number) {
    case kErrOverflow:
        m_errorDescription = QStringLiteral("Overflow");
        break;
    case kErrSubscriptOutOfRange:
        m_errorDescription = QStringLiteral("Subscript out of range");
        break;
    default:
        m_errorDescription.clear();
        break;
    }
    return false;
}

bool cAlphaDibSection::SavePicture(const QString& sFileName)
{
    ClearError();
    // The new file replaces an old one only once it is complete, so a failed
    // write never leaves a truncated picture behind.
    QSaveFile file(sFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(kErrCannotOpenFile);
        // Set after Fail, which clears the description for this number.
        m_errorDescription = file.errorString();
        return false;
    }
    return WriteBitmapFile(file);
}

bool cAlphaDibSection::WriteBitmapFile(QSaveFile& file) const
{
    // Zeroed at the start, because the four reserved bytes at offset 6 are not written below and
    // must be 0.
    char fileHeader[kFileHeaderSize] = {};
    PutLE16(fileHeader, 19778); // "BM"
    // The size of the whole file: a 2 by 2 bitmap has 16 bytes of pixels, which gives 74.
    PutLE32(fileHeader + 2, m_info.biSizeImage + kPixelDataOffset);
    PutLE32(fileHeader + 10, kPixelDataOffset);

    char info[kBitmapInfoSize] = {};
    PutLE32(info, m_info.biSize);
    PutLE32(info + 4, uint32_t(m_info.biWidth));
    PutLE32(info + 8, uint32_t(m_info.biHeight));
    PutLE16(info + 12, m_info.biPlanes);
    PutLE16(info + 14, m_info.biBitCount);
    PutLE32(info + 16, m_info.biCompression);
    PutLE32(info + 20, m_info.biSizeImage);
    PutLE32(info + 24, uint32_t(m_info.biXPelsPerMeter));
    PutLE32(info + 28, uint32_t(m_info.biYPelsPerMeter));
    PutLE32(info + 32, m_info.biClrUsed);
    PutLE32(info + 36, m_info.biClrImportant);
    PutLE32(info + 40, m_colourEntry);

    // A write is complete only when all requested bytes went out.
    const auto writeFailed = [&file](const char* data, qint64 size) {
        return size > 0 && file.write(data, size) != size;
    };
    const qint64 pixelBytes = m_info.biSizeImage;
    // An empty object has no bits to match its header's image size.
    const bool pixelsHeld = m_bits.sizeInBytes() == pixelBytes;
    // Parts are written in file order and the chain stops at the first failure. The pixels need no
    // reordering, since a positive height in the header means that the bottom line comes first,
    // just as they are stored.
    const bool complete = !writeFailed(fileHeader, kFileHeaderSize) && !writeFailed(info, kBitmapInfoSize) &&
                          pixelsHeld &&
                          !writeFailed(reinterpret_cast<const char*>(m_bits.constBits()), pixelBytes);
    if (!complete) {
        // Cancelling drops the temporary file, so the one already at the target path stays.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void cAlphaDibSection::PaintPicture(QPainter& lHDC, int lDestLeft, int lDestTop, int lDestWidth,
                                    int lDestHeight, int lSrcLeft, int lSrcTop, uint32_t eRop) const
{
    PaintTo(*this, lHDC, lDestLeft, lDestTop, DefaultSize(lDestWidth, lDestHeight), lSrcLeft, lSrcTop, eRop);
}

void cAlphaDibSection::PaintPicture(DeviceContext& lHDC, int lDestLeft, int lDestTop, int lDestWidth,
                                    int lDestHeight, int lSrcLeft, int lSrcTop, uint32_t eRop) const
{
    PaintTo(*this, lHDC, lDestLeft, lDestTop, DefaultSize(lDestWidth, lDestHeight), lSrcLeft, lSrcTop, eRop);
}

void cAlphaDibSection::AlphaPaintPicture(QPainter& lHDC, int lDestLeft, int lDestTop, int lDestWidth,
                                         int lDestHeight, int lSrcLeft, int lSrcTop, uint8_t lConstantAlpha) const
{
    AlphaPaintTo(*this, lHDC, lDestLeft, lDestTop, DefaultSize(lDestWidth, lDestHeight), lSrcLeft, lSrcTop,
                 lConstantAlpha);
}

void cAlphaDibSection::AlphaPaintPicture(DeviceContext& lHDC, int lDestLeft, int lDestTop, int lDestWidth,
                                         int lDestHeight, int lSrcLeft, int lSrcTop, uint8_t lConstantAlpha) const
{
    AlphaPaintTo(*this, lHDC, lDestLeft, lDestTop, DefaultSize(lDestWidth, lDestHeight), lSrcLeft, lSrcTop,
                 lConstantAlpha);
}

bool cAlphaDibSection::CodeAlphaBlend(cAlphaDibSection& cDst, const cAlphaDibSection& cSrc, int lDestLeft,
                                      int lDestTop, int lDestWidth, int lDestHeight, int SourceConstantAlpha)
{
    ClearError();
    // Outside 0..255 the formula leaves the byte range; refuse before writing.
    if (SourceConstantAlpha < 0 || SourceConstantAlpha > 255)
        return Fail(kErrOverflow);
    // A width of -1 means the narrower of the two bitmaps. The offset lDestLeft is not taken off,
    // so a default width combined with an offset can reach past the edge and is then refused
    // below.
    const qint64 widthBytes = lDestWidth == -1 ? std::min(cSrc.BytesPerScanLine(), cDst.BytesPerScanLine())
                                               : qint64(lDestWidth) * 4;
    const qint64 rows = lDestHeight == -1 ? std::min(cSrc.Height(), cDst.Height()) : lDestHeight;
    const ByteView dst = cDst.Bytes();
    const ConstByteView src = cSrc.Bytes();
    // The whole area is checked before the first write, so a refused call changes nothing.
    // lDestTop counts memory rows, that is from the bottom line, and the source is read from its
    // row 0.
    if (!dst.Covers(qint64(lDestLeft) * 4, lDestTop, widthBytes, rows) || !src.Covers(0, 0, widthBytes, rows))
        return Fail(kErrSubscriptOutOfRange);
    const double a = SourceConstantAlpha;
    for (qint64 x = 0; x < widthBytes; x += 4) {
        for (qint64 y = 0; y < rows; ++y) {
            uint8_t* d = dst.Row(int(lDestTop + y)) + qint64(lDestLeft) * 4 + x;
            const uint8_t* s = src.Row(int(y)) + x;
            // Only the colour bytes are mixed; the target keeps its alpha and the source's alpha
            // is not looked at. With a 64, 200 and 100 give 149.8 + 25.1, stored as 175. Both
            // weights add up to 1, so no clamp is needed.
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t(RoundEven(d[c] * (1.0 - a / 255.0) + (s[c] * a) / 255.0));
        }
    }
    return true;
}

uint8_t* cAlphaDibSection::DIBSectionBitsPtr()
{
    return m_bits.isNull() ? nullptr : m_bits.bits();
}

const uint8_t* cAlphaDibSection::DIBSectionBitsPtr() const
{
    return m_bits.isNull() ? nullptr : m_bits.constBits();
}

cAlphaDibSection::ByteView cAlphaDibSection::Bytes()
{
    // Without a bitmap this is a null pointer with no rows, so loops over the view do not run.
    return ByteView(DIBSectionBitsPtr(), m_bits.width() * 4, m_bits.height());
}

cAlphaDibSection::ConstByteView cAlphaDibSection::Bytes() const
{
    return ConstByteView(DIBSectionBitsPtr(), m_bits.width() * 4, m_bits.height());
}

void cAlphaDibSection::Clear(int lAlpha)
{
    // GDI-style clearing: colour and alpha alike; the argument is not a fill value.
    Q_UNUSED(lAlpha);
    if (!m_bits.isNull())
        std::memset(m_bits.bits(), 0, size_t(m_bits.sizeInBytes()));
}

void cAlphaDibSection::RandomiseBits(bool bGray, std::optional<uint32_t> seed)
{
    // A given seed repeats the same picture; without one the low 32 bits of the clock are used.
    std::mt19937 generator(seed.value_or(uint32_t(QDateTime::currentMSecsSinceEpoch())));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const auto level = [&] { return RoundEven(uniform(generator) * 255.0); };
    const ByteView bytes = Bytes();
    // The order of the loops and of the draws inside them decides which number reaches which
    // pixel, so changing it changes the picture made from a given seed.
    for (int x = 0; x < bytes.BytesPerRow(); x += 4) {
        for (int y = 0; y < bytes.Rows(); ++y) {
            uint8_t* pixel = bytes.Row(y) + x;
            if (bGray) {
                const double grey = level();
                const double alpha = level();
                pixel[3] = uint8_t(alpha);
                // The colour is stored multiplied by its alpha, as AlphaBlend needs it: alpha 128
                // and grey 200 give 100. No colour byte can then exceed the alpha.
                pixel[0] = pixel[1] = pixel[2] = uint8_t(RoundEven(alpha * grey / 255.0));
            } else {
                const double alpha = level();
                pixel[3] = uint8_t(alpha);
                for (int c = 0; c < 3; ++c)
                    pixel[c] = uint8_t(RoundEven(uniform(generator) * 255.0 * alpha / 255.0));
            }
        }
    }
}

void cAlphaDibSection::ClearUp()
{
    // The context refers to this object's bits, so it goes first. The header in m_info and the
    // last error are not reset.
    m_hdc.reset();
    m_bits = QImage();
    m_hDib = 0;
    m_drawDibOpen = false;
}

// Takes the height before the width, the reverse of Create. The caller owns the new bitmap; null
// means that it could not be made or filled.
std::unique_ptr<cAlphaDibSection> cAlphaDibSection::Resample(int lNewHeight, int lNewWidth)
{
    ClearError();
    auto result = std::make_unique<cAlphaDibSection>();
    if (!result->Create(lNewWidth, lNewHeight))
        return nullptr;
    // The same size is copied directly, alpha included, since the scaling below would blur it even
    // at equal size.
    if (lNewWidth == Width() && lNewHeight == Height()) {
        result->LoadPictureBlt(hdc(), 0, 0, -1, -1, SRCCOPY);
        return result;
    }
    if (!ResampleInto(*result))
        return nullptr;
    return result;
}

// Scales by bilinear interpolation between four neighbouring pixels. It writes only the colour
// bytes, so the target keeps the alpha it had, 0 after Create.
bool cAlphaDibSection::ResampleInto(cAlphaDibSection& target)
{
    const ConstByteView src = std::as_const(*this).Bytes();
    const ByteView dst = target.Bytes();
    const int newWidth = dst.BytesPerRow() / 4;
    const int newHeight = dst.Rows();
    const int width = Width();
    const int height = Height();
    // Each sample also needs the next column and row, so the source must be at least 2 by 2.
    if (width < 2 || height < 2 || !src.Covers(0, 0, qint64(width) * 4, height))
        return Fail(kErrSubscriptOutOfRange);
    // Using width - 1 keeps the right-hand neighbour inside: from 4 to 6 columns the scale is 0.5,
    // the positions run from 0 to 2.5, and the last pair read is columns 2 and 3.
    const float xScale = float(width - 1) / float(newWidth);
    const float yScale = float(height - 1) / float(newHeight);

    // Sample positions per column and per row, checked before anything is written.
    struct Sample {
        int index;
        float fraction;
    };
    const auto samples = [](int count, float scale, int limit, std::vector<Sample>& out) {
        out.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            const float position = scale * float(i);
            const float whole = std::floor(position);
            out[size_t(i)] = {int(whole), position - whole};
            // Float rounding could push a position in a very large image onto the last column or
            // row, where no neighbour follows.
            if (out[size_t(i)].index < 0 || out[size_t(i)].index + 1 >= limit)
                return false;
        }
        return true;
    };
    std::vector<Sample> columns;
    std::vector<Sample> rows;
    if (!samples(newWidth, xScale, width, columns) || !samples(newHeight, yScale, height, rows))
        return Fail(kErrSubscriptOutOfRange);

    for (int y = 0; y < newHeight; ++y) {
        const Sample sy = rows[size_t(y)];
        const uint8_t* lower = src.Row(sy.index);
        const uint8_t* upper = src.Row(sy.index + 1);
        uint8_t* out = dst.Row(y);
        for (int x = 0; x < newWidth; ++x) {
            const Sample sx = columns[size_t(x)];
            const uint8_t* p00 = lower + qsizetype(sx.index) * 4;
            const uint8_t* p10 = p00 + 4;
            const uint8_t* p01 = upper + qsizetype(sx.index) * 4;
            const uint8_t* p11 = p01 + 4;
            for (int c = 0; c < 3; ++c) {
                // Mixes vertically first and then horizontally, rounding each time, so swapping
                // the order could change results. With both fractions 0.5, 10 and 21 give 15.5,
                // rounded to 16, and 20 and 30 give 25; their middle 20.5 is stored as 20.
                const float left = std::nearbyint((1.0f - sy.fraction) * p00[c] + sy.fraction * p01[c]);
                const float right = std::nearbyint((1.0f - sy.fraction) * p10[c] + sy.fraction * p11[c]);
                const float value = std::nearbyint((1.0f - sx.fraction) * left + sx.fraction * right);
                out[qsizetype(x) * 4 + c] = uint8_t(std::clamp(value, 0.0f, 255.0f));
            }
        }
    }
    return true;
}

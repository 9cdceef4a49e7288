#pragma once
// cAlphaDibSection: a 32-bit, bottom-up device-independent bitmap with its own
// device context, alpha painting, a pixel blend computed in code, resampling and
// a ".bmp" writer.
//
// How the Windows pieces stand on Qt:
// - The pixels live in one QImage used only as a byte buffer. Its scan line i is
//   memory row i of the DIB, row 0 being the BOTTOM row of the picture, so as a
//   picture the QImage stands upside down and nothing paints it directly. A pixel
//   is the four bytes blue, green, red, alpha; a row is exactly Width * 4 bytes and
//   the rows follow each other without gaps, as in a DIB section.
// - The memory device context is a DeviceContext the DIB owns (hdc(); nullptr
//   while empty). It keeps GDI's drawing state (font, text and background colour,
//   background mode, pen, current position) and draws the way GDI draws on a
//   32-bit DIB: the colour lands and the alpha byte of every pixel it touches
//   becomes 0. Text is rendered by QPainter on a transparent layer and laid onto
//   the colour bytes through its coverage.
// - A window's device context is the QPainter of its paint event (or a QPainter on
//   any QPaintDevice). Copies to a QPainter are opaque; copies to another DIB's
//   DeviceContext move the four bytes as they are.
// - hDib() is a serial number, non-zero while a DIB exists. The previously
//   selected bitmap of the Windows context has no counterpart: a DeviceContext
//   always draws into its own DIB.
// - Failures are kept as VB error numbers in LastError() (0 = none); each
//   operation that can fail clears it first.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QPainter;
class QPixmap;
class QSaveFile;

class cAlphaDibSection {
public:
    // Error numbers LastError() reports.
    static constexpr int kErrOverflow = 6;
    static constexpr int kErrSubscriptOutOfRange = 9;
    static constexpr int kErrCannotOpenFile = 17;

    // The raster operation the copies perform (the only one callers use).
    static constexpr uint32_t SRCCOPY = 0x00CC0020;

    // Blend record of AlphaBlend.
    static constexpr uint8_t AC_SRC_OVER = 0;
    static constexpr uint8_t AC_SRC_ALPHA = 1;
    struct BlendFunction {
        uint8_t BlendOp = AC_SRC_OVER;
        uint8_t BlendFlags = 0;
        uint8_t SourceConstantAlpha = 255;
        uint8_t AlphaFormat = 0;
    };

    // Background modes of text drawing.
    static constexpr int TRANSPARENT = 1;
    static constexpr int OPAQUE = 2;

    // DrawText format flags.
    static constexpr uint32_t DT_CENTER = 0x1;
    static constexpr uint32_t DT_RIGHT = 0x2;
    static constexpr uint32_t DT_VCENTER = 0x4;
    static constexpr uint32_t DT_BOTTOM = 0x8;
    static constexpr uint32_t DT_SINGLELINE = 0x20;
    static constexpr uint32_t DT_CALCRECT = 0x400;
    static constexpr uint32_t DT_NOPREFIX = 0x800;

    // GradientFill modes.
    static constexpr uint32_t GRADIENT_FILL_RECT_H = 0;
    static constexpr uint32_t GRADIENT_FILL_RECT_V = 1;

    // A GDI rectangle: Right and Bottom are the first column and row outside it.
    struct GdiRect {
        int Left = 0;
        int Top = 0;
        int Right = 0;
        int Bottom = 0;
    };

    // A GradientFill vertex; colour channels are 16 bits (byte * 256).
    struct TriVertex {
        int32_t x = 0;
        int32_t y = 0;
        uint16_t Red = 0;
        uint16_t Green = 0;
        uint16_t Blue = 0;
        uint16_t Alpha = 0;
    };

    using Handle = quintptr;

    // The bytes of a DIB in memory order, laid over its bits without copying:
    // BytesPerRow() bytes a row, row 0 the bottom row of the picture.
    template <typename Byte>
    class BasicByteView {
    public:
        BasicByteView() = default;
        BasicByteView(Byte* bits, int bytesPerRow, int rows)
            : m_bits(bits), m_bytesPerRow(bits ? bytesPerRow : 0), m_rows(bits ? rows : 0)
        {
        }
        int BytesPerRow() const { return m_bytesPerRow; }
        int Rows() const { return m_rows; }
        // True when the block of byte columns [left, left + width) and rows
        // [top, top + height) lies inside the buffer. An empty block touches nothing
        // and is always inside.
        bool Covers(qint64 left, qint64 top, qint64 width, qint64 height) const
        {
            if (width <= 0 || height <= 0)
                return true;
            return left >= 0 && top >= 0 && left + width <= m_bytesPerRow && top + height <= m_rows;
        }
        Byte* Row(int row) const { return m_bits + qsizetype(row) * m_bytesPerRow; }

    private:
        Byte* m_bits = nullptr;
        int m_bytesPerRow = 0;
        int m_rows = 0;
    };
    using ByteView = BasicByteView<uint8_t>;
    using ConstByteView = BasicByteView<const uint8_t>;

    // The DIB's memory device context.
    class DeviceContext {
    public:
        DeviceContext(const DeviceContext&) = delete;
        DeviceContext& operator=(const DeviceContext&) = delete;

        // The font a fresh context holds (the application font stands in for
        // GDI's stock system font).
        static QFont DefaultFont();

        // Selection of drawing objects; each returns what was selected before.
        QFont SelectFont(const QFont& font);
        const QFont& Font() const { return m_font; }
        QColor SelectPen(const QColor& colour); // a solid pen one pixel wide
        QColor SetTextColor(const QColor& colour);
        QColor SetBkColor(const QColor& colour);
        int SetBkMode(int mode);

        // Lines: LineTo draws from the current position up to, not including, the
        // end point, and moves there.
        void MoveTo(int x, int y);
        void LineTo(int x, int y);

        void FillRect(const GdiRect& rect, const QColor& brush);

        // Text in `rect` with the DT_* flags; the result is the height of the text.
        // With DT_CALCRECT nothing is drawn: rect's Right and Bottom are set to the
        // text's extent instead.
        int DrawText(const QString& text, GdiRect& rect, uint32_t format);
        // The DT_CALCRECT measurement for a given font, without a context.
        static int CalcTextRect(const QFont& font, const QString& text, GdiRect& rect, uint32_t format);

        // A rectangle shaded from upperLeft's colour to lowerRight's, column by
        // column (GRADIENT_FILL_RECT_H) or row by row (GRADIENT_FILL_RECT_V).
        bool GradientFill(const TriVertex& upperLeft, const TriVertex& lowerRight, uint32_t mode);

        // Copies of w x h pixels from src at (sx, sy) to (x, y); only SRCCOPY is
        // performed. The part of either rectangle outside its bitmap is skipped.
        // Into a DIB the four bytes are copied; into a QPainter the copy is opaque.
        static bool BitBlt(DeviceContext& dst, int x, int y, int w, int h, const DeviceContext* src,
                           int sx, int sy, uint32_t rop);
        static bool BitBlt(QPainter& dst, int x, int y, int w, int h, const DeviceContext* src,
                           int sx, int sy, uint32_t rop);
        // From a picture (top row first). A picture without an alpha channel comes
        // in with alpha 0, as GDI's colour copy leaves it.
        static bool BitBlt(DeviceContext& dst, int x, int y, int w, int h, const QImage& src,
                           int sx, int sy, uint32_t rop);

        // Dst = Src * k + Dst * (1 - Sa * k / 255) per byte, k = SourceConstantAlpha
        // / 255, Sa = the source's alpha byte with AC_SRC_ALPHA, else 255; each
        // result rounded and saturated at 255. The source rectangle must lie inside
        // the source bitmap, as AlphaBlend requires. A QPainter destination gets the
        // same blend through its composition modes.
        static bool AlphaBlend(DeviceContext& dst, int x, int y, int w, int h, const DeviceContext* src,
                               int sx, int sy, BlendFunction blend);
        static bool AlphaBlend(QPainter& dst, int x, int y, int w, int h, const DeviceContext* src,
                               int sx, int sy, BlendFunction blend);

    private:
        friend class cAlphaDibSection;
        explicit DeviceContext(cAlphaDibSection& dib);

        QRect Bounds() const;
        // The pixel at picture position (x, y), origin top left; nullptr outside.
        uint8_t* PixelAt(int x, int y) const;
        void PutPixel(int x, int y, QRgb colour);
        // The raw bytes inside `area` cut to the bitmap, as a top-down ARGB32 picture;
        // `kept` receives the part of `area` that was inside.
        QImage Picture(const QRect& area, QRect* kept) const;
        void WritePicture(int x, int y, const QImage& picture);
        void LayOnto(const QImage& layer, const QPoint& origin);

        // What a copy reads: the source pixels cut to the source bitmap and where
        // they land; std::nullopt when BitBlt refuses the call.
        struct CopySource {
            QImage picture;
            QPoint target;
        };
        static std::optional<CopySource> CopySourceOf(const DeviceContext* src, int x, int y, int w, int h,
                                                      int sx, int sy, uint32_t rop);
        // What a blend reads: the source pixels and their weights; std::nullopt when
        // AlphaBlend refuses the call.
        struct BlendSource {
            QImage picture;
            double k = 0;          // SourceConstantAlpha / 255
            bool perPixel = false; // AC_SRC_ALPHA
            // Sa * k: how much of the destination a source pixel covers, 0..255.
            double Cover(QRgb source) const { return (perPixel ? qAlpha(source) : 255) * k; }
        };
        static std::optional<BlendSource> BlendSourceOf(const DeviceContext* src, const QRect& area,
                                                        BlendFunction blend);

        cAlphaDibSection& m_dib;
        QFont m_font;
        QColor m_pen = Qt::black;
        QColor m_textColour = Qt::black;
        QColor m_bkColour = Qt::white;
        int m_bkMode = OPAQUE;
        QPoint m_position;
    };

    cAlphaDibSection();
    ~cAlphaDibSection();
    cAlphaDibSection(const cAlphaDibSection&) = delete;
    cAlphaDibSection& operator=(const cAlphaDibSection&) = delete;

    // The DrawDib painting path of PaintPicture; at most one handle is open.
    bool UseDrawDib() const { return m_drawDibOpen; }
    void SetUseDrawDib(bool bState);

    // Fills the bitmap header for lWidth x lHeight and allocates the zero-filled
    // bits; hDib receives the handle (0 on failure). A width or height of 0 or less
    // fails. Create is the ordinary way in.
    bool CreateDIB(int lWidth, int lHeight, Handle& hDib);
    void CreateFromPicture(const QPixmap& picThis);
    void CreateFromHBitmap(const QImage& hBmp);
    // A new, zero-filled DIB; the old pixels are lost. False leaves the object
    // empty while Width and Height report the requested size.
    bool Create(int lWidth, int lHeight);

    int BytesPerScanLine() const { return m_info.biWidth * 4; }
    int Width() const { return m_info.biWidth; }
    int Height() const { return m_info.biHeight; }

    // Copies from a source into this DIB at (0, 0). A width or height below 0
    // stands for this DIB's own size.
    void LoadPictureBlt(const DeviceContext* lHDC, int lSrcLeft = 0, int lSrcTop = 0, int lSrcWidth = -1,
                        int lSrcHeight = -1, uint32_t eRop = SRCCOPY);
    void LoadPictureBlt(const QImage& picture, int lSrcLeft = 0, int lSrcTop = 0, int lSrcWidth = -1,
                        int lSrcHeight = -1, uint32_t eRop = SRCCOPY);

    // Writes the ".bmp" file (header, bitmap info, rows bottom row first). The file
    // is replaced only when every part was written. Error 17 when it cannot be
    // opened.
    bool SavePicture(const QString& sFileName);

    // Copies this DIB to a destination; a width or height below 0 stands for this
    // DIB's own size. With DrawDib on the raster operation is not used.
    void PaintPicture(QPainter& lHDC, int lDestLeft = 0, int lDestTop = 0, int lDestWidth = -1,
                      int lDestHeight = -1, int lSrcLeft = 0, int lSrcTop = 0, uint32_t eRop = SRCCOPY) const;
    void PaintPicture(DeviceContext& lHDC, int lDestLeft = 0, int lDestTop = 0, int lDestWidth = -1,
                      int lDestHeight = -1, int lSrcLeft = 0, int lSrcTop = 0, uint32_t eRop = SRCCOPY) const;
    // AlphaBlend with a constant alpha and this DIB's alpha bytes as per-pixel
    // alpha; a failed blend is ignored.
    void AlphaPaintPicture(QPainter& lHDC, int lDestLeft = 0, int lDestTop = 0, int lDestWidth = -1,
                           int lDestHeight = -1, int lSrcLeft = 0, int lSrcTop = 0,
                           uint8_t lConstantAlpha = 255) const;
    void AlphaPaintPicture(DeviceContext& lHDC, int lDestLeft = 0, int lDestTop = 0, int lDestWidth = -1,
                           int lDestHeight = -1, int lSrcLeft = 0, int lSrcTop = 0,
                           uint8_t lConstantAlpha = 255) const;

    // Blends cSrc's colour bytes onto cDst's in code; -1 sizes take the narrower
    // width and the lower height. lDestTop counts memory rows, i.e. from the
    // bottom of cDst. Alpha bytes are neither read nor written. A region leaving
    // either DIB fails with error 9, an alpha outside 0..255 with error 6, both
    // before anything is written. This object takes no part but keeps the error.
    bool CodeAlphaBlend(cAlphaDibSection& cDst, const cAlphaDibSection& cSrc, int lDestLeft, int lDestTop,
                        int lDestWidth, int lDestHeight, int SourceConstantAlpha);

    DeviceContext* hdc() const { return m_hdc.get(); }
    Handle hDib() const { return m_hDib; }
    uint8_t* DIBSectionBitsPtr();
    const uint8_t* DIBSectionBitsPtr() const;
    ByteView Bytes();
    ConstByteView Bytes() const;

    // Every byte of every pixel becomes 0; lAlpha does not change that.
    void Clear(int lAlpha = 0);
    // Random premultiplied colours; seeded from the clock unless a seed is given.
    void RandomiseBits(bool bGray, std::optional<uint32_t> seed = std::nullopt);
    // Releases the DIB and its context; Width and Height keep the last size.
    void ClearUp();
    // A new DIB of the new size (height first) holding this picture resampled;
    // nullptr when it cannot be made (error 9 when this picture is too small or the
    // interpolation would leave it).
    std::unique_ptr<cAlphaDibSection> Resample(int lNewHeight, int lNewWidth);

    int LastError() const { return m_lastError; }
    QString LastErrorSource() const { return m_errorSource; }
    QString LastErrorDescription() const { return m_errorDescription; }

private:
    struct BitmapInfoHeader {
        uint32_t biSize = 40;
        int32_t biWidth = 0;
        int32_t biHeight = 0;
        uint16_t biPlanes = 1;
        uint16_t biBitCount = 32;
        uint32_t biCompression = 0;
        uint32_t biSizeImage = 0;
        int32_t biXPelsPerMeter = 0;
        int32_t biYPelsPerMeter = 0;
        uint32_t biClrUsed = 0;
        uint32_t biClrImportant = 0;
    };

    QSize DefaultSize(int w, int h) const;
    bool Fail(int number);
    void ClearError();
    bool WriteBitmapFile(QSaveFile& file) const;
    bool ResampleInto(cAlphaDibSection& target);

    BitmapInfoHeader m_info;
    uint32_t m_colourEntry = 0;
    QImage m_bits; // memory row order; never shared, so its bits never move
    std::unique_ptr<DeviceContext> m_hdc;
    Handle m_hDib = 0;
    bool m_drawDibOpen = false;
    int m_lastError = 0;
    QString m_errorSource;
    QString m_errorDescription;
};

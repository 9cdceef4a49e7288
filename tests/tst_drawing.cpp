/*
 * Tests how pixels are stored, drawn, blended, resized and saved in 32-bit bottom-up pictures, how
 * Windows colour numbers are converted, and how a progress bar is composed on such a picture. The
 * helpers read and write pixels either by memory row or by picture row, so a test can set known
 * bytes, run one operation and compare the bytes afterwards. The progress bar tests render through
 * its setters, copy the result to a QImage with Shown and check single pixels against worked-out
 * colours. Each test builds its own objects. The application palette is the one thing shared
 * between tests, and it is put back after a change.
 */
#include "support/testmain.h"

#include "interface/calphadibsection.h"
#include "interface/cmediaprogress.h"
#include "platform/forms/wincolor.h"

#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstring>

using GdiRect = cAlphaDibSection::GdiRect;

namespace {

// A pixel's bytes as (red, green, blue, alpha), addressed in memory order
// (row 0 is the bottom row) or in picture order (row 0 is the top row).
QRgb MemoryPixel(const cAlphaDibSection& dib, int x, int row)
{
    // A pixel takes four bytes in the order blue, green, red, alpha, which is why the arguments
    // below start with p[2]. The bytes 01 02 03 04 read as red 3, green 2, blue 1, alpha 4. x and
    // row must lie inside a picture that has pixels.
    const uint8_t* p = dib.Bytes().Row(row) + x * 4;
    return qRgba(p[2], p[1], p[0], p[3]);
}

QRgb PicturePixel(const cAlphaDibSection& dib, int x, int y)
{
    // Turns the picture upside down to get the memory row: with a height of 3, picture row 0 is
    // memory row 2 and picture row 2 is memory row 0.
    return MemoryPixel(dib, x, dib.Height() - 1 - y);
}

void SetMemoryPixel(cAlphaDibSection& dib, int x, int row, QRgb colour)
{
    // Writes past the drawing context, straight into the stored bytes. This is how a test gives a
    // pixel an alpha of its choice, since fills, lines and text drawn through the context leave
    // alpha at 0.
    uint8_t* p = dib.Bytes().Row(row) + x * 4;
    p[0] = uint8_t(qBlue(colour));
    p[1] = uint8_t(qGreen(colour));
    p[2] = uint8_t(qRed(colour));
    p[3] = uint8_t(qAlpha(colour));
}

void FillPixels(cAlphaDibSection& dib, QRgb colour)
{
    // The loops run over the size in the header, which can outlive the pixels after ClearUp or a
    // failed Create, so call this only on a picture whose Create succeeded.
    for (int row = 0; row < dib.Height(); ++row)
        for (int x = 0; x < dib.Width(); ++x)
            SetMemoryPixel(dib, x, row, colour);
}

QByteArray AllBytes(const cAlphaDibSection& dib)
{
    // One block read covers the whole picture because rows follow each other without padding,
    // which createStartsEmpty checks. The QByteArray holds its own copy, so a snapshot taken
    // before an operation stays valid for comparison after it.
    const auto* bits = reinterpret_cast<const char*>(dib.DIBSectionBitsPtr());
    return QByteArray(bits, qsizetype(dib.BytesPerScanLine()) * dib.Height());
}

QByteArray LittleEndian(quint32 value, int size)
{
    QByteArray bytes;
    // Takes the lowest byte first: 74 in four bytes becomes 4a 00 00 00. A size above 4 would
    // shift a 32-bit value by 32 or more, which C++ leaves undefined.
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

// The bar as a window shows it: drawn with -1 sizes onto a transparent picture.
QImage Shown(const cMediaProgress& bar, QSize size, uint8_t constAlpha = 255, QRgb background = 0)
{
    // The background defaults to fully transparent, so a test can find where the drawing ends by
    // looking at alpha: 255 where the bar was copied, 0 where it was not. The painter is ended
    // before the picture is returned, so nothing is still painting on it.
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    target.fill(background);
    QPainter painter(&target);
    bar.Draw(painter, 0, 0, -1, -1, constAlpha);
    painter.end();
    return target;
}

// A bar with no caption and no bar, so every pixel comes from the fixed drawing steps.
void MakePlain(cMediaProgress& bar, int width)
{
    // With the percentage off and the text empty, the caption is empty, and 0 percent leaves no
    // tinted columns. The width is accepted because a new bar has AutoSize off; under AutoSize
    // SetWidth is refused. Each of these setters renders, so the bar has a canvas afterwards.
    bar.SetShowPercentage(false);
    bar.SetText(QString());
    bar.SetPercent(0);
    bar.SetWidth(width);
}

bool SameColour(QRgb a, QRgb b, int tolerance)
{
    // Alpha is left out on purpose, as some callers compare a window pixel with alpha 255 to a
    // stored one with another alpha. The tolerance is per channel and inclusive: with 1, red 100
    // matches 101 but not 102.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString Rgba(QRgb c)
{
    // Pixels are compared as text so that a failed QCOMPARE prints the four channels instead of
    // one large number.
    return QStringLiteral("(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// Changes the application's button colour for the lifetime of the object. The destructor restores
// the old palette even when a failed check returns early from the test, so later tests that read
// the button colour are not affected.
class PaletteButton {
public:
    explicit PaletteButton(const QColor& colour) : m_saved(QGuiApplication::palette())
    {
        QPalette palette = m_saved;
        // QPalette::All sets the active, inactive and disabled groups alike, so the colour found
        // does not depend on which group is read.
        palette.setColor(QPalette::All, QPalette::Button, colour);
        QGuiApplication::setPalette(palette);
    }
    ~PaletteButton() { QGuiApplication::setPalette(m_saved); }

private:
    // The whole palette as it was before the change. It is initialised before the constructor body
    // runs, so it never holds the replaced colour.
    QPalette m_saved;
};

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data supplies the rows for the slot of
// the same name, which then runs once per row. The class has no data members, so no test depends
// on what an earlier one left in it.
class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    // cAlphaDibSection
    void bitmapFileLayout();
    void savePictureFailures();
    void createFails_data();
    void createFails();
    void createStartsEmpty();
    void clearUpKeepsSize();
    void useDrawDib();
    void clearZeroesEveryByte_data();
    void clearZeroesEveryByte();
    void fillRectLeavesAlphaZero();
    void lineToStopsBeforeEndPoint();
    void textLeavesAlphaZero_data();
    void textLeavesAlphaZero();
    void gradientFillPerColumn();
    void codeAlphaBlend_data();
    void codeAlphaBlend();
    void resampleSameSizeIsExactCopy();
    void resampleSamplesSourcePoints();
    void resampleInterpolates();
    void resampleRefuses_data();
    void resampleRefuses();
    void randomiseBitsPremultiplied_data();
    void randomiseBitsPremultiplied();
    void paintPictureIsOpaque_data();
    void paintPictureIsOpaque();
    void alphaPaintPictureIntoDib_data();
    void alphaPaintPictureIntoDib();
    void alphaPaintPictureOntoPainter_data();
    void alphaPaintPictureOntoPainter();
    void alphaBlendNeedsWholeSource();
    void createFromPicture_data();
    void createFromPicture();
    void loadPictureBltFromContext();

    // WinColor
    void oleColours_data();
    void oleColours();

    // cMediaProgress
    void percentFromValue_data();
    void percentFromValue();
    void caption_data();
    void caption();
    void captionShowsEveryPercent_data();
    void captionShowsEveryPercent();
    void settersRenderOnce_data();
    void settersRenderOnce();
    void autoSizeFollowsCaption();
    void canvasOnlyGrows();
    void coloursByPixel();
    void borderUsesButtonFace_data();
    void borderUsesButtonFace();
    void barTint_data();
    void barTint();
    void captionBlendedAtHalf();
    void olderSystemPaths_data();
    void olderSystemPaths();
    void drawCopies_data();
    void drawCopies();
};

// ---------------------------------------------------------------------------
// cAlphaDibSection

void TestDrawing::bitmapFileLayout()
{
    cAlphaDibSection dib;
    QVERIFY(dib.Create(2, 2));
    // Top-left through the context; the rest straight into memory rows.
    dib.hdc()->FillRect(GdiRect{0, 0, 1, 1}, QColor(10, 20, 30));
    // The channel values are picked so that the stored bytes count upwards: red 3, green 2, blue
    // 1, alpha 4 lies in memory as 01 02 03 04. A swapped channel or row then shows at once in the
    // hex comparison.
    SetMemoryPixel(dib, 0, 0, qRgba(3, 2, 1, 4));
    SetMemoryPixel(dib, 1, 0, qRgba(7, 6, 5, 8));
    SetMemoryPixel(dib, 1, 1, qRgba(11, 10, 9, 12));

    QTemporaryDir dir;
    const QString path = dir.filePath("two.bmp");
    QVERIFY(dib.SavePicture(path));
    QCOMPARE(dib.LastError(), 0);

    QByteArray expected;
    expected += "BM";
    // The file size: 14 bytes of file header, 40 of picture header, 4 for one colour-table entry
    // and 2 x 2 x 4 = 16 of pixels make 74.
    expected += LittleEndian(74, 4);
    expected += LittleEndian(0, 4);
    // Where the pixels start: 14 + 40 + 4 = 58. The extra four bytes are the colour-table entry,
    // so without it this would be 54 and the file 70 bytes long.
    expected += LittleEndian(58, 4);
    expected += LittleEndian(40, 4);
    expected += LittleEndian(2, 4);  // width
    expected += LittleEndian(2, 4);  // height: positive, bottom-up
    expected += LittleEndian(1, 2);  // planes
    expected += LittleEndian(32, 2); // bits per pixel
    expected += LittleEndian(0, 4);  // BI_RGB
    expected += LittleEndian(16, 4); // image size
    expected += QByteArray(16, '\0'); // resolutions and colour counts
    expected += LittleEndian(0, 4);  // the colour-table entry
    // Bottom row first, then the top row whose first pixel was painted (alpha 0).
    expected += QByteArray::fromHex("0102030405060708");
    // The first pixel was painted as red 10, green 20, blue 30, which is 1e 14 0a in blue, green,
    // red order, followed by the alpha 00 that FillRect leaves.
    expected += QByteArray::fromHex("1e140a00090a0b0c");

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QCOMPARE(written.size(), 74);
    QCOMPARE(written.toHex(), expected.toHex());

    // Reads the file back with Qt's own loader, an independent check that the header describes the
    // rows correctly: memory pixel (1, 0) must come out as picture pixel (1, 1), at the bottom
    // right. The mask drops alpha, so colours alone are compared.
    const QImage read(path);
    QVERIFY(!read.isNull());
    QCOMPARE(read.size(), QSize(2, 2));
    QCOMPARE(read.pixel(0, 0) & RGB_MASK, qRgb(10, 20, 30) & RGB_MASK);
    QCOMPARE(read.pixel(1, 1) & RGB_MASK, qRgb(7, 6, 5) & RGB_MASK);
}

void TestDrawing::savePictureFailures()
{
    QTemporaryDir dir;
    cAlphaDibSection dib;
    QVERIFY(dib.Create(2, 2));

    // The parent folder does not exist, so opening fails. The save must return false, set the
    // error code, source and description, and leave no file at that path.
    QVERIFY(!dib.SavePicture(dir.filePath("missing/folder/x.bmp")));
    QCOMPARE(dib.LastError(), cAlphaDibSection::kErrCannotOpenFile);
    QCOMPARE(dib.LastErrorSource(), QStringLiteral("tst_drawing.cDIBSection"));
    QVERIFY(!dib.LastErrorDescription().isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("missing/folder/x.bmp")));

    // An existing file is replaced by a complete picture...
    const QString path = dir.filePath("old.bmp");
    {
        // The old file is longer than the new one, 500 bytes against 74, so any remainder of it
        // would show in the size. The inner scope closes the file before SavePicture opens the
        // same path.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(500, 'x'));
    }
    QVERIFY(dib.SavePicture(path));
    QCOMPARE(dib.LastError(), 0);
    QCOMPARE(QFileInfo(path).size(), 74);

    // ...but a picture whose pixels are missing is no picture: the old file stays.
    cAlphaDibSection empty;
    QVERIFY(!empty.Create(-3, -3)); // header claims 36 bytes of pixels, none exist
    const QString keep = dir.filePath("keep.bmp");
    // A good picture is saved first, then the failing save goes to the same path. The size still
    // being 74 shows that the pixels are checked before the old file is cut short.
    QVERIFY(dib.SavePicture(keep));
    QVERIFY(!empty.SavePicture(keep));
    QCOMPARE(QFileInfo(keep).size(), 74);
}

void TestDrawing::createFails_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("zero width") << 0 << 5;
    QTest::newRow("zero height") << 5 << 0;
    QTest::newRow("negative width") << -2 << 3;
    QTest::newRow("both negative") << -1 << -1;
}

void TestDrawing::createFails()
{
    QFETCH(int, width);
    QFETCH(int, height);
    cAlphaDibSection dib;
    // Starts from a valid picture with DrawDib on, so the test shows that a failed Create drops
    // the earlier pixels, handle and setting rather than merely leaving an empty object empty.
    QVERIFY(dib.Create(4, 4));
    dib.SetUseDrawDib(true);
    QVERIFY(!dib.Create(width, height));
    QVERIFY(!dib.hdc());
    QCOMPARE(dib.hDib(), cAlphaDibSection::Handle(0));
    QVERIFY(!dib.DIBSectionBitsPtr());
    QCOMPARE(dib.Bytes().Rows(), 0);
    QVERIFY(!dib.UseDrawDib());
    // The header reports what was asked for although no pixels exist.
    QCOMPARE(dib.Width(), width);
    QCOMPARE(dib.Height(), height);
    // The line length is derived from the requested width without any correction: a width of -2
    // reports -8. Code that loops over rows must therefore check that pixels exist and not rely on
    // these numbers.
    QCOMPARE(dib.BytesPerScanLine(), width * 4);
    // Pixel work on the empty object touches nothing.
    dib.Clear(0);
    // There is nothing to compare here: the two calls pass by returning without touching memory
    // that does not exist.
    dib.RandomiseBits(false, 1);
}

void TestDrawing::createStartsEmpty()
{
    cAlphaDibSection dib;
    QVERIFY(!dib.hdc());
    QCOMPARE(dib.Width(), 0);
    QCOMPARE(dib.Height(), 0);

    QVERIFY(dib.Create(3, 2));
    QVERIFY(dib.hdc());
    QVERIFY(dib.hDib() != 0);
    QCOMPARE(dib.BytesPerScanLine(), 12);
    QCOMPARE(dib.Bytes().BytesPerRow(), 12);
    QCOMPARE(dib.Bytes().Rows(), 2);
    // Rows follow each other without gaps, as in a DIB section.
    QCOMPARE(dib.Bytes().Row(1), dib.DIBSectionBitsPtr() + 12);
    QCOMPARE(AllBytes(dib), QByteArray(24, '\0'));

    // Fills the picture and creates it again at the same size. Equal dimensions must not be taken
    // as a reason to keep the old pixels; the second Create has to hand out zeroed ones.
    FillPixels(dib, qRgba(1, 2, 3, 4));
    QVERIFY(dib.Create(3, 2));
    QCOMPARE(AllBytes(dib), QByteArray(24, '\0'));
}

void TestDrawing::clearUpKeepsSize()
{
    cAlphaDibSection dib;
    QVERIFY(dib.Create(4, 3));
    dib.SetUseDrawDib(true);
    // ClearUp releases the context, handle and pixels and turns DrawDib off, but the header keeps
    // 4 x 3 and 16 bytes a line. A non-zero Width is thus no proof of pixels; ask hdc or
    // DIBSectionBitsPtr.
    dib.ClearUp();
    QVERIFY(!dib.hdc());
    QCOMPARE(dib.hDib(), cAlphaDibSection::Handle(0));
    QVERIFY(!dib.DIBSectionBitsPtr());
    QVERIFY(!dib.UseDrawDib());
    QCOMPARE(dib.Width(), 4);
    QCOMPARE(dib.Height(), 3);
    QCOMPARE(dib.BytesPerScanLine(), 16);
}

void TestDrawing::useDrawDib()
{
    cAlphaDibSection dib;
    QVERIFY(!dib.UseDrawDib());
    // The second call repeats the same value and must leave the setting on. A successful Create
    // keeps it, while ClearUp and a failed Create switch it off, as clearUpKeepsSize and
    // createFails check.
    dib.SetUseDrawDib(true);
    dib.SetUseDrawDib(true);
    QVERIFY(dib.UseDrawDib());
    // Re-creating keeps the choice.
    QVERIFY(dib.Create(2, 2));
    QVERIFY(dib.UseDrawDib());
    dib.SetUseDrawDib(false);
    QVERIFY(!dib.UseDrawDib());
}

void TestDrawing::clearZeroesEveryByte_data()
{
    // The argument makes no difference to the result: whether 0, 255 or 77 is passed, the 3 x 3 x
    // 4 = 36 bytes end up 0, alpha included.
    QTest::addColumn<int>("argument");
    QTest::newRow("0") << 0;
    QTest::newRow("255") << 255;
    QTest::newRow("77") << 77;
}

void TestDrawing::clearZeroesEveryByte()
{
    QFETCH(int, argument);
    cAlphaDibSection dib;
    QVERIFY(dib.Create(3, 3));
    FillPixels(dib, qRgba(9, 8, 7, 200));
    dib.Clear(argument);
    QCOMPARE(AllBytes(dib), QByteArray(36, '\0'));
}

void TestDrawing::fillRectLeavesAlphaZero()
{
    cAlphaDibSection dib;
    QVERIFY(dib.Create(4, 3));
    FillPixels(dib, qRgba(1, 1, 1, 255));
    // The right and bottom edges are exclusive, so {1, 0, 3, 2} covers columns 1 and 2 of rows 0
    // and 1. The alpha of the filled pixels falls from 255 to 0 although the colour is opaque.
    dib.hdc()->FillRect(GdiRect{1, 0, 3, 2}, QColor(255, 0, 0));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y < 2;
            QCOMPARE(Rgba(PicturePixel(dib, x, y)),
                     Rgba(inside ? qRgba(255, 0, 0, 0) : qRgba(1, 1, 1, 255)));
        }
    }
    // Picture row 0 is the last memory row.
    QCOMPARE(Rgba(MemoryPixel(dib, 1, 2)), Rgba(qRgba(255, 0, 0, 0)));
    // Memory row 0 is picture row 2, which lies below the rectangle and keeps its old bytes.
    // Together with the check above it catches a fill that counts rows from the wrong end.
    QCOMPARE(Rgba(MemoryPixel(dib, 1, 0)), Rgba(qRgba(1, 1, 1, 255)));
}

void TestDrawing::lineToStopsBeforeEndPoint()
{
    cAlphaDibSection dib;
    QVERIFY(dib.Create(5, 3));
    FillPixels(dib, qRgba(0, 0, 0, 255));
    auto* dc = dib.hdc();
    // Selecting a pen returns the one it replaces, and a fresh context starts with black.
    const QColor previous = dc->SelectPen(QColor(0, 255, 0));
    QCOMPARE(previous, QColor(Qt::black));
    dc->MoveTo(0, 1);
    dc->LineTo(4, 1);
    for (int x = 0; x < 5; ++x) {
        QCOMPARE(Rgba(PicturePixel(dib, x, 1)), Rgba(x < 4 ? qRgba(0, 255, 0, 0) : qRgba(0, 0, 0, 255)));
        QCOMPARE(Rgba(PicturePixel(dib, x, 0)), Rgba(qRgba(0, 0, 0, 255)));
    }
    // A closed outline covers every edge pixel exactly once round.
    dc->MoveTo(0, 0);
    // Each LineTo starts where the last one ended and leaves out its own end point. The corner (4,
    // 0) skipped here is the first pixel of the next line, and the last line stops short of (0,
    // 0), which this one has drawn.
    dc->LineTo(4, 0);
    dc->LineTo(4, 2);
    dc->LineTo(0, 2);
    dc->LineTo(0, 0);
    for (int x = 0; x < 5; ++x) {
        QCOMPARE(qGreen(PicturePixel(dib, x, 0)), 255);
        QCOMPARE(qGreen(PicturePixel(dib, x, 2)), 255);
    }
    QCOMPARE(qGreen(PicturePixel(dib, 4, 1)), 255);
}

void TestDrawing::textLeavesAlphaZero_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("boxFilled");
    QTest::newRow("transparent") << cAlphaDibSection::TRANSPARENT << false;
    QTest::newRow("opaque") << cAlphaDibSection::OPAQUE << true;
}

void TestDrawing::textLeavesAlphaZero()
{
    QFETCH(int, mode);
    QFETCH(bool, boxFilled);
    cAlphaDibSection dib;
    QVERIFY(dib.Create(60, 20));
    FillPixels(dib, qRgba(0, 0, 0, 255));
    auto* dc = dib.hdc();
    dc->SetTextColor(Qt::white);
    // The background is blue and the text white on black. White ink at any strength keeps red and
    // blue equal, so a pixel with more blue than red can come only from the filled background.
    dc->SetBkColor(QColor(0, 0, 255));
    QCOMPARE(dc->SetBkMode(mode), cAlphaDibSection::OPAQUE); // the fresh context's mode

    // Starts with no width. With DT_CALCRECT the call writes the text's extent into the rectangle
    // instead of drawing, so Right must grow while the picture's bytes stay the same.
    GdiRect measure{0, 0, 0, 20};
    const QByteArray before = AllBytes(dib);
    QVERIFY(dc->DrawText("Hi", measure, cAlphaDibSection::DT_CALCRECT | cAlphaDibSection::DT_SINGLELINE) > 0);
    QVERIFY(measure.Right > 0);
    QCOMPARE(AllBytes(dib), before); // measuring draws nothing

    GdiRect box{5, 2, 40, 18};
    dc->DrawText("Hi", box, cAlphaDibSection::DT_CENTER | cAlphaDibSection::DT_VCENTER |
                                cAlphaDibSection::DT_SINGLELINE);
    int inked = 0;
    int blue = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const QRgb p = PicturePixel(dib, x, y);
            // An untouched pixel still has its starting colour with alpha 255. Drawn pixels have
            // alpha 0, so even ink or background that came out black would be counted.
            if (p == qRgba(0, 0, 0, 255))
                continue;
            // Only the rectangle is touched, and what is touched has alpha 0.
            QVERIFY2(x >= 5 && x < 40 && y >= 2 && y < 18, qPrintable(QString("%1,%2").arg(x).arg(y)));
            QCOMPARE(qAlpha(p), 0);
            ++inked;
            if (qBlue(p) > qRed(p))
                ++blue;
        }
    }
    QVERIFY(inked > 0);
    QCOMPARE(blue > 0, boxFilled);
}

void TestDrawing::gradientFillPerColumn()
{
    cAlphaDibSection dib;
    QVERIFY(dib.Create(7, 3));
    FillPixels(dib, qRgba(9, 9, 9, 255));
    // Vertex channels have 16 bits and the high byte is the colour: 0xFF00 gives 255 and 0x8000
    // gives 128. The corners (1, 0) and (6, 2) span columns 1 to 5 and rows 0 and 1.
    cAlphaDibSection::TriVertex from;
    from.x = 1;
    from.y = 0;
    from.Red = 0xFF00;
    from.Green = 0x0000;
    from.Blue = 0x8000;
    cAlphaDibSection::TriVertex to;
    to.x = 6;
    to.y = 2;
    to.Red = 0x0000;
    to.Green = 0xFF00;
    to.Blue = 0x8000;
    QVERIFY(dib.hdc()->GradientFill(from, to, cAlphaDibSection::GRADIENT_FILL_RECT_H));
    QVERIFY(!dib.hdc()->GradientFill(from, to, 2)); // triangles are not offered

    // One colour per column, from the first vertex's colour at the left edge down
    // towards the second's; the right and bottom edges stay outside.
    QCOMPARE(Rgba(PicturePixel(dib, 1, 0)), Rgba(qRgba(255, 0, 128, 0)));
    int previousRed = 256;
    for (int x = 1; x < 6; ++x) {
        const QRgb top = PicturePixel(dib, x, 0);
        QCOMPARE(Rgba(PicturePixel(dib, x, 1)), Rgba(top));
        QCOMPARE(qAlpha(top), 0);
        QCOMPARE(qBlue(top), 128);
        // Red falls by as much as green rises, so each column's sum stays 255. This would break if
        // the two channels were rounded differently.
        QCOMPARE(qRed(top) + qGreen(top), 255);
        QVERIFY(qRed(top) < previousRed);
        previousRed = qRed(top);
    }
    // Five columns share the fall from 255 to 0 in steps of 51, which leaves about 51 in column 5.
    // The end colour itself would belong to column 6, outside the rectangle.
    QVERIFY(qRed(PicturePixel(dib, 5, 0)) < 60);
    QCOMPARE(Rgba(PicturePixel(dib, 0, 0)), Rgba(qRgba(9, 9, 9, 255)));
    QCOMPARE(Rgba(PicturePixel(dib, 6, 0)), Rgba(qRgba(9, 9, 9, 255)));
    QCOMPARE(Rgba(PicturePixel(dib, 3, 2)), Rgba(qRgba(9, 9, 9, 255)));
}

void TestDrawing::codeAlphaBlend_data()
{
    QTest::addColumn<QSize>("dstSize");
    QTest::addColumn<QSize>("srcSize");
    // A width and height of -1 ask for the automatic size, the smaller of the two pictures in each
    // direction. QRect hands -1 back unchanged from width() and height(), so it can carry such a
    // request.
    QTest::addColumn<QRect>("request"); // left, top, width, height as passed
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("error");
    // Refused requests use an empty QRect here. It contains no point, so the check then expects
    // the whole destination to be unchanged, and the colour given in those rows is not used.
    QTest::addColumn<QRect>("blended"); // destination pixels in memory order
    QTest::addColumn<QRgb>("expected"); // their colour afterwards

    // Destination bytes are 100 everywhere; the source is red 50, green 150, blue 200.
    const QRect all(0, 0, 4, 4);
    QTest::newRow("alpha 0 keeps destination")
        << QSize(4, 4) << QSize(4, 4) << QRect(0, 0, -1, -1) << 0 << 0 << all << qRgb(100, 100, 100);
    QTest::newRow("alpha 255 copies source")
        << QSize(4, 4) << QSize(4, 4) << QRect(0, 0, -1, -1) << 255 << 0 << all << qRgb(50, 150, 200);
    // Half way from 100 towards 50, 150 and 200 lies 75, 125 and 150.
    QTest::newRow("alpha 128 mixes")
        << QSize(4, 4) << QSize(4, 4) << QRect(0, 0, -1, -1) << 128 << 0 << all << qRgb(75, 125, 150);
    QTest::newRow("explicit 3 x 2")
        << QSize(5, 4) << QSize(4, 4) << QRect(0, 0, 3, 2) << 255 << 0 << QRect(0, 0, 3, 2) << qRgb(50, 150, 200);
    QTest::newRow("offset 1,1 with automatic size")
        << QSize(5, 5) << QSize(3, 3) << QRect(1, 1, -1, -1) << 255 << 0 << QRect(1, 1, 3, 3)
        << qRgb(50, 150, 200);
    QTest::newRow("automatic size takes the narrower source")
        << QSize(4, 4) << QSize(2, 3) << QRect(0, 0, -1, -1) << 255 << 0 << QRect(0, 0, 2, 3)
        << qRgb(50, 150, 200);
    QTest::newRow("automatic size takes the narrower destination")
        << QSize(2, 2) << QSize(4, 4) << QRect(0, 0, -1, -1) << 255 << 0 << QRect(0, 0, 2, 2)
        << qRgb(50, 150, 200);
    QTest::newRow("one column too wide")
        << QSize(4, 4) << QSize(3, 3) << QRect(0, 0, 4, 1) << 255 << 9 << QRect() << qRgb(0, 0, 0);
    // The automatic size does not shrink to make room for the offset: it stays 4 columns, and 1 +
    // 4 passes the destination's 4, so the call is refused as a whole. In the offset row above, 1
    // + 3 fits into 5.
    QTest::newRow("column offset leaves destination")
        << QSize(4, 4) << QSize(4, 4) << QRect(1, 0, -1, -1) << 255 << 9 << QRect() << qRgb(0, 0, 0);
    QTest::newRow("row offset leaves destination")
        << QSize(4, 4) << QSize(4, 2) << QRect(0, 3, -1, -1) << 255 << 9 << QRect() << qRgb(0, 0, 0);
    QTest::newRow("negative offset")
        << QSize(4, 4) << QSize(4, 4) << QRect(-1, 0, 2, 2) << 255 << 9 << QRect() << qRgb(0, 0, 0);
    // Alpha must be 0 to 255. Values outside are not clamped but refused, with error 6 rather than
    // the 9 used for sizes and offsets that do not fit.
    QTest::newRow("alpha 300") << QSize(4, 4) << QSize(4, 4) << QRect(0, 0, -1, -1) << 300 << 6 << QRect()
                               << qRgb(0, 0, 0);
    QTest::newRow("alpha -1") << QSize(4, 4) << QSize(4, 4) << QRect(0, 0, -1, -1) << -1 << 6 << QRect()
                              << qRgb(0, 0, 0);
}

void TestDrawing::codeAlphaBlend()
{
    QFETCH(QSize, dstSize);
    QFETCH(QSize, srcSize);
    QFETCH(QRect, request);
    QFETCH(int, alpha);
    QFETCH(int, error);
    QFETCH(QRect, blended);
    QFETCH(QRgb, expected);

    cAlphaDibSection dst;
    cAlphaDibSection src;
    cAlphaDibSection blender;
    QVERIFY(dst.Create(dstSize.width(), dstSize.height()));
    QVERIFY(src.Create(srcSize.width(), srcSize.height()));
    FillPixels(dst, qRgba(100, 100, 100, 77));
    FillPixels(src, qRgba(50, 150, 200, 33));
    // Kept to show that blending reads the source without changing it, whether or not the request
    // is accepted.
    const QByteArray source = AllBytes(src);

    // The blend runs on a third object that has no picture of its own. Success and error are
    // reported on that object, not on the source or the destination.
    const bool ok =
        blender.CodeAlphaBlend(dst, src, request.left(), request.top(), request.width(), request.height(), alpha);
    QCOMPARE(ok, error == 0);
    QCOMPARE(blender.LastError(), error);
    QCOMPARE(AllBytes(src), source);
    for (int row = 0; row < dstSize.height(); ++row) {
        for (int x = 0; x < dstSize.width(); ++x) {
            // blended is tested with a memory row, so an offset of 1 counts from the bottom of the
            // picture. The destination alpha of 77 differs from the source's 33, so a copied alpha
            // byte would be noticed.
            const QRgb colour = blended.contains(x, row) ? expected : qRgb(100, 100, 100);
            // Alpha bytes are never touched.
            QCOMPARE(Rgba(MemoryPixel(dst, x, row)), Rgba((colour & RGB_MASK) | (77u << 24)));
        }
    }
}

void TestDrawing::resampleSameSizeIsExactCopy()
{
    cAlphaDibSection dib;
    QVERIFY(dib.Create(5, 4));
    dib.RandomiseBits(false, 7);
    // The height comes first and the width second, so 4, 5 is the size the picture already has.
    // Equal sizes give a full copy, random alpha bytes included, while a real resize leaves alpha
    // at 0.
    const std::unique_ptr<cAlphaDibSection> copy = dib.Resample(4, 5);
    QVERIFY(copy);
    QCOMPARE(copy->Width(), 5);
    QCOMPARE(copy->Height(), 4);
    QVERIFY(copy->DIBSectionBitsPtr() != dib.DIBSectionBitsPtr());
    QCOMPARE(AllBytes(*copy), AllBytes(dib));
}

void TestDrawing::resampleSamplesSourcePoints()
{
    cAlphaDibSection dib;
    QVERIFY(dib.Create(3, 3));
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 3; ++x)
            SetMemoryPixel(dib, x, row, qRgba(row * 7, x * 3, x * 10 + row * 100, 99));
    const std::unique_ptr<cAlphaDibSection> small = dib.Resample(2, 2);
    QVERIFY(small);
    // Scale (3 - 1) / 2 = 1: the new pixels are source points 0 and 1 each way;
    // the new DIB's alpha bytes are not written.
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 2; ++x)
            QCOMPARE(Rgba(MemoryPixel(*small, x, row)), Rgba(qRgba(row * 7, x * 3, x * 10 + row * 100, 0)));
}

void TestDrawing::resampleInterpolates()
{
    cAlphaDibSection dib;
    QVERIFY(dib.Create(2, 2));
    // Blue rises to the right, green upwards in memory rows.
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 2; ++x)
            SetMemoryPixel(dib, x, row, qRgba(0, row * 100, x * 100, 255));
    const std::unique_ptr<cAlphaDibSection> wide = dib.Resample(2, 4);
    QVERIFY(wide);
    QCOMPARE(wide->Width(), 4);
    QCOMPARE(wide->Height(), 2);
    // Across, the scale is (2 - 1) / 4 = 0.25, so the columns sample source positions 0, 0.25, 0.5
    // and 0.75 of a rise from 0 to 100. Up the rows it is (2 - 1) / 2 = 0.5. The last source row
    // and column are approached but not reached.
    const int blue[] = {0, 25, 50, 75};
    const int green[] = {0, 50};
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x)
            QCOMPARE(Rgba(MemoryPixel(*wide, x, row)), Rgba(qRgba(0, green[row], blue[x], 0)));
}

void TestDrawing::resampleRefuses_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<bool>("released"); // ClearUp: the header stays, the pixels go
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("error");
    // The scale is built from the source size minus 1 and each sample blends two neighbours, so a
    // source one pixel wide or high gives nothing to work with and is refused with error 9.
    QTest::newRow("one pixel wide") << QSize(1, 3) << false << QSize(2, 2) << 9;
    QTest::newRow("one pixel high") << QSize(3, 1) << false << QSize(2, 2) << 9;
    QTest::newRow("no pixels behind the header") << QSize(4, 4) << true << QSize(2, 2) << 9;
    // A target without a valid size also returns no picture, yet the error stays 0. Callers must
    // test the returned pointer and not LastError.
    QTest::newRow("new size invalid") << QSize(3, 3) << false << QSize(0, 2) << 0;
}

void TestDrawing::resampleRefuses()
{
    QFETCH(QSize, source);
    QFETCH(bool, released);
    QFETCH(QSize, target);
    QFETCH(int, error);
    cAlphaDibSection dib;
    QVERIFY(dib.Create(source.width(), source.height()));
    if (released)
        dib.ClearUp();
    QVERIFY(!dib.Resample(target.height(), target.width()));
    QCOMPARE(dib.LastError(), error);
}

void TestDrawing::randomiseBitsPremultiplied_data()
{
    QTest::addColumn<bool>("grey");
    QTest::newRow("colour") << false;
    QTest::newRow("grey") << true;
}

void TestDrawing::randomiseBitsPremultiplied()
{
    QFETCH(bool, grey);
    cAlphaDibSection first;
    cAlphaDibSection second;
    cAlphaDibSection other;
    QVERIFY(first.Create(16, 8));
    QVERIFY(second.Create(16, 8));
    QVERIFY(other.Create(16, 8));
    first.RandomiseBits(grey, 1234);
    // The same seed must repeat the same bytes and a different seed must not, which lets other
    // tests use random pixels and still be repeatable.
    second.RandomiseBits(grey, 1234);
    other.RandomiseBits(grey, 4321);
    QCOMPARE(AllBytes(first), AllBytes(second));
    QVERIFY(AllBytes(first) != AllBytes(other));

    int opaqueish = 0;
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 16; ++x) {
            const QRgb p = MemoryPixel(first, x, row);
            // Premultiplied means that no colour channel is larger than the pixel's alpha. Alpha
            // blending as used here adds the source colour as it stands, so a larger channel would
            // come out too bright.
            QVERIFY(qRed(p) <= qAlpha(p));
            QVERIFY(qGreen(p) <= qAlpha(p));
            QVERIFY(qBlue(p) <= qAlpha(p));
            if (grey) {
                QCOMPARE(qRed(p), qBlue(p));
                QCOMPARE(qGreen(p), qBlue(p));
            }
            if (qAlpha(p) > 128)
                ++opaqueish;
        }
    }
    // The picture has 16 x 8 = 128 pixels. Some but not all must have an alpha over 128, which
    // rules out a constant alpha.
    QVERIFY(opaqueish > 0 && opaqueish < 128);
}

void TestDrawing::paintPictureIsOpaque_data()
{
    QTest::addColumn<bool>("drawDib");
    QTest::newRow("BitBlt") << false;
    QTest::newRow("DrawDib") << true;
}

void TestDrawing::paintPictureIsOpaque()
{
    QFETCH(bool, drawDib);
    cAlphaDibSection dib;
    QVERIFY(dib.Create(3, 2));
    dib.SetUseDrawDib(drawDib);
    // Fills one pixel at a time with its own colour, and FillRect leaves alpha 0. The window must
    // still come out opaque, so PaintPicture has to ignore the stored alpha on both the BitBlt and
    // the DrawDib path.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            dib.hdc()->FillRect(GdiRect{x, y, x + 1, y + 1}, QColor(10 + x * 50, 20 + y * 100, 200));

    QImage window(6, 5, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::transparent);
    QPainter painter(&window);
    dib.PaintPicture(painter, 1, 1);
    dib.PaintPicture(painter, 4, 3, 2, 1, 1, 1); // a part: source (1, 1) onwards
    painter.end();

    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(Rgba(window.pixel(1 + x, 1 + y)), Rgba(qRgb(10 + x * 50, 20 + y * 100, 200)));
    // The part starts at source (1, 1): red 10 + 1 x 50 = 60 and green 20 + 1 x 100 = 120. Its
    // second pixel has red 110.
    QCOMPARE(Rgba(window.pixel(4, 3)), Rgba(qRgb(60, 120, 200)));
    QCOMPARE(Rgba(window.pixel(5, 3)), Rgba(qRgb(110, 120, 200)));
    QCOMPARE(qAlpha(window.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(window.pixel(4, 1)), 0);
}

void TestDrawing::alphaPaintPictureIntoDib_data()
{
    QTest::addColumn<QRgb>("source");
    QTest::addColumn<QRgb>("destination");
    QTest::addColumn<int>("constant");
    QTest::addColumn<QRgb>("expected");
    // The constant scales the source first: white becomes 128 and alpha 0 stays 0. The destination
    // keeps the share 255 minus the scaled alpha, here all of it, so 100, 50 and 20 turn into 228,
    // 178 and 148. This is how text drawn with alpha 0 brightens what lies below it.
    QTest::newRow("white text with alpha 0 at half")
        << qRgba(255, 255, 255, 0) << qRgba(100, 50, 20, 7) << 128 << qRgba(228, 178, 148, 7);
    QTest::newRow("saturates at 255")
        << qRgba(200, 200, 200, 0) << qRgba(100, 200, 250, 0) << 255 << qRgba(255, 255, 255, 0);
    // Alpha 100 leaves 155/255 of the destination: 200 x 155/255 is about 122, plus 100 gives 222.
    // Alpha follows the same rule: 50 x 155/255 is about 30, plus 100 gives 130.
    QTest::newRow("premultiplied source")
        << qRgba(100, 100, 100, 100) << qRgba(200, 200, 200, 50) << 255 << qRgba(222, 222, 222, 130);
    QTest::newRow("constant 0 keeps destination")
        << qRgba(255, 0, 0, 255) << qRgba(10, 20, 30, 40) << 0 << qRgba(10, 20, 30, 40);
    QTest::newRow("opaque source covers")
        << qRgba(1, 2, 3, 255) << qRgba(200, 200, 200, 200) << 255 << qRgba(1, 2, 3, 255);
}

void TestDrawing::alphaPaintPictureIntoDib()
{
    QFETCH(QRgb, source);
    QFETCH(QRgb, destination);
    QFETCH(int, constant);
    QFETCH(QRgb, expected);
    cAlphaDibSection src;
    cAlphaDibSection dst;
    QVERIFY(src.Create(2, 1));
    QVERIFY(dst.Create(3, 1));
    FillPixels(src, source);
    FillPixels(dst, destination);
    // The two-pixel source lands at column 1 of a three-pixel row, so column 0 shows that the
    // offset is respected and columns 1 and 2 that the automatic size covers the whole source.
    src.AlphaPaintPicture(*dst.hdc(), 1, 0, -1, -1, 0, 0, uint8_t(constant));
    QCOMPARE(Rgba(MemoryPixel(dst, 0, 0)), Rgba(destination));
    QCOMPARE(Rgba(MemoryPixel(dst, 1, 0)), Rgba(expected));
    QCOMPARE(Rgba(MemoryPixel(dst, 2, 0)), Rgba(expected));
}

void TestDrawing::alphaPaintPictureOntoPainter_data()
{
    // Reuses the rows of the DIB test, which ties both targets to the same results: blending onto
    // a window must look the same as blending into a picture.
    alphaPaintPictureIntoDib_data();
}

void TestDrawing::alphaPaintPictureOntoPainter()
{
    QFETCH(QRgb, source);
    QFETCH(QRgb, destination);
    QFETCH(int, constant);
    QFETCH(QRgb, expected);
    cAlphaDibSection src;
    QVERIFY(src.Create(1, 1));
    FillPixels(src, source);
    // This format has no alpha of its own, like a window, so the destination is made opaque before
    // the fill and the expected alpha from the shared rows plays no part in the comparison.
    QImage window(2, 1, QImage::Format_RGB32);
    window.fill(destination | 0xFF000000u);
    QPainter painter(&window);
    src.AlphaPaintPicture(painter, 1, 0, -1, -1, 0, 0, uint8_t(constant));
    painter.end();
    // A window is opaque and is blended by the painter: colours agree within one step.
    QVERIFY2(SameColour(window.pixel(1, 0), expected, 1), qPrintable(Rgba(window.pixel(1, 0))));
    QCOMPARE(Rgba(window.pixel(0, 0)), Rgba(destination | 0xFF000000u));
}

void TestDrawing::alphaBlendNeedsWholeSource()
{
    cAlphaDibSection src;
    cAlphaDibSection dst;
    QVERIFY(src.Create(2, 2));
    QVERIFY(dst.Create(4, 4));
    FillPixels(src, qRgba(200, 200, 200, 255));
    const QByteArray before = AllBytes(dst);
    src.AlphaPaintPicture(*dst.hdc(), 0, 0, 3, 2, 0, 0, 255); // one column past the source
    // The automatic size stays 2 columns although the source offset is 1, and 1 + 2 passes the
    // source's width. Such a blend is dropped whole and not clipped to the part that exists,
    // unlike LoadPictureBlt.
    src.AlphaPaintPicture(*dst.hdc(), 0, 0, -1, -1, 1, 0, 255);
    QCOMPARE(AllBytes(dst), before);
    cAlphaDibSection::BlendFunction odd;
    // A format value the blend does not support makes it return false before it changes any pixel.
    odd.AlphaFormat = 2;
    QVERIFY(!cAlphaDibSection::DeviceContext::AlphaBlend(*dst.hdc(), 0, 0, 2, 2, src.hdc(), 0, 0, odd));
    QCOMPARE(AllBytes(dst), before);
}

void TestDrawing::createFromPicture_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("alpha");
    QTest::newRow("no alpha channel") << int(QImage::Format_RGB32) << 0;
    QTest::newRow("alpha channel") << int(QImage::Format_ARGB32) << 128;
}

void TestDrawing::createFromPicture()
{
    QFETCH(int, format);
    QFETCH(int, alpha);
    QImage picture(3, 2, QImage::Format(format));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, qRgba(x * 80, y * 200, 30, 128));
    // Without an alpha channel the stored alpha becomes 0, not 255, as with context drawing. With
    // one, the alpha 128 is kept and the colours are not multiplied by it: green 200 stays 200.
    cAlphaDibSection dib;
    dib.CreateFromHBitmap(picture);
    QCOMPARE(dib.Width(), 3);
    QCOMPARE(dib.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(Rgba(PicturePixel(dib, x, y)), Rgba(qRgba(x * 80, y * 200, 30, alpha)));

    cAlphaDibSection fromPixmap;
    fromPixmap.CreateFromPicture(QPixmap::fromImage(picture));
    QCOMPARE(fromPixmap.Width(), 3);
    QCOMPARE(fromPixmap.Height(), 2);
    // A pixmap may hold its colours premultiplied: equal within rounding.
    QVERIFY(SameColour(PicturePixel(fromPixmap, 2, 1), qRgb(160, 200, 30), 2));
}

void TestDrawing::loadPictureBltFromContext()
{
    cAlphaDibSection src;
    QVERIFY(src.Create(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SetMemoryPixel(src, x, 1 - y, qRgba(x, y, 50, 10 * x + y)); // picture (x, y)
    cAlphaDibSection dst;
    QVERIFY(dst.Create(3, 2));
    // Reading starts at source column 1, so destination (0, 0) receives source (1, 0) and
    // destination (1, 1) receives source (2, 1). Column 2 would need source column 3, which does
    // not exist, and keeps its zeros.
    dst.LoadPictureBlt(src.hdc(), 1, 0, -1, -1, cAlphaDibSection::SRCCOPY);
    // Four bytes move as they are; the part past the source stays untouched.
    QCOMPARE(Rgba(PicturePixel(dst, 0, 0)), Rgba(qRgba(1, 0, 50, 10)));
    QCOMPARE(Rgba(PicturePixel(dst, 1, 1)), Rgba(qRgba(2, 1, 50, 21)));
    QCOMPARE(Rgba(PicturePixel(dst, 2, 0)), Rgba(qRgba(0, 0, 0, 0)));
    // Only SRCCOPY is performed.
    cAlphaDibSection other;
    QVERIFY(other.Create(3, 2));
    // Any raster operation other than SRCCOPY must leave the fresh picture as it was, all 2 x 3 x
    // 4 = 24 bytes zero.
    other.LoadPictureBlt(src.hdc(), 0, 0, -1, -1, 0x00EE0086);
    QCOMPARE(AllBytes(other), QByteArray(24, '\0'));
}

// ---------------------------------------------------------------------------
// WinColor

void TestDrawing::oleColours_data()
{
    // The top byte tells the kinds apart: 0x00 is a plain colour, 0x80 a system colour whose index
    // is the low byte, and 0x01 a palette index. Whatever has no colour to give translates to -1,
    // which no plain colour can equal.
    QTest::addColumn<uint>("ole");
    QTest::addColumn<int>("translated");
    QTest::newRow("plain colour") << 0x00B56A6Au << 0xB56A6A;
    QTest::newRow("red is the low byte") << 0x000000FFu << 0x0000FF;
    QTest::newRow("button face") << 0x8000000Fu
                                 << int(WinColor::ToColorRef(QGuiApplication::palette().color(QPalette::Button)));
    QTest::newRow("unknown system index") << 0x80000063u << -1;
    QTest::newRow("unused system index") << 0x80000019u << -1;
    QTest::newRow("palette index") << 0x01000005u << -1;
}

void TestDrawing::oleColours()
{
    QFETCH(uint, ole);
    QFETCH(int, translated);
    QCOMPARE(cMediaProgress::TranslateColor(ole), translated);
    QCOMPARE(WinColor::FromColorRef(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(WinColor::FromColorRef(0xFF0000), QColor(0, 0, 255));
    // Red is the low byte and blue the high one. Three different channels are used so that any
    // swap changes the number.
    QCOMPARE(WinColor::ToColorRef(QColor(0x6A, 0x6B, 0xB5)), 0xB56B6Au);
}

// ---------------------------------------------------------------------------
// cMediaProgress

void TestDrawing::percentFromValue_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<float>("percent");
    // Percent is the value divided by Max minus Min. Min is not taken off the value, so 50 in 50
    // to 100 gives 50 / 50 = 1. An empty or reversed range gives 0 instead of dividing by it, and
    // values above Max are not capped.
    QTest::newRow("42 of 0..100") << 0 << 100 << 42 << 0.42f;
    QTest::newRow("empty range") << 5 << 5 << 3 << 0.0f;
    QTest::newRow("reversed range") << 100 << 0 << 50 << 0.0f;
    QTest::newRow("value not offset by Min") << 50 << 100 << 50 << 1.0f;
    QTest::newRow("above Max") << 0 << 100 << 150 << 1.5f;
    QTest::newRow("range of one") << 0 << 1 << 1 << 1.0f;
}

void TestDrawing::percentFromValue()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(float, percent);
    cMediaProgress bar;
    bar.SetMin(min);
    bar.SetMax(max);
    QVERIFY(bar.SetValue(value));
    QCOMPARE(bar.Value(), value);
    QCOMPARE(bar.Percent(), percent);
}

void TestDrawing::caption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("showPercentage");
    QTest::addColumn<float>("percent");
    QTest::addColumn<QString>("caption");
    QTest::newRow("text and percentage") << "Loading" << true << 0.42f << "Loading (42%)";
    QTest::newRow("percentage alone") << "" << true << 0.42f << "42%";
    QTest::newRow("text alone") << "Complete" << false << 1.0f << "Complete";
    QTest::newRow("nothing") << "" << false << 0.5f << "";
    // The nearest single-precision number to 0.29 lies slightly below it, so 100 times it is just
    // under 29. Cutting off the fraction would show 28; the caption must round.
    QTest::newRow("single 0.29 is 29") << "Loading" << true << 0.29f << "Loading (29%)";
    QTest::newRow("zero") << "" << true << 0.0f << "0%";
    QTest::newRow("above 100") << "" << true << 1.5f << "150%";
    QTest::newRow("a half rounds up") << "" << true << 0.125f << "13%";
    QTest::newRow("below zero") << "" << true << -0.25f << "-25%";
    // -0.1 percent rounds to zero, and the result must not carry a minus sign.
    QTest::newRow("just below zero shows 0") << "" << true << -0.001f << "0%";
    // 1e12 does not fit a 32-bit integer, and the nearest single-precision value would print as
    // 999999995904. The exact digits need the product and its rounding done in a wider type.
    QTest::newRow("far above Max") << "" << true << 1e10f << "1000000000000%";
}

void TestDrawing::caption()
{
    QFETCH(QString, text);
    QFETCH(bool, showPercentage);
    QFETCH(float, percent);
    QFETCH(QString, caption);
    cMediaProgress bar;
    bar.SetText(text);
    bar.SetShowPercentage(showPercentage);
    bar.SetPercent(percent);
    QCOMPARE(bar.Caption(), caption);
}

void TestDrawing::captionShowsEveryPercent_data()
{
    // Runs the whole numbers from 0 to 100, because value / 100 in single precision lands just
    // below the intended number for some of them, and one example would not prove the rounding.
    QTest::addColumn<int>("value");
    for (int v = 0; v <= 100; ++v)
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

void TestDrawing::captionShowsEveryPercent()
{
    QFETCH(int, value);
    cMediaProgress bar;
    bar.SetMin(0);
    bar.SetMax(100);
    bar.SetValue(value);
    // Text and percentage setting are left alone, so this also fixes how a new bar starts: no
    // text, percentage shown.
    QCOMPARE(bar.Caption(), QString::number(value) + "%");
}

void TestDrawing::settersRenderOnce_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<int>("renders");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Width") << "Width" << false << 1 << true;
    QTest::newRow("Width under AutoSize") << "Width" << true << 0 << false;
    // Without AutoSize the minimum has no influence on the picture, so setting it costs no render;
    // under AutoSize it can change the drawn width and renders once.
    QTest::newRow("MinWidth") << "MinWidth" << false << 0 << true;
    QTest::newRow("MinWidth under AutoSize") << "MinWidth" << true << 1 << true;
    QTest::newRow("Height") << "Height" << false << 1 << true;
    QTest::newRow("Font") << "Font" << false << 1 << true;
    QTest::newRow("BarColor") << "BarColor" << false << 1 << true;
    QTest::newRow("AutoSize") << "AutoSize" << false << 1 << true;
    QTest::newRow("ShowPercentage") << "ShowPercentage" << false << 1 << true;
    QTest::newRow("text") << "text" << false << 1 << true;
    QTest::newRow("Min") << "Min" << false << 1 << true;
    QTest::newRow("Max") << "Max" << false << 1 << true;
    QTest::newRow("Percent") << "Percent" << false << 1 << true;
    QTest::newRow("Value") << "Value" << false << 1 << true;
    // Draw copies the finished canvas and must not render again, so repainting a window stays
    // cheap and does not alter the bar.
    QTest::newRow("Draw") << "Draw" << false << 0 << true;
}

void TestDrawing::settersRenderOnce()
{
    QFETCH(QString, setter);
    QFETCH(bool, autoSize);
    QFETCH(int, renders);
    QFETCH(bool, accepted);
    cMediaProgress bar;
    QCOMPARE(bar.RenderCount(), 0); // construction does not render
    bar.SetMax(100);
    // Max and AutoSize are set before the counter is read, because their own renders would
    // otherwise be added to that of the setter under test.
    bar.SetAutoSize(autoSize);
    const int before = bar.RenderCount();
    const int width = bar.Width();
    QImage target(200, 40, QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    QPainter painter(&target);
    // Draw has no return value, so its row relies on this default to count as accepted.
    bool result = true;
    if (setter == "Width")
        result = bar.SetWidth(150);
    else if (setter == "MinWidth")
        result = bar.SetMinWidth(30);
    else if (setter == "Height")
        result = bar.SetHeight(22);
    else if (setter == "Font")
        result = bar.SetFont(QFont("Sans", 10));
    else if (setter == "BarColor")
        result = bar.SetBarColor(0x123456);
    else if (setter == "AutoSize")
        result = bar.SetAutoSize(!autoSize);
    else if (setter == "ShowPercentage")
        result = bar.SetShowPercentage(false);
    else if (setter == "text")
        result = bar.SetText("Loading");
    else if (setter == "Min")
        result = bar.SetMin(10);
    else if (setter == "Max")
        result = bar.SetMax(50);
    else if (setter == "Percent")
        result = bar.SetPercent(0.5f);
    else if (setter == "Value")
        result = bar.SetValue(42);
    else if (setter == "Draw")
        bar.Draw(painter, 0, 0);
    else
        QFAIL("unknown setter");
    QCOMPARE(result, accepted);
    QCOMPARE(bar.RenderCount() - before, renders);
    // A refused setter must report the reason and leave the old width in place, not just return
    // false.
    if (!accepted) {
        QCOMPARE(bar.LastError(), cMediaProgress::kErrInvalidObjectUse);
        QCOMPARE(bar.Width(), width);
    }
}

void TestDrawing::autoSizeFollowsCaption()
{
    cMediaProgress bar;
    bar.SetShowPercentage(false);
    bar.SetText("Loading");
    bar.SetAutoSize(true);
    const int shortWidth = bar.Width();
    // 4 is the width an empty caption gives, as checked further down. Asking for more than 4 + 16
    // makes sure that the text has really been measured.
    QVERIFY(shortWidth > 4 + 16);
    bar.SetText("Loading a much longer caption");
    QVERIFY(bar.Width() > shortWidth);
    QVERIFY(bar.Canvas().Width() >= bar.Width());

    // The measurement is the canvas context's font, not Font.
    const int measured = bar.Width();
    bar.SetFont(QFont("DejaVu Sans", 30));
    QCOMPARE(bar.Width(), measured);

    // An empty caption measures 0: Width 4, drawn at MinWidth.
    bar.SetText(QString());
    QCOMPARE(bar.Width(), 4);
    // MinWidth changes what is drawn, not what Width reports: the canvas is 400 wide and columns 0
    // to 399 are copied, while Width stays 4 to the end of the test.
    bar.SetMinWidth(400);
    QCOMPARE(bar.Canvas().Width(), 400);
    const QImage shown = Shown(bar, QSize(500, 20));
    QCOMPARE(qAlpha(shown.pixel(399, 5)), 255);
    QCOMPARE(qAlpha(shown.pixel(400, 5)), 0);

    QVERIFY(!bar.SetWidth(50));
    QCOMPARE(bar.LastError(), cMediaProgress::kErrInvalidObjectUse);
    QCOMPARE(bar.Width(), 4);
}

void TestDrawing::canvasOnlyGrows()
{
    cMediaProgress bar;
    QVERIFY(!bar.Canvas().hdc()); // nothing rendered yet
    bar.SetWidth(200);
    QCOMPARE(bar.Canvas().Width(), 200);
    QCOMPARE(bar.Canvas().Height(), 20);
    bar.SetWidth(100);
    bar.SetHeight(10);
    QCOMPARE(bar.Canvas().Width(), 200);
    QCOMPARE(bar.Canvas().Height(), 20);
    // Each direction grows by itself: the height goes to 30 while the canvas keeps its width of
    // 200, although the bar is only 100 wide by now. Code that wants the bar's size must ask the
    // bar and not the canvas.
    bar.SetHeight(30);
    QCOMPARE(bar.Canvas().Width(), 200);
    QCOMPARE(bar.Canvas().Height(), 30);
    bar.SetHeight(10);

    // Draw with -1 copies Width x Height only.
    const QImage shown = Shown(bar, QSize(300, 40));
    // The bar is now 100 x 10 on a canvas of 200 x 30, so (99, 9) is its last pixel. The canvas
    // beyond may still hold earlier, larger renders, and copying it whole would show them.
    QCOMPARE(qAlpha(shown.pixel(99, 9)), 255);
    QCOMPARE(qAlpha(shown.pixel(100, 5)), 0);
    QCOMPARE(qAlpha(shown.pixel(50, 10)), 0);
}

void TestDrawing::coloursByPixel()
{
    cMediaProgress bar;
    MakePlain(bar, 100);
    const QImage shown = Shown(bar, QSize(100, 20));
    // The background 0xFFCCCC is blue 255, green 204, red 204.
    QCOMPARE(Rgba(shown.pixel(1, 1)), Rgba(qRgb(204, 204, 255)));
    QCOMPARE(Rgba(shown.pixel(1, 18)), Rgba(qRgb(204, 204, 255)));
    // R is (2, 2, 99, 18): the gradient runs from white in column 2 to 0xB56A6A
    // (blue 0xB5, red 0x6A) in column 98, the same in every row from 2 to 17.
    QCOMPARE(Rgba(shown.pixel(2, 2)), Rgba(qRgb(255, 255, 255)));
    const QRgb end = shown.pixel(98, 2);
    // Red falls from 255 to 106 over 97 columns, about 1.5 a column. The last column stands one
    // step before the end colour, so it may differ by up to 2.
    QVERIFY2(SameColour(end, qRgb(0x6A, 0x6A, 0xB5), 2), qPrintable(Rgba(end)));
    QCOMPARE(Rgba(shown.pixel(98, 17)), Rgba(end));
    int previous = 256;
    for (int x = 2; x <= 98; ++x) {
        const QRgb p = shown.pixel(x, 10);
        QCOMPARE(qRed(p), qGreen(p));
        QVERIFY(qRed(p) <= previous);
        QVERIFY(qBlue(p) >= qRed(p));
        previous = qRed(p);
    }
    // Between the border and R: background.
    QCOMPARE(Rgba(shown.pixel(1, 10)), Rgba(qRgb(204, 204, 255)));
    QCOMPARE(Rgba(shown.pixel(50, 1)), Rgba(qRgb(204, 204, 255)));
    QCOMPARE(Rgba(shown.pixel(50, 18)), Rgba(qRgb(204, 204, 255)));
}

void TestDrawing::borderUsesButtonFace_data()
{
    QTest::addColumn<QColor>("buttonFace");
    QTest::addColumn<QRgb>("tinted");
    // The border is tinted like every edge pixel: lightness 0.9 * L, hue and
    // saturation of the background.
    QTest::newRow("black") << QColor(0, 0, 0) << qRgb(0, 0, 0);
    QTest::newRow("white") << QColor(255, 255, 255) << qRgb(204, 204, 255);
    // Lightness 128/255 is about 0.502, times 0.9 about 0.452. At full saturation and the
    // background's blue hue this gives blue 2 x 0.452 x 255, about 230, with red and green 0.
    QTest::newRow("grey 128") << QColor(128, 128, 128) << qRgb(0, 0, 230);
}

void TestDrawing::borderUsesButtonFace()
{
    QFETCH(QColor, buttonFace);
    QFETCH(QRgb, tinted);
    // Must come before the bar, since the border colour enters the canvas when the setters render.
    // It must also be a named object: a temporary would restore the palette at the end of the
    // statement.
    const PaletteButton palette(buttonFace);
    cMediaProgress bar;
    MakePlain(bar, 100);
    const QImage shown = Shown(bar, QSize(100, 20));
    QCOMPARE(Rgba(shown.pixel(0, 0)), Rgba(tinted));
    QCOMPARE(Rgba(shown.pixel(0, 10)), Rgba(tinted));
    QCOMPARE(Rgba(shown.pixel(99, 10)), Rgba(tinted));
    QCOMPARE(Rgba(shown.pixel(50, 0)), Rgba(tinted));
    QCOMPARE(Rgba(shown.pixel(50, 19)), Rgba(tinted));
}

void TestDrawing::barTint_data()
{
    QTest::addColumn<float>("percent");
    QTest::addColumn<int>("barColumns");
    // Width 172: B = Percent * 170.
    QTest::newRow("0") << 0.0f << 0;
    QTest::newRow("half") << 0.5f << 85;
    QTest::newRow("full") << 1.0f << 170;
    // 3 x 170 = 510 columns would run far past the canvas, so the tint has to stop at its width of
    // 172.
    QTest::newRow("three times Max stays in the canvas") << 3.0f << 172;
}

void TestDrawing::barTint()
{
    QFETCH(float, percent);
    QFETCH(int, barColumns);
    cMediaProgress bar;
    MakePlain(bar, 172);
    bar.SetPercent(percent);
    QCOMPARE(bar.Canvas().Width(), 172);
    const QImage shown = Shown(bar, QSize(172, 20));
    // Column 1 is background: tinted it turns from (204, 204, 255) to (158, 158, 255).
    QCOMPARE(Rgba(shown.pixel(1, 10)), Rgba(barColumns > 1 ? qRgb(158, 158, 255) : qRgb(204, 204, 255)));
    // The gradient's first column is white; tinted it becomes the background colour.
    QCOMPARE(Rgba(shown.pixel(2, 10)), Rgba(barColumns > 2 ? qRgb(204, 204, 255) : qRgb(255, 255, 255)));
    // Tinted gradient pixels are full blue with equal red and green; untinted
    // ones (after the white column) are less than full blue.
    for (int x = 3; x <= 170; ++x) {
        const QRgb p = shown.pixel(x, 10);
        QCOMPARE(qRed(p), qGreen(p));
        // The tint covers the columns from 0 to barColumns - 1, so at one half column 84 is tinted
        // and 85 is not. Even the darkest gradient colour (106, 106, 181) has lightness 0.56;
        // times 0.9 that is still above one half, where full saturation holds blue at 255.
        QVERIFY2((qBlue(p) == 255) == (x < barColumns), qPrintable(QString::number(x) + Rgba(p)));
    }
}

void TestDrawing::captionBlendedAtHalf()
{
    cMediaProgress plain;
    MakePlain(plain, 120);
    cMediaProgress captioned;
    MakePlain(captioned, 120);
    // The caption is set after MakePlain, which would clear it. The two bars then differ in
    // nothing else, so any differing pixel comes from the caption.
    captioned.SetText("Loading");
    captioned.SetShowPercentage(true);
    const QImage base = Shown(plain, QSize(120, 20));
    const QImage text = Shown(captioned, QSize(120, 20));

    int changed = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QRgb before = base.pixel(x, y);
            const QRgb after = text.pixel(x, y);
            if (before == after)
                continue;
            ++changed;
            // Inside the caption picture laid at (1, 1), (W - 3) x (H - 4) pixels.
            QVERIFY(x >= 1 && x <= 117 && y >= 1 && y <= 16);
            // White at half opacity: brighter, by at most about half of 255.
            const int gains[] = {qRed(after) - qRed(before), qGreen(after) - qGreen(before),
                                 qBlue(after) - qBlue(before)};
            // White at 128 of 255 adds 128 to each channel, with one more allowed for rounding.
            // Saturation at 255 can only make the gain smaller, and the caption must never darken
            // a pixel.
            for (const int gain : gains)
                QVERIFY(gain >= 0 && gain <= 129);
        }
    }
    // Guards the checks above, which would pass with nothing tested if no caption had been drawn.
    QVERIFY(changed > 10);
    // The canvas keeps the alpha 0 of GDI drawing.
    const cAlphaDibSection& canvas = captioned.Canvas();
    for (int row = 0; row < canvas.Height(); ++row)
        for (int x = 0; x < canvas.Width(); ++x)
            QCOMPARE(qAlpha(MemoryPixel(canvas, x, row)), 0);
}

void TestDrawing::olderSystemPaths_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QRgb>("rowTwo");   // pixel (2, 2): gradient start, or the flat colour2
    // On a bar 20 high, picture row 18 is memory row 1. The code blend counts from the bottom, so
    // the caption picture reaches this row, and its black background at half strength turns (204,
    // 204, 255) into (102, 102, 127).
    QTest::addColumn<QRgb>("bottomRow"); // pixel (1, H - 2): background, halved by the code blend
    // NT 4.0: no gradient, caption blended in code at rows counted from the bottom.
    QTest::newRow("4.0") << 4 << 0 << qRgb(0x6A, 0x6A, 0xB5) << qRgb(102, 102, 127);
    // 4.10: the gradient, still the code blend.
    QTest::newRow("4.10") << 4 << 10 << qRgb(255, 255, 255) << qRgb(102, 102, 127);
    // 5.1: gradient and AlphaBlend; the caption picture leaves the background alone.
    QTest::newRow("5.1") << 5 << 1 << qRgb(255, 255, 255) << qRgb(204, 204, 255);
}

void TestDrawing::olderSystemPaths()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QRgb, rowTwo);
    QFETCH(QRgb, bottomRow);
    cMediaProgress bar(cMediaProgress::OsVersionInfo{2, major, minor});
    MakePlain(bar, 100);
    // The text is there to give the bar a caption to blend; its letter shape does not matter, as
    // the pixels checked below lie at the left edge, away from the centre.
    QVERIFY(bar.SetText("x"));
    const QImage shown = Shown(bar, QSize(100, 20));
    QCOMPARE(Rgba(shown.pixel(2, 2)), Rgba(rowTwo));
    QCOMPARE(Rgba(shown.pixel(1, 18)), Rgba(bottomRow));
    QCOMPARE(Rgba(shown.pixel(1, 1)), Rgba(qRgb(204, 204, 255)));
}

void TestDrawing::drawCopies_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("constAlpha");
    QTest::addColumn<QRgb>("expected"); // pixel (1, 1) over black
    QTest::newRow("5.0 opaque") << 5 << 255 << qRgb(204, 204, 255);
    QTest::newRow("5.0 at 128 still opaque") << 5 << 128 << qRgb(204, 204, 255);
    QTest::newRow("4.0 opaque") << 4 << 255 << qRgb(204, 204, 255);
    // Over black, 128/255 of (204, 204, 255) is (102, 102, 128). On version 5 the constant has no
    // effect and the bar is copied opaque, so the same call looks different on the two versions.
    QTest::newRow("4.0 at 128 blends") << 4 << 128 << qRgb(102, 102, 128);
}

void TestDrawing::drawCopies()
{
    QFETCH(int, major);
    QFETCH(int, constAlpha);
    QFETCH(QRgb, expected);
    cMediaProgress bar(cMediaProgress::OsVersionInfo{2, major, 0});
    MakePlain(bar, 60);
    // Read after the setters have rendered, so that any increase could come only from Draw inside
    // Shown.
    const int renders = bar.RenderCount();
    const QImage shown = Shown(bar, QSize(80, 30), uint8_t(constAlpha), qRgb(0, 0, 0));
    QCOMPARE(bar.RenderCount(), renders);
    QVERIFY2(SameColour(shown.pixel(1, 1), expected, 1), qPrintable(Rgba(shown.pixel(1, 1))));
    QCOMPARE(qAlpha(shown.pixel(1, 1)), 255);
    // The bar covers 60 x 20 of the 80 x 30 picture, so this pixel lies outside it and must keep
    // the black background.
    QCOMPARE(Rgba(shown.pixel(70, 25)), Rgba(qRgb(0, 0, 0)));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// meta-object code has to be included below, after the class is complete.
TESVARAN_TEST_MAIN(TestDrawing)
#include "tst_drawing.moc"

/*
 * Cuts a strip picture into square icons; a picture file is loaded first and then goes through the
 * same cutting.
 */
#include "platform/widgets/imagelist.h"

ImageList ImageList::FromStrip(const QImage& strip, const QColor& mask)
{
    ImageList list;
    const int cell = strip.height();
    if (strip.isNull() || cell <= 0)
        return list;
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    // Only fully opaque pixels of the mask colour are keyed out.
    const QRgb key = mask.isValid() ? mask.rgb() : 0;
    // A strip 70 wide and 16 high gives cells at 0, 16, 32 and 48; at 64 the test 80 <= 70 fails,
    // so the last 6 columns are dropped.
    for (int left = 0; left + cell <= argb.width(); left += cell) {
        QImage image = argb.copy(left, 0, cell, cell);
        if (mask.isValid()) {
            for (int y = 0; y < cell; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < cell; ++x)
                    if (line[x] == key)
                        line[x] = 0;
            }
        }
        list.append(QIcon(QPixmap::fromImage(image)));
    }
    return list;
}

std::optional<ImageList> ImageList::FromStripFile(const QString& path, const QColor& mask)
{
    QImage strip;
    if (path.isEmpty() || !strip.load(path))
        return std::nullopt;
    // A readable picture narrower than its height gives an empty list, not an empty optional.
    return FromStrip(strip, mask);
}

QIcon ImageList::Icon(int index) const
{
    return (index >= 0 && index < size()) ? at(index) : QIcon();
}

#pragma once
// An image list: icons addressed by their 0-based position.
//
// Every caller in the program already counts images from 0 (tab icon 0, status
// icon 3, address-list image 4, toolbar image 7) and uses -1 for "no image", so
// positions pass straight through. A caller that thinks of the classic 1-based
// image collection asks for Icon(i - 1).
//
// A list is usually cut from a strip: one picture holding square images side by
// side, image i at x = i * height. Pixels of the mask colour become transparent.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class ImageList : public QList<QIcon>
{
public:
    ImageList() = default;
    ImageList(const QList<QIcon>& icons) : QList<QIcon>(icons) {}

    // Square cells of the strip's height, left to right; a last cell narrower
    // than that is not an image. An invalid mask colour keeps every pixel.
    static ImageList FromStrip(const QImage& strip, const QColor& mask = QColor(Qt::magenta));
    // Empty optional when the file cannot be read as a picture.
    static std::optional<ImageList> FromStripFile(const QString& path, const QColor& mask = QColor(Qt::magenta));

    int Count() const { return int(size()); }
    // The icon at that position; a null icon for -1 or any other position
    // outside the list (a control then shows no image).
    QIcon Icon(int index) const;
};

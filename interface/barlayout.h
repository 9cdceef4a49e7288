#pragma once
// The bar layout file "layout.xml" in the program folder: our own description
// of the rebar's bands (key, shown, new row, width), in band order.
//
// The file is read at start and kept as text only: the bands are always made in
// their fixed order and shape. It is written at exit through a save file, so a
// write that fails leaves the old file as it was.
#include "platform/widgets/rebar.h"

#include <QList>
#include <QString>

#include <optional>

namespace BarLayout {

QString FilePath();

// The layout text of the bands: UTF-8 XML, nothing before or after it.
QString Describe(const QList<ReBar::BandState>& bands);

// The whole file as text; nullopt when it is missing or unreadable.
std::optional<QString> Read(const QString& path);
// False when the file could not be written (the old one is kept then).
bool Write(const QString& path, const QString& text);

} // namespace BarLayout

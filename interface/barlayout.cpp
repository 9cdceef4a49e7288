/*
 * Turns band states into XML text and moves such text to and from disk, without parsing it back
 * into bands.
 */
#include "interface/barlayout.h"

#include "platform/storage/textfile.h"
#include "platform/system/apppath.h"

#include <QFile>
#include <QXmlStreamWriter>

namespace BarLayout {

QString FilePath() { return AppPath() + "/layout.xml"; }

QString Describe(const QList<ReBar::BandState>& bands)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("rebar");
    for (const ReBar::BandState& band : bands) {
        // Each band is one element without content; the order of the elements carries the order of
        // the bands.
        xml.writeEmptyElement("band");
        xml.writeAttribute("key", band.key);
        xml.writeAttribute("visible", band.visible ? "true" : "false");
        xml.writeAttribute("newRow", band.newRow ? "true" : "false");
        xml.writeAttribute("width", QString::number(band.width));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

std::optional<QString> Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return TextFile::Decode(file.readAll());
}

bool Write(const QString& path, const QString& text)
{
    // The encoding to UTF-8 happens here, so the text from Describe can be passed on unchanged.
    return TextFile::WriteAtomically(path, text.toUtf8());
}

} // namespace BarLayout

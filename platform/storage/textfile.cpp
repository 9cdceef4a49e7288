#include "platform/storage/textfile.h"

#include <QSaveFile>
#include <QStringDecoder>

namespace TextFile {

QString Decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString current;
    bool pending = false; // a line has started (or ended) since the last end
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines.append(current);
            current.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        current.append(c);
        pending = true;
    }
    if (pending)
        lines.append(current);
    return lines;
}

QByteArray JoinLinesCrLf(const QStringList& lines)
{
    QByteArray out;
    // Readers take a leading byte order mark for one: a first line that really
    // starts with U+FEFF gets a mark of its own so that it reads back whole.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        out.append("\xEF\xBB\xBF");
    for (const QString& l : lines) {
        out.append(l.toUtf8());
        out.append("\r\n");
    }
    return out;
}

bool WriteAtomically(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    QSaveFile f(path);
    // Unbuffered: a write the system cuts short (disk full, file size limit) must
    // show here. Through the buffer the short count is lost and the cut file
    // would take the old one's place.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    f.setPermissions(permissions);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace TextFile

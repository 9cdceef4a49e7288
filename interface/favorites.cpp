#include "favorites.h"

#include "platform/storage/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace Favorites {

namespace {
// The file itself, or the one name in its folder that matches it without case.
QString existingName(const QString& file)
{
    const QFileInfo fi(file);
    if (fi.isFile())
        return file;
    const QDir dir = fi.dir();
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& n : names)
        if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return QString();
}
} // namespace

QString ReadUrlFile(const QString& path)
{
    const QString file = existingName(path + ".url");
    if (file.isEmpty())
        return QString();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = TextFile::SplitLines(TextFile::Decode(f.readAll()));
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString line = TrimControls(raw);
        const QString lower = line.toLower();
        if (!inSection && lower.contains("netshortcut"))
            inSection = true;
        if (!inSection)
            continue;
        // Found in the line itself: a lower-case copy can be longer than the line.
        const qsizetype at = line.indexOf(QLatin1String("url="), 0, Qt::CaseInsensitive);
        if (at >= 0)
            return line.mid(at + 4);
    }
    return QString();
}

QString ResolveShortcutTarget(const QString& target)
{
    if (target.right(4).compare(".url", Qt::CaseInsensitive) != 0)
        return target;
    QString path = target;
    const QUrl url(target);
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().size() > 1)
        return target;
    if (existingName(path).isEmpty())
        return target;
    return ReadUrlFile(path.left(path.size() - 4));
}

QString AddBackslash(const QString& path)
{
    // The separator of this system; the shortcut and favorites paths are local paths.
    if (path.isEmpty() || path.endsWith('/'))
        return path;
    return path + '/';
}

QString TrimControls(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].unicode() < 33)
        ++from;
    while (to > from && text[to - 1].unicode() < 33)
        --to;
    return text.mid(from, to - from);
}

} // namespace Favorites

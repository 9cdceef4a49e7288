/*
 * Converts the black list between file bytes and entries and tests an address against them; Read
 * and Write add the file access around Parse and Format.
 */
#include "blacklist.h"

#include "platform/system/userfiles.h"
#include "platform/storage/textfile.h"

#include <QFile>
#include <QSaveFile>

namespace Blacklist {

QString FilePath() { return UserFiles::BlacklistFile(); }

QStringList Parse(const QByteArray& bytes) { return TextFile::SplitLines(TextFile::Decode(bytes)); }

QByteArray Format(const QStringList& entries) { return TextFile::JoinLinesCrLf(entries); }

std::optional<QStringList> Read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Parse(f.readAll());
}

bool Write(const QString& path, const QStringList& entries)
{
    return TextFile::WriteAtomically(path, Format(entries));
}

bool Blocks(const QStringList& entries, const QString& url)
{
    // Trimming serves the blank test alone. The search takes the entry as written, so blanks
    // around it must occur in the address too.
    for (const QString& entry : entries)
        if (!entry.trimmed().isEmpty() && url.contains(entry, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace Blacklist

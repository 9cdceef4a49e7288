#pragma once
// The site black list file "blacklist.qvr" beside the program: one entry per
// line, each ended by CR LF; an empty line is an empty entry.
#include <QString>
#include <QStringList>

#include <optional>

namespace Blacklist {

QString FilePath();

// The entries of the file's bytes. CR LF, LF and CR all end a line; a last line
// without an end is an entry; the end of the last line adds no empty entry.
// Bytes that are not UTF-8 are read as Latin-1.
QStringList Parse(const QByteArray& bytes);

// The file's bytes for the entries (UTF-8, CR LF after each).
QByteArray Format(const QStringList& entries);

// Reads the file; std::nullopt when it is missing or unreadable.
std::optional<QStringList> Read(const QString& path);

// Writes the file atomically (a failed write keeps the old file). False on failure.
bool Write(const QString& path, const QStringList& entries);

// Whether one of the entries occurs in the address, compared without regard to
// case. An entry that is empty or only blanks never matches: it would be found
// in every address and close every new tab.
bool Blocks(const QStringList& entries, const QString& url);

} // namespace Blacklist

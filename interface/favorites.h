#pragma once
// Internet-shortcut files and the path helpers of the favorites walk.
#include <QString>

namespace Favorites {

// The address in a shortcut file: path is the file's path without its ".url"
// extension. Lines before the one naming the "InternetShortcut" section are
// ignored; the first later line holding "url=" (any case) gives the text after it.
// "" when the file cannot be read or holds no such line. When the exact name is
// missing, a file in the same folder whose name differs only in letter case is
// read instead (names written on a case-blind system).
QString ReadUrlFile(const QString& path);

// What a page target means once shortcut files are resolved: a target ending in
// ".url" (any case) that names an existing local file (a path or a file: URL,
// decoded; a name differing only in letter case counts) gives the address the
// file holds; anything else, a web address ending in ".url" included, stays.
QString ResolveShortcutTarget(const QString& target);

// A non-empty path with one trailing separator; an empty path stays empty.
QString AddBackslash(const QString& path);

// The text without leading and trailing characters below code 33.
QString TrimControls(const QString& text);

} // namespace Favorites

#pragma once
// The names of the per-user files and folders kept beside the program, in one
// place for every reader and writer. Each is the full path under AppPath() and
// never ends with a separator.
#include <QString>

namespace UserFiles {

// The site black list.
QString BlacklistFile();      // blacklist.qvr
// The quick notes of the side bar.
QString NotesFile();          // notes.qvr
// The layout of the bar rows.
QString BarLayoutFile();      // layout.xml
// The form-fill profile (card data encrypted while protection is on).
QString FormProfileFile();    // form.bin
// The visited-address history database.
QString HistoryDatabase();    // history.sqlite
// The favorites folder the favorites tree shows.
QString FavoritesFolder();    // Favorites
// The cache written at each favorites refresh: the executable's name without
// its extension, with ".ini".
QString FavoritesCacheFile(); // <executable>.ini
// The skin pictures (<name>.qvs).
QString SkinsFolder();        // skins

} // namespace UserFiles

#pragma once
// The favorites tree of the side bar: the walk of the Favorites folder, the
// records of the shortcuts found, the links of the "Links" folders and the
// cache file written at each reload; also Internet-shortcut files and the path
// helpers of the walk.
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class KeyedTree;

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

// One shortcut found by the walk.
struct FavoriteRecord {
    QString Path;  // key of the folder node it lies in
    QString Title; // the file name without ".url"
    QString URL;   // the address read from the file
};

// Entries 1..FavoriteCount are used (entry 0 never); the list holds entries
// 0..FavoriteCapacity and grows by 32 at a time. The count is not held to 16
// bits: a folder of more than 32767 shortcuts is listed whole.
extern QList<FavoriteRecord> FavoriteItems;
extern int FavoriteCount;
extern int FavoriteCapacity;
extern QString FavoritesCachePath;
// A reload is running.
extern bool FavoritesBusy;

// The tree the reloads fill (the frame's TreeView1). Held weakly: a tree
// destroyed while a reload lets the event loop run ends that walk. The tree
// gets the pictures of the image keys.
void SetFavoritesTree(KeyedTree* tree);
KeyedTree* FavoritesTree();
// The pictures of the image keys "fopen" (the root) and "Fav" (the rest).
QIcon FavoritesImage(const QString& imageKey);

// Rebuilds the records and the tree from the Favorites folder, collects the
// links and writes the cache. Lets the event loop run between entries. A
// request while a reload runs is dropped: false; true when it ran.
bool RefreshFavorites(bool rescan);
// The walk of one folder, depth first; false when the tree went away meanwhile.
bool LoadFavoritesFolder(const QString& parentPath, const QString& folderName, bool isRoot);
// Adds a record; with an empty url the address is read from fileName (the
// shortcut's real file), or from the folder's title + ".url" when none is given.
void AddFavorite(const QString& folderPath, const QString& title, bool isLinks, const QString& url,
                 const QString& fileName = QString());
QString GetShellFolderPath(int csidl);
// A node per record below its folder node; records whose address is already a
// key of the tree, or whose folder has no node, get none.
void FillFavoritesTree();
void SelectFavoritesStartNode();
// False when the file could not be written (the old one is kept).
bool SaveFavoritesCache();

// Set only by tests: runs at each pass of the event loop the walk makes, before it.
void SetWalkYieldHook(std::function<void()> hook);

} // namespace Favorites

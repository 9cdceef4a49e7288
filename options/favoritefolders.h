#pragma once
// The Favorites folder as the two favorites dialogs show it: a tree of its
// folders (and, for organizing, its shortcuts), and the file operations on it,
// each kept inside the folder.
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace FavoriteFolders {

// Item data: the entry's full path, and whether it is a folder.
constexpr int PathRole = Qt::UserRole;
constexpr int FolderRole = Qt::UserRole + 1;

// Fills the tree with the root (an item named rootCaption) and its folders,
// depth first, sorted by name; with shortcuts, the ".url" files too (shown
// without the extension). The root is selected and expanded.
void Fill(QTreeWidget* tree, const QString& root, const QString& rootCaption, bool shortcuts);

QString PathOf(const QTreeWidgetItem* item);
bool IsFolder(const QTreeWidgetItem* item);
// After a rename or move on disk: the item and every item below it get paths
// under newPath in place of oldPath.
void Repath(QTreeWidgetItem* item, const QString& oldPath, const QString& newPath);

// True when path is root or lies below it (after resolving "..", links and all).
bool IsInside(const QString& root, const QString& path);

// A new folder named "New Folder" (or "New Folder (2)", ...) in parent; its
// path, or "" when it could not be made.
QString MakeNewFolder(const QString& parent);

// Renames a folder or shortcut to the safe form of the name (a shortcut keeps
// its ".url"); the new path, or "" when the name is taken or the rename failed.
QString Rename(const QString& root, const QString& path, bool folder, const QString& newName);

// Moves the entry into the folder; the new path, or "" when refused (a folder
// into itself, a name already there) or failed.
QString Move(const QString& root, const QString& path, const QString& folder);

} // namespace FavoriteFolders

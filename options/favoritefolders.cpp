/*
 * Shows a folder on disk as a tree and carries out the file operations on it. Fill stores an
 * absolute path and a folder flag in each item, and PathOf and IsFolder read them back.
 * MakeNewFolder, Rename and Move change only the disk and return the resulting path, or an empty
 * one on failure; the caller then has to bring the tree up to date, with Repath for items whose
 * path changed. Rename and Move test their paths with IsInside, which compares canonical paths.
 */
#include "options/favoritefolders.h"

#include "options/associations.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace FavoriteFolders {

namespace {

QString canonical(const QString& path)
{
    // A path not there yet is judged by its folder.
    const QFileInfo info(path);
    // Qt gives an empty canonical path for something that does not exist, so a rename target has
    // to go through its folder. If that is missing too, the result is empty, which IsInside treats
    // as outside.
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + u'/' + info.fileName();
}

bool isShortcut(const QFileInfo& info)
{
    // A file called just ".url" has 4 characters and no name to show, so it is left out.
    return info.isFile() && info.fileName().size() > 4 && info.suffix().compare("url", Qt::CaseInsensitive) == 0;
}

void addChildren(QTreeWidgetItem* parent, const QString& folder, bool shortcuts)
{
    QDir dir(folder);
    QFileInfoList entries = dir.entryInfoList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Folders come before files, each group in the collator's order. Names differing only in
    // letter case compare equal, and the stable sort leaves them in the order the directory
    // listing gave.
    std::stable_sort(entries.begin(), entries.end(), [&collator](const QFileInfo& a, const QFileInfo& b) {
        if (a.isDir() != b.isDir())
            return a.isDir();
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
    for (const QFileInfo& entry : entries) {
        // Links are not followed: a link to a folder above would never end.
        if (entry.isSymLink())
            continue;
        const bool folderEntry = entry.isDir();
        if (!folderEntry && !(shortcuts && isShortcut(entry)))
            continue;
        auto* item = new QTreeWidgetItem(parent);
        // Only the last extension goes: "a.b.url" is shown as "a.b".
        item->setText(0, folderEntry ? entry.fileName() : entry.completeBaseName());
        item->setData(0, PathRole, entry.absoluteFilePath());
        item->setData(0, FolderRole, folderEntry);
        item->setIcon(0, QApplication::style()->standardIcon(folderEntry ? QStyle::SP_DirIcon : QStyle::SP_FileLinkIcon));
        // The root item made in Fill does not get this flag, so it cannot be edited in place.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (folderEntry)
            addChildren(item, entry.absoluteFilePath(), shortcuts);
    }
}

} // namespace

void Fill(QTreeWidget* tree, const QString& root, const QString& rootCaption, bool shortcuts)
{
    tree->clear();
    auto* top = new QTreeWidgetItem(tree);
    top->setText(0, rootCaption);
    // Absolute like the paths of the entries below it, so prefix comparisons such as the one in
    // Repath work for the whole tree.
    top->setData(0, PathRole, QFileInfo(root).absoluteFilePath());
    top->setData(0, FolderRole, true);
    top->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon));
    addChildren(top, root, shortcuts);
    top->setExpanded(true);
    tree->setCurrentItem(top);
}

QString PathOf(const QTreeWidgetItem* item) { return item ? item->data(0, PathRole).toString() : QString(); }

bool IsFolder(const QTreeWidgetItem* item) { return item && item->data(0, FolderRole).toBool(); }

// The item must not be null. Children are visited even when the item itself does not match.
void Repath(QTreeWidgetItem* item, const QString& oldPath, const QString& newPath)
{
    const QString path = PathOf(item);
    // After "/f/News" becomes "/f/Old", "/f/News/a.url" keeps its tail "/a.url" and becomes
    // "/f/Old/a.url". The added slash leaves a neighbour such as "/f/News2" alone.
    if (path == oldPath || path.startsWith(oldPath + u'/'))
        item->setData(0, PathRole, newPath + path.mid(oldPath.size()));
    for (int i = 0; i < item->childCount(); ++i)
        Repath(item->child(i), oldPath, newPath);
}

bool IsInside(const QString& root, const QString& path)
{
    const QString base = canonical(root);
    const QString target = canonical(path);
    // The root counts as inside itself, so callers that must spare it test for it separately. The
    // slash keeps "/f/Fav2" from passing as part of "/f/Fav".
    return !base.isEmpty() && !target.isEmpty() && (target == base || target.startsWith(base + u'/'));
}

QString MakeNewFolder(const QString& parent)
{
    const QString base = QStringLiteral("New Folder");
    // Tries "New Folder", then "New Folder (2)" up to "(999)". Only a taken name moves on to the
    // next number; a failed mkdir ends the search.
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const QString path = parent + u'/' + name;
        if (QFileInfo::exists(path))
            continue;
        return QDir(parent).mkdir(name) ? path : QString();
    }
    return QString();
}

QString Rename(const QString& root, const QString& path, bool folder, const QString& newName)
{
    const QFileInfo info(path);
    // The new name is expected without its extension: "News.url" for a shortcut would give
    // "News.url.url".
    const QString name = Associations::SafeFavoriteName(newName) + (folder ? QString() : QStringLiteral(".url"));
    const QString target = info.absolutePath() + u'/' + name;
    // An unchanged name counts as success without touching the disk.
    if (target == info.absoluteFilePath())
        return target;
    // The last test protects the root, which IsInside alone would let through.
    if (!IsInside(root, path) || !IsInside(root, target) || canonical(path) == canonical(root))
        return QString();
    // Only a change of letter case may land on the same name (a case-blind disk).
    if (QFileInfo::exists(target) && name.compare(info.fileName(), Qt::CaseInsensitive) != 0)
        return QString();
    return QDir().rename(info.absoluteFilePath(), target) ? target : QString();
}

QString Move(const QString& root, const QString& path, const QString& folder)
{
    const QFileInfo info(path);
    const QString target = QFileInfo(folder).absoluteFilePath() + u'/' + info.fileName();
    if (!IsInside(root, path) || !IsInside(root, folder) || canonical(path) == canonical(root))
        return QString();
    // A folder cannot go below itself: "/f/A" into "/f/A/B" is refused, and so is "/f/A" into
    // "/f/A", since IsInside accepts equal paths.
    if (info.isDir() && IsInside(path, folder))
        return QString();
    // Moving an entry into the folder it is already in ends here too, because the target is the
    // entry itself.
    if (QFileInfo::exists(target))
        return QString();
    return QDir().rename(info.absoluteFilePath(), target) ? target : QString();
}

} // namespace FavoriteFolders

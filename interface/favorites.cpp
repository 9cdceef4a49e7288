/*
 * Walks the Favorites folder into a keyed tree and a record list, then writes both to a cache
 * file. RefreshFavorites drives the reload: LoadFavoritesFolder adds the folder nodes and hands
 * shortcuts to AddFavorite, SelectFavoritesStartNode looks for the node to show, and
 * FillFavoritesTree hangs the shortcuts below their folders. The event loop runs during the walk,
 * so the tree is held by a QPointer and tested after each pass, while FavoritesBusy turns away a
 * nested reload. Folder paths double as node keys, so a record's Path must be exactly the string
 * its node was added with.
 */
#include "favorites.h"

#include "core/globals.h"
#include "core/maincode.h"
#include "platform/browser/doevents.h"
#include "platform/storage/textfile.h"
#include "platform/system/shellfolders.h"
#include "platform/system/userfiles.h"
#include "platform/widgets/keyedtree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

#include <cmath>
#include <numbers>

namespace Favorites {

namespace {
// The file itself, or the one name in its folder that matches it without case.
QString existingName(const QString& file)
{
    const QFileInfo fi(file);
    // The exact name wins without listing the folder; otherwise names are compared in sorted order
    // and the first match is taken. No match gives an empty string, which readUrlFileAt accepts.
    if (fi.isFile())
        return file;
    const QDir dir = fi.dir();
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& n : names)
        if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return QString();
}

// The address in that very file.
QString readUrlFileAt(const QString& file)
{
    if (file.isEmpty())
        return QString();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = TextFile::SplitLines(TextFile::Decode(f.readAll()));
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString line = TrimControls(raw);
        // The section is recognised by a part of its name in lower case: "[InternetShortcut]"
        // holds "netshortcut".
        const QString lower = line.toLower();
        if (!inSection && lower.contains("netshortcut"))
            inSection = true;
        if (!inSection)
            continue;
        // Found in the line itself: a lower-case copy can be longer than the line.
        const qsizetype at = line.indexOf(QLatin1String("url="), 0, Qt::CaseInsensitive);
        // The 4 is the length of "url=", so "URL=abc" gives "abc".
        if (at >= 0)
            return line.mid(at + 4);
    }
    return QString();
}
} // namespace

QString ReadUrlFile(const QString& path) { return readUrlFileAt(existingName(path + ".url")); }

QString ResolveShortcutTarget(const QString& target)
{
    if (target.right(4).compare(".url", Qt::CaseInsensitive) != 0)
        return target;
    QString path = target;
    const QUrl url(target);
    // A one-letter scheme is let through below because QUrl reads the drive of "c:/x.url" as one.
    // Longer schemes other than file return the target unchanged.
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().size() > 1)
        return target;
    if (existingName(path).isEmpty())
        return target;
    // ReadUrlFile puts ".url" back on, and its search without case finds a file written as "X.URL"
    // again.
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
    // Code 32 is the space, so blanks go with the control characters: " a b " becomes "a b". Text
    // made of nothing else ends with from == to and gives an empty string.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].unicode() < 33)
        ++from;
    while (to > from && text[to - 1].unicode() < 33)
        --to;
    return text.mid(from, to - from);
}

// ---- the favorites tree -------------------------------------------------------

QList<FavoriteRecord> FavoriteItems;
int FavoriteCount = 0;
int FavoriteCapacity = 0;
QString FavoritesCachePath;
bool FavoritesBusy = false;

namespace {
QPointer<KeyedTree> g_tree;
std::function<void()> g_yieldHook;

// One pass of the event loop; false when the tree is gone after it.
bool yieldToEvents()
{
    if (g_yieldHook)
        g_yieldHook();
    // Other code runs in here, which may destroy the tree or ask for a new reload, so callers must
    // stop on false before touching the tree.
    DoEvents();
    return !g_tree.isNull();
}

// A value of the cache file: quoted, and kept on its line.
QString cacheField(QString text)
{
    // A line break in a title would split the entry over two lines of the cache.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QIcon drawImage(bool open)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (open) {
        // An open folder: the back and its tab, the front leaf tilted forward.
        p.setPen(QColor(0x8a, 0x6a, 0x10));
        p.setBrush(QColor(0xe8, 0xc0, 0x50));
        p.drawRect(QRectF(1.5, 3.5, 5, 2));
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        QPainterPath front;
        front.moveTo(3.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(13.5, 13.5);
        front.lineTo(1.5, 13.5);
        front.closeSubpath();
        p.setBrush(QColor(0xf8, 0xdc, 0x78));
        p.drawPath(front);
    } else {
        // A star.
        QPainterPath star;
        // Ten corners, 36 degrees apart, alternate between radius 7 and 3. The first lies straight
        // up at (8, 1.5).
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 == 0) ? 7.0 : 3.0;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const QPointF pt(8 + r * std::cos(a), 8.5 + r * std::sin(a));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        p.setPen(QColor(0xa0, 0x70, 0x00));
        p.setBrush(QColor(0xff, 0xc8, 0x20));
        p.drawPath(star);
    }
    return QIcon(pm);
}
} // namespace

void SetFavoritesTree(KeyedTree* tree)
{
    g_tree = tree;
    if (tree)
        for (const QString& key : {QStringLiteral("fopen"), QStringLiteral("Fav")})
            tree->SetImage(key, FavoritesImage(key));
}
KeyedTree* FavoritesTree() { return g_tree.data(); }
void SetWalkYieldHook(std::function<void()> hook) { g_yieldHook = std::move(hook); }

QIcon FavoritesImage(const QString& imageKey)
{
    // Drawn at the first call and then shared. QPixmap needs the GUI application, so that call has
    // to come after its creation. A key other than "fopen" gets the star.
    static const QIcon open = drawImage(true);
    static const QIcon fav = drawImage(false);
    return imageKey == QLatin1String("fopen") ? open : fav;
}

QString GetShellFolderPath(int csidl) { return ShellFolders::path(csidl); }

bool RefreshFavorites(bool)
{
    FavoritesCachePath = UserFiles::FavoritesCacheFile();
    // DoEvents can bring a second request in the middle of a walk; it would clear the records and
    // the tree that the walk is filling.
    if (FavoritesBusy)
        return false;
    FavoritesBusy = true;
    // Off on every way out, a walk ended by a vanished tree included.
    struct Busy {
        ~Busy() { FavoritesBusy = false; }
    } busy;

    IELinkCount = 0;
    // Eleven slots because links are numbered 1 to 10; slot 0 stays empty.
    IELinkNames = QStringList(11, QString());
    IELinkURLs = QStringList(11, QString());
    FavoriteItems.clear();
    FavoriteCount = 0;
    FavoriteCapacity = 0;
    if (!g_tree)
        return true;
    g_tree->Clear();

    const QString favorites = GetShellFolderPath(ShellFolders::CSIDL_FAVORITES);
    bool walked = true;
    if (favorites.isEmpty())
        // Nothing to list; "/" alone would be the whole file system.
        g_tree->AddRoot(QStringLiteral("/"), QStringLiteral("Favorites"), QStringLiteral("fopen"));
    else
        walked = LoadFavoritesFolder(AddBackslash(favorites), QString(), true);
    // An ended walk leaves the old cache file alone, since the records may be incomplete.
    if (!walked || !g_tree)
        return true;
    // Comes before the save because a match fills the shortcuts into the tree, and the cache then
    // counts them among its nodes.
    SelectFavoritesStartNode();
    SaveFavoritesCache();
    FavoritesBusy = false;
    FillFavoritesTree();
    if (QTreeWidgetItem* root = g_tree->Node(1))
        root->setExpanded(true);
    return true;
}

bool LoadFavoritesFolder(const QString& parentPath, const QString& folderName, bool isRoot)
{
    // The root passes an empty name, so its key keeps the trailing separator: "/f/" is the root
    // and "/f/Links" its child.
    const QString folderPath = AddBackslash(parentPath) + folderName;
    // Exactly this name, at any depth.
    const bool isLinks = folderName == QLatin1String("Links");
    if (!g_tree)
        return false;
    if (isRoot)
        g_tree->AddRoot(folderPath, QStringLiteral("Favorites"), QStringLiteral("fopen"));
    else
        g_tree->AddChild(parentPath, folderPath, folderName, QStringLiteral("Fav"));
    if (!yieldToEvents())
        return false;

    // Sorted without regard to case, as the folders this format comes from list;
    // hidden entries stay out and a linked folder is not entered (it may lead
    // back up the tree).
    const QFileInfoList entries = QDir(folderPath).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    // The list is a snapshot taken before the entries are handled, so changes on disk during the
    // walk do not disturb the loop. A false from a subfolder is passed up and ends the whole
    // recursion.
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (!name.startsWith(QLatin1Char('.'))) {
            if (entry.isDir()) {
                if (!entry.isSymLink() && !LoadFavoritesFolder(folderPath, name, false))
                    return false;
            } else if (entry.isFile() && name.size() > 4 && name.right(4).compare(".url", Qt::CaseInsensitive) == 0) {
                AddFavorite(folderPath, name.left(name.size() - 4), isLinks, QString(), entry.filePath());
            }
        }
        if (!yieldToEvents())
            return false;
    }
    return true;
}

void AddFavorite(const QString& folderPath, const QString& title, bool isLinks, const QString& url,
                 const QString& fileName)
{
    // The list grows when the count reaches the capacity, one before its last entry is used:
    // record 1 makes entries 0 to 32, and record 32 extends them to 64. The resize has to precede
    // the reference taken below, which it could leave dangling.
    ++FavoriteCount;
    if (FavoriteCount >= FavoriteCapacity) {
        FavoriteCapacity += 32;
        FavoriteItems.resize(FavoriteCapacity + 1);
    }
    FavoriteRecord& record = FavoriteItems[FavoriteCount];
    record.Path = folderPath;
    record.Title = title;
    record.URL = url;
    if (url.isEmpty())
        record.URL = fileName.isEmpty() ? ReadUrlFile(AddBackslash(folderPath) + title) : readUrlFileAt(fileName);
    // Links after the tenth stay ordinary records but get no numbered slot.
    if (isLinks && IELinkCount < 10) {
        ++IELinkCount;
        if (IELinkNames.size() < 11)
            IELinkNames.resize(11);
        if (IELinkURLs.size() < 11)
            IELinkURLs.resize(11);
        IELinkNames[IELinkCount] = title;
        IELinkURLs[IELinkCount] = record.URL;
    }
}

void FillFavoritesTree()
{
    if (!g_tree)
        return;
    for (int i = 1; i <= FavoriteCount; ++i) {
        const FavoriteRecord& r = FavoriteItems.at(i);
        g_tree->AddChild(r.Path, r.URL, r.Title, QStringLiteral("Fav"));
    }
}

void SelectFavoritesStartNode()
{
    if (!g_tree)
        return;
    QString start = MainCode::StartCommandLine();
    if (start.isEmpty()) {
        start = GetShellFolderPath(ShellFolders::CSIDL_FAVORITES);
        while (start.endsWith(QLatin1Char('/')))
            start.chop(1);
    }
    start = start.toLower();
    for (int i = 1; i <= g_tree->Count(); ++i) {
        QTreeWidgetItem* node = g_tree->Node(i);
        if (KeyedTree::Key(node).toLower() != start)
            continue;
        node->setExpanded(true);
        g_tree->scrollToItem(node);
        g_tree->setCurrentItem(node);
        // Filling adds nodes, so the function returns straight after it instead of going on
        // through a longer tree; the first match wins.
        FillFavoritesTree();
        return;
    }
}

bool SaveFavoritesCache()
{
    if (!g_tree || FavoritesCachePath.isEmpty())
        return false;
    QStringList lines;
    // The layout is the node count, a line of parent key, key and text per node, then a line of
    // folder, title and address per record. The count tells a reader where the records begin.
    lines << QString::number(g_tree->Count());
    for (int i = 1; i <= g_tree->Count(); ++i) {
        const QTreeWidgetItem* node = g_tree->Node(i);
        const QString parent = i == 1 ? QStringLiteral("first") : KeyedTree::Key(node->parent());
        lines << cacheField(parent) + ',' + cacheField(KeyedTree::Key(node)) + ',' + cacheField(node->text(0));
    }
    for (int i = 1; i <= FavoriteCount; ++i) {
        const FavoriteRecord& r = FavoriteItems.at(i);
        lines << cacheField(r.Path) + ',' + cacheField(r.Title) + ',' + cacheField(r.URL);
    }
    return TextFile::WriteAtomically(FavoritesCachePath, TextFile::JoinLinesCrLf(lines));
}

} // namespace Favorites

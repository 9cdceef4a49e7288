// Favorites: a Favorites folder of 2,000 shortcuts in 100 folders loaded into
// the side bar's tree (the reload the frame runs at start and on its timer), in
// process, against a plain walk of the same folder that lists every folder and
// reads every shortcut file. Also the longest stretch the reload keeps the
// event loop waiting: what a user would see as a freeze.
#include "harness/benchutil.h"

#include "core/globals.h"
#include "interface/favorites.h"
#include "platform/system/apppath.h"
#include "platform/system/userfiles.h"
#include "platform/widgets/keyedtree.h"
#include "support/testhome.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <optional>

namespace {
// Multiplied together these give the 2,000 shortcuts that both the reload and the plain walk must
// find before a timing counts.
constexpr int kFolders = 100;
constexpr int kPerFolder = 20;

// Folder numbers are padded to three digits, "Folder 007". A file that cannot be opened is skipped
// without a message; the total then falls short of 2,000 and both sides return nullopt.
void makeFolder(const QString& root)
{
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = QStringLiteral("%1/Folder %2").arg(root).arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < kPerFolder; ++i) {
            QFile file(QStringLiteral("%1/Site %2.url").arg(folder).arg(i));
            if (!file.open(QIODevice::WriteOnly))
                continue;
            // Each arg() call fills every occurrence of the lowest placeholder left, so folder 7,
            // shortcut 3 gets site7-3.example.org in both addresses.
            file.write(QStringLiteral("[DEFAULT]\r\nBASEURL=https://site%1-%2.example.org/\r\n[InternetShortcut]\r\n"
                                      "URL=https://site%1-%2.example.org/a/page.html\r\nIconIndex=0\r\n")
                           .arg(f)
                           .arg(i)
                           .toUtf8());
        }
    }
}

struct Reload {
    double ms = 0;
    double longestStretchMs = 0;
};

// Times one refresh of the tree. The hook notes the clock at each yield of the walk, and the
// widest gap between two notes becomes the longest stretch.
std::optional<Reload> reload(KeyedTree& tree)
{
    qint64 last = Bench::nowNs();
    qint64 longest = 0;
    Favorites::SetWalkYieldHook([&] {
        const qint64 now = Bench::nowNs();
        longest = std::max(longest, now - last);
        last = now;
    });
    const qint64 t0 = Bench::nowNs();
    // Restarts the first gap here, so that installing the hook is not counted in it.
    last = t0;
    Favorites::RefreshFavorites(true);
    const qint64 t1 = Bench::nowNs();
    // The gap after the last yield counts too; had the hook never run, the longest stretch would
    // be the whole reload.
    longest = std::max(longest, t1 - last);
    // The hook holds references to this function's locals, so it must be gone before the return.
    Favorites::SetWalkYieldHook({});
    // Checked after the clock has stopped. The tree must hold 2,102 entries: 2,000 shortcuts, 100
    // folders and two more.
    if (Favorites::FavoriteCount != kFolders * kPerFolder || tree.Count() != 1 + 1 + kFolders + kFolders * kPerFolder)
        return std::nullopt;
    return Reload{Bench::msBetween(t0, t1), double(longest) / 1e6};
}

// The floor for a reload: visits the same files and reads each whole, but builds nothing from
// them. Counting the matches proves that all 2,000 were read.
std::optional<double> plainWalk(const QString& root)
{
    const qint64 t0 = Bench::nowNs();
    int read = 0;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".url"), Qt::CaseInsensitive))
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains("URL="))
            ++read;
    }
    const qint64 t1 = Bench::nowNs();
    if (read != kFolders * kPerFolder)
        return std::nullopt;
    return Bench::msBetween(t0, t1);
}
} // namespace

int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::SetApplicationIdentity();
    IsWinNT = true;

    const QString root = UserFiles::FavoritesFolder();
    makeFolder(root);
    QDir().mkpath(root + QStringLiteral("/Links"));
    // Declared after the application object and therefore destroyed before it, as a widget must
    // be.
    KeyedTree tree;
    tree.resize(300, 600);
    tree.show();
    Favorites::SetFavoritesTree(&tree);

    Bench::Pairs total;
    QList<double> stretches;
    Bench::inTurn(
        Bench::runs(20),
        [&]() -> std::optional<double> {
            const auto r = reload(tree);
            if (!r)
                return std::nullopt;
            // Kept apart from the pairs, since the plain walk has no matching figure.
            stretches.append(r->longestStretchMs);
            return r->ms;
        },
        [&] { return plainWalk(root); }, [&](double a, double b) { total.add(a, b); });
    total.report(QStringLiteral("favorites: %1 shortcuts in %2 folders loaded into the tree")
                     .arg(kFolders * kPerFolder)
                     .arg(kFolders),
                 "ms", QStringLiteral("plain directory walk reading the same files"));
    // With no complete reload there is no maximum to dereference below.
    if (stretches.isEmpty())
        Bench::reportNotMeasured(QStringLiteral("favorites: longest stretch without the event loop"),
                                 QStringLiteral("no complete run"));
    else
        QTextStream(stdout) << "favorites: longest stretch without the event loop: "
                            << QString::number(Bench::median(stretches), 'f', 2) << " ms (median of "
                            << stretches.size() << " reloads; max "
                            << QString::number(*std::max_element(stretches.begin(), stretches.end()), 'f', 2)
                            << " ms)\n";
    return 0;
}

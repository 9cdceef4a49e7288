#include "testhome.h"

#include "platform/system/apppath.h"
#include "platform/storage/settingsstore.h"
#include "platform/browser/urlhistorystore.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace TestSupport {
namespace {
std::unique_ptr<QTemporaryDir>& home()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// Removes everything inside folder except keep and the folders leading to it.
void emptyFolder(const QString& folder, const QString& keep)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString path = entry.absoluteFilePath();
        if (path == keep)
            continue;
        if (keep.startsWith(path + '/'))
            emptyFolder(path, keep);
        else if (entry.isDir() && !entry.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}
} // namespace

void prepareEnvironment()
{
    home() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tesvaran-test-XXXXXX");
    const QString root = home()->path();
    const struct { const char* var; const char* sub; } dirs[] = {
        {"HOME", ""}, {"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"}, {"XDG_RUNTIME_DIR", "/run"}};
    for (const auto& d : dirs) {
        const QString p = root + d.sub;
        QDir().mkpath(p);
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(d.var, p.toLocal8Bit());
    }
    // No default-browser question at the start of a frame or program a test
    // starts (it would wait for an answer); the tests of that check clear it.
    qputenv("TESVARAN_NO_DEFAULT_BROWSER_CHECK", "1");
    // The engine's sandbox refuses to run as root; the program itself does the same.
    AppPaths::PrepareEngineEnvironment();
}

QString homePath() { return home() ? home()->path() : QString(); }

void resetHome()
{
    // Pending writes go out first, so the store's next sync finds only the
    // missing file and forgets every value.
    SettingsStore::Sync();
    UrlHistoryStore::Close();
    const QString engineProfiles = QDir(AppPath() + "/QtWebEngine").absolutePath();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        emptyFolder(QDir(QString::fromLocal8Bit(qgetenv(var))).absolutePath(), engineProfiles);
    SettingsStore::Sync();
}

} // namespace TestSupport

#include "testhome.h"

#include "platform/apppath.h"

#include <QByteArray>
#include <QDir>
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
    // The engine's sandbox refuses to run as root; the program itself does the same.
    AppPaths::PrepareEngineEnvironment();
}

QString homePath() { return home() ? home()->path() : QString(); }

} // namespace TestSupport

/*
 * Builds a private folder tree, the environment that points into it and the settings for a start
 * there. One table drives both the folders created and the variables set, so the two can't drift
 * apart. prepare() runs the helper program in that environment and keeps the folder name it
 * prints; handOverSocket() builds on that name, so prepare() has to come first.
 */
#include "benchhome.h"

#include "core/maincode.h"
#include "core/settingskeys.h"
#include "support/launcher.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {
// Short, so that socket paths inside the home stay well within the socket limit.
QString tempTemplate() { return QDir::tempPath() + QStringLiteral("/tvb-XXXXXX"); }

struct Folder {
    const char* variable;
    const char* sub;
};
constexpr Folder kFolders[] = {{"HOME", ""},
                               {"XDG_CONFIG_HOME", "/.config"},
                               {"XDG_DATA_HOME", "/.local/share"},
                               {"XDG_CACHE_HOME", "/.cache"},
                               {"XDG_RUNTIME_DIR", "/run"}};
} // namespace

BenchHome::BenchHome() : m_dir(tempTemplate())
{
    for (const Folder& f : kFolders) {
        const QString p = m_dir.path() + QString::fromLatin1(f.sub);
        QDir().mkpath(p);
        // Owner-only access (0700) is what the XDG base directory rules demand of the runtime
        // folder; the others get the same.
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

QProcessEnvironment BenchHome::environment() const
{
    QProcessEnvironment env = TestSupport::programEnvironment();
    for (const Folder& f : kFolders)
        env.insert(QString::fromLatin1(f.variable), m_dir.path() + QString::fromLatin1(f.sub));
    return env;
}

bool BenchHome::prepare(const Settings& settings)
{
    // The helper gets a flat list of section, key, value triples, so the six settings of
    // laterRun() make 18 arguments.
    QStringList args;
    for (const Setting& s : settings)
        args << s.section << s.key << s.value;
    QProcess helper;
    helper.setProcessEnvironment(environment());
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(QStringLiteral(TESVARAN_BENCHHOME), args);
    // False here covers a helper that never started as well as one still running after 30 s; the
    // latter is killed and given 5 s to end.
    if (!helper.waitForFinished(30000)) {
        helper.kill();
        helper.waitForFinished(5000);
        return false;
    }
    // The helper names the instance folder as the program computes it there.
    m_instanceFolder = QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed();
    // The exit code means something only after a normal exit, and without a printed folder no
    // socket path can be built.
    return helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0 && !m_instanceFolder.isEmpty();
}

QString BenchHome::handOverSocket(qint64 pid) const
{
    return m_instanceFolder + QLatin1Char('/') + QString::fromLatin1(MainCode::kWindowProperty) + QLatin1Char('.')
           + QString::number(pid);
}

BenchHome::Setting BenchHome::setting(const SettingsKeys::Key& key, const QString& value, int index)
{
    return {QString::fromLatin1(key.section), index > 0 ? key.nameAt(index) : QString::fromLatin1(key.name), value};
}

BenchHome::Settings BenchHome::laterRun(const QUrl& homePage)
{
    using namespace SettingsKeys;
    return {setting(FirstTime, QStringLiteral("False")),
            setting(CheckIfDefault, QStringLiteral("False")),
            setting(FileAssociationSetDefault, QStringLiteral("False")),
            setting(SaveDocumentOnExit, QStringLiteral("False")),
            // Every exit stores the custom links' count.
            setting(CustomLinksCount, QStringLiteral("0")),
            setting(SitesHome1, homePage.toString())};
}

#pragma once
// A fresh home for one start of the browser or the baseline: HOME and every XDG
// folder in a new temporary folder, removed afterwards. Prepared as an earlier
// run of the browser would have left it (settings written, shipped assets in the
// program's folder), so that a start in it is not the first run; the engine's
// profile folder starts empty for both programs.
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace SettingsKeys { struct Key; }

class BenchHome
{
public:
    struct Setting {
        QString section;
        QString key;
        QString value;
    };
    using Settings = QList<Setting>;

    BenchHome();
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

    // This process's environment with HOME and XDG_* pointing into the home.
    QProcessEnvironment environment() const;

    // Writes the settings through the program's own store and seeds the shipped
    // assets, in a helper process that runs in this home (bounded).
    bool prepare(const Settings& settings);

    // The hand-over socket of a browser frame with that process id.
    QString handOverSocket(qint64 pid) const;

    // The setting of a registry key; index > 0 names the numbered key.
    static Setting setting(const SettingsKeys::Key& key, const QString& value, int index = 0);

    // A later run that starts with no question: first run over, no default-browser
    // check, pages not kept at exit, and the first home page on the local server.
    static Settings laterRun(const QUrl& homePage);

private:
    QTemporaryDir m_dir;
    QString m_instanceFolder;
};

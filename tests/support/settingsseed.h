#pragma once
// Stored settings a test starts from, for a frame it builds itself or for the
// built program it starts (which reads only the settings file), and the file
// as another process left it.
#include "platform/storage/settingsstore.h"

#include <QFile>
#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace TestSupport {

struct StoredSetting {
    QString section;
    QString key;
    QString value;
};

// A value that leaves its key unwritten, e.g. to take one of the quiet start's
// lines out: {"Skins", "CurrentSkin", kNotStored}.
inline const QString kNotStored;

// The settings file and every value the store held are gone.
inline void ClearSettings()
{
    QFile::remove(SettingsStore::FilePath());
    SettingsStore::Sync();
}

// A stored state that is not the first run, with the values given on top (the
// later of two values for one key wins); the file is written, so a program
// started now reads it. False when the file could not be written.
inline bool SeedLaterStart(const QList<StoredSetting>& values = {})
{
    QList<StoredSetting> last;
    for (const StoredSetting& v : values) {
        last.removeIf([&](const StoredSetting& s) { return s.section == v.section && s.key == v.key; });
        last.append(v);
    }
    SaveSetting("Settings", "FirstTime", "False");
    for (const StoredSetting& v : last)
        if (!v.value.isNull())
            SaveSetting(v.section, v.key, v.value);
    return SettingsStore::Sync();
}

// A later start that opens no page by itself, keeps the frame on the task bar
// when minimised and shows no skin; the values given come on top.
inline bool SeedQuietStart(const QList<StoredSetting>& values = {})
{
    QList<StoredSetting> quiet{{"General", "LoadAction", "3"},
                               {"General", "MinimizeToTray", "False"},
                               {"Skins", "CurrentSkin", "none"}};
    return SeedLaterStart(quiet + values);
}

// The lines of a saved list of open pages, in their order.
inline QList<StoredSetting> SavedList(const QStringList& addresses)
{
    QList<StoredSetting> lines{{"Settings", "DocumentCount", QString::number(addresses.size())}};
    for (int i = 0; i < addresses.size(); ++i)
        lines.append({"Settings", QString("Document%1").arg(i + 1), addresses[i]});
    return lines;
}

// The value as the settings file on the disk holds it now: what the program
// under test wrote there, or what this process's store has synced. Read from a
// copy, since every settings object of this process on the file itself shares
// the store's values that are not written yet.
inline QString StoredInFile(const QString& section, const QString& key, const QString& absent = QString())
{
    QFile file(SettingsStore::FilePath());
    if (!file.open(QIODevice::ReadOnly))
        return absent;
    QTemporaryDir dir;
    QFile copy(dir.filePath("copy.ini"));
    if (!dir.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(file.readAll()) < 0)
        return absent;
    copy.close();
    return QSettings(copy.fileName(), QSettings::IniFormat).value(section + '/' + key, absent).toString();
}

} // namespace TestSupport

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

// The value as the settings file holds it now, read from the disk and not from
// this process's store (which the program under test does not write).
inline QString StoredInFile(const QString& section, const QString& key, const QString& absent = QString())
{
    QSettings file(SettingsStore::FilePath(), QSettings::IniFormat);
    return file.value(section + '/' + key, absent).toString();
}

} // namespace TestSupport

#pragma once
// Stored settings a test starts from, for a frame it builds itself or for the
// built program it starts (which reads only the settings file).
#include "platform/storage/settingsstore.h"

#include <QFile>
#include <QList>
#include <QString>

namespace TestSupport {

struct StoredSetting {
    QString section;
    QString key;
    QString value;
};

// The settings file and every value the store held are gone.
inline void ClearSettings()
{
    QFile::remove(SettingsStore::FilePath());
    SettingsStore::Sync();
}

// A stored state that is not the first run, with the values given on top; the
// file is written, so a program started now reads it.
inline void SeedLaterStart(const QList<StoredSetting>& values = {})
{
    SaveSetting("Settings", "FirstTime", "False");
    for (const StoredSetting& v : values)
        SaveSetting(v.section, v.key, v.value);
    SettingsStore::Sync();
}

// A later start that opens no page by itself, keeps the frame on the task bar
// when minimised and shows no skin; the values given come on top.
inline void SeedQuietStart(const QList<StoredSetting>& values = {})
{
    QList<StoredSetting> quiet{{"General", "LoadAction", "3"},
                               {"General", "MinimizeToTray", "False"},
                               {"Skins", "CurrentSkin", "none"}};
    SeedLaterStart(quiet + values);
}

} // namespace TestSupport

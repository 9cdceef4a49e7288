#pragma once
// The per-user settings store: named text values grouped in sections under the
// application "Tesvaran", kept in ~/.config/Tesvaran/Tesvaran.ini (the folder
// follows XDG_CONFIG_HOME).
//
// Every value is written and read back as exactly the text it was: commas,
// quotes, '=', ';', '#', backslashes, a leading '@', surrounding spaces, line
// breaks and non-ASCII characters included. A section named "General" is kept
// apart from the INI format's own top level.
//
// Section and key names are the program's own constants. Keys are compared
// case-sensitively. The store is used from the user-interface thread only.
//
// One store object lives for the whole run, so reading hundreds of keys costs no
// file access; changes reach the disk on SettingsStore::Sync() (call it after
// each batch of writes), and in any case at the next pass of the event loop and
// at exit.
#include <QString>

// The stored text of key in section, or defaultValue when the key does not
// exist. An existing empty value reads as the empty text, not as the default.
// A section or key that is empty or holds '/' or '\' is no valid name and reads
// as the default.
QString GetSetting(const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Creates or replaces the value. False only for a name that is not valid (see
// GetSetting); nothing is stored then.
bool SaveSetting(const QString& section, const QString& key, const QString& value);

namespace SettingsStore {

// Writes pending changes to the file (0600, in a 0700 folder) and takes in
// changes that another process made to it. False when the file could not be
// written; the values stay in memory and a later Sync tries again.
bool Sync();

// The file behind the store.
QString FilePath();

} // namespace SettingsStore

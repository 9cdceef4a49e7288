#include "platform/storage/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The mode bits proper; Qt also reports the current user's rights as "User" bits.
QFileDevice::Permissions modeOf(const QString& path)
{
    return QFile::permissions(path)
           & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// QSettings replaces the file through a temporary one but keeps the permissions
// of the file it replaces, so the file is made private before the first write
// and checked again after each sync.
void makePrivate(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    if (modeOf(folder) != kPrivateDir)
        QFile::setPermissions(folder, kPrivateDir);
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
            file.close();
    } else if (modeOf(path) != kPrivateFile) {
        QFile::setPermissions(path, kPrivateFile);
    }
}

QSettings& store()
{
    static const std::unique_ptr<QSettings> settings = [] {
        auto s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Tesvaran"), QStringLiteral("Tesvaran"));
        // Only the user's own file counts; no system-wide or organisation-wide defaults.
        s->setFallbacksEnabled(false);
        makePrivate(s->fileName());
        return s;
    }();
    return *settings;
}

bool validName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

QString settingsKey(const QString& section, const QString& key)
{
    return section + u'/' + key;
}

} // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    if (!validName(section) || !validName(key))
        return defaultValue;
    const QVariant value = store().value(settingsKey(section, key));
    if (!value.isValid())
        return defaultValue;
    // The store writes every text as one quoted value, but a file edited by hand
    // may hold an unquoted "a,b", which the INI reader splits into a list.
    const int type = value.metaType().id();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList)
        return value.toStringList().join(u',');
    return value.toString();
}

bool SaveSetting(const QString& section, const QString& key, const QString& value)
{
    if (!validName(section) || !validName(key))
        return false;
    store().setValue(settingsKey(section, key), value);
    return true;
}

namespace SettingsStore {

bool Sync()
{
    QSettings& settings = store();
    settings.sync();
    makePrivate(settings.fileName());
    return settings.status() == QSettings::NoError;
}

QString FilePath() { return store().fileName(); }

} // namespace SettingsStore

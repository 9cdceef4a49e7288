#pragma once
// Files in a test's Favorites folder: any file, and a shortcut to an address.
#include "platform/system/userfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace TestSupport {
// The file at path with that content, its folders made.
inline void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(content);
}
// A shortcut file below the Favorites folder (relative name) for the address.
inline void WriteShortcut(const QString& name, const QString& url)
{
    WriteFile(UserFiles::FavoritesFolder() + '/' + name, "[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n");
}
} // namespace TestSupport

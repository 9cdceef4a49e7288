// Leaves the home it runs in (HOME and XDG_* of its environment) as an earlier
// run of the browser would have: the settings given as (section, key, value)
// triples in the program's own store, and the shipped assets in the program's
// folder. Prints the instance folder (lock and hand-over sockets) of that home.
#include "platform/system/apppath.h"
#include "platform/system/instancefolder.h"
#include "platform/storage/settingsstore.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AppPaths::SetApplicationIdentity();
    const QStringList args = app.arguments().mid(1);
    if (args.size() % 3 != 0)
        return 2;
    for (qsizetype i = 0; i + 2 < args.size(); i += 3)
        if (!SaveSetting(args[i], args[i + 1], args[i + 2]))
            return 1;
    if (!SettingsStore::Sync())
        return 1;
    AppPaths::SeedSharedAssets();
    const auto folder = InstanceFolder::Path();
    if (!folder)
        return 1;
    QTextStream(stdout) << QString::fromStdString(*folder) << "\n";
    return 0;
}

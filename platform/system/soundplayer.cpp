/*
 * Finds the sound module on disk, loads it and calls its one entry function. Play does the search
 * on its first call and keeps the outcome, a failure included, for the life of the process;
 * ModuleFolders supplies the places and OpenModule tries them in turn.
 */
#include "platform/system/soundplayer.h"

#include "platform/system/soundmodule.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <dlfcn.h>
#include <type_traits>

namespace SoundPlayer {

static_assert(std::is_same_v<Entry, SoundModule::Entry>);

QStringList ModuleFolders()
{
    QStringList folders;
    Dl_info info{};
    // The address of this very function makes dladdr name the binary that contains it, which need
    // not be the main executable.
    if (::dladdr(reinterpret_cast<void*>(&ModuleFolders), &info) && info.dli_fname)
        folders.append(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath());
    // An installed program never reaches into a build tree.
    const QString build = QDir::cleanPath(QStringLiteral(TESVARAN_BUILD_DIR));
    // With a build folder /b, code in /b/tests adds /b; code in /b itself has it already, and /b2
    // does not match because of the slash.
    if (!folders.isEmpty() && folders.first() != build && folders.first().startsWith(build + QLatin1Char('/')))
        folders.append(build);
    return folders;
}

Entry OpenModule(const QStringList& folders, QString* errors)
{
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(SoundModule::kFileName);
        // An absent file adds nothing to errors, which is why Play has its own "not found" text.
        if (!QFileInfo(path).isFile())
            continue;
        // Never closed: its objects live as long as the application.
        void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            if (errors)
                *errors += QLatin1Char(' ') + QString::fromLocal8Bit(::dlerror());
            continue;
        }
        if (auto entry = reinterpret_cast<Entry>(::dlsym(module, SoundModule::kEntryName)))
            return entry;
        if (errors)
            *errors += QStringLiteral(" %1: no entry").arg(path);
        ::dlclose(module);
    }
    return nullptr;
}

bool Play(const QString& file)
{
    // Looked for once: a module that is not there does not appear later.
    static const Entry entry = [] {
        QString errors;
        const Entry found = OpenModule(ModuleFolders(), &errors);
        if (!found)
            std::fprintf(stderr, "tesvaran: no sound (%s):%s\n", SoundModule::kFileName,
                         errors.isEmpty() ? " not found" : qPrintable(errors));
        return found;
    }();
    return entry && entry(file.toUtf8().constData()) != 0;
}

} // namespace SoundPlayer

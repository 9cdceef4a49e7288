#pragma once
// Plays a short sound file. The code that plays it lives in the sound module
// (soundmodule.h), loaded on the first sound and kept; a module that is missing
// or will not load means no sound, said once on standard error.
#include <QString>
#include <QStringList>

namespace SoundPlayer {

// Starts playing file; false when there is no sound module to play it with.
bool Play(const QString& file);

// The folders the module is looked for in, in order: the folder of the code
// running this (the browser module, beside which the sound module is built and
// installed), then, for code that runs from inside the build tree (the tests,
// which link the browser's library directly), the build tree's top folder.
QStringList ModuleFolders();

// The module's entry from the first of folders holding a module that loads and
// has it, or null; every folder's failure is added to errors.
using Entry = int (*)(const char* utf8Path);
Entry OpenModule(const QStringList& folders, QString* errors = nullptr);

} // namespace SoundPlayer

#pragma once
// The program's own folder and the process set-up every start shares.
//
// Files that live "beside the program" (skins, notes, black list, form profile,
// bar layout, popup sound) are kept in the per-user data folder, since the install
// folder is read-only on this system. The user's own files are
// named in userfiles.h.
#include <QString>

// ~/.local/share/Tesvaran (created 0700 on first use). Never ends with a separator.
QString AppPath();

namespace AppPaths {

// Application name and organisation used by QSettings and the standard paths.
void SetApplicationIdentity();

// Attributes that must be set before the QApplication exists (shared GL contexts
// for the web engine).
void PrepareApplicationAttributes();

// Chromium refuses to run as root with its sandbox; a root user gets it switched
// off, everybody else keeps it.
void PrepareEngineEnvironment();

// The folder holding the shipped read-only assets: the install prefix's
// share/tesvaran when installed, the source tree's resources/assets otherwise.
QString SharedAssetDir();

// Copies every shipped asset into AppPath() when it is missing there; never
// overwrites what the user has. Returns the number of files copied.
int SeedSharedAssets();

} // namespace AppPaths

#pragma once
// Per-process test environment: a temporary home with every XDG folder inside it,
// so a test never reads or writes the developer's own settings.
#include <QString>

namespace TestSupport {

// Creates the temporary home and points HOME and XDG_* at it. Call before any
// QCoreApplication exists; the folder is removed when the process ends.
void prepareEnvironment();

// The temporary home of this process.
QString homePath();

// Empties the temporary home's config and data folders, so the next test starts
// from nothing: the settings store (in memory too), the black list, the history
// database and every other file the program keeps there. The web engine's
// profile folder stays: a profile opened earlier in this process keeps its
// files open and would break if they went.
void resetHome();

} // namespace TestSupport

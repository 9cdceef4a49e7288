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

} // namespace TestSupport

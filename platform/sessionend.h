#pragma once
// The end of the session: SIGTERM, SIGINT, SIGHUP and the session manager's
// commit request all run one handler on the event loop (never inside the signal
// handler itself), as the end of a desktop session closes the program's windows.
#include <functional>

namespace SessionEnd {
// Installs the handler; call once the QApplication exists.
void Install(std::function<void()> handler);
}

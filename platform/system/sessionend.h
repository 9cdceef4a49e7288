#pragma once
// The end of the session: SIGTERM, SIGINT, SIGHUP and the session manager's
// commit request all run one handler on the event loop (never inside the signal
// handler itself), as the end of a desktop session closes the program's windows.
//
// Open dialogs and popup menus close first, as cancelled (and any that opens
// afterwards closes at once); the handler runs once they have all returned to
// their callers, so it never unloads a window whose own code is still on the
// stack inside a modal loop.
#include <functional>

namespace SessionEnd {
// Installs the handler; call once the QApplication exists.
void Install(std::function<void()> handler);
// True from the moment the end of the session has begun.
bool Ending();
}

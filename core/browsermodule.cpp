#include "core/browsermodule.h"

#include "core/instancestart.h"
#include "core/maincode.h"

extern "C" __attribute__((visibility("default"))) int TesvaranBrowserMain(int argc, char** argv, int lockFd)
{
    // The module has its own copy of InstanceStart; the lock the launcher's copy
    // took is handed to it so the tray's release and re-take work on it.
    InstanceStart::AdoptInstanceLock(lockFd);
    return MainCode::RunFirstInstance(argc, argv);
}

// The launcher calls through this type.
[[maybe_unused]] static constexpr BrowserModule::Entry kEntryMatches = &TesvaranBrowserMain;

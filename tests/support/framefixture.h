#pragma once
// Tearing down a frame a test built by hand, with its navigator, so the next
// test starts from nothing.
#include "core/frmmain.h"
#include "core/frmnavigator.h"
#include "core/globals.h"
#include "support/settingsseed.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace TestSupport {

inline void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

inline void DestroyFrame()
{
    Forms::SetClosing(false);
    if (fMain) {
        delete fMain.data();
        fMain = nullptr;
    }
    delete ExistingInstance<frmNavigator>();
    FlushDeletes();
}

// Unloads the frame a test made, with the real history cleaner replaced, and
// waits until it is gone; false when it never went.
inline bool UnloadFrame()
{
    if (fMain) {
        fMain->HistoryCleanerHook = [](int) { return true; };
        fMain->Unload();
    }
    return QTest::qWaitFor([] { return !fMain; });
}

} // namespace TestSupport

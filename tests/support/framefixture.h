#pragma once
// Tearing down a frame a test built by hand, with its navigator, so the next
// test starts from nothing.
#include "core/frmmain.h"
#include "core/frmnavigator.h"
#include "core/globals.h"

#include <QCoreApplication>
#include <QEvent>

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

} // namespace TestSupport

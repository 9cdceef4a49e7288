// Shows the options dialog the way the frame opens it, not modal, so a test
// drives its widgets directly.
#pragma once

#include "core/globals.h"
#include "options/frmoptions1.h"

#include <QTest>
#include <QtGlobal>

#include <functional>

namespace TestSupport {

// The dialog on startPage, active (focus changes reach the boxes only while it
// is the active window); documentUrl empty: no document is open.
inline frmOptions1* ShowOptionsDialog(int startPage, const QString& documentUrl = {})
{
    OptionsStartPage = int16_t(startPage);
    auto* dialog = new frmOptions1;
    dialog->HasDocument = [documentUrl] { return !documentUrl.isEmpty(); };
    if (!documentUrl.isEmpty())
        dialog->DocumentURL = [documentUrl] { return documentUrl; };
    dialog->Show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        qWarning("the options dialog did not become active");
    return dialog;
}

} // namespace TestSupport

/*
 * Empties the chosen lists and passes a set of flag bits to a history cleaner. A Choice says what
 * to clean and an Actions says how, so Clean runs the same steps for a manual cleaning and for the
 * exit. FrameActions captures the frame by reference, so its result must not outlive the frame.
 */
#include "interface/privacycleaning.h"

#include "core/frmmain.h"
#include "core/optionrecords.h"
#include "platform/browser/historycleaner.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/widgets/comboex.h"

#include <QApplication>

namespace PrivacyCleaning {

Choice All() { return {true, true, HistoryCleaner::TemporaryFiles | HistoryCleaner::Cookies | HistoryCleaner::History}; }

Choice Selected(bool address, bool search, bool cookies, bool history, bool temporaryFiles)
{
    Choice c;
    c.addressList = address;
    c.searchList = search;
    // The flags are separate bits, each added at most once, so the sum equals a bitwise or:
    // cookies and history give 2 + 4 = 6.
    c.flags = (cookies ? HistoryCleaner::Cookies : 0) + (history ? HistoryCleaner::History : 0)
        + (temporaryFiles ? HistoryCleaner::TemporaryFiles : 0);
    return c;
}

Choice AtExit(const HistoryOptions& o)
{
    return Selected(o.CleanAddress, o.CleanSearch, o.CleanCookies, o.CleanHistory, o.CleanTemp);
}

Actions FrameActions(frmMain& frame, bool manual)
{
    Actions a;
    a.clearAddressList = [&frame] { frame.AddressBar->Clear(); };
    a.clearSearchList = [&frame] { frame.ClearQuickSearchList(); };
    const HistoryCleaner::When when = manual ? HistoryCleaner::When::Now : HistoryCleaner::When::AtExit;
    a.clean = [&frame, when](int flags) {
        // The hook is looked up when the action runs, not when it is built. A hook that is set
        // replaces the cleaner and is not told about when.
        return frame.HistoryCleanerHook ? frame.HistoryCleanerHook(flags) : HistoryCleaner::clean(flags, when);
    };
    if (manual)
        a.refreshHistory = [&frame] { return frame.RefreshHistory(); };
    return a;
}

bool Clean(const Actions& actions, const Choice& choice)
{
    if (choice.addressList && actions.clearAddressList)
        actions.clearAddressList();
    if (choice.searchList && actions.clearSearchList)
        actions.clearSearchList();
    // Cleaning the lists alone counts as success and leaves the history tree as it is. Past this
    // point clean must be set, since it is called without a check.
    if (choice.flags == 0)
        return true;
    if (!actions.clean(choice.flags))
        return false;
    return !actions.refreshHistory || actions.refreshHistory();
}

bool CleanManually(frmMain& frame, const Choice& choice, const std::function<void()>& restore)
{
    frame.setCursor(Qt::WaitCursor);
    const bool ok = Clean(FrameActions(frame, true), choice);
    frame.unsetCursor();
    if (restore)
        restore();
    if (ok)
        MsgBox(LoadResString(15000).value_or("15000"), MsgBoxStyle::Information, QApplication::applicationName());
    else
        MsgBox(LoadResString(15001).value_or("15001"), MsgBoxStyle::Exclamation, QApplication::applicationName());
    return ok;
}

void CleanAtExit(frmMain& frame) { Clean(FrameActions(frame, false), AtExit(OptHistory)); }

} // namespace PrivacyCleaning

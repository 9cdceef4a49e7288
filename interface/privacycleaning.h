#pragma once
// Privacy cleaning: the typed-address list, the quick-search list, and the
// history cleaner's flags (1 temporary files, 2 cookies, 4 history). The side
// bar's cleaning box, the options dialog's History page and the frame's exit
// cleaning all run these same steps; only the manual cleanings rebuild the
// history tree and say how it went.
#include <functional>

class frmMain;
struct HistoryOptions;

namespace PrivacyCleaning {

struct Choice {
    bool addressList = false;
    bool searchList = false;
    int flags = 0; // the cleaner's bits; 0 calls no cleaner
};

// "Clean All": both lists and every bit.
Choice All();
// "Clean Selected" from the five boxes.
Choice Selected(bool address, bool search, bool cookies, bool history, bool temporaryFiles);
// What the history options ask of the exit.
Choice AtExit(const HistoryOptions& options);

// What a cleaning acts on.
struct Actions {
    std::function<void()> clearAddressList;
    std::function<void()> clearSearchList;
    std::function<bool(int flags)> clean;  // false: the cleaner failed
    std::function<bool()> refreshHistory;  // empty: the tree is not rebuilt
};

// The frame's lists, its cleaner (or the test's, HistoryCleanerHook) and, for
// a manual cleaning, its history tree.
Actions FrameActions(frmMain& frame, bool manual);

// Lists first, then the cleaner when flags is not 0, then the tree when there
// is one to rebuild. Stops at the first failure (what was emptied stays
// emptied) and returns false.
bool Clean(const Actions& actions, const Choice& choice);

// A manual cleaning: with the frame's hourglass, Clean with the frame's
// actions; then the arrow, restore (the caller's buttons) and message 15000 or,
// when it failed, 15001. Returns whether it succeeded.
bool CleanManually(frmMain& frame, const Choice& choice, const std::function<void()>& restore);

// The exit's cleaning: no tree, no message, a failing cleaner ignored.
void CleanAtExit(frmMain& frame);

} // namespace PrivacyCleaning

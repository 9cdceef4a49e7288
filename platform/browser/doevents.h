#pragma once
// DoEvents: one pass of the event loop, so that other handlers (timers, clicks,
// events of other pages) run at that point.
//
// Any handler may run then, also one that unloads the window whose code called
// DoEvents, or one that opens another page. So the pass is skipped where that
// would leave code working on a window that is gone: inside an engine callback
// (the page's own code is on the stack) and inside a NoDoEvents scope (a
// document being opened, with its row and tab not yet all there).
class NoDoEvents
{
public:
    NoDoEvents();
    ~NoDoEvents();
    NoDoEvents(const NoDoEvents&) = delete;
    NoDoEvents& operator=(const NoDoEvents&) = delete;
};

// Returns whether the pass ran.
bool DoEvents();

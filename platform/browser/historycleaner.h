#pragma once
// Cleans the temporary files, cookies and visited-address history of the
// shared web profile, with the classic flag bits.
//
// The engine's clearing calls have no completion signal; while the program runs
// it finishes on its own. At exit the program would end before that, so an exit
// cleaning lets the event loop run a bounded time and also leaves a marker that
// makes the next start delete the same files before the profile opens
// (WebProfile). After an exit cleaning of the history nothing more is recorded.
class HistoryCleaner
{
public:
    enum Flag : int { TemporaryFiles = 1, Cookies = 2, History = 4 };
    enum class When { Now, AtExit };

    // Time the engine is given at exit to write its clearing to disk.
    static constexpr int kExitGraceMs = 300;

    // True when every part asked for was done or handed to the engine (the
    // history store cleared, the marker written at exit); flags without a known
    // bit do nothing and succeed.
    static bool clean(int flags, When when = When::Now);
};

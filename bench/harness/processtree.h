#pragma once
// The processes a started program brought up (the engine's zygote, renderers and
// helpers), read from /proc: their memory together, and making sure none of them
// outlives a benchmark.
#include <QList>

#include <optional>

namespace ProcessTree {

struct Process {
    qint64 pid = 0;
    // Start time in clock ticks since boot: tells a process from a later one
    // that got the same id.
    quint64 startTime = 0;
};

// Every process below root (children, grandchildren, ...), root not included.
QList<Process> Descendants(qint64 root);

// The process itself, when it is running.
std::optional<Process> Find(qint64 pid);

struct Memory {
    double mib = 0;
    // The root process's own part of mib.
    double rootMib = 0;
    int processes = 0;
    // True when every process gave its proportional set size (smaps_rollup);
    // otherwise the resident size was counted for those that did not.
    bool proportional = true;
};

// Memory of root and all its descendants together.
std::optional<Memory> MemoryOf(qint64 root);

// CPU time (user plus system) the process itself has used so far, in ms; the
// kernel counts it in clock ticks (usually 10 ms).
std::optional<double> CpuMs(qint64 pid);

// Waits up to graceMs for the processes to end by themselves, then kills those
// still there (only the very same processes: id and start time must match).
void EndSurvivors(const QList<Process>& processes, int graceMs);

} // namespace ProcessTree
